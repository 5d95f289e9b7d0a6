/*
 * Draws textures of one or two pixels through the special shader programs and reads single pixels
 * back, so the expectations are plain colours. The fixture points the writable path at a temporary
 * folder, which one test also makes the only search path so that building a program fails. A
 * second group runs tint and fade actions on a small node tree and checks which nodes they reach.
 */
#include <GLES2/gl2.h>

#include "engine/platform/Files.h"
#include "logic/content/RGBAExtension.h"
#include "logic/content/ShaderCollection.h"
#include "logic/content/SpriteWithMask.h"
#include "support/PixelTest.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

constexpr Rgba kPureRed{255, 0, 0};
// The luma of pure red: 0.299 * 255 is about 76, which is 0x4c in each channel.
constexpr uint32_t kRedAsGrey = 0x4c4c4c;

class ShaderCollectionTest : public PixelTest {
protected:
    ShaderCollectionTest() { Files::setWritablePath(data_.path()); }

    static ShaderProgram* program(ShaderCollection::UnusualShaderType type) {
        return ShaderCollection::current().getProgramm(type);
    }

    TempFolder data_;
};

TEST_F(ShaderCollectionTest, GreysAndDesaturates) {
    auto* sprite = put<Sprite>({}, texture(1, {kPureRed}));
    sprite->setShader(program(ShaderCollection::GRAYSCALE));
    EXPECT_THAT(pixel(0, 0), IsColor(kRedAsGrey));
    sprite->setShader(program(ShaderCollection::SATURATION));
    EXPECT_THAT(pixel(0, 0), IsColor(0xff0000));
    // The colour steers this program instead of tinting: red multiplied by blue would be black,
    // yet the grey of red is expected.
    sprite->setColor({0, 0, 255});
    EXPECT_THAT(pixel(0, 0), IsColor(kRedAsGrey));
}

TEST_F(ShaderCollectionTest, MaskedSpritesAreCutAndNeverTinted) {
    Texture* picture = texture(2, {kPureRed, kPureRed});
    Texture* leftOnly = texture(2, {{}, {0, 0, 0, 0}});
    auto* sprite = put<SpriteWithMask>({}, picture);
    sprite->setTextureMask(leftOnly);
    // An ordinary tint with black would blacken the picture, so the red pixel below shows that the
    // colour is ignored.
    sprite->setColor(kBlack);
    sprite->setShader(program(ShaderCollection::GRAYSCALE));
    EXPECT_THAT(pixel(0, 0), IsColor(0xff0000));
    EXPECT_THAT(pixel(1, 0), IsColor(0));
    sprite->setShader(program(ShaderCollection::ALPHA_MASK_WITH_GRAYSCALE));
    EXPECT_THAT(pixel(0, 0), IsColor(kRedAsGrey));
    EXPECT_THAT(pixel(1, 0), IsColor(0));

    auto* batch = put<SpriteBatchNodeWithMask>({11, 10.5f}, picture);
    batch->setTextureMask(leftOnly);
    batch->addChild(create<Sprite>(picture));
    // The child is centred on x 11 and two pixels wide, so it covers columns 10 and 11.
    EXPECT_THAT(pixel(10, 10), IsColor(0xff0000));
    EXPECT_THAT(pixel(11, 10), IsColor(0));
}

TEST_F(ShaderCollectionTest, KeepsOnlyProgramsThatWorkAndIgnoresOldErrors) {
    const auto assets = Files::searchPaths();
    Files::setSearchPaths({data_.path()});
    EXPECT_EQ(program(ShaderCollection::ALPHA_MASK), nullptr);
    data_.write("Shader/AlphaMask.fsh", "nonsense");
    EXPECT_EQ(program(ShaderCollection::ALPHA_MASK), nullptr);
    EXPECT_EQ(program(ShaderCollection::UnusualShaderType{5}), nullptr);

    Files::setSearchPaths(assets);
    // Leaves GL_INVALID_ENUM pending, as 0 is no capability. The build must not take this older
    // error for its own, nor may the failures above have been remembered.
    glEnable(0);
    ShaderProgram* built = program(ShaderCollection::ALPHA_MASK);
    EXPECT_NE(built, nullptr);
    EXPECT_EQ(program(ShaderCollection::ALPHA_MASK), built);
}

using RGBAExtensionTest = SceneTest;

TEST_F(RGBAExtensionTest, ActionsReachThroughPlainNodesButNotCascadingOnes) {
    Node* root = add<Node>();
    auto* cascading = create<Sprite>();
    cascading->setCascadesColor(true);
    auto* tinted = create<Sprite>();
    tinted->setColor({5, 5, 5});
    root->addChild(cascading);
    root->addChild(tinted);

    root->runAction(vestra::TintRTo::create(2 * kFrame, {205, 205, 205}));
    root->runAction(vestra::FadeRTo::create(2 * kFrame, 0));
    step();
    // Halfway from 5 to 205 is 105, the most that the first of two frames may reach.
    EXPECT_LE(tinted->color().r, 105);
    step(3);
    EXPECT_EQ(tinted->color(), (Color{205, 205, 205}));
    EXPECT_EQ(cascading->color(), kWhite);
    EXPECT_FALSE(root->isVisible() || tinted->isVisible());
}

}  // namespace
