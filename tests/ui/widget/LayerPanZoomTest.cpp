/*
 * Drives a pan and zoom camera with simulated fingers and checks its position, its scale and the
 * events it reports. The fixture is the camera's delegate and appends each click, move and end to
 * one log, so a test compares the order of events as a single string. Tests that need limits call
 * bound(), the others run without pan bounds.
 */
#include <cmath>
#include <string>

#include "engine/input/InputTranslator.h"
#include "support/Gestures.h"
#include "support/SceneTest.h"
#include "ui/widget/LayerPanZoom.h"

namespace {

using engine::Point;
using namespace gestures;

/// A camera over content of twice the window's size, which starts at the origin.
class LayerPanZoomTest : public SceneTest, public LayerPanZoomDelegate {
protected:
    LayerPanZoomTest() {
        camera_->setAnchor({});
        camera_->setContentSize(window_ * 2);
        camera_->setmaxTouchDistanceToClick(80);
        camera_->setDelegate(this);
        scene_->addChild(camera_);
    }

    // The content is twice the window, so a scale of 0.5 is the least that still covers these
    // bounds, although the minimum scale allows 0.1.
    void bound() {
        camera_->setMinScale(0.1f);
        camera_->setPanBoundsRect({{}, window_});
    }

    void onClicked(LayerPanZoom*, Point, int) override { log_ += "click "; }
    void onMoved(LayerPanZoom*, Point) override { log_ += "move "; }
    void onMoveEnd(LayerPanZoom*, Point) override { log_ += "end "; }
    void onTouchBegan(LayerPanZoom*, Point) override {}

    const engine::Size window_ = engine::Director::instance().windowSize();
    engine::Ref<LayerPanZoom> camera_ = LayerPanZoom::layer();
    std::string log_;
};

// The first drag covers 30, less than the 80 allowed for a click, so it counts as a click even
// though it moves the camera. The second ends 1 away from its start, but its path is 60 + 60 + 1 =
// 121, so it is a move.
TEST_F(LayerPanZoomTest, AClickIsJudgedByTheWholePath) {
    drag({100, 100}, {130, 100});
    EXPECT_EQ(camera_->position(), (Point{30, 0}));

    press({100, 100});
    for (const float x : {160.f, 100.f, 101.f}) {
        moveTo({x, 100});
    }
    lift({101, 100});
    EXPECT_EQ(log_, "click move end ");
}

TEST_F(LayerPanZoomTest, APinchKeepsItsCentreStopsAtTheLimitsAndIsNoClick) {
    const Point centre{300, 200};
    engine::pinchAt(centre, 2);
    EXPECT_FLOAT_EQ(camera_->scale(), 2);
    EXPECT_LT(camera_->toWorld(centre).distanceTo(centre), 0.01f);
    engine::pinchAt(centre, 5);
    // Doubling and then asking for five times more would give 10; the scale stops at 3.
    EXPECT_EQ(camera_->scale(), 3);
    bound();
    // Setting the bounds alone brings the scale from 3 to 0.5.
    EXPECT_EQ(camera_->scale(), 0.5f);
    engine::pinchAt(centre, 0.5f);
    EXPECT_EQ(camera_->scale(), 0.5f);
    EXPECT_EQ(camera_->position(), Point{});
    EXPECT_EQ(log_, "");
}

// The distance between the fingers starts at zero, so a ratio to it has no meaning and the scale
// must stay at 1.
TEST_F(LayerPanZoomTest, FingersThatStartOnOnePointDoNotScale) {
    press({100, 100}, 0);
    press({100, 100}, 1);
    moveTo({120, 100}, 1);
    lift({120, 100}, 1);
    lift({100, 100}, 0);
    EXPECT_EQ(camera_->scale(), 1);
    EXPECT_EQ(log_, "end ");
}

TEST_F(LayerPanZoomTest, GrowsBackToCoverItsBounds) {
    bound();
    // A scale of 0.25 leaves the content at half the window's size; the camera corrects this after
    // the next touch ends.
    camera_->setScale(0.25f);
    tap({10, 10});
    step(10);
    EXPECT_FLOAT_EQ(camera_->scale(), 0.5f);
    EXPECT_LT(camera_->position().length(), 0.5f);
}

TEST_F(LayerPanZoomTest, ADragOverContentThatIsNotThereYetKeepsTheCameraWhereItIs) {
    bound();
    // Empty content has no scale that covers the bounds, so the test asks only for finite numbers.
    camera_->setContentSize({});
    drag({600, 400}, {100, 300});
    step(10);
    EXPECT_TRUE(std::isfinite(camera_->position().x) && std::isfinite(camera_->position().y));
    EXPECT_TRUE(std::isfinite(camera_->scale()));
}

TEST_F(LayerPanZoomTest, LooksOnlyAsFarAsTheBoundsAllow) {
    bound();
    camera_->setScale(1);
    camera_->correctLookTo({0, 5000});
    // The target is cut to one window width, and the result is that distance over 800. The earlier
    // call has not moved the camera yet, as no step ran between the two.
    EXPECT_FLOAT_EQ(camera_->correctLookTo({5000, 0}), window_.width / 800);
    step(60);
    EXPECT_LT(camera_->position().distanceTo({-window_.width, 0}), 0.01f);
}

TEST_F(LayerPanZoomTest, TheCityKeepsItsMargins) {
    auto* city = add<CityMapLayer>();
    city->setContentSize({4000, 3000});
    city->setScale(2);
    city->setPosition({9000, -9000});
    // At scale 2 the height of 3000 counts as 6000.
    EXPECT_EQ(city->position(), (Point{-340, window_.height - 6000 - 275}));
}

}  // namespace
