#include <cmath>
#include <map>
#include <string>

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

/// Where the HUD's parts stand, by name.
std::map<std::string, engine::Rect> hudBoxes(drive::Driver& driver) {
    std::map<std::string, engine::Rect> boxes;
    for (const char* name :
         {"currentUserPanel", "resPanel", "chatButton", "questButton", "diamondButton", "notificationButton",
          "postButton", "inventoryButton", "defenceButton", "armyButton", "buildingButton"}) {
        if (const engine::Node* part = driver.find(name)) {
            boxes[name] = part->worldBoundingBox();
        }
    }
    return boxes;
}

TEST_F(ReopenJourney, AGameReopenedAtTheShapeOfItsLaunchStandsAsItStoodThen) {
    engine::Director::instance().setFrameSize({1680, 720});
    enterAfter(9);
    ASSERT_EQ(TutorialView::sharedInstance()->contentSize(), engine::Director::instance().windowSize());
    driver_.advance(1);
    const std::map<std::string, engine::Rect> launched = hudBoxes(driver_);
    ASSERT_EQ(launched.size(), 11u) << driver_.dump();

    reopenAt({1024, 768});
    // The lessons' overlay covers the screen, not the one that it was first made on.
    EXPECT_EQ(TutorialView::sharedInstance()->contentSize(), engine::Director::instance().windowSize());
    reopenAt({1680, 720});
    driver_.advance(1);
    const std::map<std::string, engine::Rect> reopened = hudBoxes(driver_);

    ASSERT_EQ(reopened.size(), launched.size());
    for (const auto& [name, box] : launched) {
        const engine::Rect& again = reopened.at(name);
        EXPECT_TRUE(std::abs(again.minX() - box.minX()) < 0.5f && std::abs(again.minY() - box.minY()) < 0.5f &&
                    std::abs(again.size.width - box.size.width) < 0.5f &&
                    std::abs(again.size.height - box.size.height) < 0.5f)
            << name << " at " << again.minX() << "," << again.minY() << " " << again.size.width << "x"
            << again.size.height << ", launched at " << box.minX() << "," << box.minY() << " " << box.size.width << "x"
            << box.size.height;
    }
}

}  // namespace
