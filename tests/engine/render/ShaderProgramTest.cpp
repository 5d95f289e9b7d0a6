#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VORN_SANITIZER_HEAP 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Sprite.h"
#include "support/PixelTest.h"

using namespace engine;

namespace {

constexpr std::string_view kRedStage = R"(
uniform float u_red;
uniform float u_blue;

void main() {
    gl_FragColor = vec4(u_red, 0.0, u_blue, 1.0);
}
)";

constexpr std::string_view kBlueStage = R"(
void main() {
    gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0);
}
)";

/// The bytes that the process's allocations hold, the driver's among them.
size_t heapInUse() {
#ifdef VORN_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

using ShaderProgramTest = PixelTest;

// GL keeps what was sent to a program, so what it is sent again only when it changes must still be right after
// frames, other programs and other targets have come between.
TEST_F(ShaderProgramTest, UniformsAndProjectionHoldAcrossFramesProgramsAndTargets) {
    auto* program = create<ShaderProgram>("red", ShaderProgram::kDefaultVertexStage, kRedStage);
    Texture* white = texture(1, {{255, 255, 255}});
    auto* shaded = put<Sprite>({}, white);
    shaded->setScale(10);
    shaded->setShader(program);
    auto* plain = put<Sprite>({20, 0}, texture(1, {{0, 255, 0}}));
    plain->setScale(10);

    program->setUniform("u_red", 1);
    EXPECT_THAT(pixel(5, 5), IsColor(0xff0000));
    EXPECT_THAT(pixel(25, 5), IsColor(0x00ff00));
    EXPECT_THAT(pixel(5, 5), IsColor(0xff0000));

    // A value set between frames, set again alike, and one that the program was never sent.
    program->setUniform("u_red", 0.5f);
    program->setUniform("u_blue", 1);
    program->setUniform("u_blue", 1);
    program->setUniform("u_missing", 1);
    EXPECT_THAT(pixel(5, 5), IsColor(0x8000ff));

    // Drawn into a texture of another size, under another projection, and then in the window again.
    auto* copy = put<Sprite>({50, 50}, renderToTexture(*shaded, 40, 20, {0, 0, 0}));
    EXPECT_THAT(pixel(55, 55), IsColor(0x8000ff));
    EXPECT_THAT(pixel(5, 5), IsColor(0x8000ff));
    EXPECT_THAT(pixel(85, 55), IsColor(0x000000));
    EXPECT_EQ(copy->contentSize(), (Size{40, 20}));

    program->setUniform("u_blue", 0);
    EXPECT_THAT(pixel(5, 5), IsColor(0x800000));
}

// Software GL holds its compiler's built-in functions, megabytes of them, from a program's build on: the frame gives
// them back, and a program first drawn in a later frame is built with a compiler made anew.
TEST_F(ShaderProgramTest, AFrameGivesBackTheCompilersMemoryAndALaterProgramStillBuilds) {
    Texture* white = texture(1, {{255, 255, 255}});
    auto* program = create<ShaderProgram>("red", ShaderProgram::kDefaultVertexStage, kRedStage);
    program->setUniform("u_red", 1);
    auto* red = put<Sprite>({}, white);
    red->setScale(10);
    red->setShader(program);
    ASSERT_TRUE(program->build());
    const size_t built = heapInUse();
    EXPECT_THAT(pixel(5, 5), IsColor(0xff0000));
    EXPECT_LT(heapInUse() + 2'000'000, built);

    auto* blue = put<Sprite>({20, 0}, white);
    blue->setScale(10);
    blue->setShader(create<ShaderProgram>("blue", ShaderProgram::kDefaultVertexStage, kBlueStage));
    EXPECT_THAT(pixel(25, 5), IsColor(0x0000ff));
    EXPECT_THAT(pixel(5, 5), IsColor(0xff0000));
}

}  // namespace
