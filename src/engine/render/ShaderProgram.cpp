/*
 * Keeps the text of the shader stages until a program is first needed, builds the GL program once,
 * and from then on sends GL only what it does not hold yet. Drawing goes through use(), which
 * calls build(), makes the program current, then sends a changed projection and the floats that
 * setUniform() left unsent. All programs share currentProgram, which mirrors GL's own choice: a
 * glUseProgram elsewhere would make use() skip a switch that is needed. A failed build is
 * remembered and not tried again.
 */
#include "engine/render/ShaderProgram.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Medium precision cannot tell the texels of a large atlas apart.
constexpr std::string_view kFragmentPrologue = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#line 1
)";

// Both factors are premultiplied, so multiplying all four channels gives a premultiplied colour
// again.
constexpr std::string_view kDefaultFragmentStage = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

std::unordered_map<std::string, Ref<ShaderProgram>>& programsByKey() {
    using Programs = std::unordered_map<std::string, Ref<ShaderProgram>>;
    // Made on the first call and never destroyed, so no program is deleted from here as the
    // process exits. The default program can be made without a context, as the constructor only
    // stores text.
    static auto* programs =
        new Programs{{ShaderProgram::kDefaultKey,
                      makeRef<ShaderProgram>(ShaderProgram::kDefaultKey, ShaderProgram::kDefaultVertexStage,
                                             kDefaultFragmentStage)}};
    return *programs;
}

using InfoLog = std::array<char, 1024>;

/// The program that GL runs, which it keeps from frame to frame.
unsigned currentProgram = 0;
/// Whether GL has compiled a stage since its compiler was last released.
bool compilerHolds = false;

bool attachStage(GLuint program, GLenum kind, const std::string& source, InfoLog& errors) {
    const GLuint stage = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(stage, 1, &text, nullptr);
    glCompileShader(stage);
    GLint compiled = GL_FALSE;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
    // Read whether or not the stage compiled, and cut to the array's size with its closing zero.
    glGetShaderInfoLog(stage, errors.size(), nullptr, errors.data());
    glAttachShader(program, stage);
    // This only marks the stage: GL keeps it while it is attached and frees it with the program.
    glDeleteShader(stage);
    return compiled == GL_TRUE;
}

bool link(GLuint program, InfoLog& errors) {
    // A binding counts from the next link on, so these come before it. A name that the stages do
    // not use is no error.
    glBindAttribLocation(program, ShaderProgram::kPosition, "a_position");
    glBindAttribLocation(program, ShaderProgram::kColor, "a_color");
    glBindAttribLocation(program, ShaderProgram::kTexCoord, "a_texCoord");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    glGetProgramInfoLog(program, errors.size(), nullptr, errors.data());
    return linked == GL_TRUE;
}

}  // namespace

// The renderer's projections only scale and move, so a position takes two products and two sums where the whole
// matrix would take sixteen and twelve, in every vertex that software GL shades, and comes out the same to the bit.
const std::string_view ShaderProgram::kDefaultVertexStage = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;

void main() {
    gl_Position = vec4(a_position * vec2(u_projection[0][0], u_projection[1][1]) + u_projection[3].xy, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Nothing is compiled here. The prologue goes in front of the fragment stage, which therefore need
// not declare a float precision, and its closing #line keeps the prologue out of the line numbers
// in the compiler's messages.
ShaderProgram::ShaderProgram(std::string name, std::string_view vertexStage, std::string_view fragmentStage)
    : name_(std::move(name)),
      vertexStage_(vertexStage),
      fragmentStage_(std::string(kFragmentPrologue).append(fragmentStage)) {}

ShaderProgram::~ShaderProgram() {
    // Without a context there is nothing left to delete, and GL must not be called.
    if (program_ != 0 && Renderer::hasContext()) {
        glDeleteProgram(program_);
        // Its name may go to another.
        if (currentProgram == program_) {
            // No program is named 0, so the next use() is sure to call glUseProgram.
            currentProgram = 0;
        }
    }
}

ShaderProgram* ShaderProgram::defaultProgram() {
    return find(kDefaultKey);
}

ShaderProgram* ShaderProgram::find(const std::string& key) {
    const auto cached = programsByKey().find(key);
    return cached != programsByKey().end() ? cached->second.get() : nullptr;
}

void ShaderProgram::cache(const std::string& key, ShaderProgram* program) {
    // The cache lets go of the program that it held under the key, so a pointer from an earlier
    // find() lasts only while something else holds that program.
    programsByKey()[key] = program;
}

void ShaderProgram::setUniform(const std::string& name, float value) {
    const auto [uniform, added] = uniforms_.try_emplace(name);
    if (!added && uniform->second.value == value) {
        return;
    }
    // What was collected before is drawn with the value that it was collected under.
    Renderer::instance().flush();
    // Changed only after the flush, which may itself draw with this program. For a new name it
    // would then send 0, the value that GL gives a uniform at linking, and mark it as sent, so the
    // mark is cleared here as well.
    uniform->second.value = value;
    uniform->second.sent = false;
}

bool ShaderProgram::build() {
    // A missing context is not a failure: failed_ stays false, and a later call can still build.
    if (failed_ || !Renderer::hasContext()) {
        return false;
    }
    if (program_ != 0) {
        return true;
    }
    // Errors that other code left pending are not this program's.
    while (glGetError() != GL_NO_ERROR) {
    }
    program_ = glCreateProgram();
    compilerHolds = true;
    InfoLog errors{};
    // The first step that fails ends the chain, so the log holds that step's message. The GL
    // program keeps its name even then, for the destructor to delete.
    if (!attachStage(program_, GL_VERTEX_SHADER, vertexStage_, errors) ||
        !attachStage(program_, GL_FRAGMENT_SHADER, fragmentStage_, errors) || !link(program_, errors)) {
        log("%s: the shader cannot be built: %s", name_.c_str(), errors.data());
        failed_ = true;
        return false;
    }
    projectionLocation_ = glGetUniformLocation(program_, "u_projection");
    // glUniform1i writes to the program in use, so it must be current first. The sampler units
    // never change and are set this once; a stage without one of the samplers gives location -1,
    // which GL ignores.
    glUseProgram(program_);
    currentProgram = program_;
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    glUniform1i(glGetUniformLocation(program_, "u_mask"), 1);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        log("OpenGL error 0x%04X in %s %s %d", error, __FILE_NAME__, __func__, __LINE__);
        failed_ = true;
    }
    return !failed_;
}

void ShaderProgram::releaseCompiler() {
    // The flag is cleared even without a context.
    if (std::exchange(compilerHolds, false) && Renderer::hasContext()) {
        glReleaseShaderCompiler();
    }
}

bool ShaderProgram::use(const float* projection) {
    if (!build()) {
        return false;
    }
    // Right after a first build the program is current already, and nothing is switched.
    if (std::exchange(currentProgram, program_) != program_) {
        glUseProgram(program_);
    }
    // Reads 16 floats. The copy belongs to this program, so it still matches what GL holds after
    // other programs have been current.
    if (!projection_ || !std::equal(projection_->begin(), projection_->end(), projection)) {
        glUniformMatrix4fv(projectionLocation_, 1, GL_FALSE, projection);
        projection_.emplace();
        std::copy_n(projection, projection_->size(), projection_->begin());
    }
    for (auto& [name, uniform] : uniforms_) {
        if (!uniform.sent) {
            // A name that the stages do not use stays at -1: it is looked up again after each
            // change, and GL ignores the value sent to it.
            if (uniform.location == -1) {
                uniform.location = glGetUniformLocation(program_, name.c_str());
            }
            glUniform1f(uniform.location, uniform.value);
            uniform.sent = true;
        }
    }
    return true;
}

}  // namespace engine
