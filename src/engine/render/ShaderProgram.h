#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Object.h"

namespace engine {

/// A vertex and a fragment stage, compiled when first needed, so that it can be made without a GL context.
///
/// The attributes are `a_position` (0), `a_color` (1, premultiplied) and `a_texCoord` (2). The renderer fills the
/// uniforms `mat4 u_projection`, `sampler2D u_texture` (unit 0) and `sampler2D u_mask` (unit 1). Fragment stages
/// default to high precision.
class ShaderProgram : public Object {
public:
    enum Attribute : unsigned { kPosition = 0, kColor = 1, kTexCoord = 2 };

    /// The cache key of the default program, which multiplies the texture by the vertex colour.
    static constexpr char kDefaultKey[] = "TintedTexture";
    /// Hands `vec4 v_color` and `vec2 v_texCoord` to the fragment stage.
    static const std::string_view kDefaultVertexStage;

    /// `name` is for error messages.
    ShaderProgram(std::string name, std::string_view vertexStage, std::string_view fragmentStage);
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram() override;

    static ShaderProgram* defaultProgram();
    /// The cached program, or null.
    static ShaderProgram* find(const std::string& key);
    /// Replaces any program cached under the key.
    static void cache(const std::string& key, ShaderProgram* program);

    /// Takes effect from the next batch drawn with the program.
    void setUniform(const std::string& name, float value);

    /// Compiles and links, once. False without a GL context, and after an error, which is logged.
    bool build();
    /// Lets GL free what its compiler holds, if a program has been built since it last did: software GL keeps its
    /// built-in functions, some 7 MB, from the first build on, and makes them again for the next one. The director
    /// calls it after each frame, so that the programs that a frame first draws with share one compiler.
    static void releaseCompiler();
    /// Makes the program current with a column-major 4 by 4 projection, which the default vertex stage takes to
    /// scale and move only, as the renderer's do. False if it cannot be built.
    bool use(const float* projection);

private:
    /// GL keeps a program's uniforms while other programs are current, so each goes to GL only when it changes.
    struct Uniform {
        float value = 0;
        int location = -1;
        bool sent = false;
    };

    std::string name_;
    std::string vertexStage_;
    std::string fragmentStage_;
    std::map<std::string, Uniform> uniforms_;
    /// The projection that GL holds, once one has been sent.
    std::optional<std::array<float, 16>> projection_;
    unsigned program_ = 0;
    int projectionLocation_ = -1;
    bool failed_ = false;
};

}  // namespace engine
