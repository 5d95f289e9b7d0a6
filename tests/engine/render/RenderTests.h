#pragma once

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <GLES2/gl2.h>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/input/ColorLayer.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/NineSlice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "support/PixelTest.h"
#include "support/TempFolder.h"

/// What the renderer's tests share: colours, a frame drawn both ways, a scrolled list, and the fixtures of kept
/// frames and of frames that hand over what nodes drew.
namespace renderTest {

using namespace engine;

constexpr Rgba kR{255, 0, 0}, kG{0, 255, 0}, kB{0, 0, 255}, kW{};

using RendererTest = PixelTest;

/// A frame drawn twice: first with only consecutive quads joined and every quad drawn, then as the renderer draws it.
struct BothWays {
    Image inOrder;
    int callsInOrder = 0;
    Image joined;
    int callsJoined = 0;
};

inline BothWays drawBothWays(Window& window) {
    Renderer& renderer = Renderer::instance();
    BothWays frames;
    renderer.setReordering(false);
    frames.inOrder = window.screenshot();
    frames.callsInOrder = renderer.drawCalls();
    renderer.setReordering(true);
    frames.joined = window.screenshot();
    frames.callsJoined = renderer.drawCalls();
    return frames;
}

/// Shows its children only within an area of its own, as a scrolled list does.
class Scissored : public Node {
public:
    explicit Scissored(Rect area) : area_(area) {}

protected:
    void visitContent(Renderer& renderer) override {
        renderer.withScissor(area_, [&] { Node::visitContent(renderer); });
    }

private:
    Rect area_;
};

/// Frames kept in a picture of the renderer's own, and in a window that keeps its pixels.
class KeptFrameTest : public PixelTest {
protected:
    using Changes = std::vector<std::pair<std::string, std::function<void()>>>;

    ~KeptFrameTest() override {
        Renderer::instance().setKeepingFrames(false);
        Renderer::instance().setWindowKeepsPixels(true);
    }

    /// Puts a hundred pictures over the clear colour, two changes at opposite corners, and a veil over them all that
    /// each frame draws again, which would darken any pixel drawn twice; and gives the change of a frame.
    /// Draws `frames` kept frames, each after `change` of its number, noting the share that each drew anew in
    /// `redrawn`; then the same frames drawn whole, which must show the kept frames' pixels.
    void keepAndDrawWhole(int frames, const std::function<void(int)>& change, std::vector<float>& redrawn,
                          const std::string& what) {
        Renderer& renderer = Renderer::instance();
        renderer.setKeepingFrames(true);
        std::vector<Image> kept;
        for (int frame = 0; frame < frames; ++frame) {
            change(frame);
            kept.push_back(window_.screenshot());
            redrawn.push_back(renderer.redrawnShare());
            window_.present();
        }
        renderer.setKeepingFrames(false);
        for (int frame = 0; frame < frames; ++frame) {
            change(frame);
            ASSERT_TRUE(window_.screenshot().pixels == kept[frame].pixels) << what << " " << frame;
        }
    }

    std::function<void(int)> putVeiledChanges() {
        Texture* page = texture(2, {kR, kG, kB, {255, 255, 255, 60}});
        for (int i = 0; i < 100; ++i) {
            put<Sprite>({3.5f + static_cast<float>(i % 10) * 19.7f, 2.25f + static_cast<float>(i / 10) * 19.7f}, page)
                ->setScale(6.5f);
        }
        Texture* dots = texture(1, {{200, 0, 0, 200}});
        std::array<Sprite*, 2> changing{put<Sprite>({12, 12}, dots), put<Sprite>({170, 170}, dots)};
        for (Sprite* sprite : changing) {
            sprite->setScale(14);
        }
        put<Sprite>({0, 0}, texture(1, {{0, 0, 60, 60}}))->setScale(kSide);
        return [changing](int frame) {
            const float step = static_cast<float>(frame % 2) * 3.5f;
            changing[0]->setPosition({12 + step, 12});
            changing[1]->setPosition({170, 170 - step});
        };
    }

    /// Builds anew an opaque ground, pictures over one another in order, a scrolled list, a texture whose texels
    /// change and a picture that the frames drawn whole between the kept ones do not draw; and gives the changes made
    /// to it, one a frame.
    Changes buildScene() {
        scene_->removeAllChildren();
        Texture* land = renderToTexture(*create<ColorLayer>(kG, Size{7, 5}), 8, 8, {255, 255, 255, 255});
        land->setRepeats(true);
        auto* ground = put<Sprite>({-300.3f, -250.7f}, land, Rect{{}, {2000, 1700}});
        ground->setScale(0.41f);
        auto* moving = put<Sprite>({10, 10}, texture(1, {{0, 0, 200, 128}}));
        moving->setScale(20);
        auto* above = put<Sprite>({40, 40}, texture(1, {{200, 0, 0, 200}}));
        above->setScale(30);
        auto* listed = create<Sprite>(texture(1, {kB}));
        listed->setAnchor({});
        listed->setScale(40);
        add<Scissored>(Rect{100, 100, 60, 60})->addChild(listed);
        Texture* changing = texture(2, {kR, kG, kB, kW});
        put<Sprite>({150, 20}, changing)->setScale(10);
        auto* gone = put<Sprite>({20, 150}, texture(1, {{0, 90, 0, 90}}));
        gone->setScale(25);
        auto clip = std::make_shared<ClippingNode*>();
        return {
            {"first", [] {}},
            {"second", [] {}},
            {"unchanged", [] {}},
            {"moved under another",
             [=] {
                 moving->setPosition({35, 30});
             }},
            {"tinted", [=] { above->setOpacity(100); }},
            {"scrolled",
             [=] {
                 listed->setPosition({90, 110});
             }},
            {"texels",
             [=] {
                 changing->update(0, 0, 1, 1, std::vector<uint8_t>{0, 0, 0, 255});
             }},
            {"after the texels", [] {}},
            {"gone", [=] { gone->removeFromParent(); }},
            {"raised", [=] { moving->setZOrder(5); }},
            {"clipped",
             [=, this] {
                 *clip = add<ClippingNode>(create<ColorLayer>(kR, Size{50, 50}));
                 (*clip)->setPosition({120, 10});
                 (*clip)->addChild(create<ColorLayer>(Rgba{0, 255, 0, 128}, Size{100, 100}));
             }},
            {"after the clipping", [] {}},
            {"unclipped", [=] { (*clip)->removeFromParent(); }},
            {"unchanged again", [] {}},
        };
    }
};

/// Frames in which the nodes that have not changed since the frame before hand over what they drew then.
class RepeatTest : public PixelTest {
protected:
    RepeatTest() { Renderer::instance().setRepeatingUnchanged(true); }
    ~RepeatTest() override {
        Renderer::instance().setRepeatingUnchanged(false);
        Renderer::instance().setCheckingRepeats(false);
    }

    /// A frame drawn with the quads handed over where they may be, and the same frame walked and drawn whole.
    std::pair<Image, Image> drawBothWays() {
        Renderer& renderer = Renderer::instance();
        Image repeated = window_.screenshot();
        renderer.setRepeatingUnchanged(false);
        Image walked = window_.screenshot();
        renderer.setRepeatingUnchanged(true);
        // A frame of its own to hand over from, as the one before was not listed.
        window_.screenshot();
        return {std::move(repeated), std::move(walked)};
    }
};

}  // namespace renderTest
