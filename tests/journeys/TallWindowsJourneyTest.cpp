#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/control/TableView.h"
#include "engine/scene/Director.h"
#include "journeys/LessonJourney.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "sandbox/Realm.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/Mail.h"
#include "sandbox/features/People.h"
#include "sandbox/features/Raids.h"
#include "screens/barracks/BarracksCell.h"
#include "screens/barracks/BarracksWindow.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/clan/ClanSummary.h"
#include "screens/clan/ClanSummaryTable.h"
#include "screens/post/PostView.h"
#include "screens/post/PostViewTable.h"
#include "screens/promo/PromoCodesTable.h"
#include "support/BuildingTaps.h"
#include "support/Drawn.h"
#include "support/DrawnPixels.h"
#include "support/ListRows.h"
#include "support/ShapesJourney.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/AdvancedWindowTab.h"
#include "ui/window/button/LabelButton.h"

namespace {

constexpr int kBarracks = 1;
constexpr int kAcademy = 2;
constexpr int64_t kPikemen = 4993;
/// The welcome's six hourglasses of half an hour's training.
constexpr int64_t kGrandTrainingHourglass = 43694868;
constexpr int64_t kWelcomeHourglasses = 6;

/// The windows that players met at a phone's height on a tall screen, their lists cut off above half a screen of
/// room.
class TallWindows : public ShapesJourney {
protected:
    /// Before the login: the welcome's hourglasses of training in the bag.
    static void holdTheWelcomesHourglasses(sandbox::Realm& realm) {
        go::Item& item = *realm.user().add_items();
        item.set_id(9501);
        item.set_itemtypeid(kGrandTrainingHourglass);
        item.set_count(kWelcomeHourglasses);
    }

    /// Before the login: a dozen more codes bought, more than a phone's height shows.
    static void buyMoreGifts(sandbox::Realm& realm) {
        auto& codes = *realm.record<proto::GetPromoCodes_out>("promoCodes").mutable_userpromocodes();
        ASSERT_FALSE(codes.empty());
        const go::UserPromoCode bought = codes.Get(0);
        for (int code = 0; code < 12; ++code) {
            go::UserPromoCode& more = *codes.Add();
            more = bought;
            more.set_id(bought.id() + 100 + code);
            more.set_promo("GIFT-" + std::to_string(100 + code));
            more.set_buyedat(realm.nowMs() - (code + 2) * 3'600'000);
        }
    }

    void press(engine::Node& node) {
        driver_.tap(node);
        settle();
        driver_.advance(0.2f);
    }

    /// By the academy's roof and its menu's Research, as a player opens it.
    void openResearch() {
        CityBuildingView& academy =
            *Client::sharedInstance()->getCurCity()->getBuildingByID(kAcademy)->getBuildingView();
        building_taps::tapRoofOf(driver_, academy);
        driver_.advance(0.4f);
        press(driver_.wait("BuildingContextMenu/Research"));
        driver_.wait("KnoweledgeView");
        driver_.advance(0.5f);
    }

    /// The barracks' row of pikemen, which stands in view as the window opens.
    BarracksCell& pikemen() {
        std::vector<engine::TableView*> lists;
        collectLists(driver_.wait("BarracksWindow"), lists);
        const auto& managers = driver_.wait<BarracksWindow>("BarracksWindow").getManager()->getCellManagerVector();
        for (size_t index = 0; index < managers.size() && !lists.empty(); ++index) {
            if (auto* cell = dynamic_cast<BarracksCell*>(lists.front()->cellAtIndex(index));
                cell && managers[index]->getUnitTypeId() == kPikemen) {
                return *cell;
            }
        }
        throw std::runtime_error("no row of pikemen in view");
    }

    /// The window that shows that name, once the sandbox has answered what it asked, as the picture of that name.
    engine::Node& settledAndShot(const std::string& shows, const std::string& shotName) {
        engine::Node& window = driver_.wait(shows);
        settle();
        driver_.advance(0.5f);
        shot(shotName);
        return window;
    }

    /// The window's list shows every row whole as it opens, and the window covers none of the HUD.
    void expectEveryRowInSight(const std::string& shows, const std::string& shotName) {
        engine::Node& window = settledAndShot(shows, shotName);
        SCOPED_TRACE(shows);
        std::vector<engine::TableView*> lists;
        collectLists(window, lists);
        ASSERT_FALSE(lists.empty()) << driver_.dump();
        EXPECT_THAT(rowsCutWhereItStands(*lists.front()), testing::IsEmpty())
            << "the list from " << lists.front()->worldBoundingBox().minY() << " to "
            << lists.front()->worldBoundingBox().maxY();
        for (const auto& names : {std::span<const char* const>(kPlate), std::span<const char* const>(kCounters),
                                  std::span<const char* const>(kChatAndBar)}) {
            for (const char* name : names) {
                const engine::Node* part = driver_.find(name);
                ASSERT_NE(part, nullptr) << name;
                EXPECT_FALSE(hudClearance::drawnBox(window).intersects(hudClearance::drawnBox(*part)))
                    << name << " under the window";
            }
        }
        driver_.back();
        settle();
        driver_.advance(0.5f);
    }

    /// The window's first list ends at the foot of a row, and where rows are left out of sight, the band leaves no
    /// room for another one.
    void expectWholeRowsIntoTheRoom(const std::string& shows, const std::string& shotName);
};

TEST_P(TallWindows, TheBagAndTheNoticesGrowIntoTheRoomToShowEveryRow) {
    atEveryShape([this](const Shape& shape) {
        driver_.tap("inventoryButton");
        expectEveryRowInSight("InventoryWindow", "tall-bag-" + sizeName(shape));
        driver_.tap("notificationButton");
        expectEveryRowInSight("NotificationWindow", "tall-notices-" + sizeName(shape));
    });
}

TEST_P(TallWindows, TheTrainingsSpeedUpShowsTheRowOfTheWelcomesHourglasses) {
    server().with(holdTheWelcomesHourglasses);
    atEveryShape([this](const Shape& shape) {
        CityBuildingView& barracks =
            *Client::sharedInstance()->getCurCity()->getBuildingByID(kBarracks)->getBuildingView();
        driver_.tap(building_taps::roofOf(barracks));
        driver_.advance(0.4f);
        if (!driver_.shows("BuildingContextMenu/Train")) {
            // A first tap takes the troops that the barracks has trained.
            settle();
            driver_.tap(building_taps::roofOf(barracks));
            driver_.advance(0.4f);
        }
        press(driver_.wait("BuildingContextMenu/Train"));
        driver_.wait("BarracksWindow");
        settle();
        // One pikeman chosen, trained, and the training's speed-up; on a later phone the training goes on.
        for (int pressed = 0; pressed < 3 && !driver_.shows("SpeedupView"); ++pressed) {
            press(*pikemen().getDoButton());
            driver_.advance(1);
        }
        expectEveryRowInSight("SpeedupView", "tall-speedup-" + sizeName(shape));
        driver_.back();
        settle();
        driver_.advance(0.5f);
    });
}

/// The rows of a list that it shows only in part, cut by one of its edges.
std::vector<std::string> rowsCutByItsEdges(engine::TableView& list) {
    const engine::Rect sight = list.worldBoundingBox();
    std::vector<std::string> cut;
    const size_t count = list.dataSource()->numberOfCellsInTableView(&list);
    for (size_t index = 0; index < count; ++index) {
        const engine::TableCell* cell = list.cellAtIndex(index);
        const engine::Rect row = cell && cell->isVisible() ? cell->worldBoundingBox() : engine::Rect{};
        const engine::Rect shown = row.intersection(sight);
        if (shown.size.width > 1 && shown.size.height > 1 && !covers(sight, row)) {
            cut.push_back("row " + std::to_string(index) + " of " + std::to_string(count));
        }
    }
    return cut;
}

/// The parts of the screen above and below the window that the counters and the buttons along the foot leave free, with
/// the badges that stand out of them.
float roomLeftAboveAndBelow(drive::Driver& driver, const engine::Rect& window) {
    float ceiling = engine::Director::instance().visibleSize().height;
    float floor = 0;
    const auto across = [&](const engine::Rect& box) {
        return box.maxX() > window.minX() && box.minX() < window.maxX();
    };
    for (const char* name : kCounters) {
        if (const engine::Node* counter = driver.find(name); counter && across(hudClearance::drawnBox(*counter))) {
            ceiling = std::min(ceiling, hudClearance::drawnBox(*counter).minY());
        }
    }
    for (const char* name : kChatAndBar) {
        if (const engine::Node* button = driver.find(name); button && across(hudClearance::drawnBox(*button))) {
            floor = std::max(floor, hudClearance::drawnBox(*button).maxY());
        }
    }
    // The window keeps above the bar whole, the taller buttons at its corners included.
    if (const engine::Node* button = driver.find("postButton"); button && button->parent()) {
        floor = std::max(floor, hudClearance::drawnBox(*button->parent()).maxY());
    }
    return (ceiling - window.maxY()) + (window.minY() - floor);
}

/// The research window's list ends at the foot of a row, with no room left for another where rows are out of sight,
/// and the frame's buttons stand in its top corners wherever its top went.
void expectResearchIntoTheRoom(drive::Driver& driver, engine::Node& view) {
    std::vector<engine::TableView*> lists;
    collectLists(view, lists);
    ASSERT_EQ(lists.size(), 1u) << driver.dump();
    engine::TableView& list = *lists.front();
    EXPECT_THAT(rowsCutByItsEdges(list), testing::IsEmpty())
        << "the list from " << list.worldBoundingBox().minY() << " to " << list.worldBoundingBox().maxY();
    const engine::Node& frame = windowFrameOf(view);
    if (!rowsCutWhereItStands(list).empty()) {
        float row = std::numeric_limits<float>::max();
        for (const engine::Node* cell : list.container()->children()) {
            if (cell->isVisible()) {
                row = std::min(row, cell->worldBoundingBox().size.height);
            }
        }
        EXPECT_LT(roomLeftAboveAndBelow(driver, hudClearance::drawnBox(frame)), row)
            << "room for another row is left free";
    }
    // The frame's buttons stand in its top corners wherever its top went.
    const engine::Rect top = driver.wait("AdvancedWindow/windowBorder").worldBoundingBox();
    for (const char* name : {"AdvancedWindow/closeButton", "AdvancedWindow/buttonInfo"}) {
        const engine::Rect button = driver.wait(name).worldBoundingBox();
        EXPECT_LT(top.maxY() - button.maxY(), button.size.height)
            << name << " from " << button.minY() << " to " << button.maxY() << " under a top edge at " << top.maxY();
    }
}

TEST_P(TallWindows, TheResearchWindowShowsWholeRowsIntoTheRoomThatItHas) {
    atEveryShape([this](const Shape& shape) {
        openResearch();
        if (driver_.shows("layerFastHelp/buttonHelpClose")) {
            press(driver_.wait("layerFastHelp/buttonHelpClose"));
        }
        shot("tall-research-" + sizeName(shape));
        expectResearchIntoTheRoom(driver_, driver_.wait("KnoweledgeView"));
        press(driver_.wait("AdvancedWindow/closeButton"));
    });
}

TEST_P(TallWindows, TheResearchsSpeedUpOverTheTallResearchWindowShowsItsRowsWithoutABareBoard) {
    server().with([](sandbox::Realm& realm) {
        for (const auto& [id, type] : {std::pair{9511, 40322093}, std::pair{9512, 406}}) {
            go::Item& item = *realm.user().add_items();
            item.set_id(id);
            item.set_itemtypeid(type);
            item.set_count(2);
        }
    });
    atEveryShape([this](const Shape& shape) {
        openResearch();
        if (driver_.shows("layerFastHelp/buttonHelpClose")) {
            press(driver_.wait("layerFastHelp/buttonHelpClose"));
        }
        if (!driver_.shows("KnoweledgeView/Speed up")) {
            press(driver_.wait("KnoweledgeView/Research"));
        }
        press(driver_.wait("KnoweledgeView/Speed up"));
        driver_.wait("SpeedupView");
        settle();
        driver_.advance(0.5f);
        // Its list of items reaches from near the board's top to near its foot, its rows whole and from the top.
        engine::Node& view = driver_.wait("SpeedupView");
        engine::Node* frame = &view;
        while (frame && !dynamic_cast<AdvancedWindow*>(frame)) {
            frame = frame->parent();
        }
        ASSERT_NE(frame, nullptr);
        const engine::Rect board = findNamed<engine::Node>(*frame, "windowBorder")->worldBoundingBox();
        std::vector<engine::TableView*> lists;
        collectLists(view, lists);
        ASSERT_EQ(lists.size(), 1u) << driver_.dump();
        const engine::Rect list = lists.front()->worldBoundingBox();
        const float row = scaled(80);
        EXPECT_LT(board.maxY() - list.maxY(), row) << "a bare board above the list, to " << board.maxY();
        EXPECT_LT(list.minY() - board.minY(), row) << "a bare board under the list, from " << board.minY();
        expectEveryRowInSight("SpeedupView", "tall-research-speedup-" + sizeName(shape));
        expectResearchIntoTheRoom(driver_, driver_.wait("KnoweledgeView"));
        press(driver_.wait("AdvancedWindow/closeButton"));
    });
}

void TallWindows::expectWholeRowsIntoTheRoom(const std::string& shows, const std::string& shotName) {
    engine::Node& view = settledAndShot(shows, shotName);
    SCOPED_TRACE(shows);
    std::vector<engine::TableView*> lists;
    collectLists(view, lists);
    ASSERT_FALSE(lists.empty()) << driver_.dump();
    engine::TableView& list = *lists.front();
    ASSERT_GT(list.dataSource()->numberOfCellsInTableView(&list), 0u);
    EXPECT_THAT(rowsCutByItsEdges(list), testing::IsEmpty())
        << "the list from " << list.worldBoundingBox().minY() << " to " << list.worldBoundingBox().maxY();
    if (!rowsCutWhereItStands(list).empty()) {
        float row = std::numeric_limits<float>::max();
        for (const engine::Node* cell : list.container()->children()) {
            if (cell->isVisible()) {
                row = std::min(row, cell->worldBoundingBox().size.height);
            }
        }
        // Less the gap that the window keeps off the counters and off the buttons, and the point that it stays short
        // of the band by, lest a rounding find it too tall.
        const float room =
            roomLeftAboveAndBelow(driver_, hudClearance::drawnBox(windowFrameOf(view))) - 2 * scaled(4) - 1;
        EXPECT_LT(room, row) << "room for another row is left free: " << room << " by rows of " << row;
    }
}

TEST_P(TallWindows, TheMailAndTheDailyEventsShowWholeRowsIntoTheRoomThatTheyHave) {
    atEveryShape([this](const Shape& shape) {
        press(driver_.wait("postButton"));
        expectWholeRowsIntoTheRoom("PostView", "tall-mail-" + sizeName(shape));
        // Its close button stays on the frame's corner, though the column of tabs makes the window wider than that.
        const engine::Rect border = driver_.wait("AdvancedWindow/windowBorder").worldBoundingBox();
        const engine::Rect close = driver_.wait("AdvancedWindow/closeButton").worldBoundingBox();
        EXPECT_LT(std::abs(close.maxX() - border.maxX()), close.size.width)
            << "a close button from " << close.minX() << " to " << close.maxX() << " by a frame to " << border.maxX();
        press(driver_.wait("AdvancedWindow/closeButton"));
        press(driver_.wait("dailyEventButton"));
        expectWholeRowsIntoTheRoom("DailyEventWindow", "tall-daily-events-" + sizeName(shape));
        driver_.back();
        settle();
        driver_.advance(0.5f);
    });
}

TEST_P(TallWindows, TheMailsGiftsStandFromTheTopOfTheGrownMailAsItsLettersDo) {
    // Gifts enough to keep the mail grown, for the gifts' page to grow at its own line.
    server().with([](sandbox::Realm& realm) { buyMoreGifts(realm); });
    atEveryShape([this](const Shape& shape) {
        press(driver_.wait("postButton"));
        settledAndShot("PostView", "tall-mail-letters-" + sizeName(shape));
        PostView& post = driver_.wait<PostView>("PostView");
        const auto frameTop = [this] { return DrawnPixels(driver_.wait("AdvancedWindow/windowBorder")).box().maxY(); };
        // Under the frame's top edge, wherever the window that fits each tab puts it.
        const float lettersDown = frameTop() - DrawnPixels(*post.getLetterTable()->getTableView()).box().maxY();

        press(driver_.wait("AdvancedWindow/Gifts"));
        settledAndShot("PromoCodesTable", "tall-mail-gifts-" + sizeName(shape));
        engine::TableView& gifts = *driver_.wait<PromoCodesTable>("PromoCodesTable").getTable();
        ASSERT_GT(gifts.dataSource()->numberOfCellsInTableView(&gifts), 0u);
        const engine::TableCell* gift = gifts.cellAtIndex(0);
        ASSERT_NE(gift, nullptr);
        // Only the gifts' heads stand between the first gift and where the first letter stood: no bare band.
        const float heads = DrawnPixels(driver_.wait("PromoCodesTable/labelHeadCode")).box().size.height;
        const float giftsDown = frameTop() - DrawnPixels(*gift).box().maxY();
        EXPECT_LT(giftsDown - lettersDown, 2 * heads + scaled(20))
            << "the first gift " << giftsDown << " under the frame's top, the first letter " << lettersDown;
        EXPECT_THAT(rowsCutByItsEdges(gifts), testing::IsEmpty());
        driver_.back();
        settle();
        driver_.advance(0.5f);
    });
}

TEST_P(TallWindows, TheMailGrowsForTheTabThatAPlayerChoosesAfterItOpened) {
    // One letter leaves the mail at a phone's height; the events are more than that height shows.
    server().with([](sandbox::Realm& realm) {
        sandbox::forgetLetters(realm);
        for (int event = 0; event < 14; ++event) {
            sandbox::postGameLetter(realm, go::SYSTEM, "The caravan reached the market.", "");
        }
        sandbox::postGameLetter(realm, go::PRIVATE, "Meet me at the ford.", "");
    });
    atEveryShape([this](const Shape& shape) {
        press(driver_.wait("postButton"));
        settledAndShot("PostView", "tall-mail-one-letter-" + sizeName(shape));
        const float own = DrawnPixels(driver_.wait("AdvancedWindow/windowBorder")).box().size.height;
        press(driver_.wait("AdvancedWindow/Events"));
        expectWholeRowsIntoTheRoom("PostView", "tall-mail-events-" + sizeName(shape));
        ASSERT_GT(DrawnPixels(driver_.wait("AdvancedWindow/windowBorder")).box().size.height, own + 1);
        // Back on the one letter, the frame gives back what the events took rather than stand over a bare well.
        press(driver_.wait("AdvancedWindow/Letters"));
        settledAndShot("PostView", "tall-mail-one-letter-again-" + sizeName(shape));
        EXPECT_NEAR(DrawnPixels(driver_.wait("AdvancedWindow/windowBorder")).box().size.height, own, 1);
        press(driver_.wait("AdvancedWindow/closeButton"));
    });
}

TEST_P(TallWindows, TheMailKeepsItsTopAndGrowsDownwardAsLettersComeWhileItIsOpen) {
    // Two events alone leave the mail at a phone's height, in the band's middle; the letters that come then grow it.
    server().with([](sandbox::Realm& realm) {
        sandbox::forgetLetters(realm);
        for (int event = 0; event < 2; ++event) {
            sandbox::postGameLetter(realm, go::SYSTEM, "The caravan reached the market.", "");
        }
    });
    atEveryShape([this](const Shape& shape) {
        // With no other letters, it opens on the events.
        press(driver_.wait("postButton"));
        settledAndShot("PostView", "tall-mail-before-letters-" + sizeName(shape));
        const auto frame = [this] { return DrawnPixels(driver_.wait("AdvancedWindow/windowBorder")).box(); };
        const engine::Rect opened = frame();
        float bar = 0;
        for (const char* name : kChatAndBar) {
            if (const engine::Node* button = driver_.find(name)) {
                bar = std::max(bar, hudClearance::drawnBox(*button).maxY());
            }
        }
        engine::TableView& list = *driver_.wait<PostView>("PostView").getLetterTable()->getTableView();
        float row = 0;
        for (const engine::Node* cell : list.container()->children()) {
            row = std::max(row, cell->isVisible() ? cell->worldBoundingBox().size.height : 0);
        }
        ASSERT_GT(row, 0);
        // Where two rows' worth is left under it, the letters that come have room to grow it.
        const bool roomBelow = opened.minY() - bar > 2 * row;
        const engine::Point closeAt = driver_.wait("AdvancedWindow/closeButton").worldBoundingBox().center();
        float height = opened.size.height;
        for (int letter = 0; letter < 8; ++letter) {
            SCOPED_TRACE("after letter " + std::to_string(letter + 1));
            server().with([](sandbox::Realm& realm) {
                sandbox::postGameLetter(realm, go::SYSTEM, "The caravan left the market.", "");
            });
            settle();
            driver_.advance(0.5f);
            const engine::Rect now = frame();
            EXPECT_NEAR(now.maxY(), opened.maxY(), 1) << "the mail's top moved from " << opened.maxY();
            EXPECT_GE(now.size.height, height - 1) << "the mail gave up room as a letter came";
            height = now.size.height;
        }
        shot("tall-mail-after-letters-" + sizeName(shape));
        if (roomBelow) {
            EXPECT_GT(height, opened.size.height + 1) << "the letters that came did not grow the mail";
        }
        EXPECT_THAT(rowsCutByItsEdges(list), testing::IsEmpty());
        // Its close button is where the player saw it as the mail opened.
        driver_.tap(closeAt);
        settle();
        driver_.advance(0.5f);
        EXPECT_FALSE(driver_.shows("PostView"));
    });
}

TEST_P(TallWindows, TheMailGrowsForItsGiftsThatAPlayerChoosesBeforeAnyLetterCame) {
    // No letter makes the mail taller as it opens: only the gifts, once they come, have rows for the room.
    server().with([](sandbox::Realm& realm) {
        sandbox::forgetLetters(realm);
        buyMoreGifts(realm);
    });
    atEveryShape([this](const Shape& shape) {
        driver_.tap("postButton");
        driver_.tap(driver_.wait("AdvancedWindow/Gifts"));
        expectWholeRowsIntoTheRoom("PromoCodesTable", "tall-mail-gifts-first-" + sizeName(shape));
        press(driver_.wait("AdvancedWindow/closeButton"));
    });
}

/// The list windows that players still met at a phone's height on the tallest tablets, as they open them.
class TallListWindows : public TallWindows {
public:
    using TallWindows::press;

    /// The window's first list shows every row whole, or the window takes the band that the HUD leaves, but for less
    /// than a row; the list may stand scrolled to the player's own row, and so cut others by its edges.
    void expectTheRoomTaken(const std::string& shows, const std::string& shotName) {
        engine::Node& view = settledAndShot(shows, shotName);
        SCOPED_TRACE(shows);
        // The header's medallion makes way for the tabs along the top edge, wherever that edge went.
        if (auto* framed = dynamic_cast<AdvancedWindow*>(const_cast<engine::Node*>(&windowFrameOf(view)))) {
            std::vector<const engine::Node*> tabs;
            for (const engine::Node* tab : findNamed<engine::Node>(*framed, "tabButtonLayer")->children()) {
                if (tab->name() != "tabLine") {
                    tabs.push_back(tab);
                }
            }
            EXPECT_FALSE(DrawnPixels(*findNamed<engine::Node>(*framed, "topLayer")).meets(DrawnPixels(tabs)))
                << "the medallion over the tabs";
        }
        std::vector<engine::TableView*> lists;
        collectLists(view, lists);
        ASSERT_FALSE(lists.empty()) << driver_.dump();
        engine::TableView& list = *lists.front();
        const size_t count = list.dataSource()->numberOfCellsInTableView(&list);
        ASSERT_GT(count, 0u);
        // Out of sight or cut by one of the list's edges, across a strip of cells too.
        size_t unseen = 0;
        for (size_t index = 0; index < count; ++index) {
            const engine::TableCell* cell = list.cellAtIndex(index);
            unseen += cell && cell->isVisible() && covers(list.worldBoundingBox(), cell->worldBoundingBox()) ? 0 : 1;
        }
        if (unseen == 0) {
            return;
        }
        const float row = list.dataSource()->tableCellSizeForIndex(&list, 0).height *
                          (list.toWorld({0, 1}).y - list.toWorld({0, 0}).y);
        // Between what the counters and the buttons along the foot draw, less the gap that the window keeps off each.
        const engine::Rect frame = DrawnPixels(windowFrameOf(view)).box();
        float ceiling = engine::Director::instance().visibleSize().height;
        float floor = 0;
        const auto across = [&](const engine::Rect& box) {
            return box.maxX() > frame.minX() && box.minX() < frame.maxX();
        };
        for (const char* name : kCounters) {
            if (const engine::Rect box = DrawnPixels(driver_.wait(name)).box(); across(box)) {
                ceiling = std::min(ceiling, box.minY());
            }
        }
        for (const char* name : kChatAndBar) {
            if (const engine::Rect box = DrawnPixels(driver_.wait(name)).box(); across(box)) {
                floor = std::max(floor, box.maxY());
            }
        }
        const float room = (ceiling - frame.maxY()) + (frame.minY() - floor) - 2 * scaled(4);
        EXPECT_LT(room, row) << "room for another row is left free, with " << unseen << " of " << count
                             << " out of sight";
    }

    /// The page draws its parchment over the frame's board up to the rim, at its top as at its foot.
    void expectNoBareBoard(const std::string& shows) {
        SCOPED_TRACE(shows);
        const engine::Node& view = driver_.wait(shows);
        auto& frame = const_cast<engine::Node&>(windowFrameOf(view));
        const engine::Rect board = findNamed<engine::Node>(frame, "windowBorder")->worldBoundingBox();
        const engine::Rect page = DrawnPixels(view).box();
        const float rim = scaled(24);
        EXPECT_LT(board.maxY() - page.maxY(), rim) << "a bare board above the page, to " << board.maxY();
        EXPECT_LT(page.minY() - board.minY(), rim) << "a bare board under the page, from " << board.minY();
    }

    void closeQuickHelp() {
        if (driver_.shows("layerFastHelp/buttonHelpClose")) {
            press(driver_.wait("layerFastHelp/buttonHelpClose"));
        }
    }

    void openClanHouse(const std::string& button) {
        CityBuildingView& house =
            *Client::sharedInstance()->getCurCity()->getBuildingByTypeID(buildingType::kClanHouse)->getBuildingView();
        // A tap may take what a walker brings by the house first.
        for (int taps = 0; taps < 3 && !driver_.shows("BuildingContextMenu/" + button); ++taps) {
            building_taps::openMenuOf(driver_, house);
        }
        press(driver_.wait("BuildingContextMenu/" + button));
    }
};

struct ListWindow {
    const char* name;
    const char* shows;
    void (*open)(TallListWindows&, drive::Driver&);
    /// The presses of the back key that close what the player opened.
    int backs = 1;
    /// A page of a window that the window's other pages made taller, which its own list need not fill.
    bool fillsItsFrame = false;
    /// Whether its list, scrolled where it opens, as the league's to the player's own place, is cut by neither edge.
    bool wholeRows = false;
};

/// The clan window, as the clan house's menu opens it on the player's own clan, without its quick help.
void openClanWindow(TallListWindows& test, drive::Driver& driver) {
    test.openClanHouse("Clan");
    driver.wait("ClanSummary");
    test.closeQuickHelp();
}

/// Another clan, from a list of the clan window.
void openAnotherClan(TallListWindows& test, drive::Driver& driver, const std::string& tab) {
    openClanWindow(test, driver);
    test.press(driver.wait("AdvancedWindow/" + tab));
    test.press(driver.wait("Order of the Dawn"));
    driver.wait("ClanSearchLayer/summary");
    test.closeQuickHelp();
}

const ListWindow kListWindows[] = {
    {"league", "LeagueTable",
     [](TallListWindows&, drive::Driver& driver) {
         driver.tap("tournamentButton");
         driver.advance(0.3f);
         if (driver.shows("AlertBox/Yes")) {
             driver.tap("AlertBox/Yes");
         }
         driver.wait("Bronze League");
     },
     1, false, true},
    {"fortresses", "MorwickClanView", [](TallListWindows& test, drive::Driver&) { test.openClanHouse("Fortress"); }},
    {"garrison-generals", "SelectionTableWindow",
     [](TallListWindows& test, drive::Driver& driver) {
         test.press(driver.wait("defenceButton"));
         driver.wait("ArmyDefenceView");
         test.press(driver.wait("ArmyDefenceView/generalView/selectButton"));
     },
     2},
    {"clan-own", "ClanSummary", openClanWindow},
    {"clan-search", "ClanSearchLayer",
     [](TallListWindows& test, drive::Driver& driver) {
         openClanWindow(test, driver);
         test.press(driver.wait("AdvancedWindow/Search"));
     },
     1, true},
    {"clan-top", "ClanSearchLayer",
     [](TallListWindows& test, drive::Driver& driver) {
         openClanWindow(test, driver);
         test.press(driver.wait("AdvancedWindow/Top 100"));
     },
     1, true},
    {"clan-information", "ClanView",
     [](TallListWindows& test, drive::Driver& driver) {
         openClanWindow(test, driver);
         test.press(driver.wait("AdvancedWindow/Information"));
     }},
    {"clan-other-from-search", "ClanSearchLayer/summary",
     [](TallListWindows& test, drive::Driver& driver) { openAnotherClan(test, driver, "Search"); }, 2},
    {"clan-other-from-top", "ClanSearchLayer/summary",
     [](TallListWindows& test, drive::Driver& driver) { openAnotherClan(test, driver, "Top 100"); }, 2},
    {"fortress-information", "MorwickClanViewFaq",
     [](TallListWindows& test, drive::Driver& driver) {
         test.openClanHouse("Fortress");
         test.press(driver.wait("AdvancedWindow/Information"));
     }},
    {"finder-camps", "TargetFindView",
     [](TallListWindows& test, drive::Driver& driver) {
         test.press(driver.wait("thiefButton"));
         test.press(driver.wait("TargetFindView/Camps"));
     }},
};

TEST_P(TallListWindows, ShowWholeRowsIntoTheRoomThatTheyHave) {
    // More generals than the chooser's strip shows across.
    server().with([](sandbox::Realm& realm) {
        for (int64_t id = 1001; id <= 1010; ++id) {
            auto& general = *realm.player().add_generals();
            general.set_id(id);
            general.set_level(3);
        }
    });
    atEveryShape([this](const Shape& shape) {
        for (const ListWindow& window : kListWindows) {
            window.open(*this, driver_);
            expectTheRoomTaken(window.shows, std::string("tall-") + window.name + "-" + sizeName(shape));
            if (window.fillsItsFrame) {
                expectNoBareBoard(window.shows);
            }
            if (window.wholeRows) {
                std::vector<engine::TableView*> lists;
                collectLists(driver_.wait(window.shows), lists);
                ASSERT_FALSE(lists.empty());
                EXPECT_THAT(rowsCutByItsEdges(*lists.front()), testing::IsEmpty()) << window.name;
            }
            for (int back = 0; back < window.backs; ++back) {
                driver_.back();
                settle();
                driver_.advance(0.5f);
            }
        }
    });
}

/// The league and the clan house's fortresses, whose rows come after they open, at the shapes that players met them at.
class WindowsWhoseRowsCome : public TallListWindows {};

TEST_P(WindowsWhoseRowsCome, KeepTheirTopWhereItFirstStoodAsTheirRowsCome) {
    // From the tap on, frame by frame: the top edge with its tabs and close button, as first drawn, stays there once
    // the rows have come and the window has grown for them.
    const auto expectTopKept = [this](const std::string& shows, const std::string& name, bool closes) {
        std::optional<float> first;
        for (int frame = 0; frame < 60 && !first; ++frame) {
            driver_.advance(1.f / 30);
            if (driver_.shows("AlertBox/Yes")) {
                driver_.tap("AlertBox/Yes");
            }
            if (const engine::Node* view = driver_.find(shows); view && view->isRunning()) {
                if (const DrawnPixels frameDrawn(windowFrameOf(*view)); !frameDrawn.empty()) {
                    first = frameDrawn.box().maxY();
                }
            }
        }
        ASSERT_TRUE(first) << name << " did not open";
        engine::Node& view = settledAndShot(shows, "tall-top-kept-" + name);
        EXPECT_NEAR(DrawnPixels(windowFrameOf(view)).box().maxY(), *first, 1) << name << " moved up as its rows came";
        if (closes) {
            driver_.back();
            settle();
            driver_.advance(0.5f);
        }
    };
    atEveryShape([&](const Shape& shape) {
        driver_.tap("tournamentButton");
        expectTopKept("LeagueTable", "league-" + sizeName(shape), true);
        CityBuildingView& house =
            *Client::sharedInstance()->getCurCity()->getBuildingByTypeID(buildingType::kClanHouse)->getBuildingView();
        for (int taps = 0; taps < 3 && !driver_.shows("BuildingContextMenu/Fortress"); ++taps) {
            building_taps::openMenuOf(driver_, house);
        }
        driver_.tap(driver_.wait("BuildingContextMenu/Fortress"));
        expectTopKept("MorwickClanView", "fortresses-" + sizeName(shape), false);
        driver_.tap(driver_.wait("Results"));
        expectTopKept("MorwickClanView", "fortress-results-" + sizeName(shape), false);
        for (const char* tab : {"Rewards", "Ratings", "Information", "Fortresses"}) {
            driver_.tap(driver_.wait(std::string("AdvancedWindow/") + tab));
            expectTopKept("AdvancedWindow/windowBorder", std::string("fortress-") + tab + "-" + sizeName(shape), false);
        }
        driver_.back();
        settle();
        driver_.advance(0.5f);
    });
}

TEST_P(TallListWindows, AnotherClanThatAPlayerOfNoClanOpensFromTheListShowsItsMembers) {
    // The window opens on the list of clans, which its rows do not make taller; the clan's members come over it.
    server().with([](sandbox::Realm& realm) {
        sandbox::leaveClans(realm);
        return 0;
    });
    atEveryShape([this](const Shape& shape) {
        openClanHouse("Clan");
        press(driver_.wait("ClanSearchLayer/Iron Wolves"));
        closeQuickHelp();
        expectTheRoomTaken("ClanSearchLayer/summary", "tall-clan-other-without-clan-" + sizeName(shape));
        // The form that founds a clan, first shown in the grown window, keeps its price and button at its foot.
        press(driver_.wait("AdvancedWindow/My clan"));
        settledAndShot("ClanCreateLayer", "tall-clan-create-" + sizeName(shape));
        expectNoBareBoard("ClanCreateLayer");
        const engine::Rect page = DrawnPixels(driver_.wait("ClanCreateLayer")).box();
        const engine::Rect confirm = driver_.wait("ClanCreateLayer/createButton").worldBoundingBox();
        EXPECT_LT(confirm.minY() - page.minY(), page.size.height / 4) << "the button stands away from the foot";
        driver_.back();
        settle();
        driver_.advance(0.5f);
    });
}

TEST_P(TallListWindows, TheClanWindowFitsThePageThatItShowsAsThePlayerGoesBetweenThem) {
    // A clan of the player and one more, with no request to join: its members need no more than a phone's height.
    server().with([](sandbox::Realm& realm) {
        const std::int64_t clan = sandbox::playerClanId(realm);
        auto& members = *sandbox::clanRecord(realm, clan)->mutable_members_();
        const std::int64_t player = realm.user().id();
        members.erase(std::remove_if(members.begin() + 1, members.end(),
                                     [player](const pb::guild::GuildMember& each) { return each.id() != player; }),
                      members.end());
        sandbox::requestsTo(realm, clan).Clear();
        // More clans than a phone's height shows, for the list of clans to make the window taller.
        auto& all = *sandbox::clans(realm).mutable_guilds();
        const pb::guild::Guild other =
            *std::find_if(all.begin(), all.end(), [clan](const pb::guild::Guild& each) { return each.id() != clan; });
        for (int more = 0; more < 12; ++more) {
            pb::guild::Guild& copy = *all.Add();
            copy = other;
            copy.set_id(900 + more);
            copy.set_title("Riders of the " + std::to_string(more + 1) + "th Gate");
            copy.set_realtitle(copy.title());
        }
        return 0;
    });
    atEveryShape([this](const Shape& shape) {
        const auto frameHeight = [this] {
            return DrawnPixels(driver_.wait("AdvancedWindow/windowBorder")).box().size.height;
        };
        const auto bareUnderRows = [this] {
            const engine::TableView& members = *driver_.wait<ClanSummary>("ClanSummary").getTable()->getTableView();
            const float scale = members.toWorld({0, 1}).y - members.toWorld({0, 0}).y;
            return (members.viewSize().height - members.container()->contentSize().height) * scale;
        };
        openClanWindow(*this, driver_);
        settledAndShot("ClanSummary", "tall-clan-small-" + sizeName(shape));
        ASSERT_EQ(driver_.wait<ClanSummary>("ClanSummary").getTable()->getCellArray().size(), 2u);
        const float own = frameHeight();
        const float bare = bareUnderRows();

        press(driver_.wait("AdvancedWindow/Search"));
        settledAndShot("ClanSearchLayer", "tall-clan-small-search-" + sizeName(shape));
        ASSERT_GT(frameHeight(), own + 1) << "the list of clans does not make the window taller";

        // Back on the two members, the frame is as it first was rather than as tall as the list of clans made it.
        press(driver_.wait("AdvancedWindow/My clan"));
        settledAndShot("ClanSummary", "tall-clan-small-again-" + sizeName(shape));
        EXPECT_NEAR(frameHeight(), own, 1);
        EXPECT_NEAR(bareUnderRows(), bare, 1) << "a bare well under the members";
        expectTheRoomTaken("ClanSummary", "tall-clan-small-again-" + sizeName(shape));
        driver_.back();
        settle();
        driver_.advance(0.5f);
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, TallListWindows, testing::Values(Shapes{{2224, 1668}, {2160, 1440}, {2000, 1500}}),
                         shapesName);
INSTANTIATE_TEST_SUITE_P(Shapes, WindowsWhoseRowsCome,
                         testing::Values(Shapes{
                             {2224, 1668}, {2778, 1284}, {2220, 1080}, {1640, 720}, {1176, 664}, {2000, 1500}}),
                         shapesName);

/// The clan's levels, which the clan window's Upgrade opens over it.
class ClanLevelsOverTheClanWindow : public TallListWindows {
public:
    engine::Node& openLevels(const Shape& shape) {
        openClanWindow(*this, driver_);
        press(driver_.wait("ClanSummary/buttonUpgrade"));
        return settledAndShot("ClanLevels", "clan-levels-" + sizeName(shape));
    }

    void closeLevels() {
        for (int back = 0; back < 2; ++back) {
            driver_.back();
            settle();
            driver_.advance(0.5f);
        }
    }

    /// The levels' page reaches the frame's rim on every side, and the frame's close button stands clear of the page's
    /// own Upgrade.
    void expectThePageFramed(const engine::Node& view) {
        auto& frame = const_cast<engine::Node&>(windowFrameOf(view));
        const engine::Rect board = findNamed<engine::Node>(frame, "windowBorder")->worldBoundingBox();
        const engine::Rect page = DrawnPixels(view).box();
        const float rim = scaled(24);
        EXPECT_LT(page.minX() - board.minX(), rim) << "a bare board left of the page";
        EXPECT_LT(board.maxX() - page.maxX(), rim) << "a bare board right of the page";
        expectNoBareBoard("ClanLevels");
        EXPECT_FALSE(
            DrawnPixels(*findNamed<engine::Node>(frame, "closeButton"))
                .meets(DrawnPixels(*findNamed<engine::Node>(const_cast<engine::Node&>(view), "buttonUpgrade"))))
            << "the close button over Upgrade";
    }
};

TEST_P(ClanLevelsOverTheClanWindow, TakeTheFrameAndShowTheLevelsWhole) {
    atEveryShape([this](const Shape& shape) {
        engine::Node& view = openLevels(shape);
        expectThePageFramed(view);
        expectTheRoomTaken("ClanLevels", "clan-levels-" + sizeName(shape));
        std::vector<engine::TableView*> lists;
        collectLists(view, lists);
        ASSERT_EQ(lists.size(), 1u) << driver_.dump();
        EXPECT_THAT(rowsCutByItsEdges(*lists.front()), testing::IsEmpty())
            << "the list from " << lists.front()->worldBoundingBox().minY() << " to "
            << lists.front()->worldBoundingBox().maxY();
        closeLevels();
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClanLevelsOverTheClanWindow, testing::Values(Shapes{{2224, 1668}, {2778, 1284}}),
                         shapesName);

/// The same window where a low screen leaves the clan window its own height: its list scrolls as it always has.
class ClanLevelsOnLowScreens : public ClanLevelsOverTheClanWindow {};

TEST_P(ClanLevelsOnLowScreens, KeepTheCloseButtonClearOfUpgrade) {
    atEveryShape([this](const Shape& shape) {
        expectThePageFramed(openLevels(shape));
        closeLevels();
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClanLevelsOnLowScreens, testing::Values(Shapes{{1176, 664}, {1640, 720}}), shapesName);

/// The clan window grown for the members of the player's clan, at wide screens that give it less room than they need.
class ClanPagesAtWideScreens : public TallListWindows {};

TEST_P(ClanPagesAtWideScreens, EachPageEndsItsListAtTheFootOfARow) {
    atEveryShape([this](const Shape& shape) {
        openClanWindow(*this, driver_);
        for (const char* tab : {"Information", "Top 100", "My clan"}) {
            SCOPED_TRACE(tab);
            press(driver_.wait(std::string("AdvancedWindow/") + tab));
            closeQuickHelp();
            engine::Node& view = settledAndShot("ClanView", std::string("wide-clan-") + tab + "-" + sizeName(shape));
            std::vector<engine::TableView*> lists;
            collectLists(view, lists);
            ASSERT_FALSE(lists.empty()) << driver_.dump();
            EXPECT_THAT(rowsCutByItsEdges(*lists.front()), testing::IsEmpty())
                << "the list from " << lists.front()->worldBoundingBox().minY() << " to "
                << lists.front()->worldBoundingBox().maxY();
        }
        driver_.back();
        settle();
        driver_.advance(0.5f);
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClanPagesAtWideScreens, testing::Values(Shapes{{2220, 1080}, {2400, 1080}}),
                         shapesName);

/// A player taps a tab where he saw it: as the window fits each page, its tabs and its close button keep their places.
class TabsStayPut : public TallListWindows {
protected:
    /// The row or column of tabs that the window holds.
    std::string tabLayer_ = "tabButtonLayer";

    /// The screen boxes of the window's tabs and of its close button, each by its name.
    std::vector<std::pair<std::string, engine::Rect>> standing(std::span<const char* const> tabs) {
        std::vector<std::pair<std::string, engine::Rect>> boxes;
        for (const char* tab : tabs) {
            boxes.emplace_back(tab, tabWhole(tab).worldBoundingBox());
        }
        boxes.emplace_back("closeButton", driver_.wait("AdvancedWindow/closeButton").worldBoundingBox());
        return boxes;
    }

    /// The tab whole: a chosen tab's label stands out of the column.
    AdvancedWindowTab& tabWhole(const std::string& tab) {
        engine::Node* part = &driver_.wait("AdvancedWindow/" + tabLayer_ + "/" + tab);
        while (part->parent() && part->parent()->name() != tabLayer_) {
            part = part->parent();
        }
        return dynamic_cast<AdvancedWindowTab&>(*part);
    }

    /// Taps each tab in turn where it stood as the window opened, sees it answer, and after each tap finds every tab
    /// and the close button at the height where it was then: a chosen tab stands out of the mail's column, but none
    /// moves.
    void tapWhereTheyStood(std::span<const char* const> tabs, std::span<const char* const> route,
                           const std::string& view, const std::string& shotName) {
        settledAndShot(view, shotName + "-open");
        const auto before = standing(tabs);
        for (const char* tab : route) {
            SCOPED_TRACE(std::string("after ") + tab);
            const auto found = std::ranges::find_if(before, [tab](const auto& each) { return each.first == tab; });
            ASSERT_NE(found, before.end());
            driver_.tap(found->second.center());
            settle();
            driver_.advance(0.5f);
            closeQuickHelp();
            settledAndShot(view, shotName + "-" + tab);
            ASSERT_TRUE(driver_.shows(view)) << "the tap closed the window";
            EXPECT_EQ(driver_.wait<AdvancedWindow>("AdvancedWindow").getSelectedTabId(), tabWhole(tab).getTabId())
                << "the tap where " << tab << " stood did not choose it";
            const auto now = standing(tabs);
            for (size_t part = 0; part < now.size(); ++part) {
                EXPECT_NEAR(now[part].second.size.height, before[part].second.size.height, 1) << now[part].first;
                EXPECT_NEAR(now[part].second.minY(), before[part].second.minY(), 1)
                    << now[part].first << " moved from " << before[part].second.minY();
            }
        }
    }
};

TEST_P(TabsStayPut, TheClanWindowsTabsStandWhereTheyStoodOnEveryPage) {
    static constexpr const char* kTabs[] = {"Information", "Search", "My clan", "Top 100"};
    static constexpr const char* kRoute[] = {"Information", "Search", "My clan", "Top 100", "Search"};
    atEveryShape([this](const Shape& shape) {
        openClanWindow(*this, driver_);
        tapWhereTheyStood(kTabs, kRoute, "ClanView", "tabs-clan-" + sizeName(shape));
        EXPECT_TRUE(driver_.shows("ClanSearchLayer")) << "the tap on Search did not open Search";
        driver_.back();
        settle();
        driver_.advance(0.5f);
    });
}

TEST_P(TabsStayPut, TheMailsTabsStandWhereTheyStoodOnEveryTab) {
    // Gifts and events enough to make the mail taller on some tabs than on others.
    server().with([](sandbox::Realm& realm) {
        buyMoreGifts(realm);
        for (int event = 0; event < 14; ++event) {
            sandbox::postGameLetter(realm, go::SYSTEM, "The caravan reached the market.", "");
        }
    });
    static constexpr const char* kTabs[] = {"Battles", "Letters", "Gifts", "Events"};
    tabLayer_ = "tabButtonLayerLeft";
    atEveryShape([this](const Shape& shape) {
        press(driver_.wait("postButton"));
        tapWhereTheyStood(kTabs, kTabs, "AdvancedWindow", "tabs-mail-" + sizeName(shape));
        press(driver_.wait("AdvancedWindow/closeButton"));
    });
}

TEST_P(TabsStayPut, TheMailsTabsStandWhereTheyStoodOverTheMap) {
    // A dozen raids' reports, newest, open the mail on Battles; the steward's tall list makes Events want more room.
    server().with([](sandbox::Realm& realm) {
        for (const int64_t raider : {102, 103, 105, 107, 108, 110, 112, 113, 116, 118, 119, 121}) {
            const auto report =
                sandbox::pastRaid(realm, raider, realm.nowMs() - 60'000, std::to_string(930000 + raider));
            ASSERT_TRUE(report);
            sandbox::postBattleReport(realm, *report);
        }
    });
    static constexpr const char* kTabs[] = {"Battles", "Events", "Favourites", "Letters"};
    static constexpr const char* kRoute[] = {"Events", "Favourites", "Battles", "Letters", "Events"};
    tabLayer_ = "tabButtonLayerLeft";
    atEveryShape([this](const Shape& shape) {
        press(driver_.wait("mapButton"));
        driver_.wait("MapView");
        driver_.advance(2);
        settle();
        press(driver_.wait("postButton"));
        ASSERT_EQ(driver_.wait<AdvancedWindow>("AdvancedWindow").getSelectedTabId(), PostView::kBattlesTab);
        tapWhereTheyStood(kTabs, kRoute, "AdvancedWindow", "tabs-map-mail-" + sizeName(shape));
        press(driver_.wait("AdvancedWindow/closeButton"));
    });
}

TEST_P(TabsStayPut, ATapOnTheChosenTabLeavesTheWindowOpenAndTheNextTabAnswers) {
    atEveryShape([this](const Shape& shape) {
        press(driver_.wait("settingButton/settingButton"));
        settledAndShot("SettingView", "tabs-settings-" + sizeName(shape));
        const AdvancedWindow& window = driver_.wait<AdvancedWindow>("AdvancedWindow");
        const engine::Point help = tabWhole("Help").worldBoundingBox().center();
        // The chosen tab takes no press, and stands over the frame's top edge, out of its body.
        driver_.tap(tabWhole("Settings").worldBoundingBox().center());
        settle();
        driver_.advance(0.5f);
        ASSERT_TRUE(driver_.shows("SettingView")) << "the tap on the chosen tab closed the window";
        driver_.tap(help);
        settle();
        driver_.advance(0.5f);
        EXPECT_EQ(window.getSelectedTabId(), tabWhole("Help").getTabId()) << "the tap where Help stood";
        driver_.back();
        settle();
        driver_.advance(0.5f);
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, TabsStayPut,
                         testing::Values(Shapes{{2224, 1668}, {2778, 1284}}, Shapes{{1408, 640}, {1024, 768}}),
                         shapesName);

/// The research window's quick help at a tall screen, into which the window grows, and at a short one, for which it is
/// made smaller.
class ResearchHelp : public TallWindows {};

/// What each of the quick help's holes shows of the top row, in the holes' order, and the note that speaks of it.
struct HelpHole {
    std::vector<std::string> parts;
    const char* note;
};
const HelpHole kHelpHoles[] = {
    {{"pictureLayer", "labelLevelFrom", "labelLevelTo"}, "labelHelpIcon"},
    {{"statsLayer"}, "labelHelpStat"},
    {{"costLayer"}, "labelHelpPrice"},
};

TEST_P(ResearchHelp, CutsItsHolesOverTheTopRowsPartsAndSetsEachNoteUnderItsHole) {
    atEveryShape([this](const Shape& shape) {
        openResearch();
        // It comes by itself at the first visit; later the window's help button brings it.
        if (!driver_.shows("layerFastHelp/buttonHelpClose")) {
            press(driver_.wait("AdvancedWindow/buttonInfo"));
        }
        ASSERT_TRUE(driver_.shows("layerFastHelp/buttonHelpClose")) << driver_.dump();
        shot("research-help-" + sizeName(shape));

        std::vector<engine::TableView*> lists;
        collectLists(driver_.wait("KnoweledgeView/tableLayer"), lists);
        ASSERT_EQ(lists.size(), 1u);
        const engine::TableView& list = *lists.front();
        engine::Node* top = nullptr;
        for (engine::Node* row : list.container()->children()) {
            if (row->isVisible() && (!top || row->worldBoundingBox().maxY() > top->worldBoundingBox().maxY())) {
                top = row;
            }
        }
        ASSERT_NE(top, nullptr);
        ASSERT_TRUE(covers(list.worldBoundingBox(), top->worldBoundingBox())) << "the top row shows whole";

        // The curtain is cut where the stencil is drawn: as if the clipping node held it.
        engine::Node& help = driver_.wait("layerFastHelp");
        const engine::Node& holes = *findNamed<engine::Node>(help, "layerHoles");
        const engine::Node& clipper = *findNamed<engine::Node>(help, "layerCurtain")->parent();
        const engine::Transform stencil = clipper.worldTransform() * holes.transform();
        const engine::Node& frames = *findNamed<engine::Node>(help, "layerFrames");
        const engine::Rect board = driver_.wait("layerFastHelp/notesBoard").worldBoundingBox();
        ASSERT_EQ(holes.children().size(), std::size(kHelpHoles));
        ASSERT_EQ(frames.children().size(), std::size(kHelpHoles));
        for (size_t index = 0; index < std::size(kHelpHoles); ++index) {
            const HelpHole& hole = kHelpHoles[index];
            SCOPED_TRACE(hole.note);
            std::vector<const engine::Node*> parts;
            for (const std::string& name : hole.parts) {
                parts.push_back(findNamed<engine::Node>(*top, name));
                ASSERT_NE(parts.back(), nullptr) << name;
            }
            const DrawnPixels shown(parts);
            ASSERT_FALSE(shown.empty());
            const engine::Rect cut = stencil.apply(holes.children()[index]->boundingBox());
            EXPECT_TRUE(covers(cut, shown.box())) << "the curtain dims the part of the row that the hole shows";
            const DrawnPixels frame(*frames.children()[index]);
            EXPECT_TRUE(covers(frame.box(), shown.box())) << "the frame stands round the part";
            EXPECT_FALSE(frame.meets(shown)) << "the frame covers the part";
            // Its note on the board, just under the hole.
            const DrawnPixels note(driver_.wait(std::string("layerFastHelp/") + hole.note), {}, DrawnPixels::Of::Texts);
            ASSERT_FALSE(note.empty());
            EXPECT_TRUE(covers(board, note.box()));
            EXPECT_LE(note.box().maxY(), cut.minY());
            EXPECT_LT(cut.minY() - note.box().maxY(), cut.size.height) << "the note stands apart from its hole";
            EXPECT_TRUE(note.box().maxX() > cut.minX() && note.box().minX() < cut.maxX())
                << "the note stands to one side of its hole";
        }
        EXPECT_FALSE(board.intersects(top->worldBoundingBox())) << "the notes' board lies over the top row";
        press(driver_.wait("layerFastHelp/buttonHelpClose"));
        press(driver_.wait("AdvancedWindow/closeButton"));
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, ResearchHelp, testing::Values(Shapes{{2224, 1668}, {1176, 664}}), shapesName);

/// A new player on a tall screen, led through the research lessons: the academy, Research, Speed up and an hourglass's
/// Use, as their arrow points at each.
class TallResearchInTheLessons : public LessonJourney, public testing::WithParamInterface<Shape> {
protected:
    TallResearchInTheLessons() { testScreen::resize(window_, {GetParam().width, GetParam().height}); }

    static constexpr int64_t kResearchLesson = 6;
    static constexpr int64_t kResearchSpeedUpLesson = 7;
};

TEST_P(TallResearchInTheLessons, TheResearchWindowShowsWholeRowsIntoTheRoomAsItOpensAndOnceTheSpeedUpHasClosed) {
    enterAtLesson(kResearchLesson);
    bool opened = false;
    bool spedUp = false;
    bool afterTheSpeedUp = false;
    const engine::Node* tapped = nullptr;
    for (int step = 0; step < 60 && lessonUnderWay() <= kResearchSpeedUpLesson && !afterTheSpeedUp; ++step) {
        settle();
        driver_.advance(1);
        spedUp = spedUp || driver_.shows("SpeedupView");
        if (driver_.shows("KnoweledgeView") && !driver_.shows("SpeedupView") && (!opened || spedUp)) {
            SCOPED_TRACE(spedUp ? "once the speed-up has closed" : "as the lesson opens it");
            shot(std::string("lesson-research-") + (spedUp ? "after-the-speedup" : "opened"));
            expectResearchIntoTheRoom(driver_, driver_.wait("KnoweledgeView"));
            afterTheSpeedUp = spedUp;
            opened = true;
        }
        engine::Node* target = unlocked();
        if (!target || !target->parent() || target == tapped) {
            tapped = nullptr;
            continue;
        }
        if (auto* building = dynamic_cast<CityBuildingView*>(target)) {
            driver_.tap(building->toWorld({0, 20}));
        } else {
            driver_.tap(*target);
        }
        tapped = target;
    }
    EXPECT_TRUE(afterTheSpeedUp) << "the lesson never showed the research window after its speed-up\n"
                                 << driver_.dump();
}

INSTANTIATE_TEST_SUITE_P(Shapes, TallResearchInTheLessons,
                         testing::Values(Shape{2048, 1536}, Shape{2000, 1500}, Shape{2224, 1668}), shapeName);

INSTANTIATE_TEST_SUITE_P(Shapes, TallWindows,
                         testing::Values(Shapes{{2224, 1668}, {2778, 1284}, {2048, 1536}, {2000, 1500}}), shapesName);

}  // namespace
