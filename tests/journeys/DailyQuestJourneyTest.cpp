/*
 * Plays through a day's expedition in the game against a sandbox server and reads the result from
 * the finder's header and the map. The fixture's helpers form a chain: open the finder on a tab,
 * send an army from its one row, close the finder, and let time run to the next day. Each test
 * starts in the city and must be back there before it opens the finder again, because the finder
 * is reached by a city button. Coordinates link the finder's target list to the map node that
 * stands for the same spot. The two derived fixtures run the same helpers on other screen sizes.
 */
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/text/Text.h"
#include "journeys/Expeditions.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/map/MapJar.h"
#include "sandbox/features/DailyQuests.h"
#include "sandbox/features/Map.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/finder/ThiefCellPlayer.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/ScreenOf.h"
#include "ui/widget/text/LabelExtension.h"

namespace {

constexpr int kExpeditionsTab = 3;

/// A player whose town hall offers a day's expedition and adventure, who does the expedition and looks again.
class DailyQuestJourney : public ExpeditionsOpenJourney {
protected:
    // Walks the tree depth first, so words come out in child order. The root itself is not tested,
    // just its descendants, and empty texts are left out so that they add no entry.
    static void collectTexts(const engine::Node& root, std::vector<std::string>& words) {
        for (const engine::Node* child : root.children()) {
            if (const auto* text = dynamic_cast<const engine::Text*>(child); text && !text->text().empty()) {
                words.push_back(text->text());
            }
            collectTexts(*child, words);
        }
    }
    /// The finder's header line as a player reads it, its words one space apart.
    std::string header() {
        // The placeholder label marks the row: the words are read from its visible LabelExtension
        // siblings. Without it the returned string carries the whole node dump, so a failed
        // comparison prints what was on the screen.
        const engine::Node* placeholder = driver_.find("TargetFindView/labelHeadRemain");
        if (!placeholder || !placeholder->parent()) {
            return "no header: " + driver_.dump();
        }
        std::vector<std::string> words;
        for (const engine::Node* sibling : placeholder->parent()->children()) {
            if (dynamic_cast<const LabelExtension*>(sibling) && sibling->isVisible()) {
                collectTexts(*sibling, words);
            }
        }
        // Splitting on whitespace evens out padding inside the pieces: "Expeditions left today: "
        // and "1/1" join to "Expeditions left today: 1/1".
        std::string line;
        for (const std::string& text : words) {
            std::istringstream split(text);
            for (std::string word; split >> word;) {
                line += (line.empty() ? "" : " ") + word;
            }
        }
        return line;
    }
    // A visible row ends the descent on its branch, while a hidden row is passed through like any
    // other node and its children are still searched.
    static void collectRows(engine::Node& root, std::vector<ThiefCellPlayer*>& rows) {
        for (engine::Node* child : root.children()) {
            if (auto* row = dynamic_cast<ThiefCellPlayer*>(child); row && row->isVisible()) {
                rows.push_back(row);
            } else {
                collectRows(*child, rows);
            }
        }
    }
    // Gives the first match depth first, or null. The root's own name is not compared, and a child
    // is compared before its subtree.
    static engine::Node* nodeOf(engine::Node& root, const std::string& name) {
        for (engine::Node* child : root.children()) {
            if (child->name() == name) {
                return child;
            }
            if (engine::Node* found = nodeOf(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    void openFinderOn(const std::string& tab) {
        driver_.tap("thiefButton");
        driver_.wait("TargetFindView");
        settle();
        driver_.tap("TargetFindView/" + tab);
        settle();
        driver_.advance(0.2f);
    }
    void closeFinder() {
        driver_.back();
        settle();
    }
    /// Until the day's objects are made anew.
    void awaitTheNextDay() {
        // The end is read once, before time moves: the quest object made for the new day would
        // carry a later end, and the loop would chase it. Time moves in steps, so it may stop up
        // to one step past the end.
        const int64_t dayEnd =
            server().with([](sandbox::Realm& realm) { return sandbox::dailyQuestObject(realm).regeneratat(); });
        while (ProcessCenter::now() < dayEnd) {
            step(60);
        }
        settle();
    }

    /// Sends an army from the finder's row to the day's expedition spot.
    void sendTheExpedition() {
        std::vector<ThiefCellPlayer*> rows;
        // The finder must be open on the expeditions tab. An ASSERT leaves this helper alone, so
        // the calling test runs on and fails at its next check.
        collectRows(driver_.wait("TargetFindView"), rows);
        ASSERT_EQ(rows.size(), 1u) << "the day's one spot";
        const auto& targets = Client::sharedInstance()->getCurrentTargets();
        // The row gives just an id, so the tab is matched too, which keeps a target of another tab
        // with the same id from being taken.
        const auto record = std::find_if(targets.begin(), targets.end(), [&](const ThiefNextTarget& target) {
            return target.target.tab() == kExpeditionsTab && target.target.id() == rows.front()->getCellId();
        });
        ASSERT_NE(record, targets.end());
        // The coordinates are copied out before the tap leaves the finder, so that the map steps
        // do not lean on an iterator into the client's list.
        const int x = record->target.x();
        const int y = record->target.y();
        driver_.tap(*nodeOf(*rows.front(), "buttonView"));
        mapWays::awaitMap(game_);
        MapLocationView* spot = mapWays::nodeAt(x, y);
        ASSERT_TRUE(spot) << "no spot at " << x << ":" << y;
        shot("daily-map");
        mapWays::tapNode(driver_, *spot);
        driver_.tap("buildingMenu/Expedition");
        ArmyAttackView& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
        settle();
        for (int column = 0; column <= 3; ++column) {
            mapWays::fillColumn(driver_, window, column, 2);
        }
        driver_.tap("actionButton");
        settle();
        ASSERT_TRUE(expedition()) << "the server took the expedition";
        driver_.tap("cityButton");
        awaitCity();
    }
};

// The count goes 1/1, then 0/1 after the expedition, still 0/1 after a restart and 1/1 on the next
// day. The restart shows that the used expedition is known from the server and not just from the
// running game.
TEST_F(DailyQuestJourney, TheFindersHeaderCountsTheDaysExpeditionThroughARestartAndANewDay) {
    enterCity();
    openFinderOn("Adventures");
    EXPECT_EQ(header(), "Adventures left today: 1/1");
    shot("daily-adventures");
    driver_.tap("TargetFindView/Expeditions");
    settle();
    driver_.advance(0.2f);
    EXPECT_EQ(header(), "Expeditions left today: 1/1");
    shot("daily-expeditions");

    sendTheExpedition();
    driver_.waitUntil([&] { return driver_.shows("PopupMessagePanelView/The expedition is over"); }, 400);
    settle();
    openFinderOn("Expeditions");
    EXPECT_EQ(header(), "Expeditions left today: 0/1");
    shot("daily-expeditions-done");
    closeFinder();

    // A restart of the game hears the same day from the server.
    game_.app().onRestart();
    engine::TouchDispatcher::instance().cancelTouches();
    driver_.wait("LoadingScene");
    awaitCity();
    openFinderOn("Expeditions");
    EXPECT_EQ(header(), "Expeditions left today: 0/1");
    closeFinder();

    // The next day brings a spot again.
    awaitTheNextDay();
    openFinderOn("Expeditions");
    EXPECT_EQ(header(), "Expeditions left today: 1/1");
    shot("daily-expeditions-new-day");
}

constexpr char k1176x664[] = "1176x664";
// Bases are constructed in the order written, so the screen size is in place before the journey's
// own constructor runs.
class SmallDailyQuestJourney : ScreenOf<k1176x664>, public DailyQuestJourney {};

TEST_F(SmallDailyQuestJourney, TheNextDaysSearchFindsTheSpotWhereTheLastExpeditionWentAndSendsAnArmyThere) {
    enterCity();
    openFinderOn("Expeditions");
    sendTheExpedition();
    driver_.waitUntil([&] { return driver_.shows("PopupMessagePanelView/The expedition is over"); }, 400);
    settle();

    awaitTheNextDay();
    // The army is home and waits to be released; the day's spot stands where yesterday's stood.
    openFinderOn("Expeditions");
    // The header must offer a spot before Search is pressed. Otherwise a failed search could not
    // be told from a day that has not turned.
    ASSERT_EQ(header(), "Expeditions left today: 1/1");
    driver_.tap("TargetFindView/Search");
    settle();
    driver_.advance(0.2f);
    shot("daily-expedition-next-day");
    sendTheExpedition();
}

}  // namespace

constexpr char k2220x1080[] = "2220x1080";
class WideDailyQuestJourney : ScreenOf<k2220x1080>, public DailyQuestJourney {};

// Draws the spot first, then replaces the set of targets by a paid search, and compares the map
// with the server's state of that same cell.
TEST_F(WideDailyQuestJourney, APaidSearchWhileTheMapShowsTheDaysSpotLeavesTheMapDrawingWhatStandsThere) {
    enterCity();
    const auto& targets = Client::sharedInstance()->getCurrentTargets();
    const auto spot = std::find_if(targets.begin(), targets.end(), [](const ThiefNextTarget& target) {
        return target.target.tab() == kExpeditionsTab;
    });
    ASSERT_NE(spot, targets.end()) << "the day's spot";
    // Kept as plain numbers because the search may replace the list that the iterator points into,
    // and the cell is looked up again afterwards.
    const int x = spot->target.x();
    const int y = spot->target.y();
    mapWays::openMap(game_);
    mapWays::goTo(game_, x, y);
    const MapLocationView* before = mapWays::nodeAt(x, y);
    ASSERT_TRUE(before && before->getType() == MapLocationView::CAMP && !DrawnPixels(*before).empty())
        << "the spot at " << x << ":" << y;

    openFinderOn("Expeditions");
    // Clears the requests recorded so far, so that the single search counted below is the one this
    // tap sends.
    server().forgetRequests();
    driver_.tap("TargetFindView/buttonFind");
    settle();
    const auto searches = server().received<proto::Thief3Next_in>();
    ASSERT_EQ(searches.size(), 1u);
    ASSERT_TRUE(searches[0].has_gold() || searches[0].has_diamonds()) << "a paid search";
    closeFinder();
    driver_.advance(1);
    shot("daily-map-after-a-paid-search");

    // The map draws what the server holds on the old spot's cell: nothing, or the new set's camp.
    const auto there = server().with([&](sandbox::Realm& realm) { return sandbox::locationAt(realm, x, y); });
    const MapLocationView* after = mapWays::nodeAt(x, y);
    // A node alone does not count as drawn: it must be a camp and have pixels on the screen. The
    // node is fetched anew, since the one found before the search may be gone.
    const bool drawn = after && after->getType() == MapLocationView::CAMP && !DrawnPixels(*after).empty();
    if (!there) {
        EXPECT_FALSE(drawn) << "the old spot is still drawn at " << x << ":" << y;
    } else {
        ASSERT_TRUE(drawn) << "the new camp at " << x << ":" << y;
        const auto& known = Client::sharedInstance()->getMapJar()->getLocations();
        // The drawn node is traced through its location id to the client's record, whose type must
        // equal the server's. A camp left over from the old set would pass the pixel check but
        // could fail here.
        const auto shown = known.find(after->getLocationId());
        ASSERT_NE(shown, known.end());
        EXPECT_EQ(shown->second.citytypeid(), there->citytypeid());
    }
}
