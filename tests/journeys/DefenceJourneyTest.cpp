/*
 * Drives the garrison window through the game's own buttons and compares what it shows with what
 * the sandbox server holds. Most tests follow one path: prepare the server's realm, enter the city
 * so that the login carries that state to the game, open the window, change troops, general or
 * boosters, press Save and read the alerts, toasts and received requests. Changes made to the
 * realm after the login stay unknown to the game, and some tests use this to provoke a refusal.
 * The requests recorded by the server add up over a test, so counts are either totals or compared
 * with an earlier count. Small shape types fix the screen size before the journey starts, and each
 * fixture adds helpers for its own group of tests.
 */
#include <algorithm>
#include <limits>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "army_command.pb.h"
#include "city_command.pb.h"
#include "clan_command.pb.h"
#include "tutorial_command.pb.h"

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "journeys/LessonJourney.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/Troops.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/ArmyViewUnit.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/army/defence/CityStateArmyDefence.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/general/GeneralAddToArmy.h"
#include "support/Choosers.h"
#include "support/Drawn.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/ScreenSize.h"
#include "support/Stores.h"
#include "ui/widget/alert/AlertBox.h"

namespace {

class DefenceJourney : public JourneyTest {
protected:
    /// The pieces of that item type in the sandbox's bag of the player.
    int64_t inBag(int64_t typeId) {
        // Sums over the entries, so several stacks of one type count together and a type that is
        // not held gives 0. It reads the server's side, which tells what was really spent whatever
        // the window shows.
        int64_t count = 0;
        server().with([&](sandbox::Realm& realm) {
            for (const go::Item& item : realm.user().items()) {
                count += item.itemtypeid() == typeId ? item.count() : 0;
            }
        });
        return count;
    }
    /// The pieces of that item type that the sandbox's city garrison carries.
    int64_t carried(int64_t typeId) {
        // Counts what the saved garrison holds on the server. A booster merely chosen in the open
        // window does not appear here until a save has gone through.
        int64_t count = 0;
        server().with([&](sandbox::Realm& realm) {
            for (const auto& booster : realm.city().defencearmy().inventory_items()) {
                count += booster.item_type_id() == typeId ? booster.count() : 0;
            }
        });
        return count;
    }
    /// Opens the garrison by its button.
    ArmyDefenceView& openByButton() {
        // The reference belongs to the window now open. After a save has closed it, the window
        // must be opened again and its slots and columns fetched anew.
        driver_.tap("defenceButton");
        ArmyDefenceView& view = driver_.wait<ArmyDefenceView>("ArmyDefenceView");
        settle();
        return view;
    }
    /// Presses Save and says yes to any question it asks.
    void saveSayingYes() {
        // One question at most is answered, and without reading it. Tests that care what is asked
        // press the button themselves and look at the alert first.
        driver_.tap("ArmyDefenceView/actionButton");
        if (driver_.shows("AlertBox/Yes")) {
            driver_.tap("AlertBox/Yes");
        }
        settle();
    }
};
class DefenceLessonJourney : public LessonJourney {};

/// Perceived brightness, from 0 to 255.
float brightness(engine::Color colour) {
    // The weights add up to 1, so white gives 255 and black 0. A dark brown of 100, 50, 20 gives
    // 29.9 + 29.35 + 2.28, about 61.5, well under the middle of 128.
    return 0.299f * colour.r + 0.587f * colour.g + 0.114f * colour.b;
}

/// The panel drawn last before `label` among its siblings that holds the whole label, or null.
const engine::NineSlice* panelUnder(const engine::Node& label) {
    // The walk stops at the label, since later siblings are drawn over it, and each fitting panel
    // replaces the one before. With a wide panel followed by a small plate, both holding the
    // label, the plate is returned. Two opposite corners inside an upright rectangle are enough to
    // show that the whole label is inside. The label must have a parent.
    const engine::NineSlice* under = nullptr;
    for (const auto& sibling : label.parent()->children()) {
        if (sibling.get() == &label) {
            break;
        }
        const auto* panel = dynamic_cast<const engine::NineSlice*>(sibling.get());
        const engine::Rect box = label.worldBoundingBox();
        if (panel && panel->isVisible() && panel->worldBoundingBox().contains(box.origin) &&
            panel->worldBoundingBox().contains({box.maxX(), box.maxY()})) {
            under = panel;
        }
    }
    return under;
}

/// The two buttons side by side under the price, Save (or Extend) and Ask the clan, speak in one size.
void expectOneSizeOfButtonTitles(drive::Driver& driver) {
    // Of the window's own layer: the rows of troops below have buttons of those names too.
    const engine::Node& layer = driver.wait("ArmyDefenceView/selectLayer");
    // Looks at direct children only and gives null for a missing button, which the assertion below
    // turns into a failure before any font is read.
    const auto title = [&](std::string_view name) -> const engine::Label* {
        for (const engine::Node* child : layer.children()) {
            if (const auto* button = dynamic_cast<const engine::Button*>(child); button && child->name() == name) {
                return button->titleLabel();
            }
        }
        return nullptr;
    };
    const engine::Label* save = title("actionButton");
    const engine::Label* ask = title("buttonHelp");
    ASSERT_TRUE(save && ask);
    EXPECT_FLOAT_EQ(save->fontSize(), ask->fontSize()) << save->text() << " beside " << ask->text();
}

/// The ore in the sandbox's stores of the player.
int64_t oreHeld(sandbox::Sandbox& server) {
    // This is the server's figure. The game's own may differ while ore is spent elsewhere behind
    // an open window.
    int64_t count = 0;
    server.with([&](sandbox::Realm& realm) { count = sandbox::amountOf(realm, cm::ORE); });
    return count;
}

/// The garrison window at the shapes of a second week's phones, chosen before the game opens its screen.
struct WideShape : ScreenSize {
    WideShape() : ScreenSize("2778x1284") {}
};
// The shape is the first base, so it is constructed before the journey, which then finds the size
// already chosen.
class WideDefenceJourney : WideShape, public DefenceJourney {
protected:
    int64_t ore() { return oreHeld(server()); }
    void openGarrison() {
        driver_.tap("defenceButton");
        driver_.wait("ArmyDefenceView");
        settle();
    }
    /// Presses Save or Extend, and goes on without a general when asked.
    void save() {
        driver_.tap("ArmyDefenceView/actionButton");
        if (driver_.shows("AlertBox")) {
            driver_.tap("Yes");
        }
        settle();
    }
    std::string shown(const char* name) {
        return driver_.wait<engine::Label>(std::string("ArmyDefenceView/") + name).text();
    }
    /// The whole minutes that the sandbox's order of the garrison has left.
    int64_t orderMinutesLeft() {
        // The division drops the started minute: 47 h 59 min 59 s gives 2879, not 2880. Checks
        // against whole days therefore allow a difference of one minute.
        int64_t left = 0;
        server().with(
            [&](sandbox::Realm& realm) { left = (sandbox::garrisonOrderEndMs(realm) - realm.nowMs()) / 60'000; });
        return left;
    }
    /// Moves the last column's count by that many troops, one tap of the slider's buttons at a time.
    void changeLastColumn(int by) {
        // Selecting the column comes first, because the slider then works on that column. A change
        // of +3 presses plus three times, -3 presses minus three times, and 0 only selects. The
        // wait at the end lets the window work out price and time before they are read.
        driver_.tap("column23/buttonSelect");
        for (int tap = 0; tap < std::abs(by); ++tap) {
            driver_.tap(by > 0 ? "countSlider/plusButton" : "countSlider/minusButton");
        }
        driver_.advance(0.5f);
    }
};

// Follows one order through four saves: extended to two days, made heavier, made lighter again,
// and extended after a restart. Time already paid is converted at each change of troops, so the
// ore must stay the same over both changes and the end must come back to about 48 hours.
TEST_F(WideDefenceJourney, AChangedOrderRunsAsLongAsTheTimeLeftPaysForAndNoPaidMinuteIsLostOverResavesAndRestarts) {
    // Seven days of shield, 604,800,000 ms from the start, so that no raid changes the garrison
    // during the test.
    server().with([](sandbox::Realm& realm) { realm.city().set_colldowntill(kStartTimeMs + 7 * 86'400'000); });
    enterCity();
    openGarrison();
    const int64_t dayPrice = std::stoll(shown("priceLabel"));
    // The troops are untouched, so the button extends: the 24 hours running since the login plus
    // 24 more make 48 hours, or 2880 minutes.
    save();
    ASSERT_NEAR(orderMinutesLeft(), 48 * 60, 1) << "Extend adds a day to the day that runs";

    // Three more troops in the last column: the two days left pay for nearly two days of them, not for one.
    openGarrison();
    changeLastColumn(+3);
    ASSERT_TRUE(driver_.shows("ArmyDefenceView/actionButton/Save"));
    EXPECT_EQ(shown("priceHeader"), "Ore to pay now");
    EXPECT_EQ(shown("priceLabel"), "0");
    EXPECT_EQ(shown("labelHeadTimeRemaining"), "If saved, ends in");
    const std::string promised = shown("pastTime");
    // Heavier troops use up the paid ore faster, so the two days shrink to somewhere from 1d 10h
    // to 1d 23h. A promise of one day would mean that the rest of the payment was lost.
    EXPECT_THAT(promised, testing::MatchesRegex("1d (1[0-9]|2[0-3])h"));
    shot("defence-changed-order-paid-by-time-left");
    int64_t before = ore();
    save();
    EXPECT_EQ(ore(), before) << "nothing was due";
    // More than 40 hours, or 2400 minutes, must remain on the server. An order cut to a single day
    // would have at most 1440.
    const int64_t heavier = orderMinutesLeft();
    EXPECT_GT(heavier, 40 * 60) << "the paid day beyond the first was dropped";
    openGarrison();
    EXPECT_EQ(shown("labelHeadTimeRemaining"), "Ends in");
    EXPECT_EQ(shown("pastTime"), promised) << "the order ends where the window said";

    // The troops as they first stood again: the time left is worth as much of theirs as was paid for them.
    changeLastColumn(-3);
    EXPECT_EQ(shown("priceLabel"), "0");
    save();
    EXPECT_EQ(ore(), before);
    EXPECT_NEAR(orderMinutesLeft(), 48 * 60, 1) << "two re-saves kept every paid minute";

    // After a restart, Extend still adds a day to that end, for a day's price.
    reopenAt({2778, 1284});
    openGarrison();
    ASSERT_TRUE(driver_.shows("ArmyDefenceView/actionButton/Extend"));
    // Read after the restart, because starting the game again takes game time. The extension is
    // measured from here: this value plus 1440 minutes.
    const int64_t left = orderMinutesLeft();
    before = ore();
    save();
    EXPECT_EQ(before - ore(), dayPrice);
    EXPECT_NEAR(orderMinutesLeft(), left + 24 * 60, 1);
}

// Checks three prices in turn: a full day for an extension, the difference for a lighter column,
// and nothing where the time left covers the new order. For each, the ore that leaves the server's
// stores must equal the figure in the window.
TEST_F(WideDefenceJourney, ExtendingAddsADayToTheEndAndOtherTroopsAreChargedWhatTheTimeLeftDoesNotPay) {
    // A shield keeps raids from changing the garrison meanwhile.
    server().with([](sandbox::Realm& realm) { realm.city().set_colldowntill(kStartTimeMs + 7 * 86'400'000); });
    enterCity();
    // The order from the login runs for 24 hours, so 29 minutes later 23 h 31 min are left. The
    // extension below brings that to 47 h 31 min, which the window may write in days or in hours
    // and minutes.
    driver_.advance(29 * 60);
    openGarrison();
    ASSERT_TRUE(driver_.shows("ArmyDefenceView/actionButton/Extend"));
    EXPECT_EQ(shown("priceHeader"), "Ore per day");
    const std::string dayPrice = shown("priceLabel");
    int64_t before = ore();
    save();
    EXPECT_EQ(before - ore(), std::stoll(dayPrice)) << "a day is charged as shown";
    openGarrison();
    EXPECT_THAT(shown("pastTime"), testing::MatchesRegex("1d 23h|47h 3[01]m"))
        << "the day comes after the 23h 31m left";
    driver_.tap("ArmyDefenceView/textureWindow/closeButton");
    settle();

    // A column one troop lighter is another order: the time that the one before has left pays for it.
    openGarrison();
    driver_.tap("column23/buttonSelect");
    driver_.tap("countSlider/minusButton");
    driver_.advance(0.5f);
    ASSERT_TRUE(driver_.shows("ArmyDefenceView/actionButton/Save"));
    EXPECT_EQ(shown("priceHeader"), "Ore to pay now");
    const int64_t due = std::stoll(shown("priceLabel"));
    // The window's price for a whole day of the troops now chosen. It serves as a yardstick: a
    // charge that ignored the time already paid would come to this full price.
    const int64_t newDay = CityView::current()->getStateArmyDefence()->getWindow()->getGarrisonPrice();
    EXPECT_LT(due, newDay / 2) << "most of two paid days are left";
    const std::string promised = shown("pastTime");
    shot("defence-changed-order");
    before = ore();
    save();
    EXPECT_EQ(before - ore(), due) << "the difference is charged as shown";
    openGarrison();
    EXPECT_EQ(shown("pastTime"), promised) << "the new order runs as long as the window said";

    // Saved again three minutes later with the troops as they first stood: the time left pays for over a day of them.
    driver_.advance(3 * 60);
    // The lighter column is the saved order now. Plus gives the troops of the first order and
    // minus returns to the saved ones, so the button must go back to Extend: the window compares
    // the chosen troops with the order and does not merely remember that something was touched.
    driver_.tap("column23/buttonSelect");
    driver_.tap("countSlider/plusButton");
    driver_.tap("countSlider/minusButton");
    driver_.advance(0.5f);
    EXPECT_TRUE(driver_.shows("ArmyDefenceView/actionButton/Extend")) << "the same troops again";
    // One more troop makes it the first order again, which differs from the saved one, so a price
    // for the change is shown.
    driver_.tap("countSlider/plusButton");
    driver_.advance(0.5f);
    const int64_t again = std::stoll(shown("priceLabel"));
    EXPECT_EQ(again, 0);
    before = ore();
    save();
    EXPECT_EQ(before - ore(), again);
}

struct SecondWeekShape : ScreenSize {
    SecondWeekShape() : ScreenSize("1640x720") {}
};
class SecondWeekDefenceJourney : SecondWeekShape, public DefenceJourney {
protected:
    // Needs the garrison window open. The index found in the list of cell infos is used for the
    // visible table as well, so both must be in the same order. A troop type without a row fails
    // the test by name.
    void tapTroop(int64_t typeId) {
        const ArmyViewTable& table = *CityView::current()->getStateArmyDefence()->getWindow()->getTable();
        for (size_t index = 0; index < table.getCellsInfos().size(); ++index) {
            if (table.getCellsInfos()[index].getUnitType().id() == typeId) {
                driver_.tap(*table.getTableView()->cellAtIndex(index));
                driver_.advance(0.2f);
                return;
            }
        }
        FAIL() << "no row of troop " << typeId;
    }
    std::string alertText() {
        const engine::Node* alert = driver_.find("AlertBox");
        return alert ? textsOf(*alert) : std::string("(no alert)");
    }
    /// Gives the player Aldric, who leads the garrison, and returns the garrison.
    static pb::army::Army& ledByAldric(sandbox::Realm& realm) {
        // Adds a general each time it is called, so call it once per test; a second call would
        // give the player two entries with the same id. Use the returned garrison inside the same
        // server().with call, before the login that carries it to the game.
        auto& aldric = *realm.player().add_generals();
        aldric.set_id(kAldric);
        aldric.set_level(3);
        pb::army::Army& garrison = *realm.city().mutable_defencearmy();
        garrison.set_generalid(kAldric);
        return garrison;
    }
    /// Opens the garrison by its button and deletes every column that holds troops.
    ArmyDefenceView& openEmptied() {
        enterCity();
        return emptied();
    }
    /// Opens the garrison of the city that shows by its button and deletes every column that holds troops.
    ArmyDefenceView& emptied() {
        driver_.tap("defenceButton");
        ArmyDefenceView& view = driver_.wait<ArmyDefenceView>("ArmyDefenceView");
        settle();
        // Empty columns are skipped, as they hold nothing to delete. Only the window's choice
        // changes: a general and the boosters stay in their slots, and the server hears nothing
        // until a save is confirmed.
        for (int index = 0; index < 4; ++index) {
            if (!view.getDefenceColumn(index)->isEmpty()) {
                driver_.tap("column2" + std::to_string(index) + "/buttonSelect");
                driver_.tap("buttonDelete");
                driver_.advance(0.2f);
            }
        }
        return view;
    }

    /// Yes to the question of a general saved alone, and the one order that then reached the server, led by Aldric.
    proto::ArmyEdit_in sayYesToTheGeneralAlone() {
        // The question must be showing already, and no garrison order may have been sent before in
        // the test, as the count is a total. EXPECT is used because an ASSERT cannot leave a
        // function that returns a value; with no order received an empty one is returned.
        EXPECT_TRUE(driver_.shows("AlertBox/Yes")) << alertText();
        driver_.tap("AlertBox/Yes");
        settle();
        const auto sent = server().received<proto::ArmyEdit_in>();
        EXPECT_EQ(sent.size(), 1u);
        if (sent.empty()) {
            return {};
        }
        EXPECT_EQ(sent.back().army().generalid(), kAldric);
        return sent.back();
    }

    /// No to the release's question keeps the window and sends nothing; Yes, after Save again, releases.
    void answerTheReleaseQuestion() {
        // Expects the release question on the screen and no release sent so far. No is tried first
        // because Yes closes the window, and Save must be pressed again to bring the question
        // back.
        ASSERT_TRUE(driver_.shows("AlertBox/No")) << alertText();
        driver_.tap("AlertBox/No");
        settle();
        EXPECT_TRUE(driver_.shows("ArmyDefenceView")) << "No keeps the window as it is";
        EXPECT_TRUE(server().received<proto::ArmyRelease_in>().empty());

        driver_.tap("ArmyDefenceView/actionButton");
        driver_.advance(0.5f);
        ASSERT_TRUE(driver_.shows("AlertBox/Yes")) << alertText();
        driver_.tap("AlertBox/Yes");
        settle();
        EXPECT_EQ(server().received<proto::ArmyRelease_in>().size(), 1u);
        EXPECT_FALSE(driver_.shows("ArmyDefenceView"));
    }

    /// Presses Save, and goes on without a general when asked.
    void pressSave() {
        // Only the question about a missing general is answered. Others, such as the one about
        // missing ore, stay open for the test to read, unlike with a helper that accepts whatever
        // is asked.
        driver_.tap("ArmyDefenceView/actionButton");
        driver_.advance(0.5f);
        if (alertText().find("No general") != std::string::npos) {
            driver_.tap("AlertBox/Yes");
            driver_.advance(0.5f);
        }
    }
    /// Sets the ore in the sandbox's stores of the player; the game hears of it with its next login.
    static void holdOre(sandbox::Realm& realm, int64_t count) {
        // Changes the ore accounts that exist and adds none, so a city without one would be left
        // as it is.
        for (cm::Account& account : *realm.city().mutable_accounts()) {
            if (account.resource() == cm::ORE) {
                account.set_count(count);
            }
        }
    }

    static constexpr int64_t kAldric = 1001;
};

// Tries a troop tap in three situations: no column chosen and none empty, no troops of that type
// left over, and one column empty after another was chosen and left. Only the last may change a
// column.
TEST_F(SecondWeekDefenceJourney, ATapOnATroopNeverReplacesAColumnThatWasNotChosenAndSaysWhatIsTrue) {
    constexpr int64_t kArcher = 5008;
    constexpr int64_t kGuard = 4993;
    constexpr int64_t kRider = 5007;
    enterCity();
    driver_.tap("defenceButton");
    const ArmyDefenceView& view = driver_.wait<ArmyDefenceView>("ArmyDefenceView");
    settle();
    // Takes type and count of all four columns in one value, so that one comparison shows that
    // nothing moved anywhere.
    const auto columns = [&] {
        std::vector<std::pair<int64_t, int>> held;
        for (int index = 0; index < 4; ++index) {
            held.emplace_back(view.getDefenceColumn(index)->getUnitTypeID(), view.getDefenceColumn(index)->getCount());
        }
        return held;
    };
    const auto before = columns();
    // Guards the starting point: the second column holds 15 guards. The end of the test relies on
    // it, when that column is chosen, left again and must still be the same.
    ASSERT_EQ(before[1], (std::pair<int64_t, int>{kGuard, 15}));

    // Every column holds troops and none is chosen: the tap says how to change one.
    tapTroop(kArcher);
    EXPECT_EQ(columns(), before);
    EXPECT_THAT(alertText(), testing::HasSubstr("Every column holds troops: tap one to change it."));
    shot("defence-choose-a-column");
    driver_.tap("AlertBox/closeButton");
    driver_.advance(0.2f);

    // The riders all stand in a column: they may defend, there are just none left.
    tapTroop(kRider);
    EXPECT_EQ(columns(), before);
    EXPECT_THAT(alertText(), testing::HasSubstr("All of these troops stand in the columns already."));
    driver_.tap("AlertBox/closeButton");
    driver_.advance(0.2f);

    // With the riders' column emptied and another left with Done, the empty one takes the next troop tapped.
    driver_.tap("column22/buttonSelect");
    driver_.tap("buttonDelete");
    driver_.tap("column21/buttonSelect");
    driver_.tap("buttonBack");
    driver_.advance(0.2f);
    tapTroop(kArcher);
    EXPECT_FALSE(driver_.shows("AlertBox"));
    // The archers go into the emptied third column. If the column left with Done still counted as
    // chosen, they would have replaced the guards in the second.
    EXPECT_EQ(view.getDefenceColumn(2)->getUnitTypeID(), kArcher);
    EXPECT_EQ(columns()[1], before[1]);
}

TEST_F(SecondWeekDefenceJourney, SavingAGarrisonThatARaidLeftWithNothingSaysThatThereIsNothingToSaveAndKeepsTheWindow) {
    server().with([](sandbox::Realm& realm) {
        pb::army::Army& garrison = *realm.city().mutable_defencearmy();
        // The columns stay and just lose their units. The general goes too, so there is neither a
        // garrison to save nor one to release.
        for (pb::army::Column& column : *garrison.mutable_columns()) {
            column.clear_unit();
        }
        garrison.clear_generalid();
    });
    enterCity();
    driver_.tap("defenceButton");
    driver_.wait("ArmyDefenceView");
    settle();
    driver_.tap("ArmyDefenceView/actionButton");
    settle();
    driver_.advance(0.5f);
    // An empty garrison with nobody standing is neither an order nor a release. That is why
    // neither request may reach the server and no toast may claim that troops went home.
    ASSERT_THAT(alertText(),
                testing::HasSubstr("Nothing to save: the garrison has no troops. Put some into its columns first."));
    EXPECT_TRUE(server().received<proto::ArmyRelease_in>().empty()) << "nothing stands to release";
    EXPECT_TRUE(server().received<proto::ArmyEdit_in>().empty());
    EXPECT_FALSE(driver_.shows("PopupMessagePanelView/The troops are back in the reserve")) << driver_.dump();
    shot("defence-nothing-to-save");

    driver_.tap("AlertBox/OK");
    settle();
    EXPECT_TRUE(driver_.shows("ArmyDefenceView")) << "the player goes on to fill the columns";
}

TEST_F(SecondWeekDefenceJourney, ABoosterWhoseLastPieceWentIntoTheGarrisonStaysInItsSlotInTheLimitAndInTheOrder) {
    constexpr int64_t kStoneWard = 43829103;
    server().with([](sandbox::Realm& realm) {
        // One ward is left, so putting it into the garrison empties the bag. The slot must then be
        // filled from what the garrison carries and not from the bag.
        for (go::Item& item : *realm.user().mutable_items()) {
            if (item.itemtypeid() == kStoneWard) {
                item.set_count(1);
            }
        }
    });
    enterCity();
    ArmyDefenceView* view = &openByButton();
    BoostAddToArmy* slot = view->getBoosterPanel()->getFirstBoost();
    driver_.tap("ArmyDefenceView/boosterSelectionPanel/firstBoost");
    driver_.advance(0.2f);
    ASSERT_NE(slot->getSelectWindow(), nullptr);
    driver_.tap(*choosers::tableOf(*slot->getSelectWindow())->cellAtIndex(0));
    driver_.advance(0.2f);
    ASSERT_EQ(slot->getBoostTypeId(), kStoneWard);
    // The limit with the ward at work, kept so that the reopened window can be held against it.
    const std::string boosted = driver_.wait<engine::Label>("ArmyDefenceView/labelLimitValue").text();
    saveSayingYes();
    ASSERT_EQ(carried(kStoneWard), 1);

    // The first window is gone after the save, so both pointers are set again before they are
    // used.
    view = &openByButton();
    slot = view->getBoosterPanel()->getFirstBoost();
    shot("defence-booster-carried");
    EXPECT_EQ(slot->getBoostTypeId(), kStoneWard) << "the ward that the garrison carries shows bare";
    EXPECT_FALSE(DrawnPixels(driver_.wait("ArmyDefenceView/boosterSelectionPanel/firstBoost/boostSprite"), {},
                             DrawnPixels::Of::Pictures)
                     .empty());
    EXPECT_EQ(driver_.wait<engine::Label>("ArmyDefenceView/labelLimitValue").text(), boosted)
        << "the limit leaves out the ward at work";
    // This second save must include the carried ward in its order. If the slot had come back
    // empty, the order would go out without it and the piece already paid for would be lost.
    saveSayingYes();
    EXPECT_EQ(carried(kStoneWard), 1) << "a save dropped the ward that was paid for";
}

// A booster that went into a standing garrison was spent as it went in: taken off, by the cross or by another booster
// in its place, it is lost and nothing gives it back. The save first says so, naming it, and No keeps it at work. Once
// with a ward still in the bag, whose item the slot then holds, and once with the last one, which the slot holds as the
// garrison's own.
TEST_F(SecondWeekDefenceJourney, TakingAPaidBoosterOffAStandingGarrisonSaysFirstThatItIsLostAndNoKeepsIt) {
    constexpr int64_t kStoneWard = 43829103;
    constexpr int64_t kWatchHorn = 43829104;
    constexpr size_t kNone = 0;
    // One way of taking the ward off: on which screen, which entry of the chooser is tapped, and
    // the type that the slot must hold afterwards, with 0 for an empty slot.
    struct TakingOff {
        engine::Size screen;
        size_t entry;  // in the chooser of the slot that holds the ward
        int64_t putOn;
    };
    const auto choose = [&](BoostAddToArmy& slot, size_t entry) {
        driver_.tap(slot);
        driver_.advance(0.2f);
        ASSERT_NE(slot.getSelectWindow(), nullptr);
        driver_.tap(*choosers::tableOf(*slot.getSelectWindow())->cellAtIndex(entry));
        driver_.advance(0.2f);
    };
    const auto edits = [&] { return server().received<proto::ArmyEdit_in>().size(); };
    enterCity();
    // Two wards are needed, one for each round. The first round leaves one in the bag while the
    // ward is at work, the second leaves none.
    ASSERT_EQ(inBag(kStoneWard), 2);
    for (const auto& [screen, entry, putOn] :
         {TakingOff{{1176, 664}, kNone, 0}, TakingOff{{1640, 720}, 1, kWatchHorn}}) {
        const std::string shape = std::to_string(static_cast<int>(screen.width));
        SCOPED_TRACE(shape);
        reopenAt(screen);
        BoostAddToArmy* slot = openByButton().getBoosterPanel()->getFirstBoost();
        // The slot is empty here in both rounds, so the first entry is a booster and not the
        // choice of none. In the second round it is empty because the first round ended by taking
        // its ward off.
        choose(*slot, 0);
        ASSERT_EQ(slot->getBoostTypeId(), kStoneWard);
        ASSERT_TRUE(driver_.shows("ArmyDefenceView/actionButton/Extend"));
        driver_.tap("ArmyDefenceView/actionButton");
        settle();
        ASSERT_EQ(carried(kStoneWard), 1);
        // Counted after the ward was spent. The same number must stand at the end, which shows
        // that taking it off gives nothing back.
        const int64_t wards = inBag(kStoneWard);
        const int64_t horns = inBag(kWatchHorn);

        slot = openByButton().getBoosterPanel()->getFirstBoost();
        ASSERT_EQ(slot->getBoostTypeId(), kStoneWard) << "the slot shows the ward at work";
        choose(*slot, entry);
        ASSERT_EQ(slot->getBoostTypeId(), putOn);
        // Orders from earlier saves are in the list too, so the checks after No and after Yes
        // compare with this count: unchanged, then one more.
        const size_t sent = edits();
        driver_.tap("ArmyDefenceView/actionButton");
        driver_.advance(0.5f);
        EXPECT_THAT(alertText(), testing::HasSubstr("Booster taken off"));
        EXPECT_THAT(alertText(),
                    testing::HasSubstr("The Stone Ward was spent when it went into the garrison. Taken off, "
                                       "it is lost: nothing is given back. Go on without it?"));
        shot("defence-booster-taken-off-" + shape);
        ASSERT_TRUE(driver_.shows("AlertBox/No")) << alertText();
        driver_.tap("AlertBox/No");
        settle();
        EXPECT_TRUE(driver_.shows("ArmyDefenceView")) << "No keeps the window as it is";
        EXPECT_EQ(edits(), sent) << "saved before the player was told";
        EXPECT_EQ(carried(kStoneWard), 1);

        driver_.tap("ArmyDefenceView/actionButton");
        driver_.advance(0.5f);
        ASSERT_TRUE(driver_.shows("AlertBox/Yes")) << alertText();
        driver_.tap("AlertBox/Yes");
        settle();
        EXPECT_EQ(edits(), sent + 1);
        EXPECT_EQ(carried(kStoneWard), 0) << "the order goes on without the ward";
        EXPECT_EQ(inBag(kStoneWard), wards) << "and nothing comes back, as the question said";
        // Only the second round puts another booster in place of the ward. That horn is new to the
        // garrison, so it does cost one piece from the bag.
        if (putOn != 0) {
            EXPECT_EQ(carried(putOn), 1);
            EXPECT_EQ(inBag(putOn), horns - 1);
        }
        EXPECT_THAT(toasts(driver_), testing::Contains(testing::HasSubstr("The defenders have taken their posts")));
    }
}

// Both boosters of the order taken off are named in one question.
TEST_F(SecondWeekDefenceJourney, TakingBothBoostersOffNamesThemInOneQuestion) {
    server().with([](sandbox::Realm& realm) {
        // The boosters are written straight into the garrison, without going through the bag or a
        // save. The login then shows both slots filled.
        for (const int64_t typeId : {43829103, 43829104}) {
            auto& booster = *realm.city().mutable_defencearmy()->add_inventory_items();
            booster.set_item_type_id(typeId);
            booster.set_count(1);
        }
    });
    enterCity();
    BoosterSelectionPanel& panel = *openByButton().getBoosterPanel();
    // With a booster in the slot the first entry of its chooser means none, so tapping it must
    // leave type 0. Both slots are emptied before the one save.
    for (BoostAddToArmy* slot : {panel.getFirstBoost(), panel.getSecondBoost()}) {
        ASSERT_NE(slot->getBoostTypeId(), 0);
        driver_.tap(*slot);
        driver_.advance(0.2f);
        ASSERT_NE(slot->getSelectWindow(), nullptr);
        driver_.tap(*choosers::tableOf(*slot->getSelectWindow())->cellAtIndex(0));
        driver_.advance(0.2f);
        ASSERT_EQ(slot->getBoostTypeId(), 0);
    }
    driver_.tap("ArmyDefenceView/actionButton");
    driver_.advance(0.5f);
    EXPECT_THAT(alertText(), testing::HasSubstr("Boosters taken off"));
    EXPECT_THAT(alertText(), testing::HasSubstr("These boosters were spent when they went into the garrison: Stone "
                                                "Ward, Watch Horn. Taken off, they are lost"));
    shot("defence-boosters-taken-off");
    driver_.tap("AlertBox/No");
    settle();
    EXPECT_TRUE(server().received<proto::ArmyEdit_in>().empty());
}

// Once the order has run out its boosters are at work no longer, and one put back takes a new piece from the bag: the
// last ward, which went into the garrison, no longer stands in its slot, where a save was refused for it.
TEST_F(SecondWeekDefenceJourney, AWardWhoseOrderRanOutLeavesItsSlotSoThatASaveIsNotRefusedForIt) {
    constexpr int64_t kStoneWard = 43829103;
    server().with([](sandbox::Realm& realm) {
        pb::army::Army& garrison = *realm.city().mutable_defencearmy();
        // An order of 24 hours that began 25 hours before the start ended one hour ago, so the
        // ward is still listed in the garrison but no longer at work.
        garrison.mutable_defenceprice()->set_interval(24);
        garrison.mutable_defenceprice()->set_starttime(kStartTimeMs - 25 * 3'600'000);
        auto& ward = *garrison.add_inventory_items();
        ward.set_item_type_id(kStoneWard);
        ward.set_count(1);
        auto& items = *realm.user().mutable_items();
        // Takes every ward out of the bag. An order that still named one would ask for a piece
        // that the player does not have, and the server would refuse it.
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const go::Item& item) { return item.itemtypeid() == kStoneWard; }),
                    items.end());
    });
    enterCity();
    const ArmyDefenceView& view = openByButton();
    ASSERT_EQ(driver_.wait<engine::Label>("ArmyDefenceView/pastTime").text(), "Not garrisoned");
    EXPECT_EQ(view.getBoosterPanel()->getFirstBoost()->getBoostTypeId(), 0) << "a ward shows that is not the player's";
    shot("defence-booster-order-ran-out");
    saveSayingYes();
    ASSERT_EQ(server().received<proto::ArmyEdit_in>().size(), 1u);
    EXPECT_THAT(toasts(driver_), testing::Contains(testing::HasSubstr("The defenders have taken their posts")));
    EXPECT_THAT(toasts(driver_), testing::Not(testing::Contains(testing::HasSubstr("You do not have those boosters"))));
    // The new order carries no ward, neither the spent one nor a new one, since the slot was empty
    // when it was saved.
    EXPECT_EQ(carried(kStoneWard), 0);
}

TEST_F(SecondWeekDefenceJourney, AskingForHelpWithoutAClanSaysThatOneIsNeededWhetherTheGameOrTheServerFindsItOut) {
    enterCity();
    // Found by its title: the columns' help icons bear the button's name too.
    const auto askTheClan = [&]() -> engine::Button& {
        // The label is found by its words, and the button is its parent.
        auto* button = dynamic_cast<engine::Button*>(driver_.wait("ArmyDefenceView/Ask the clan").parent());
        EXPECT_NE(button, nullptr);
        return *button;
    };
    const auto openAndAsk = [&] {
        driver_.tap("defenceButton");
        driver_.wait("ArmyDefenceView");
        settle();
        driver_.tap(askTheClan());
        settle();
    };
    // The clan let the player go while his game still counted him in: the server refuses, and says why in words.
    server().with(sandbox::leaveClans);
    openAndAsk();
    // One request went out, because the game still believed in the clan. The same total further
    // down shows that the second try, after the game has learned better, sends none.
    ASSERT_EQ(server().received<proto::GuildGetArmyHelp_in>().size(), 1u);
    EXPECT_THAT(alertText(), testing::HasSubstr("Join a clan to ask its members for help."));
    EXPECT_THAT(toasts(driver_), testing::Not(testing::Contains("Your clan has been asked for help")));
    shot("defence-help-refused-without-a-clan");
    driver_.tap("OK");
    driver_.tap("ArmyDefenceView/textureWindow/closeButton");
    settle();

    // Once the game knows, it asks nobody.
    dropAndAwaitCity();
    openAndAsk();
    EXPECT_EQ(server().received<proto::GuildGetArmyHelp_in>().size(), 1u);
    EXPECT_THAT(alertText(), testing::HasSubstr("Join a clan to ask its members for help."));
    shot("defence-help-without-a-clan");
    driver_.tap("OK");
    settle();
    // The button must stay usable after the refusal. It is disabled only where a clan really has
    // been asked.
    EXPECT_TRUE(askTheClan().isEnabled()) << "nobody was asked";
}

TEST_F(SecondWeekDefenceJourney, AnOreStoreAtTheEndOfItsTypeOpensTheGarrison) {
    // A town hall whose ore store lies at the end of `int64_t`, whose double lies past it.
    server().with([](sandbox::Realm& realm) {
        // The largest int64_t is 9,223,372,036,854,775,807. As a double it rounds up to 2 to the
        // power 63, which no int64_t can hold, so a calculation that goes through a double has no
        // valid way back. The window must give the exact number.
        setHallStat(realm, pb::statvalue::ORE_CAPACITY, std::numeric_limits<int64_t>::max());
    });
    enterCity();
    driver_.tap("defenceButton");
    const ArmyDefenceView& view = driver_.wait<ArmyDefenceView>("ArmyDefenceView");
    settle();
    EXPECT_EQ(view.getMaxResAmount(), std::numeric_limits<int64_t>::max());
}

// Runs the same shortage twice, for a garrison without an order and for a running order that is
// changed. Each time No must leave everything as it was, and Yes must buy the missing ore with
// diamonds and then save once.
TEST_F(SecondWeekDefenceJourney, ASaveThatTheStoresCannotPaySaysWhatIsMissingKeepsTheWindowAndSellsTheRest) {
    struct Short {
        const char* name;
        bool changedOrder;  // a running order with an hour left, and one troop less in the last column
    };
    bool started = false;
    for (const Short& row : {Short{"a first save", false}, Short{"a changed order", true}}) {
        SCOPED_TRACE(row.name);
        // The second round finds the first round's order in the record, so the checks count from
        // here.
        const size_t sent = server().received<proto::ArmyEdit_in>().size();
        server().with([&](sandbox::Realm& realm) {
            realm.city().set_colldowntill(kStartTimeMs + 7 * 86'400'000);
            realm.user().set_diamonds(5'000);
            holdOre(realm, 1);
            pb::army::DefencePrice& order = *realm.city().mutable_defencearmy()->mutable_defenceprice();
            if (row.changedOrder) {
                // Begun 23 hours ago for 24 hours: one hour is left, which pays only a small part
                // of the changed order. In the other case there is no order at all and the whole
                // day is due.
                order.set_starttime(realm.nowMs() - 23 * 3'600'000);
                order.set_interval(24);
            } else {
                order.Clear();
            }
        });
        // std::exchange gives the old value and sets the new one, so the first round enters the
        // city and the second reopens the game. Either way a login follows the change to the
        // realm.
        if (std::exchange(started, true)) {
            reopenAt({1640, 720});
        } else {
            enterCity();
        }
        ArmyDefenceView& view = openByButton();
        if (row.changedOrder) {
            driver_.tap("column23/buttonSelect");
            driver_.tap("countSlider/minusButton");
            driver_.advance(0.5f);
        }
        // Kept as text because the alert must quote the same figure, and turned into a number for
        // the sums.
        const std::string due = driver_.wait<engine::Label>("ArmyDefenceView/priceLabel").text();
        ASSERT_GT(std::stoll(due), 1) << driver_.dump();
        // Counts per column, with 0 for an empty one, to compare the choice before and after the
        // question is answered with No.
        const auto chosen = [&] {
            std::vector<int> counts;
            for (int index = 0; index < 4; ++index) {
                counts.push_back(view.getDefenceColumn(index)->isEmpty() ? 0
                                                                         : view.getDefenceColumn(index)->getCount());
            }
            return counts;
        };
        const std::vector<int> troops = chosen();
        pressSave();
        ASSERT_THAT(alertText(), testing::HasSubstr("Not enough ore"));
        // The mine may have brought a little more since.
        std::smatch figures;
        const std::string told = alertText();
        ASSERT_TRUE(std::regex_search(told, figures,
                                      std::regex("costs " + due + " ore now, and you hold (\\d+): (\\d+) are missing")))
            << told;
        // The first figure is what is held, the second what is missing. With 500 due and 1 held
        // the alert would say 1 and 499, and the two must add up to the price in any case.
        EXPECT_EQ(std::stoll(figures[1]) + std::stoll(figures[2]), std::stoll(due));
        EXPECT_LT(std::stoll(figures[1]), 10);
        EXPECT_TRUE(driver_.shows("ArmyDefenceView")) << "the window keeps the chosen troops";
        EXPECT_EQ(server().received<proto::ArmyEdit_in>().size(), sent) << "nothing is sent that the stores cannot pay";
        shot(std::string("defence-short-of-ore-") + (row.changedOrder ? "changed" : "first"));

        driver_.tap("AlertBox/No");
        settle();
        ASSERT_TRUE(driver_.shows("ArmyDefenceView")) << "No keeps the window";
        EXPECT_EQ(chosen(), troops);
        EXPECT_EQ(server().received<proto::ArmyEdit_in>().size(), sent);

        pressSave();
        const std::string text = alertText();
        const size_t at = text.find("Buy them for ");
        ASSERT_NE(at, std::string::npos) << text;
        // "Buy them for " is 13 characters long, so the number starts there, and stoll stops at
        // the first character that is not a digit.
        const int64_t price = std::stoll(text.substr(at + 13));
        int64_t diamonds = 0;
        // Read on the server just before Yes, so that the difference afterwards is what this
        // purchase cost.
        server().with([&](sandbox::Realm& realm) { diamonds = realm.user().diamonds(); });
        driver_.tap("AlertBox/Yes");
        settle();
        EXPECT_FALSE(driver_.shows("ArmyDefenceView"));
        ASSERT_EQ(server().received<proto::ArmyEdit_in>().size(), sent + 1);
        EXPECT_THAT(toasts(driver_), testing::Not(testing::Contains("This cannot be done right now.")));
        server().with([&](sandbox::Realm& realm) {
            EXPECT_EQ(realm.user().diamonds(), diamonds - price) << "the missing ore is charged as shown";
            // The bought ore must have paid for a real order: its end lies more than 23 hours
            // ahead, where the old order had one hour left at most.
            EXPECT_GT(sandbox::garrisonOrderEndMs(realm), realm.nowMs() + 23 * 3'600'000);
        });
    }
}

TEST_F(SecondWeekDefenceJourney, MissingOreThatTheDiamondsCannotBuySaysSoAndSpendsNothing) {
    server().with([](sandbox::Realm& realm) {
        // Without a running order the whole day is due, and with one ore and no diamonds neither
        // store can cover it. The first Yes accepts the offer to buy; only then does the lack of
        // diamonds show.
        realm.city().mutable_defencearmy()->clear_defenceprice();
        realm.user().set_diamonds(0);
        holdOre(realm, 1);
    });
    enterCity();
    openByButton();
    pressSave();
    ASSERT_THAT(alertText(), testing::HasSubstr("Buy them for"));
    driver_.tap("AlertBox/Yes");
    settle();
    EXPECT_THAT(alertText(), testing::HasSubstr("Not enough diamonds"));
    // Neither the purchase nor the order may leave the game. A purchase sent alone would spend
    // something without a garrison to show for it.
    EXPECT_TRUE(server().received<proto::Exchange_in>().empty());
    EXPECT_TRUE(server().received<proto::ArmyEdit_in>().empty());
    EXPECT_TRUE(driver_.shows("ArmyDefenceView")) << "the troops stay chosen for when the diamonds are there";
}

TEST_F(SecondWeekDefenceJourney, ASaveThatNeedsMoreOreThanTheStoresTakeSaysSoAndKeepsTheWindow) {
    server().with([](sandbox::Realm& realm) {
        realm.city().mutable_defencearmy()->clear_defenceprice();
        // Stores of 20 ore, with no store house adding to the hall's.
        setHallStat(realm, pb::statvalue::ORE_CAPACITY, 20);
        // Store houses raise the limit through their level steps, so the ore capacity in each of
        // them is set to 0. Only the hall's 20 is left, less than a day of the garrison costs.
        for (go::BuildingType& type : *realm.world().data.mutable_buildingtypes()) {
            for (auto& step : *type.mutable_levelsteps()) {
                for (auto& mod : *step.mutable_mods()) {
                    if (mod.value().statname() == pb::statvalue::ORE_CAPACITY) {
                        mod.mutable_value()->set_value(0);
                    }
                }
            }
        }
        holdOre(realm, 1);
    });
    enterCity();
    openByButton();
    pressSave();
    EXPECT_THAT(alertText(), testing::HasSubstr("are missing, more than your stores can take"));
    // Buying would not help here, as the bought ore would not fit into the stores, so the alert
    // has no Yes to offer.
    EXPECT_FALSE(driver_.shows("AlertBox/Yes")) << "no ore is sold that the stores cannot take";
    driver_.tap("AlertBox/OK");
    settle();
    EXPECT_TRUE(driver_.shows("ArmyDefenceView"));
    EXPECT_TRUE(server().received<proto::ArmyEdit_in>().empty());
}

struct TabletShape : ScreenSize {
    TabletShape() : ScreenSize("2224x1668") {}
};
class TabletDefenceJourney : TabletShape, public DefenceJourney {
protected:
    // Takes a pointer because a slot has no window until its chooser is open; a null one fails
    // here instead of being followed. The index counts the chooser's entries from 0, and the first
    // one means none only while something is chosen.
    void tapEntry(SelectionTableWindow* window, size_t index) {
        ASSERT_NE(window, nullptr);
        driver_.tap(*choosers::tableOf(*window)->cellAtIndex(index));
        driver_.advance(0.2f);
    }
    /// Opens the garrison by its button for a player who has a free general, Aldric.
    ArmyDefenceView& openWithAGeneral() {
        // The general is added before the city is entered, so that the login brings him. He is not
        // set as leader of the garrison, so his slot starts empty.
        server().with([](sandbox::Realm& realm) {
            auto& aldric = *realm.player().add_generals();
            aldric.set_id(kAldric);
            aldric.set_level(3);
        });
        enterCity();
        driver_.tap("defenceButton");
        ArmyDefenceView& view = driver_.wait<ArmyDefenceView>("ArmyDefenceView");
        settle();
        return view;
    }

    /// Presses Save, goes on without a general where asked, and gives the order that reached the server.
    proto::ArmyEdit_in saveAndSent() {
        // Gives the newest order, so earlier saves in a test do no harm. If none arrived, the
        // expectation fails and an empty order keeps the caller from reading past the list.
        driver_.tap("ArmyDefenceView/actionButton");
        if (driver_.shows("AlertBox/Yes")) {
            driver_.tap("AlertBox/Yes");
        }
        settle();
        const auto sent = server().received<proto::ArmyEdit_in>();
        EXPECT_FALSE(sent.empty());
        return sent.empty() ? proto::ArmyEdit_in{} : sent.back();
    }

    static constexpr int64_t kAldric = 1001;
    static constexpr int64_t kStoneWard = 43829103;  // an army takes one
};

TEST_F(TabletDefenceJourney, AChosenBoosterStandsAloneInItsSlotAndTheHintComesBackWhenItIsTakenOff) {
    // The hint is drawn too faint to count as drawn pixels, so it is asked whether it shows.
    constexpr const char* kHint = "ArmyDefenceView/boosterSelectionPanel/firstBoost/hintSprite";
    ArmyDefenceView& view = openWithAGeneral();
    EXPECT_TRUE(driver_.shows(kHint)) << "an empty slot shows what it takes";

    BoostAddToArmy& slot = *view.getBoosterPanel()->getFirstBoost();
    driver_.tap("ArmyDefenceView/boosterSelectionPanel/firstBoost");
    driver_.advance(0.2f);
    tapEntry(slot.getSelectWindow(), 0);
    ASSERT_NE(slot.getBoostTypeId(), 0);
    shot("defence-booster-chosen");
    // Counts the pixels of pictures in the booster's sprite, to show that the chosen booster is
    // really drawn and not just set in the slot.
    const DrawnPixels booster(driver_.wait("ArmyDefenceView/boosterSelectionPanel/firstBoost/boostSprite"), {},
                              DrawnPixels::Of::Pictures);
    ASSERT_FALSE(booster.empty());
    EXPECT_FALSE(driver_.shows(kHint)) << "the empty slot's vial stands under the chosen booster";

    driver_.tap("ArmyDefenceView/boosterSelectionPanel/firstBoost");
    driver_.advance(0.2f);
    // The slot is full now, so the first entry is none, and the same tap that chose the booster
    // before takes it off.
    tapEntry(slot.getSelectWindow(), 0);
    ASSERT_EQ(slot.getBoostTypeId(), 0);
    EXPECT_TRUE(driver_.shows(kHint)) << "the emptied slot shows its hint again";
}

TEST_F(TabletDefenceJourney, AGeneralLeftWithoutTroopsSpendsNoBoosterOnAGarrisonThatDefendsNothing) {
    ArmyDefenceView& view = openWithAGeneral();
    const int64_t wards = inBag(kStoneWard);
    ASSERT_GE(wards, 1);
    // General and ward are chosen first and the columns emptied after, so the window still holds
    // both when it is saved without a single troop.
    driver_.tap("ArmyDefenceView/generalView/selectButton");
    driver_.advance(0.2f);
    tapEntry(view.getGeneralView()->getSelectWindow(), 0);
    ASSERT_EQ(view.getGeneralView()->getGeneralId(), kAldric);
    BoostAddToArmy& slot = *view.getBoosterPanel()->getFirstBoost();
    driver_.tap("ArmyDefenceView/boosterSelectionPanel/firstBoost");
    driver_.advance(0.2f);
    tapEntry(slot.getSelectWindow(), 0);
    ASSERT_EQ(slot.getBoostTypeId(), kStoneWard);
    for (int index = 0; index < 4; ++index) {
        if (!view.getDefenceColumn(index)->isEmpty()) {
            driver_.tap("column2" + std::to_string(index) + "/buttonSelect");
            driver_.tap("buttonDelete");
            driver_.advance(0.2f);
        }
    }
    ASSERT_EQ(driver_.wait<engine::Label>("ArmyDefenceView/pastTime").text(), "Not garrisoned");
    // The slot still shows the ward, yet the order must leave it out, and the bag must be as full
    // as before.
    EXPECT_EQ(saveAndSent().army().inventory_items_size(), 0) << "the garrison was left with no troops to boost";
    EXPECT_EQ(inBag(kStoneWard), wards) << "the ward stays in the bag";
}

TEST_F(TabletDefenceJourney, TheChoosersOfferNoneOnlyToTakeOffWhatWasChosen) {
    ArmyDefenceView& view = openWithAGeneral();

    BoostAddToArmy& slot = *view.getBoosterPanel()->getFirstBoost();
    driver_.tap("ArmyDefenceView/boosterSelectionPanel/firstBoost");
    driver_.advance(0.2f);
    // The listed values are type ids, with 0 for the entry that means none. An empty slot must not
    // start with 0; a filled one must.
    std::vector<int64_t> entries = choosers::listed(slot.getSelectWindow(), slot);
    ASSERT_FALSE(entries.empty());
    EXPECT_NE(entries.front(), 0) << "the slot is empty: there is nothing to take off";
    shot("defence-boosters-to-choose");
    tapEntry(slot.getSelectWindow(), 0);
    ASSERT_NE(slot.getBoostTypeId(), 0);
    driver_.tap("ArmyDefenceView/boosterSelectionPanel/firstBoost");
    driver_.advance(0.2f);
    entries = choosers::listed(slot.getSelectWindow(), slot);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), 0) << "now none takes the booster off";
    shot("defence-boosters-none");
    tapEntry(slot.getSelectWindow(), 0);
    EXPECT_EQ(slot.getBoostTypeId(), 0);
    EXPECT_EQ(slot.getSelectWindow(), nullptr);

    GeneralAddToArmy& chooser = *view.getGeneralView();
    driver_.tap("ArmyDefenceView/generalView/selectButton");
    driver_.advance(0.2f);
    // The same rule for generals: the list is Aldric alone at first, and 0 followed by Aldric once
    // he is chosen.
    EXPECT_EQ(choosers::listed(chooser.getSelectWindow(), chooser), std::vector<int64_t>{kAldric});
    tapEntry(chooser.getSelectWindow(), 0);
    EXPECT_EQ(chooser.getGeneralId(), kAldric);
    driver_.tap("ArmyDefenceView/generalView/selectButton");
    driver_.advance(0.2f);
    EXPECT_EQ(choosers::listed(chooser.getSelectWindow(), chooser), (std::vector<int64_t>{0, kAldric}));
    shot("defence-general-none");
    tapEntry(chooser.getSelectWindow(), 0);
    EXPECT_EQ(chooser.getGeneralId(), 0);
}

TEST_F(TabletDefenceJourney, ABoosterGoesOnePieceToTheGarrisonSinceASecondWouldBuyNothing) {
    constexpr int64_t kWatchHorn = 43829104;  // an army may take two, yet its modifier counts once
    enterCity();
    const int64_t wards = inBag(kStoneWard);
    const int64_t horns = inBag(kWatchHorn);
    ASSERT_GE(horns, 2);
    driver_.tap("defenceButton");
    ArmyDefenceView& view = driver_.wait<ArmyDefenceView>("ArmyDefenceView");
    settle();
    const engine::Label& limit = driver_.wait<engine::Label>("ArmyDefenceView/labelLimitValue");
    const std::string unboosted = limit.text();
    // Each slot is paired with the type that its chooser must offer first, and the type also
    // decides which slot object is asked.
    for (const auto& [slot, typeId] : {std::pair{"firstBoost", kStoneWard}, std::pair{"secondBoost", kWatchHorn}}) {
        SCOPED_TRACE(slot);
        const std::string path = std::string("ArmyDefenceView/boosterSelectionPanel/") + slot + "/";
        BoostAddToArmy& chosen = *(typeId == kStoneWard ? view.getBoosterPanel()->getFirstBoost()
                                                        : view.getBoosterPanel()->getSecondBoost());
        driver_.tap(path + "selectButton");
        driver_.advance(0.2f);
        tapEntry(chosen.getSelectWindow(), 0);
        ASSERT_EQ(chosen.getBoostTypeId(), typeId);
        // One piece and no buttons to change it, even for the horn, of which the player has at
        // least two.
        EXPECT_EQ(driver_.wait<engine::Label>(path + "countLabel").text(), "1");
        EXPECT_FALSE(driver_.shows(path + "plusButton")) << "a second piece would be spent and buy nothing";
        EXPECT_FALSE(driver_.shows(path + "minusButton"));
    }
    EXPECT_NE(limit.text(), unboosted) << "the limit shows what the boosters buy";
    shot("defence-booster-one-piece");

    const proto::ArmyEdit_in sent = saveAndSent();
    // Every booster in the order must count one piece. The bag checks that follow show that one
    // ward and one horn really went.
    for (const auto& booster : sent.army().inventory_items()) {
        EXPECT_EQ(booster.count(), 1) << booster.item_type_id();
    }
    EXPECT_EQ(inBag(kStoneWard), wards - 1);
    EXPECT_EQ(inBag(kWatchHorn), horns - 1) << "one horn does all that two would";
}

TEST_F(TabletDefenceJourney, AGarrisonEmptiedOfItsTroopsIsReleasedWithoutAskingForAGeneralToLeadThem) {
    ArmyDefenceView& view = openWithAGeneral();
    for (int index = 0; index < 4; ++index) {
        if (!view.getDefenceColumn(index)->isEmpty()) {
            driver_.tap("column2" + std::to_string(index) + "/buttonSelect");
            driver_.tap("buttonDelete");
            driver_.advance(0.2f);
        }
    }
    // Confirms that no general leads. With one in the slot the save would ask about the general
    // alone and not about a release.
    ASSERT_EQ(view.getGeneralView()->getGeneralId(), 0);
    EXPECT_EQ(driver_.wait<engine::Label>("ArmyDefenceView/pastTime").text(), "Not garrisoned")
        << "a save that releases the garrison promises no end";
    EXPECT_NE(driver_.wait<engine::Label>("ArmyDefenceView/labelHeadTimeRemaining").text(), "If saved, ends in");
    driver_.tap("ArmyDefenceView/actionButton");
    driver_.advance(0.5f);
    // The day that the login ordered goes with the garrison, and the release asks for that alone.
    const engine::Node* alert = driver_.find("AlertBox");
    // The title is looked for by its words, and the texts of whatever alert showed instead are
    // printed if it is missing.
    ASSERT_TRUE(alert && driver_.shows("AlertBox/Release the garrison"))
        << "no troops for a general to lead: " << (alert ? textsOf(*alert) : "no question");
    driver_.tap("AlertBox/Yes");
    settle();
    EXPECT_EQ(server().received<proto::ArmyRelease_in>().size(), 1u);
}

// Saves three times: with the ward put in, extended unchanged, and with one troop less. The bag
// goes from the starting count to one less at the first save and must stay there, while the
// garrison carries exactly one ward throughout.
TEST_F(TabletDefenceJourney, ABoosterThatTheRunningOrderCarriesIsNotSpentAgainByASave) {
    constexpr int64_t kStoneWard = 43829103;
    const auto inBag = [this] {
        int64_t count = 0;
        server().with([&](sandbox::Realm& realm) {
            for (const go::Item& item : realm.user().items()) {
                count += item.itemtypeid() == kStoneWard ? item.count() : 0;
            }
        });
        return count;
    };
    enterCity();
    const int64_t held = inBag();
    ArmyDefenceView* view = &openByButton();
    driver_.tap("ArmyDefenceView/boosterSelectionPanel/firstBoost");
    driver_.advance(0.2f);
    tapEntry(view->getBoosterPanel()->getFirstBoost()->getSelectWindow(), 0);
    // The slot is filled again from the garrison and not by a tap, so the order names a ward that
    // was paid for before.
    ASSERT_EQ(view->getBoosterPanel()->getFirstBoost()->getBoostTypeId(), kStoneWard);
    saveSayingYes();
    ASSERT_EQ(inBag(), held - 1) << "the booster is spent as it goes into the garrison";
    ASSERT_EQ(carried(kStoneWard), 1);

    // Extended with the booster that the window puts back into its slot: it is working already.
    view = &openByButton();
    ASSERT_EQ(view->getBoosterPanel()->getFirstBoost()->getBoostTypeId(), kStoneWard);
    saveSayingYes();
    EXPECT_EQ(inBag(), held - 1) << "a booster already working was charged again";
    EXPECT_EQ(carried(kStoneWard), 1);

    // And so with other troops.
    view = &openByButton();
    driver_.tap("column23/buttonSelect");
    driver_.tap("countSlider/minusButton");
    driver_.advance(0.5f);
    ASSERT_TRUE(driver_.shows("ArmyDefenceView/actionButton/Save"));
    saveSayingYes();
    EXPECT_EQ(inBag(), held - 1);
    EXPECT_EQ(carried(kStoneWard), 1);
}

// Compares three views of the same garrison: the client's army, the slots drawn in front of the
// city and the columns in the window. After that it checks how the window is laid out, using the
// boxes of what is really drawn.
TEST_F(DefenceJourney, TheSlotsInFrontOfTheCityShowTheGarrisonAndOpenItsWindow) {
    enterCity();
    CityView& city = *CityView::current();
    const mclient::Army& garrison = *Client::sharedInstance()->getCurCity()->getArmyById(mclient::Army::kDefenceId);
    ASSERT_EQ(city.getSizeDefenceArmy(), 4u);
    for (size_t index = 0; index < 4; ++index) {
        const auto* column = garrison.getColumn(static_cast<int>(index));
        ASSERT_NE(column, nullptr);
        ASSERT_FALSE(column->getUnits().empty());
        // The last unit of a column is the one that the slot shows, so its type and count are
        // compared.
        EXPECT_EQ(city.getDefenceUnit(index)->getUnitTypeID(), column->getUnits().back()->getTypeID()) << index;
        EXPECT_EQ(city.getDefenceUnit(index)->getCount(), column->getUnits().back()->getCount()) << index;
    }

    city.showDefence();
    driver_.wait("ArmyDefenceView");
    ArmyDefenceView& view = *city.getStateArmyDefence()->getWindow();
    EXPECT_EQ(view.getDefenceArmy(), &garrison);
    EXPECT_EQ(view.getDefenceColumn(1)->getCount(), garrison.getColumn(1)->getUnits().back()->getCount());
    shot("defence-in-city");
    expectOneSizeOfButtonTitles(driver_);

    // The city's wall, all twelve pieces of it, stands whole in the garrison's panel beside its columns, clear of
    // the words around it.
    const auto& walls = driver_.wait<engine::Node>("ArmyDefenceView/layerWalls");
    std::set<int> pieces;
    // The tags are gathered in a set, so the pieces may stand in any order, but each number from 1
    // to 12 must be there and no other.
    for (const engine::Node* piece : walls.children()) {
        pieces.insert(piece->tag());
    }
    EXPECT_EQ(pieces, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // The box of the drawn pixels and not of the node, as a node may be larger or smaller than its
    // picture. No value means that nothing was drawn.
    const std::optional<engine::Rect> wall = drawnBox(walls);
    ASSERT_TRUE(wall);
    const engine::NineSlice* panel =
        panelUnder(driver_.wait<engine::Label>("ArmyDefenceView/labelProgressCoordinates"));
    ASSERT_NE(panel, nullptr);
    const engine::Rect inside = panel->worldBoundingBox();
    EXPECT_TRUE(inside.contains(wall->origin) && inside.contains({wall->maxX(), wall->maxY()}));
    for (const char* neighbour : {"labelProgressCoordinates", "labelHeadTimeRemaining", "pastTime", "resBg0"}) {
        const engine::Node& node = driver_.wait<engine::Node>(std::string("ArmyDefenceView/") + neighbour);
        // Where a neighbour has drawn nothing, its node's box is used instead, so the check still
        // has something to measure.
        EXPECT_FALSE(wall->intersects(drawnBox(node).value_or(node.worldBoundingBox()))) << neighbour;
    }
    const engine::NineSlice* timePlate = panelUnder(driver_.wait<engine::Label>("ArmyDefenceView/pastTime"));
    ASSERT_NE(timePlate, nullptr);
    EXPECT_FALSE(wall->intersects(timePlate->worldBoundingBox()));
    EXPECT_EQ(console().find("Undefined"), std::string::npos) << console();

    // The sample's garrison stands, so its time runs; the window colours that time as on parchment (dark brown, or
    // red once nothing is ordered), so it lies on parchment and not on the dark wood around it.
    const auto& timeLeft = driver_.wait<engine::Label>("ArmyDefenceView/pastTime");
    EXPECT_NE(timeLeft.text(), "Not garrisoned") << "three or four columns hold troops";
    // The day ordered at the login has lost less than ten minutes on the way here, so 23 h 50 min
    // to 23 h 59 min are accepted.
    EXPECT_THAT(timeLeft.text(), testing::MatchesRegex("23h 5[0-9]m"));
    EXPECT_LT(brightness(timeLeft.color()), 128);
    const engine::NineSlice* plate = panelUnder(timeLeft);
    ASSERT_NE(plate, nullptr) << "the time left stands on the dark panel";
    // The plate behind the time must use the parchment picture. A dark text on dark wood would
    // pass the brightness check alone and still be hard to read.
    EXPECT_EQ(plate->frame(), engine::SpriteFrame::find("panel_parchment.png"));

    driver_.tap("ArmyDefenceView/textureWindow/closeButton");
    settle();
    EXPECT_TRUE(city.isInState(CityStateId::Look));
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(DefenceJourney, ARefusedGarrisonSaysWhyOnceItsWindowHasClosed) {
    enterCity();
    // Meanwhile the troops went elsewhere: the server has none of them left, here or in the reserve.
    server().with([](sandbox::Realm& realm) {
        // Done after the login, so the game still shows its columns and sends the order. Both
        // places are emptied, because troops in either could serve the order.
        realm.city().mutable_defencearmy()->clear_columns();
        realm.city().mutable_reserve()->Clear();
    });
    driver_.tap("defenceButton");
    driver_.wait("ArmyDefenceView");
    driver_.advance(1);
    driver_.tap("ArmyDefenceView/actionButton");
    if (driver_.shows("AlertBox")) {
        driver_.tap("Yes");
    }
    settle();
    ASSERT_EQ(server().received<proto::ArmyEdit_in>().size(), 1u);
    // The window closes before the answer is known, so the reason has to come as a toast over the
    // city.
    EXPECT_FALSE(driver_.shows("ArmyDefenceView"));
    shot("defence-refused");
    EXPECT_THAT(toasts(driver_), testing::Contains("Those troops cannot go: check the columns."));
}

TEST_F(SecondWeekDefenceJourney, AGarrisonRefusedForOreSpentMeanwhileSaysThatTheResourcesAreShort) {
    // Taken away before the login, so the game knows that no time is paid and that a whole day is
    // due.
    server().with([](sandbox::Realm& realm) { realm.city().mutable_defencearmy()->clear_defenceprice(); });
    enterCity();
    openByButton();
    // Spent elsewhere after the window opened: the game still counts it.
    server().with([](sandbox::Realm& realm) { holdOre(realm, 1); });
    saveSayingYes();
    // The order did go out, since the game thought that the ore was there. That sets this case
    // apart from a shortage that the game sees itself, where nothing is sent.
    ASSERT_EQ(server().received<proto::ArmyEdit_in>().size(), 1u);
    EXPECT_THAT(toasts(driver_), testing::Contains("You do not have enough resources for that."));
}

TEST_F(DefenceJourney, WithNoTroopsInTheReserveTheWindowLeadsToTheBarracks) {
    // Cleared before the login, so the game knows from the start that there is nothing to place
    // and shows the way to the barracks in place of the reserve.
    server().with([](sandbox::Realm& realm) { realm.city().mutable_reserve()->Clear(); });
    enterCity();
    driver_.tap("defenceButton");
    driver_.wait("ArmyDefenceView");
    ASSERT_TRUE(driver_.shows("ArmyDefenceView/layerBarrack/buttonBarrack")) << "nothing to place, so the way to train";
    EXPECT_FALSE(driver_.shows("ArmyDefenceView/layerReserve"));
    shot("defence-no-troops");
    driver_.tap("ArmyDefenceView/buttonBarrack");
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("ArmyDefenceView"));
    // The city, looking at its barracks with an arrow over them.
    const Building* barracks = Client::sharedInstance()->getCurCity()->getBuildingByTypeID(buildingType::kBarracks);
    ASSERT_NE(barracks, nullptr);
    // The arrow is recognised by its texture and its rectangle in it, so a sprite with its own
    // copy of the frame is found as well.
    const engine::SpriteFrame* arrow = ContentManager::current().spriteFrameInternal("arrow.png");
    EXPECT_TRUE(std::ranges::any_of(barracks->getBuildingView()->children(), [&](const auto& child) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
        return sprite && sprite->frame()->texture() == arrow->texture() && sprite->frame()->rect() == arrow->rect();
    }));
    EXPECT_TRUE(CityView::current()->isInState(CityStateId::Look));
}

TEST_F(DefenceJourney, AGarrisonThatARaidLeftWithoutTroopsShowsNoTimeLeftAndNoOre) {
    server().with([](sandbox::Realm& realm) {
        pb::army::Army& garrison = *realm.city().mutable_defencearmy();
        for (pb::army::Column& column : *garrison.mutable_columns()) {
            column.clear_unit();
        }
        // Begun one hour ago for 24, so 23 paid hours are still running. They must not show,
        // because a garrison without troops defends nothing.
        garrison.mutable_defenceprice()->set_interval(24);
        garrison.mutable_defenceprice()->set_starttime(kStartTimeMs - 3'600'000);
    });
    enterCity();
    CityView::current()->showDefence();
    driver_.wait("ArmyDefenceView");
    settle();
    driver_.advance(1);
    shot("defence-emptied");
    EXPECT_EQ(driver_.wait<engine::Label>("ArmyDefenceView/pastTime").text(), "Not garrisoned");
    EXPECT_EQ(driver_.wait<engine::Label>("ArmyDefenceView/priceLabel").text(), "0");
    EXPECT_TRUE(driver_.shows("ArmyDefenceView/actionButton/Save")) << "nothing is left to extend";
}

// With every column deleted and the general left standing, the window promised "If saved, ends in 1d", shorter than
// the time already paid: a garrison of no troops defends nothing, and is not garrisoned once saved.
TEST_F(SecondWeekDefenceJourney, AGarrisonEmptiedOfTroopsWithItsGeneralLeftPromisesNoEndAndNoOre) {
    server().with([](sandbox::Realm& realm) {
        pb::army::Army& garrison = ledByAldric(realm);
        // Of 72 hours four have passed, so 68 are still paid. The window must neither show them
        // nor promise a new end, since no troops are left for them.
        garrison.mutable_defenceprice()->set_interval(72);
        garrison.mutable_defenceprice()->set_starttime(kStartTimeMs - 4 * 3'600'000);
    });
    ArmyDefenceView& view = openEmptied();
    ASSERT_EQ(view.getGeneralView()->getGeneralId(), kAldric) << "the general stays in his slot";
    shot("defence-emptied-with-general");
    EXPECT_EQ(driver_.wait<engine::Label>("ArmyDefenceView/pastTime").text(), "Not garrisoned");
    EXPECT_NE(driver_.wait<engine::Label>("ArmyDefenceView/labelHeadTimeRemaining").text(), "If saved, ends in");
    EXPECT_EQ(driver_.wait<engine::Label>("ArmyDefenceView/priceLabel").text(), "0");
    driver_.tap("ArmyDefenceView/actionButton");
    if (driver_.shows("AlertBox/Yes")) {
        driver_.tap("AlertBox/Yes");
    }
    settle();
    // The save itself goes through, but its message must speak of the general standing alone. The
    // usual words about defenders would claim a garrison that is not there.
    EXPECT_TRUE(driver_.shows(
        "PopupMessagePanelView/Your general stands at the walls alone: without troops the city is not garrisoned."))
        << driver_.dump();
    EXPECT_FALSE(driver_.shows("PopupMessagePanelView/The defenders have taken their posts"));
    shot("defence-general-alone-saved");
    driver_.tap("defenceButton");
    driver_.wait("ArmyDefenceView");
    settle();
    EXPECT_EQ(driver_.wait<engine::Label>("ArmyDefenceView/pastTime").text(), "Not garrisoned")
        << "what the window said is what the save left";
}

TEST_F(SecondWeekDefenceJourney, ReleasingAGarrisonThatCarriesBoostersSaysFirstThatTheyGoWithIt) {
    constexpr int64_t kStoneWard = 43829103;
    server().with([](sandbox::Realm& realm) {
        // Aldric leads the garrison and it carries one ward, so the release must mention both the
        // time from the login and the booster.
        auto& ward = *ledByAldric(realm).add_inventory_items();
        ward.set_item_type_id(kStoneWard);
        ward.set_count(1);
    });
    ArmyDefenceView& view = openEmptied();
    GeneralAddToArmy& chooser = *view.getGeneralView();
    driver_.tap("ArmyDefenceView/generalView/selectButton");
    driver_.advance(0.2f);
    ASSERT_NE(chooser.getSelectWindow(), nullptr);
    // The general has to go as well as the troops. His slot is filled, so the first entry of the
    // chooser is none, and with it taken the save becomes a release.
    driver_.tap(*choosers::tableOf(*chooser.getSelectWindow())->cellAtIndex(0));
    driver_.advance(0.2f);
    ASSERT_EQ(chooser.getGeneralId(), 0);

    driver_.tap("ArmyDefenceView/actionButton");
    driver_.advance(0.5f);
    // The sample world's garrison stands on a day's order from the login: that goes too.
    EXPECT_THAT(alertText(),
                testing::ContainsRegex("The time paid for the garrison, 2[34]h( [0-9]+m)?, goes with it, "
                                       "and so do the boosters in it, which were spent when they went in"));
    shot("defence-release-with-boosters");
    EXPECT_TRUE(server().received<proto::ArmyRelease_in>().empty()) << "released before the player was told";
    answerTheReleaseQuestion();
}

// A release a minute after a day was paid for loses that day: its question names the time, not the boosters only.
TEST_F(SecondWeekDefenceJourney, ReleasingAGarrisonWhosePaidTimeStillRunsSaysThatTheTimeGoesWithIt) {
    enterCity();
    driver_.tap("defenceButton");
    driver_.wait("ArmyDefenceView");
    settle();
    // This first save extends the day from the login to about 48 hours. Any question is accepted,
    // as only the paid time matters here.
    driver_.tap("ArmyDefenceView/actionButton");
    if (driver_.shows("AlertBox/Yes")) {
        driver_.tap("AlertBox/Yes");
    }
    settle();
    // A minute later a little under 48 hours are left, so the question may say 1d 23h, or 47h with
    // 58 or 59 minutes.
    driver_.advance(60);
    emptied();
    driver_.tap("ArmyDefenceView/actionButton");
    driver_.advance(0.5f);
    EXPECT_THAT(alertText(),
                testing::ContainsRegex("The time paid for the garrison, (1d 23h|47h 5[89]m), goes with it\\. "
                                       "Release the garrison\\?"));
    shot("defence-release-paid-time");
    answerTheReleaseQuestion();
}

// On a low screen the garrison's questions grew over the whole window, so that they stood over a bare city and the
// player no longer saw the troops that they asked about.
TEST_F(SecondWeekDefenceJourney, TheGarrisonsQuestionsLeaveItsRowsInSightOnLowScreens) {
    // The pixels of the reserve's rows that show around the question standing over them.
    const auto rowsAround = [&](const char* title) {
        const engine::Node* alert = driver_.find(std::string("AlertBox/") + title);
        const ArmyDefenceView* view = CityView::current()->getStateArmyDefence()->getWindow();
        if (!alert || !view) {
            ADD_FAILURE() << title << " over the garrison: " << alertText();
            return 0;
        }
        // The search finds the title, which lies inside the alert; climbing its parents leads to
        // the whole box, whose size matters here.
        while (alert->parent() && !dynamic_cast<const AlertBox*>(alert)) {
            alert = alert->parent();
        }
        const engine::Rect question = alert->worldBoundingBox();
        const engine::Rect rows = view->getTable()->worldBoundingBox();
        // Four bands of the table are left free by the question: before and beyond it along the
        // height, then along the width. They overlap at the corners, so pixels there may count
        // twice, which does no harm as the result is only compared with 0.
        const engine::Rect bands[] = {
            {rows.origin, {rows.size.width, question.minY() - rows.minY()}},
            {{rows.minX(), question.maxY()}, {rows.size.width, rows.maxY() - question.maxY()}},
            {rows.origin, {question.minX() - rows.minX(), rows.size.height}},
            {{question.maxX(), rows.minY()}, {rows.maxX() - question.maxX(), rows.size.height}},
        };
        int shown = 0;
        for (const engine::Rect& band : bands) {
            // Where the question reaches past an edge of the table, the band there has no size or
            // a negative one and is passed over.
            if (band.size.width > 0 && band.size.height > 0) {
                shown += DrawnPixels(*view->getTable(), band).count();
            }
        }
        return shown;
    };
    // The player gets the general but he does not lead yet; each round below sets or clears him as
    // leader.
    server().with([](sandbox::Realm& realm) { ledByAldric(realm).set_generalid(0); });
    enterCity();
    for (const engine::Size screen : {engine::Size{1640, 720}, engine::Size{1136, 640}}) {
        for (const bool led : {false, true}) {
            SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height << (led ? " led" : ""));
            // Set before the game is reopened, because the window takes its general from the
            // login. With him the save asks about the general alone, without him about the
            // release.
            server().with(
                [&](sandbox::Realm& realm) { realm.city().mutable_defencearmy()->set_generalid(led ? kAldric : 0); });
            reopenAt(screen);
            emptied();
            driver_.tap("ArmyDefenceView/actionButton");
            driver_.advance(0.5f);
            EXPECT_GT(rowsAround(led ? "The general alone" : "Release the garrison"), 0);
            shot(std::string("defence-question-over-rows-") + (led ? "led-" : "") +
                 std::to_string(static_cast<int>(screen.width)));
            // No leaves the garrison on the server untouched, so the next round finds its troops
            // again and can empty the columns once more.
            driver_.tap("AlertBox/No");
            settle();
        }
    }
    EXPECT_TRUE(server().received<proto::ArmyRelease_in>().empty());
    EXPECT_TRUE(server().received<proto::ArmyEdit_in>().empty());
}

// A general saved alone ends the order that still runs: the save first asks, naming the time that goes, and No keeps
// the window as it is.
TEST_F(SecondWeekDefenceJourney, AGeneralSavedWithoutTroopsSaysFirstThatThePaidTimeGoesWithThem) {
    server().with([](sandbox::Realm& realm) {
        pb::army::Army& garrison = ledByAldric(realm);
        // Two days that began an hour ago leave 47 hours, and a minute or two pass before the
        // question shows. Hence 46h with 58 or 59 minutes, or 1d 22h.
        garrison.mutable_defenceprice()->set_interval(48);
        garrison.mutable_defenceprice()->set_starttime(kStartTimeMs - 3'600'000);
    });
    ArmyDefenceView& view = openEmptied();
    ASSERT_EQ(view.getGeneralView()->getGeneralId(), kAldric);
    driver_.tap("ArmyDefenceView/actionButton");
    driver_.advance(0.5f);
    EXPECT_THAT(alertText(),
                testing::ContainsRegex("The time paid for the garrison, (1d 22h|46h 5[89]m), goes with its "
                                       "troops.*Save the general alone\\?"));
    shot("defence-general-alone-question");
    ASSERT_TRUE(driver_.shows("AlertBox/No")) << alertText();
    driver_.tap("AlertBox/No");
    settle();
    EXPECT_TRUE(driver_.shows("ArmyDefenceView")) << "No keeps the window as it is";
    EXPECT_TRUE(server().received<proto::ArmyEdit_in>().empty()) << "saved before the player was told";

    driver_.tap("ArmyDefenceView/actionButton");
    driver_.advance(0.5f);
    const proto::ArmyEdit_in sent = sayYesToTheGeneralAlone();
    // The order still names all four columns, each without units: emptied columns are sent as such
    // and not left out.
    EXPECT_EQ(sent.army().columns_size(), 4);
    for (const pb::army::Column& column : sent.army().columns()) {
        EXPECT_EQ(column.unit_size(), 0) << "column " << column.id();
    }
    EXPECT_FALSE(driver_.shows("ArmyDefenceView"));
}

// A general saved alone lets the boosters of the order go with his troops, as the question says, and the next save of
// troops takes none of them from the bag again.
TEST_F(SecondWeekDefenceJourney, AGeneralSavedAloneLetsTheBoostersGoWithTheTroopsAndTheNextSavePaysForNoneAgain) {
    constexpr int64_t kStoneWard = 43829103;
    constexpr int64_t kGuard = 4993;
    server().with([](sandbox::Realm& realm) {
        // This ward lies in the garrison only. The ones in the bag are separate, and their number
        // must not change from here to the end.
        auto& ward = *ledByAldric(realm).add_inventory_items();
        ward.set_item_type_id(kStoneWard);
        ward.set_count(1);
    });
    const int64_t wards = inBag(kStoneWard);
    ASSERT_GE(wards, 1) << "a ward in the bag, which a second payment would take";
    ArmyDefenceView& view = openEmptied();
    ASSERT_EQ(view.getBoosterPanel()->getFirstBoost()->getBoostTypeId(), kStoneWard);
    driver_.tap("ArmyDefenceView/actionButton");
    driver_.advance(0.5f);
    // The sample world's garrison stands on a day's order from the login.
    EXPECT_THAT(alertText(), testing::ContainsRegex("The time paid for the garrison, 2[34]h( [0-9]+m)?, goes with its "
                                                    "troops, and so do the boosters in it.*Save the general alone\\?"));
    shot("defence-general-alone-with-boosters");
    EXPECT_EQ(sayYesToTheGeneralAlone().army().inventory_items_size(), 0) << "the boosters go with the troops";

    driver_.tap("defenceButton");
    ArmyDefenceView& again = driver_.wait<ArmyDefenceView>("ArmyDefenceView");
    settle();
    // After the save the garrison carries no ward, and the reopened window must agree; a slot
    // still filled would put the ward into the next order and charge for it.
    EXPECT_EQ(again.getBoosterPanel()->getFirstBoost()->getBoostCount(), 0) << "the slot holds what went";
    tapTroop(kGuard);
    int filled = 0;
    // Which column takes the guards does not matter, so the columns holding them are counted, and
    // exactly one is expected.
    for (int index = 0; index < 4; ++index) {
        filled += again.getDefenceColumn(index)->getUnitTypeID() == kGuard ? 1 : 0;
    }
    ASSERT_EQ(filled, 1) << "the guards go back in";
    driver_.tap("ArmyDefenceView/actionButton");
    if (driver_.shows("AlertBox/Yes")) {
        driver_.tap("AlertBox/Yes");
    }
    settle();
    // Two orders in all: the general alone, then the guards. Neither may take a ward from the bag
    // or leave one in the garrison.
    ASSERT_EQ(server().received<proto::ArmyEdit_in>().size(), 2u);
    EXPECT_EQ(inBag(kStoneWard), wards) << "the ward was paid for again";
    server().with([&](sandbox::Realm& realm) { EXPECT_EQ(realm.city().defencearmy().inventory_items_size(), 0); });
}

// With no paid time left to lose, the general's save still takes the boosters from the garrison: it says so.
TEST_F(SecondWeekDefenceJourney, AGeneralSavedAloneAfterThePaidTimeRanOutSaysThatTheBoostersGoWithTheTroops) {
    constexpr int64_t kStoneWard = 43829103;
    server().with([](sandbox::Realm& realm) {
        pb::army::Army& garrison = ledByAldric(realm);
        // 24 hours begun 25 hours before the start ran out an hour ago. The question can name no
        // time, so it must speak of the boosters by themselves.
        garrison.mutable_defenceprice()->set_interval(24);
        garrison.mutable_defenceprice()->set_starttime(kStartTimeMs - 25 * 3'600'000);
        auto& ward = *garrison.add_inventory_items();
        ward.set_item_type_id(kStoneWard);
        ward.set_count(1);
    });
    openEmptied();
    driver_.tap("ArmyDefenceView/actionButton");
    driver_.advance(0.5f);
    EXPECT_THAT(alertText(), testing::HasSubstr("The boosters in the garrison were spent when they went in, and they "
                                                "go with its troops. Save the general alone?"));
    EXPECT_EQ(sayYesToTheGeneralAlone().army().inventory_items_size(), 0);
}

TEST_F(DefenceJourney, AClanAskedForHelpBeforeTheGameStartedIsNotAskedAgain) {
    // The game that asked was ended; this one starts afresh, and the clan still shows the request.
    server().with([](sandbox::Realm& realm) { sandbox::useHelpRequest(realm); });
    enterCity();
    CityView::current()->showDefence();
    driver_.wait("ArmyDefenceView");
    settle();
    // The help button's title says that the clan has been asked, on the button, which takes no touch, in words short
    // enough to keep the size of the button's other title.
    const auto& title = driver_.wait<engine::Label>("ArmyDefenceView/Help asked");
    // The label's parent is the button, which must be disabled, as this request was made before
    // the game started.
    auto* help = dynamic_cast<engine::Button*>(title.parent());
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isEnabled());
    const engine::Rect button = help->worldBoundingBox();
    const engine::Rect words = drawnBox(title).value_or(title.worldBoundingBox());
    EXPECT_TRUE(button.contains(words.origin) && button.contains({words.maxX(), words.maxY()}))
        << "the title stays on its button";
    // The words must be at least three tenths of the button's height: on a button 100 high, no
    // less than 30.
    EXPECT_GE(words.size.height, 0.3f * button.size.height) << "a title shrunk too small to read";
    shot("defence-help-asked");
    // Tapped by its place on the screen, as a player would do, to show that a touch there sends no
    // request.
    driver_.tap({button.midX(), button.midY()});
    settle();
    EXPECT_TRUE(server().received<proto::GuildGetArmyHelp_in>().empty());
}

TEST_F(DefenceLessonJourney, ANewPlayersGarrisonStandsOnAnOrderThatRunsOutAndTheDefenceLessonAsksForIt) {
    enterAtLesson(10);
    driver_.advance(0.5f);
    EXPECT_TRUE(locked()) << "the defence lesson leads";
    // The lesson locks the screen but for one node, and tapping that node is how the player is led
    // to the garrison.
    driver_.tap(*unlocked());
    const auto& timeLeft = driver_.wait<engine::Label>("ArmyDefenceView/pastTime");
    // The order that a new player starts with is short: 40 to 44 minutes and some seconds are left
    // when the window opens.
    EXPECT_THAT(timeLeft.text(), testing::MatchesRegex("4[0-4]m [0-9]+s")) << "the columns that hold troops stand";
    settle();
    driver_.advance(1);
    shot("defence-lesson");
    expectOneSizeOfButtonTitles(driver_);
}

/// The corner phone of the second week, chosen before the game opens its screen.
struct CornerShape : ScreenSize {
    CornerShape() : ScreenSize("2220x1080") {}
};
class CornerDefenceLessonJourney : CornerShape, public LessonJourney {};

TEST_F(CornerDefenceLessonJourney, TheLessonsFirstSaveIsPaidInPartByTheTimeLeftOfTheOrderThatItFound) {
    enterAtLesson(10);
    driver_.advance(0.5f);
    // The player looks round his city for twelve minutes before he follows the lesson: 33 paid minutes are left.
    driver_.advance(12 * 60);
    ASSERT_TRUE(unlocked()) << driver_.dump();
    // Each tap takes the one node that the lesson leaves open: the first opens the window, the
    // second moves the lesson on, and after that it must be the window's own save button.
    driver_.tap(*unlocked());
    const ArmyDefenceView& window = driver_.wait<ArmyDefenceView>("ArmyDefenceView");
    driver_.advance(0.5f);
    ASSERT_TRUE(unlocked()) << driver_.dump();
    driver_.tap(*unlocked());
    driver_.advance(0.5f);
    ASSERT_EQ(unlocked(), static_cast<engine::Node*>(window.getActionButton())) << driver_.dump();
    EXPECT_EQ(driver_.wait<engine::Label>("ArmyDefenceView/priceHeader").text(), "Ore to pay now");
    const int64_t due = std::stoll(driver_.wait<engine::Label>("ArmyDefenceView/priceLabel").text());
    // 33 minutes are about 2.3 percent of a day's 1440, so the charge must be under the full day's
    // price but still over nine tenths of it.
    EXPECT_LT(due, window.getGarrisonPrice()) << "the 33 minutes left pay their share";
    EXPECT_GT(due, window.getGarrisonPrice() * 9 / 10);
    shot("defence-lesson-save-due");
    // Read just before the save. The lesson that starts next is kept from giving ore, so the
    // difference afterwards is the charge alone.
    const int64_t before = oreHeld(server());
    // The next lesson, which the save begins, hands out ore of its own: here it gives nothing.
    server().on([](sandbox::Realm&, const proto::TutorialStart_in&, proto::TutorialStart_out&) {});
    driver_.tap(*unlocked());
    settle();
    ASSERT_EQ(server().received<proto::ArmyEdit_in>().size(), 1u);
    EXPECT_EQ(before - oreHeld(server()), due) << "charged as shown";
}

}  // namespace
