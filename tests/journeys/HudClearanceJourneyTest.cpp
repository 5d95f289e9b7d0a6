#include <string>

#include <gmock/gmock.h>

#include "engine/scene/Director.h"
#include "journeys/Openings.h"
#include "logic/platform/Settings.h"
#include "screens/city/HudClearance.h"
#include "support/JourneyTest.h"
#include "support/Shape.h"

namespace {

/// The windows over the city at every shape of screen, against the HUD around them.
class HudClearance : public JourneyTest, public testing::WithParamInterface<Shape> {
protected:
    HudClearance() {
        engine::Director::instance().setFrameSize({GetParam().width, GetParam().height});
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
    }

    std::string suffix() const { return "-" + shapeName({GetParam(), 0}); }

    /// The frame that holds the view, as it stands on the city's screen-centre or bottom-centre node.
    static const engine::Node& frameOf(const engine::Node& view) {
        const engine::Node* frame = &view;
        while (frame->parent() && frame->parent()->name() != "bottomScreenCenter" &&
               frame->parent()->name() != "nodeScreenCenter") {
            frame = frame->parent();
        }
        return *frame;
    }
};

TEST_P(HudClearance, AWindowLeavesTheCountersInSightAndStandsOverTheBottomBarOnlyWhereTheScreenIsTooShort) {
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    const char* counters[] = {"resourceBarGold", "resourceBarWood", "resourceBarOre", "resourceBarDiamond",
                              "shieldBar"};
    const char* bar[] = {"diamondButton", "notificationButton", "postButton",    "inventoryButton",
                         "defenceButton", "armyButton",         "buildingButton"};
    const engine::Size screen = engine::Director::instance().visibleSize();
    // These screens are taller than the game is drawn for, and hold each of these windows above the bar.
    const bool tall = screen.height >= 810;
    for (const Opening& opening : openings()) {
        const std::string shows = opening.shows;
        if (shows != "WarehouseView" && shows != "ClanView" && shows != "GloryView" && shows != "ContextActionTable" &&
            shows != "LeagueTable" && shows != "KnoweledgeView") {
            continue;
        }
        SCOPED_TRACE(shows);
        opening.open();
        settle();
        driver_.advance(0.5f);
        shot(shows + suffix());
        const engine::Node* view = driver_.find(shows);
        ASSERT_NE(view, nullptr) << driver_.dump();
        const engine::Node& frame = frameOf(*view);
        const engine::Rect window = hudClearance::drawnBox(frame);
        // The offers' cards beside the front one may reach past the sides.
        EXPECT_TRUE(window.minY() >= -0.5f && window.maxY() <= screen.height + 0.5f) << "between the foot and the top";
        for (const char* name : counters) {
            const engine::Node* counter = driver_.find(name);
            ASSERT_NE(counter, nullptr) << name;
            EXPECT_FALSE(window.intersects(hudClearance::drawnBox(*counter))) << name << " under the window";
        }
        if (tall) {
            for (const char* name : bar) {
                const engine::Node* button = driver_.find(name);
                ASSERT_NE(button, nullptr) << name;
                EXPECT_FALSE(window.intersects(hudClearance::drawnBox(*button))) << name << " under the window";
            }
        }
        if (screen.height >= 1080) {
            EXPECT_EQ(frame.scale(), 1) << "at its own size where the screen holds it whole";
        }
        driver_.back();
        settle();
        driver_.advance(0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudClearance,
                         testing::Values(Shape{960, 720}, Shape{1024, 768}, Shape{1280, 720}, Shape{1680, 720},
                                         Shape{1800, 810}, Shape{2000, 900}, Shape{2340, 1080}),
                         shapeName);

}  // namespace
