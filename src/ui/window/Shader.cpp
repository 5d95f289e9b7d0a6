/*
 * Loads fragment shaders by key into the engine's program cache and looks them up there on each
 * request, so a getter gives what the last reload put in.
 */
#include "ui/window/Shader.h"

#include "engine/platform/Files.h"
#include "engine/render/ShaderProgram.h"

using engine::ShaderProgram;

namespace {

constexpr char kGrayscaleKey[] = "ShaderGrayScale";
constexpr char kSepiaKey[] = "ShaderSepia";
constexpr char kTiltKey[] = "ShaderBlurFast";
constexpr float kTiltRadius = 3;

void cacheProgram(const std::string& key) {
    // A file that can't be read is skipped, and nothing is cached for its key by this call.
    if (const auto source = engine::Files::read("Shader/" + key + ".fsh")) {
        ShaderProgram::cache(key, engine::create<ShaderProgram>(key, ShaderProgram::kDefaultVertexStage, *source));
    }
}

}  // namespace

Shader* Shader::getShaderInstance() {
    static Shader instance;
    return &instance;
}

void Shader::reloadShaders() {
    for (const char* key : {kGrayscaleKey, kSepiaKey, kTiltKey}) {
        cacheProgram(key);
    }
}

ShaderProgram* Shader::getDefaultShader() const {
    return ShaderProgram::defaultProgram();
}

ShaderProgram* Shader::getGrayscaleShader() const {
    return ShaderProgram::find(kGrayscaleKey);
}

ShaderProgram* Shader::getSepiaShader() const {
    return ShaderProgram::find(kSepiaKey);
}

ShaderProgram* Shader::getTiltShader(float resolution) const {
    ShaderProgram* program = ShaderProgram::find(kTiltKey);
    // The cached program is shared, so each call replaces the resolution that the call before it
    // set.
    if (program) {
        program->setUniform("radius", kTiltRadius);
        program->setUniform("resolution", resolution);
    }
    return program;
}
