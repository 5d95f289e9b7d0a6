#pragma once

namespace engine {
class ShaderProgram;
}

/// The shader programs of the window framework. They live in the engine's cache.
class Shader {
public:
    /// The first call registers the programs.
    static Shader* getShaderInstance();

    void reloadShaders();

    engine::ShaderProgram* getDefaultShader() const;
    engine::ShaderProgram* getGrayscaleShader() const;
    engine::ShaderProgram* getSepiaShader() const;
    /// Blurs the top and the bottom of a texture that is `resolution` pixels wide.
    engine::ShaderProgram* getTiltShader(float resolution) const;

private:
    Shader() { reloadShaders(); }
};
