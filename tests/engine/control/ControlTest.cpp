/*
 * Drives controls with simulated fingers and checks what they report. The fixture's helper gathers
 * event codes from its controls into one shared list, so a test can compare a whole gesture at
 * once. The slider test gathers values instead, from code and from touches alike.
 */
#include <vector>

#include <gmock/gmock.h>

#include "engine/control/Control.h"
#include "engine/control/Slider.h"
#include "engine/render/Sprite.h"
#include "support/Gestures.h"
#include "support/SceneTest.h"

namespace engine {
namespace {

using namespace gestures;
using testing::ElementsAre;
using testing::IsEmpty;

class ControlTest : public SceneTest {
protected:
    Control* control(Node* parent) {
        auto* made = create<Control>();
        made->setContentSize({100, 50});
        made->setTouchEnabled(true);
        made->addHandler([this](Object*, int event) { events_.push_back(event); }, Control::kAllEvents);
        parent->addChild(made);
        return made;
    }

    std::vector<int> events_;
};

TEST_F(ControlTest, ReportsAPressThatLeavesAndComesBack) {
    const Control* pressed = control(scene_);
    press({10, 10});
    for (const float x : {20.f, 200.f, 210.f, 30.f}) {
        moveTo({x, 10});
        // The control is 100 wide, so 20 and 30 lie on it and 200 and 210 off it.
        EXPECT_EQ(pressed->isHighlighted(), x < 100);
    }
    lift({30, 10});
    drag({10, 10}, {200, 10});
    press({10, 10});
    TouchDispatcher::instance().cancelTouches();

    // In order: 1 down, 2 moved inside, 16 left, 4 moved outside, 8 came back, 32 lifted inside;
    // later 64 is a lift outside and 128 a cancel.
    EXPECT_THAT(events_, ElementsAre(1, 2, 16, 4, 8, 32, 1, 16, 64, 1, 128));
    EXPECT_FALSE(pressed->isHighlighted());
}

TEST_F(ControlTest, RefusesOutsideDisabledAndUnderAHiddenAncestor) {
    Node* top = add<Node>();
    auto* middle = create<Node>();
    top->addChild(middle);
    Control* refuser = control(middle);

    tap({101, 10});
    top->setVisible(false);
    tap({10, 10});
    top->setVisible(true);
    refuser->setEnabled(false);
    tap({10, 10});
    EXPECT_THAT(events_, IsEmpty());
}

TEST_F(ControlTest, MayRemoveItselfInItsHandlerAndDiesWithTheFrame) {
    // Held weakly, so that this variable does not keep the control alive past its removal.
    const Weak<Control> closer = control(scene_);
    step();
    closer->addHandler([&] { closer->removeFromParent(); });
    tap({10, 10});
    step();
    EXPECT_EQ(closer.get(), nullptr);
}

TEST_F(ControlTest, ASliderClampsAndReportsDragsAndSets) {
    const auto sprite = [](float width) {
        auto* made = create<Sprite>();
        made->setTextureRect({0, 0, width, 20});
        return made;
    };
    Sprite* fill = sprite(200);
    Slider* slider = add<Slider>(sprite(200), fill, sprite(20));
    slider->setPosition({100, 10});
    slider->setMaximum(40);
    std::vector<float> values;
    slider->addHandler([&] { values.push_back(slider->value()); }, Control::kValueChanged);

    slider->setValue(99);
    press({205, 10});
    moveTo({-50, 10});
    lift({50, 10});
    EXPECT_EQ(fill->contentSize().width, 50);
    slider->setMinimum(50);
    // 99 is clamped to 40, and the press at 205 changes nothing, so it adds no entry. The lift at
    // 50 on a track of 200 gives 50 / 200 * 40 = 10, and the new minimum lifts that to 50.
    EXPECT_THAT(values, ElementsAre(40, 0, 10, 50));
}

}  // namespace
}  // namespace engine
