#pragma once

#include <map>

#include "engine/base/Ref.h"
#include "engine/render/ShaderProgram.h"

/// The programs that mask, grey and desaturate pictures, each built on first request.
class ShaderCollection {
public:
    enum UnusualShaderType : int {
        ALPHA_MASK = 0,
        SATURATION = 1,
        ALPHA_MASK_WITH_SATURATION = 2,
        GRAYSCALE = 3,
        ALPHA_MASK_WITH_GRAYSCALE = 4,
    };

    /// The collection that every view shares.
    static ShaderCollection& current();

    /// Null, and tried again next time, for an unknown type or a shader file that is missing or broken.
    engine::ShaderProgram* getProgramm(UnusualShaderType type);
    /// A new program, or null. Without a GL context it stays uncompiled until it is first drawn with.
    static engine::ShaderProgram* createShader(UnusualShaderType type);

private:
    std::map<UnusualShaderType, engine::Ref<engine::ShaderProgram>> programs_;
};
