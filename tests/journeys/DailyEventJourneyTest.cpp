#include <string_view>
#include <vector>

#include "daily_event_command.pb.h"
#include "map_command.pb.h"

#include "engine/text/Text.h"
#include "logic/model/Client.h"
#include "logic/model/event/DailyEventModel.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "screens/dailyevent/DailyEventWindow.h"
#include "screens/map/MapView.h"
#include "support/JourneyTest.h"
#include "support/Messages.h"

namespace {

/// The first visible node under `root` of that name or label text, as the driver would find it.
engine::Node* findIn(engine::Node& root, std::string_view name) {
    for (engine::Node* child : root.children()) {
        if (!child->isVisible()) {
            continue;
        }
        const auto* label = dynamic_cast<const engine::Text*>(child);
        if (child->name() == name || (label && label->text() == name)) {
            return child;
        }
        if (engine::Node* found = findIn(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

void collectCells(engine::Node& root, std::vector<DailyEventCell*>& cells) {
    for (engine::Node* child : root.children()) {
        if (auto* cell = dynamic_cast<DailyEventCell*>(child); cell && cell->isVisible()) {
            cells.push_back(cell);
        } else {
            collectCells(*child, cells);
        }
    }
}

/// A player whose town hall has turned up three of its five daily events.
class DailyEventJourney : public JourneyTest {
protected:
    DailyEventJourney() {
        server().with([](sandbox::Realm& realm) {
            auto& events = realm.record<proto::GetDailyEvents_out>("dailyEvents");
            events = message<proto::GetDailyEvents_out>(R"(
                daily_events { id: 71 quest_object_id: 916001 attack_time_milliseconds: 900000
                               target_coordinates { x: 123 y: 457 } }
                daily_events { id: 72 quest_object_id: 916002 attack_time_milliseconds: 1200000
                               target_coordinates { x: 14 y: 15 } }
                daily_events { id: 73 quest_object_id: 916001 attack_time_milliseconds: 600000
                               target_coordinates { x: 16 y: 17 } })");
        });
    }

    void openFromHud() {
        driver_.tap("dailyEventButton");
        driver_.wait("DailyEventWindow");
        settle();
    }
    /// Brings the free slots below the events into view.
    void scrollToFreeSlots() {
        // Along the icons, clear of the reward strips, which scroll by themselves.
        const engine::Rect table = driver_.find("DailyEventWindow/tableLayer")->worldBoundingBox();
        const engine::Point from{table.minX() + 60, table.minY() + 40};
        driver_.drag(from, from + engine::Point{0, 340});
        driver_.advance(1);
    }
    static size_t eventCount() { return Game::getModel()->getDailyEventModel()->getDailyEventDynamicVector().size(); }
    /// The row of the event, as the window shows it.
    engine::Node* rowOf(int64_t eventId) {
        engine::Node* window = driver_.find("DailyEventWindow");
        std::vector<DailyEventCell*> cells;
        if (window) {
            collectCells(*window, cells);
        }
        for (DailyEventCell* cell : cells) {
            if (cell->getEventId() == eventId) {
                return cell;
            }
        }
        return nullptr;
    }
};

TEST_F(DailyEventJourney, ThePlayerReadsDeletesAndFollowsTheEvents) {
    enterCity();
    driver_.waitUntil([] { return eventCount() == 3; });
    EXPECT_TRUE(driver_.shows("dailyEventButton/3")) << "the HUD counts the events";

    openFromHud();
    EXPECT_TRUE(driver_.shows("DailyEventWindow/Daily events"));
    EXPECT_TRUE(driver_.shows("DailyEventWindow/3 / 5"));
    EXPECT_TRUE(driver_.shows("DailyEventWindow/34%")) << "rare and uncommon round up";
    EXPECT_TRUE(driver_.shows("DailyEventWindow/32%")) << "common takes the rest";
    EXPECT_TRUE(driver_.shows("DailyEventWindow/Smugglers' Cove"));
    shot("daily-events");

    // The second event goes at once, before the server has answered.
    engine::Node* smugglers = rowOf(72);
    ASSERT_TRUE(smugglers);
    driver_.tap(*findIn(*smugglers, "deleteButton"));
    driver_.wait("DialogWindow");
    shot("daily-events-delete");
    driver_.tap("DialogWindow/Yes");
    EXPECT_EQ(eventCount(), 2u);
    driver_.advance(0.2f);
    EXPECT_FALSE(rowOf(72));
    EXPECT_TRUE(driver_.shows("DailyEventWindow/2 / 5"));
    EXPECT_TRUE(driver_.shows("dailyEventButton/2"));
    settle();
    const auto removed = server().received<proto::RemoveDailyEvent_in>();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].id(), 72);

    engine::Node* poachers = rowOf(71);
    ASSERT_TRUE(poachers);
    driver_.tap(*findIn(*poachers, "startButton"));
    driver_.wait("MapView");
    settle();
    const auto jars = server().received<proto::GetJarData_in>();
    ASSERT_FALSE(jars.empty());
    EXPECT_EQ(jars.back().x(), 12);
    EXPECT_EQ(jars.back().y(), 45);
}

TEST_F(DailyEventJourney, AnEventThatGoesUnderAnOpenDialogIsNotDeletedTwice) {
    enterCity();
    driver_.waitUntil([] { return eventCount() == 3; });
    openFromHud();
    engine::Node* smugglers = rowOf(72);
    ASSERT_TRUE(smugglers);
    driver_.tap(*findIn(*smugglers, "deleteButton"));
    driver_.wait("DialogWindow");
    // Its target is taken meanwhile.
    Game::getModel()->getDailyEventModel()->removeDailyEvent(72);
    driver_.tap("DialogWindow/Yes");
    settle();
    EXPECT_TRUE(server().received<proto::RemoveDailyEvent_in>().empty());
    EXPECT_EQ(eventCount(), 2u) << "the others stay";

    // With no slots left, no row stays on screen.
    Game::getModel()->getDailyEventModel()->updateQuantitativeDynamicData({}, 0);
    driver_.advance(0.2f);
    EXPECT_TRUE(driver_.shows("DailyEventWindow/2 / 0"));
    EXPECT_FALSE(rowOf(71));
    EXPECT_FALSE(driver_.shows("DailyEventWindow/DailyEventCell"));
}

TEST_F(DailyEventJourney, PayingShortOfDiamondsOffersTheShop) {
    server().with([](sandbox::Realm& realm) { realm.user().set_diamonds(3); });
    enterCity();
    driver_.waitUntil([] { return eventCount() == 3; });
    openFromHud();
    scrollToFreeSlots();
    shot("daily-events-free-slots");
    driver_.tap("DailyEventWindow/payButton");
    driver_.wait("DialogWindow/Not enough resources");
    shot("daily-events-short");
    driver_.tap("DialogWindow/Yes");
    driver_.wait("ShopWindow");
    EXPECT_TRUE(server().received<proto::AddDailyEvent_in>().empty());
}

TEST_F(DailyEventJourney, AnEventBoughtAtOnceStaysAfterARelogin) {
    server().with([](sandbox::Realm& realm) { realm.user().set_diamonds(100); });
    enterCity();
    driver_.waitUntil([] { return eventCount() == 3; });
    openFromHud();
    scrollToFreeSlots();
    driver_.tap("DailyEventWindow/payButton");
    driver_.wait("DialogWindow");
    driver_.tap("DialogWindow/Yes");
    settle();
    driver_.waitUntil([] { return eventCount() == 4; });
    EXPECT_TRUE(driver_.shows("DailyEventWindow/4 / 5"));
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), 80);

    server().drop();
    driver_.waitUntil([&] { return driver_.shows("buttonRestart") || server().connectionCount() > 1; });
    if (driver_.shows("buttonRestart")) {
        driver_.tap("buttonRestart");
    }
    awaitCity();
    driver_.waitUntil([] { return eventCount() == 4; });
    openFromHud();
    EXPECT_TRUE(driver_.shows("DailyEventWindow/4 / 5"));
}

}  // namespace
