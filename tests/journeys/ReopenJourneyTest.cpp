#include <gmock/gmock.h>

#include "engine/scene/Director.h"
#include "journeys/LessonJourney.h"

namespace {

using ReopenJourney = LessonJourney;

/// How far the bar's right-hand button stands from the screen's right edge.
float barMargin(drive::Driver& driver) {
    const engine::Node* button = driver.find("buildingButton");
    return button ? engine::Director::instance().visibleSize().width - button->worldBoundingBox().maxX() : -1;
}

TEST_F(ReopenJourney, AGameReopenedAtAnotherShapeIsLaidOutForItAndGoesOnWithTheLessonWhereItWasQuit) {
    engine::Director::instance().setFrameSize({1280, 720});
    enterAfter(4);
    const int64_t lesson = lessonUnderWay();
    const engine::Size first = engine::Director::instance().visibleSize();
    const float margin = barMargin(driver_);
    ASSERT_GE(margin, 0) << driver_.dump();

    reopenAt({2400, 1080});
    const engine::Size screen = engine::Director::instance().visibleSize();
    EXPECT_NEAR(screen.width / screen.height, 2400.f / 1080, 0.01f);
    // The bar stands at the right edge of the wider screen as it stood at the first's.
    EXPECT_GT(screen.width, first.width);
    EXPECT_NEAR(barMargin(driver_), margin, 1) << first.width << " " << screen.width;
    // The lessons go on from what the server remembers, over one connection: the quit game's is gone.
    EXPECT_EQ(lessonUnderWay(), lesson);
    EXPECT_EQ(server().connectionCount(), 1);
    EXPECT_EQ(server().received<proto::Login_in>().size(), 2u);
    EXPECT_TRUE(driver_.shows("CityView"));
}

}  // namespace
