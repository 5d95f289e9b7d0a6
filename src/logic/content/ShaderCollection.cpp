/*
 * Keeps one shader program per type and builds it when it is first asked for. `getProgramm` looks
 * in the map and falls back on `createShader`, which pairs a fragment file with the default vertex
 * stage. Only programs that were made are stored, so a failure costs another file read at the next
 * request.
 */
#include "logic/content/ShaderCollection.h"

#include <array>

#include "engine/platform/Files.h"
#include "engine/render/Renderer.h"

using engine::ShaderProgram;

namespace {

/// In the order of `UnusualShaderType`.
constexpr std::array kFragmentFiles{
    "Shader/AlphaMask.fsh",
    "Shader/Saturation.fsh",
    "Shader/AlphaMaskWithSaturation.fsh",
    "Shader/Grayscale.fsh",
    "Shader/AlphaMaskWithGrayscale.fsh",
};

}  // namespace

ShaderCollection& ShaderCollection::current() {
    // Views that die at exit may still ask for a program.
    [[clang::no_destroy]] static ShaderCollection collection;
    return collection;
}

ShaderProgram* ShaderCollection::getProgramm(UnusualShaderType type) {
    if (const auto built = programs_.find(type); built != programs_.end()) {
        return built->second.get();
    }
    ShaderProgram* program = createShader(type);
    if (program) {
        programs_.emplace(type, program);
    }
    return program;
}

ShaderProgram* ShaderCollection::createShader(UnusualShaderType type) {
    // The cast turns a negative type into a huge number, so this one comparison rejects both -1
    // and 5.
    if (static_cast<size_t>(type) >= kFragmentFiles.size()) {
        return nullptr;
    }
    const char* file = kFragmentFiles[type];
    const std::optional<std::string> source = engine::Files::read(file);
    if (!source) {
        return nullptr;
    }
    auto* program = engine::create<ShaderProgram>(file, ShaderProgram::kDefaultVertexStage, *source);
    return !engine::Renderer::hasContext() || program->build() ? program : nullptr;
}
