/*
 * Plays through what a player does with a city's buildings and checks both what the screen shows
 * and which requests reach the test server. A test first shapes the server's realm, then calls
 * enterCity, and from then on works through taps, with choose and press carrying most of them.
 * Changes made to the realm after entry are pushed to the client as an update. The record of
 * received requests grows through a test, so a count covers the earlier steps too. Two further
 * fixtures run the same helpers at other screen sizes.
 */
#include <algorithm>
#include <limits>

#include <gmock/gmock.h>

#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/command/BuildingCommands.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/Settings.h"
#include "logic/rules/StaticData.h"
#include "screens/building/description/BuildingDescriptionView.h"
#include "screens/building/menu/BuildingContextMenuState.h"
#include "screens/building/upgrade/BuildingUpgradeWindowManager.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/map/MapView.h"
#include "support/DrawnPixels.h"
#include "support/HeldAnswer.h"
#include "support/JourneyTest.h"
#include "support/ScreenSize.h"
#include "support/Stores.h"

namespace {

using Labels = std::vector<std::string>;

// These ids are the city's building ids, not type ids: they go into getBuildingByID and come back
// in the buildingid of requests. The type is read separately with getTypeID where a test needs it.
constexpr int kHall = 0;
constexpr int kBarracks = 1;
constexpr int kAcademy = 2;
constexpr int kTreasury = 9;
constexpr int kTimberYard = 10;
constexpr int kOreDepot = 11;
constexpr int kWall = 13;
// Names of the nodes that hold the upgrade window's actions. The tests treat them as exclusive: at
// most one shows at a time, and none when the building has nothing left to upgrade.
constexpr const char* kStatePanels[] = {"commonStateNode", "warningStateNode", "capacityWarningStateNode",
                                        "slowUpgradeStateNode", "fastUpgradeStateNode"};
constexpr int kLantern = 19;
constexpr int kBoulders = 34;

class BuildingJourney : public JourneyTest {
protected:
    // The news would open by themselves, and walkers would take taps.
    BuildingJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) { realm.city().clear_walkers(); });
    }

    // These accessors dereference at once, so they are for use after enterCity and for buildings
    // that exist. Where a building may be gone, as after storing the lantern, the test calls
    // getBuildingByID itself and compares with nullptr.
    static CityView& scene() { return *CityView::current(); }
    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    static Building& building(int id) { return *city().getBuildingByID(id); }

    // Builds a menu state straight from the building's view and reads its labels, so the buttons
    // and their order can be compared without opening the menu or changing the selection.
    static Labels buttonsOf(int id) {
        Labels labels;
        for (const auto& button : BuildingContextMenuState(building(id).getBuildingView()).getButtonStateVector()) {
            labels.push_back(button->getText());
        }
        return labels;
    }

    // Changes the realm only and pushes nothing, so it is called before enterCity, when the client
    // has yet to load the city.
    void setLevel(int id, int level) {
        server().with([=](sandbox::Realm& realm) { realm.city().mutable_building(id)->set_level(level); });
    }

    // Sets the diamonds on the user and the gold on the city's account for it, leaving other
    // resources alone. Like setLevel it pushes no update and so belongs before enterCity. The gold
    // is set only where a gold account already exists; none is added.
    void setWealth(int64_t gold, int diamonds) {
        server().with([=](sandbox::Realm& realm) {
            realm.user().set_diamonds(diamonds);
            for (cm::Account& account : *realm.city().mutable_accounts()) {
                if (account.resource() == cm::GOLD) {
                    account.set_count(gold);
                }
            }
        });
    }

    // Moves the camera to the building first and only then turns the view's point into world
    // coordinates, since the point on the screen depends on where the camera looks. The tap aims
    // 20 above the view's origin, and the pause after it gives the menu time to open.
    void tapBuilding(int id) {
        CityBuildingView& view = *building(id).getBuildingView();
        scene().getZoomedLayer()->fastLookTo(view.position());
        driver_.tap(view.toWorld({0, 20}));
        driver_.advance(0.4f);
    }

    // Taps the building even if it was selected before, so the menu should be closed when this is
    // called: a second tap on a selected building closes its menu instead of opening it.
    void choose(int id, const std::string& action) {
        tapBuilding(id);
        press("BuildingContextMenu/" + action);
    }

    // Settles and then lets a little more time pass, because callers look at the screen and at the
    // server's record right after it. Use driver_.tap directly where that wait isn't wanted.
    void press(const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.2f);
    }
};

TEST_F(BuildingJourney, UpgradesForResourcesCancelsAndUpgradesAtOnce) {
    enterCity();
    tapBuilding(kTreasury);
    shot("menu");
    press("BuildingContextMenu/Upgrade");
    // Choosing an action has to close the menu as well as open the window, or the menu would stay
    // over it.
    EXPECT_FALSE(driver_.shows("BuildingContextMenu"));
    EXPECT_TRUE(driver_.shows("BuildingUpgradeWindow/Treasury"));
    shot("upgrade");
    press("commonStateUpgradeButton");
    const auto upgrades = server().received<proto::CBUpgrade_in>();
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0].buildingid(), kTreasury);
    // Zero diamonds means that the upgrade was paid in resources alone;
    // OffersMissingGoldForDiamonds covers the request with a positive number.
    EXPECT_EQ(upgrades[0].diamonds(), 0);
    EXPECT_TRUE(scene().isInState(CityStateId::Look));
    EXPECT_EQ(buttonsOf(kTreasury), (Labels{"Speed up", "Cancel"}));

    // No must send nothing and leave the upgrade running, which is why the same question can be
    // opened again below.
    choose(kTreasury, "Cancel");
    press("AlertBox/No");
    EXPECT_TRUE(server().received<proto::CBCancel_in>().empty());
    // The id is copied before the second question, since the process is gone from the building
    // once the cancel has gone through and could no longer be compared with the request.
    const std::string processId = building(kTreasury).getProcesses().begin()->first;
    choose(kTreasury, "Cancel");
    press("AlertBox/Yes");
    ASSERT_EQ(server().received<proto::CBCancel_in>().size(), 1u);
    EXPECT_EQ(server().received<proto::CBCancel_in>()[0].ftid(), processId);

    choose(kTreasury, "Upgrade");
    press("commonStateFastUpgradeButton");
    ASSERT_EQ(server().received<proto::CBFastUpgrade_in>().size(), 1u);
    // The treasury starts at level 2, so one instant upgrade brings it to 3. The cancelled upgrade
    // before it took no diamonds, so only the instant price of 25 is missing from the starting
    // 500.
    EXPECT_EQ(building(kTreasury).getLevel(), 3);
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), 500 - 25);
}

TEST_F(BuildingJourney, TheQuestionWhetherToStopAnUpgradeGoesWithIt) {
    enterCity();
    choose(kTreasury, "Upgrade");
    press("commonStateUpgradeButton");
    ASSERT_EQ(server().received<proto::CBUpgrade_in>().size(), 1u);
    choose(kTreasury, "Cancel");
    ASSERT_TRUE(driver_.shows("AlertBox/Stop the work? Only a part of its price is given back."));
    // Time is leapt in steps of 5 with the question left open, until the level goes from 2 to 3.
    // The building is looked up anew on each pass, so the check doesn't hold on to an object from
    // before the update.
    driver_.waitUntil(
        [&] {
            driver_.leap(5);
            return building(kTreasury).getLevel() == 3;
        },
        3600);
    settle();
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("AlertBox")) << "nothing is left to stop";
    // The question has to go without being answered: closing it must not count as a Yes and send a
    // cancel.
    EXPECT_TRUE(server().received<proto::CBCancel_in>().empty());
    EXPECT_TRUE(cityTakesTouches()) << "the city is left as the question's No leaves it";
}

TEST_F(BuildingJourney, OffersMissingGoldForDiamonds) {
    // 100 gold is less than the upgrade's price, while the 500 diamonds are enough to cover the
    // gap.
    setWealth(100, 500);
    enterCity();
    choose(kTreasury, "Upgrade");
    press("commonStateUpgradeButton");
    shot("missing-gold");
    // The offer comes before any request: the upgrade is sent only once the player agrees to pay
    // the difference.
    EXPECT_TRUE(server().received<proto::CBUpgrade_in>().empty());
    press("DialogWindow/Yes");
    const auto upgrades = server().received<proto::CBUpgrade_in>();
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_GT(upgrades[0].diamonds(), 0);
    // The amount taken from the user must be the amount named in the request. The price itself
    // isn't fixed here, so a change to the exchange rate doesn't break the test.
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), 500 - upgrades[0].diamonds());
    EXPECT_FALSE(driver_.shows("BuildingUpgradeWindow"));
}

TEST_F(BuildingJourney, SendsNothingWithoutDiamonds) {
    // With no diamonds at all, both ways to pay are closed: the instant upgrade and the diamonds
    // for missing gold.
    setWealth(100, 0);
    enterCity();
    choose(kTreasury, "Upgrade");
    press("commonStateFastUpgradeButton");
    EXPECT_TRUE(driver_.shows("DialogWindow/Not enough diamonds"));
    press("DialogWindow/Yes");
    shot("bank-over-upgrade");
    // The shop opened over the upgrade window, so closing it must bring the player back to that
    // window. The next press relies on its button still being there.
    press("ShopWindow/closeButton");
    EXPECT_FALSE(driver_.shows("ShopWindow"));
    press("commonStateUpgradeButton");
    // This Yes agrees to pay diamonds for the missing gold, which is the point where the lack of
    // diamonds shows on the second way. Here the upgrade window closes, unlike after the instant
    // upgrade.
    press("DialogWindow/Yes");
    EXPECT_TRUE(driver_.shows("AlertBox/Not enough diamonds"));
    EXPECT_FALSE(driver_.shows("BuildingUpgradeWindow"));
    EXPECT_TRUE(server().received<proto::CBUpgrade_in>().empty());
    EXPECT_TRUE(server().received<proto::CBFastUpgrade_in>().empty());
}

TEST_F(BuildingJourney, AsksForAWorkerAndSpeedsUp) {
    enterCity();
    // Three upgrades under way take up all the workers, so the fourth, on the treasury, has to ask
    // for another.
    for (const int id : {kTimberYard, kOreDepot, kAcademy}) {
        choose(id, "Upgrade");
        press("commonStateUpgradeButton");
    }
    choose(kTreasury, "Upgrade");
    press("commonStateUpgradeButton");
    EXPECT_TRUE(driver_.shows("AlertBox"));
    // Still three: the treasury's upgrade was held back by the question and never reached the
    // server.
    EXPECT_EQ(server().received<proto::CBUpgrade_in>().size(), 3u);
    // The question lies over the upgrade window, so it is closed first; both must be gone before
    // the depot can be tapped.
    press("AlertBox/closeButton");
    press("BuildingUpgradeWindow/closeButton");
    choose(kOreDepot, "Speed up");
    EXPECT_TRUE(driver_.shows("SpeedupView"));
}

TEST_F(BuildingJourney, ShowsThePanelThatFitsTheBuilding) {
    setLevel(kBarracks, 3);
    setLevel(kAcademy, 9);
    setLevel(kOreDepot, 10);
    enterCity();
    // An empty name means that no panel may show. That holds for the depot at level 10, which is
    // its last, and for 999, an id that none of the city's named buildings has.
    const std::pair<int, std::string> cases[] = {{kHall, "commonStateNode"},
                                                 {kWall, "commonStateNode"},
                                                 {kBarracks, "warningStateNode"},
                                                 {kAcademy, "capacityWarningStateNode"},
                                                 {kOreDepot, ""},
                                                 {999, ""}};
    for (const auto& [id, expected] : cases) {
        // The window's state is set directly rather than through the menu, so that even an id
        // without a building to tap can be tried.
        Game::getModel()->getWindowModel()->replaceState(
            std::make_shared<WindowState>(WindowState::BUILDING_UPGRADE, id));
        driver_.advance(0.2f);
        shot("upgrade-" + std::to_string(id));
        for (const char* panel : kStatePanels) {
            // The expected name is a std::string, so this compares text and not pointers. Each of
            // the five panels is checked for each building, so a second panel showing beside the
            // right one fails as well.
            EXPECT_EQ(driver_.shows(panel), panel == expected) << id << " " << panel;
        }
        EXPECT_EQ(driver_.shows("newBuildingsGroupLayer"), id == kHall) << id;
    }
    // The last state set was for 999, so the window of the depot shown just before it must not
    // linger.
    EXPECT_FALSE(driver_.shows("BuildingUpgradeWindow/Ore Depot"));
}

// The parchment of the stats holds its lines with no tall empty part under them, and without lines none stands empty:
// the building's card alone stands in the middle. Nor does the panel of actions stand empty at the last level, where
// the building stands in the middle of the window.
TEST_F(BuildingJourney, TheStatsPanelEndsUnderItsLastLine) {
    setLevel(kAcademy, 9);
    setLevel(kOreDepot, 10);
    enterCity();
    for (const int id : {kHall, kWall, kOreDepot, kAcademy}) {
        Game::getModel()->getWindowModel()->replaceState(
            std::make_shared<WindowState>(WindowState::BUILDING_UPGRADE, id));
        driver_.advance(0.2f);
        const engine::Node& window = driver_.wait("BuildingUpgradeWindow");
        const bool acts = std::any_of(std::begin(kStatePanels), std::end(kStatePanels),
                                      [&](const char* name) { return driver_.shows(name); });
        EXPECT_EQ(driver_.shows("BuildingUpgradeWindow/statePanel"), acts) << id << ": an empty panel of actions";
        if (!acts) {
            const engine::Rect frame = driver_.wait("BuildingUpgradeWindow/frameSprite").worldBoundingBox();
            const engine::Rect shown = driver_.wait("BuildingUpgradeWindow/buildingCard").worldBoundingBox();
            // The gaps below and above the card are compared with each other, not with a fixed
            // size, so the frame may change height. They may differ by a quarter of the card: for
            // a card 200 high, by up to 50.
            EXPECT_NEAR(shown.minY() - frame.minY(), frame.maxY() - shown.maxY(), 0.25f * shown.size.height)
                << id << ": an empty band where the actions were";
        }
        const engine::Node* panel = driver_.find("BuildingUpgradeWindow/statsPanel");
        const engine::Node* card = driver_.find("BuildingUpgradeWindow/buildingCard");
        ASSERT_TRUE(card) << id;
        // The bounds start at the far ends of the float range so that the first line replaces
        // them. If no line is found, lowest keeps its starting value, and that exact value is the
        // sign below that there are no lines.
        float lowest = std::numeric_limits<float>::max();
        float left = lowest;
        float right = -lowest;
        // Either column may be missing, as there is no next level to show at the last one. The
        // bounds are taken over both together, so the check of the middle sees the lines as one
        // block.
        for (const char* column : {"currentStatsLayer", "nextStatsLayer"}) {
            if (const engine::Node* lines = driver_.find(std::string("BuildingUpgradeWindow/") + column)) {
                for (const engine::Node* line : lines->children()) {
                    lowest = std::min(lowest, line->worldBoundingBox().minY());
                    left = std::min(left, line->worldBoundingBox().minX());
                    right = std::max(right, line->worldBoundingBox().maxX());
                }
            }
        }
        if (lowest == std::numeric_limits<float>::max()) {
            EXPECT_FALSE(panel) << id << ": an empty parchment";
            // Without lines there is no parchment, so the card has the window's width to itself
            // and must stand at its middle, give or take 2.
            EXPECT_NEAR(card->worldBoundingBox().midX(), window.worldBoundingBox().midX(), 2) << id;
            continue;
        }
        ASSERT_TRUE(panel) << id;
        const engine::Rect box = panel->worldBoundingBox();
        const engine::Node* strip = driver_.find("BuildingUpgradeWindow/newBuildingsGroupLayer");
        // Y grows upwards here, so minY is a bottom edge. Where the strip of new buildings stands
        // in the window, as for the hall, the lines have to end just above its top; otherwise they
        // end above the bottom of the parchment itself.
        const float end = strip ? strip->worldBoundingBox().maxY() : box.minY();
        EXPECT_LE(lowest - end, 0.1f * card->worldBoundingBox().size.height) << id << ": empty under the last line";
        EXPECT_GE(lowest, box.minY()) << id << ": a line below the parchment";
        // Beside the card, level with its top over the panel of the price and with its middle at the last level, and
        // the lines in the middle of the parchment.
        if (acts) {
            EXPECT_NEAR(box.maxY(), card->worldBoundingBox().maxY(), 2) << id << ": bare wood above the lines";
        } else {
            EXPECT_NEAR(box.midY(), card->worldBoundingBox().midY(), 2) << id;
        }
        // The outermost edges give the middle of the lines: with edges at 100 and 300 it is 200,
        // which may lie off the parchment's middle by 2% of its width.
        EXPECT_NEAR((left + right) / 2, box.midX(), 0.02f * box.size.width) << id << ": lines to one side";
    }
}

/// The wide phone of the second week.
struct WidePhone : ScreenSize {
    WidePhone() : ScreenSize("2220x1080") {}
};
// The size is the first base, so it is constructed before the journey's fixture and destroyed
// after it. Swapping the two would build the fixture before the size is set.
class WidePhoneBuildingJourney : WidePhone, public BuildingJourney {};

// The clan house's levels bring no figures: its window narrows to the card over the panel of actions, so that no bare
// wood stands beside the card, and the panel still holds its price and buttons apart.
TEST_F(WidePhoneBuildingJourney, AnUpgradeWithoutFiguresNarrowsToItsCardWithNoBareWoodBesideIt) {
    constexpr int kClanHouse = 39;
    enterCity();
    choose(kClanHouse, "Upgrade");
    const engine::Node& window = driver_.wait("BuildingUpgradeWindow");
    shot("upgrade-clan-house");
    // The narrowing applies only when the group of stats is absent, so the test stops here if the
    // building has figures after all; the measurements below would then mean nothing.
    ASSERT_FALSE(driver_.shows("BuildingUpgradeWindow/statsGroupNode"));
    ASSERT_TRUE(driver_.shows("BuildingUpgradeWindow/commonStateNode"));
    const engine::Rect frame = driver_.wait("BuildingUpgradeWindow/frameSprite").worldBoundingBox();
    const engine::Rect card = driver_.wait("BuildingUpgradeWindow/buildingCard").worldBoundingBox();
    const engine::Rect panel = driver_.wait("BuildingUpgradeWindow/statePanel").worldBoundingBox();
    for (const engine::Rect& part : {card, panel}) {
        // The card and the panel must each reach close to both sides of the frame: with a frame
        // 1000 wide, less than 80 may stay bare on a side.
        EXPECT_LT(part.minX() - frame.minX(), 0.08f * frame.size.width) << "bare wood left of the card";
        EXPECT_LT(frame.maxX() - part.maxX(), 0.08f * frame.size.width) << "bare wood right of the card";
    }
    EXPECT_NEAR(card.midX(), frame.midX(), 2);
    EXPECT_NEAR(frame.midX(), window.worldBoundingBox().midX(), 2);
    const DrawnPixels header(driver_.wait("BuildingUpgradeWindow/Clan House"), {}, DrawnPixels::Of::Texts);
    EXPECT_TRUE(frame.contains(header.box().center()));
    // The drawn parts are kept so that each can be compared with the others after the loop has
    // checked it against the panel.
    std::vector<DrawnPixels> actions;
    for (const char* name : {"commonStateTimeLabel", "commonStatePricePanel", "commonStateUpgradeButton",
                             "commonStateInstantPricePanel", "commonStateFastUpgradeButton"}) {
        actions.emplace_back(driver_.wait(std::string("BuildingUpgradeWindow/") + name));
        const engine::Rect drawn = actions.back().box();
        EXPECT_FALSE(actions.back().empty()) << name;
        // Two opposite corners are enough, because both boxes are upright rectangles: if these lie
        // inside the panel, so does the rest.
        EXPECT_TRUE(panel.contains(drawn.origin) && panel.contains({drawn.maxX(), drawn.maxY()})) << name;
    }
    for (size_t one = 0; one < actions.size(); ++one) {
        // Starting after the current part compares each pair once and no part with itself: five
        // parts give ten pairs.
        for (size_t other = one + 1; other < actions.size(); ++other) {
            EXPECT_FALSE(actions[one].meets(actions[other])) << one << " meets " << other;
        }
    }
    press("commonStateUpgradeButton");
    EXPECT_EQ(server().received<proto::CBUpgrade_in>().size(), 1u) << "the narrowed window's button still upgrades";
}

TEST_F(BuildingJourney, SellsALevelInTheStoreAndOffersNoInstantUpgradeWithoutItsPrice) {
    enterCity();
    StaticData& data = StaticData::current();
    go::VersionData change;
    // The change carries a full copy of the treasury's type, and only the instant price in it is
    // altered, so the rest of the type stays as it was when the change is added.
    go::BuildingType& type = *change.add_buildingtypes() = building(kTreasury).getBuildingType();
    for (auto& step : *type.mutable_levelsteps()) {
        for (auto& stat : *step.mutable_stats()) {
            if (stat.statname() == pb::statvalue::BUILDING_INSTANT_UPGRADE_PRICE) {
                stat.set_value(0);
            }
        }
    }
    // Added before the window opens, so that the window is built from the changed type. With the
    // instant price at 0 it shows the panel with the slow upgrade's button only.
    data.add(change, false);
    choose(kTreasury, "Upgrade");
    shot("upgrade-slow");
    press("slowStateUpgradeButton");
    EXPECT_EQ(server().received<proto::CBUpgrade_in>().size(), 1u);

    auto& product = const_cast<mclient::ResourceShopItem&>(data.getResourceShopItems().begin()->second);
    // The first product of the store is tied to the depot's type, which makes the depot's upgrade
    // window offer it for money. The treasury has no such product and so got the slow panel above.
    product.linked.set_type(cm::OT_BUILDING);
    product.linked.set_spec(building(kOreDepot).getTypeID());
    product.linked.set_count(2);
    product.priceText = "$0.99";
    const int64_t productId = product.id;
    choose(kOreDepot, "Upgrade");
    shot("upgrade-store");
    press("fastUpgradeStateButton");
    // Pressing the button starts a payment for the product and doesn't upgrade directly; the
    // request names the product by the id noted before.
    ASSERT_EQ(server().received<proto::StartPayment_in>().size(), 1u);
    EXPECT_EQ(server().received<proto::StartPayment_in>()[0].bankdataid(), productId);
}

TEST_F(BuildingJourney, StatsBeyondTheIntegersShowAsTheLargestAmounts) {
    enterCity();
    go::VersionData change;
    go::BuildingType& type = *change.add_buildingtypes() = building(kTreasury).getBuildingType();
    // Both the plain stats and the modifiers get the largest value, since the window may work with
    // either, and sums or products of such values would run past the integer's range.
    for (auto& step : *type.mutable_levelsteps()) {
        for (auto& stat : *step.mutable_stats()) {
            stat.set_value(INT64_MAX);
        }
        for (auto& modifier : *step.mutable_mods()) {
            modifier.mutable_value()->set_value(INT64_MAX);
        }
    }
    StaticData::current().add(change, false);

    choose(kTreasury, "Upgrade");
    EXPECT_TRUE(driver_.shows("BuildingUpgradeWindow/Treasury"));
    // The largest value is 9223372036854775807. Divided by a million it is 9223372036854.775807,
    // which rounds to one decimal as .8, and kk stands for the million.
    EXPECT_TRUE(driver_.shows("nextStatsLayer/9223372036854.8kk"));
    press("BuildingUpgradeWindow/closeButton");

    // A building made straight from the type, without a place in the city, is enough for the
    // description; its amounts must be held to the same limit.
    BuildingDescriptionView::Load()->setBuilding(Building::create(1, type.id()), false);
    driver_.advance(0.2f);
    EXPECT_TRUE(driver_.shows("BuildingDescriptionView/9223372036854.8kk"));
    driver_.back();

    // The list of buildings for sale reads the same type, so its card has to cope with these
    // amounts too.
    driver_.tap("buildingButton");
    driver_.tap(driver_.wait("tabLayer/Economy", 1).toWorld({10, 10}));
    EXPECT_TRUE(driver_.shows("ShopItem/Treasury"));
}

TEST_F(BuildingJourney, DescribesTheTappedBuildingEvenBeforeItIsBuilt) {
    setLevel(kTreasury, 0);
    enterCity();
    choose(kHall, "infoButton");
    EXPECT_TRUE(driver_.shows("BuildingInfoWindow/Town Hall"));
    shot("info");
    press("BuildingInfoWindow/closeButton");
    choose(kTreasury, "infoButton");
    EXPECT_TRUE(driver_.shows("BuildingInfoWindow/Treasury"));
    // At level 0 the treasury isn't built yet, and the window describes the level it will have
    // first: 1 of 10, not 0 of 10.
    EXPECT_EQ(driver_.wait<engine::Label>("levelLabel").text(), "1/10");
    press("BuildingInfoWindow/closeButton");
    choose(kBoulders, "infoButton");
    EXPECT_TRUE(driver_.shows("BuildingInfoWindow/Boulders"));
    shot("info-debris");
    // Debris has no levels, so neither the text nor the plaque behind it may show, while its
    // picture must still be there with a real width.
    EXPECT_EQ(driver_.wait<engine::Label>("levelLabel").text(), "");
    EXPECT_FALSE(driver_.shows("levelPlaque"));
    EXPECT_GT(driver_.wait("buildingSpriteLayer/AnimationLayer").contentSize().width, 0);
}

TEST_F(BuildingJourney, ABuildingRebuiltAsAnotherKindIsDescribedAsItsNewKind) {
    enterCity();
    server().with([](sandbox::Realm& realm) {
        // A reference, so the realm itself changes along with the message: the server and the
        // client then agree about the depot. The id stays the same, and the client has to change
        // the kind of a building that it already knows.
        go::Building& depot = *realm.city().mutable_building(kOreDepot);
        depot.set_buildingtypeid(realm.city().building(kTreasury).buildingtypeid());
        proto::Update update;
        go::UpdateBuilding& change = *update.add_buildings();
        change.set_type(cm::CHANGE);
        *change.mutable_building() = depot;
        realm.pushUpdate(update);
    });
    settle();
    choose(kOreDepot, "infoButton");
    EXPECT_TRUE(driver_.shows("BuildingInfoWindow/Treasury"));
    EXPECT_FALSE(driver_.shows("BuildingInfoWindow/Ore Depot"));
}

TEST_F(BuildingJourney, TheMenuFollowsItsBuildingAndClosesOnAnyGesture) {
    enterCity();
    EXPECT_EQ(buttonsOf(kHall), (Labels{"Upgrade"}));
    EXPECT_EQ(buttonsOf(kAcademy), (Labels{"Research", "Upgrade", "Move"}));

    const std::function<void()> gestures[] = {
        [&] { driver_.back(); },
        [&] { tapBuilding(kTreasury); },
        [&] {
            driver_.tap(engine::Point{300, 300});
        },
        [&] {
            driver_.drag({300, 300}, {200, 300});
        },
        [&] {
            // A finger that goes down on the building and moves off it.
            const engine::Point on = building(kTreasury).getBuildingView()->toWorld({0, 20});
            driver_.drag(on, on + engine::Point{120, 40});
        },
        [&] {
            driver_.pinch({400, 300}, 1.3f);
        },
        [&] {
            const engine::Point on = building(kAcademy).getBuildingView()->toWorld({0, 20});
            driver_.drag(on, on + engine::Point{120, 40});
        }};
    // Each gesture gets a freshly opened menu, and the assertion before it matters: without an
    // open menu, the check that it closed would pass for nothing.
    for (const auto& gesture : gestures) {
        tapBuilding(kTreasury);
        ASSERT_TRUE(driver_.shows("BuildingContextMenu"));
        gesture();
        driver_.advance(1);
        EXPECT_FALSE(driver_.shows("BuildingContextMenu"));
        EXPECT_TRUE(scene().isInState(CityStateId::Look));
    }

    // A short drag is a movement for the menu, which closes, and a click for the camera once the finger lifts:
    // the building under it is selected.
    tapBuilding(kTreasury);
    const engine::Point onAcademy = building(kAcademy).getBuildingView()->toWorld({0, 20});
    driver_.drag(onAcademy, onAcademy + engine::Point{40, 0});
    driver_.advance(1);
    EXPECT_TRUE(driver_.shows("BuildingContextMenu/Research"));
    EXPECT_TRUE(scene().isInState(CityStateId::BuildingIn));
    // A tap on the selected building, which its menu stands beside, closes the menu.
    driver_.tap(onAcademy);
    driver_.advance(1);
    EXPECT_TRUE(scene().isInState(CityStateId::Look));

    // The command is run directly, without the window, to put the treasury under way; its menu
    // must then offer the speed-up.
    gameCommand::CBUpgrade::create(0, kTreasury, 0)->execute(false);
    settle();
    tapBuilding(kTreasury);
    EXPECT_TRUE(driver_.shows("BuildingContextMenu/Speed up"));
    driver_.wait("BuildingContextMenu/Move");

    const engine::Size screen = engine::Director::instance().visibleSize();
    CityBuildingView* view = building(kAcademy).getBuildingView();
    // The academy is put at the top right corner of the screen, where a menu placed beside it as
    // usual would run over both edges. The menu must be shifted back inside, with half a point
    // allowed for rounding.
    view->setPosition(scene().getZoomedLayer()->toLocal({screen.width, screen.height}));
    scene().onSelectBuilding(view);
    driver_.advance(0.5f);
    const engine::Rect box = driver_.wait("BuildingContextMenu").worldBoundingBox();
    EXPECT_LE(box.maxX(), screen.width + 0.5f);
    EXPECT_LE(box.maxY(), screen.height + 0.5f);
}

TEST_F(BuildingJourney, MovesStoresAndRemoves) {
    enterCity();
    choose(kTreasury, "Move");
    EXPECT_TRUE(scene().isInState(CityStateId::BuildingReplace));
    driver_.back();

    choose(kLantern, "Store");
    EXPECT_EQ(city().getBuildingByID(kLantern), nullptr);
    // Read on the client before the realm is touched, and captured by value in the lambda below.
    const double capacity = city().getHall()->getStat(pb::statvalue::WAREHOUSE_CAPACITY);
    server().with([=](sandbox::Realm& realm) {
        go::Warehouse& warehouse = *realm.city().mutable_warehouse();
        while (warehouse.buildings_size() < capacity) {
            // The lantern stored just before is the entry at 0, so there is something to copy. The
            // copy is taken by value because adding to the list may move its entries. Ids start at
            // 1001, for a list of one, and rise with its size, so they don't repeat.
            go::Building copy = warehouse.buildings(0);
            copy.set_id(1000 + warehouse.buildings_size());
            *warehouse.add_buildings() = copy;
        }
        proto::Update update;
        go::UpdateCity& change = *update.add_cities();
        change.set_type(cm::CHANGE);
        change.mutable_city()->set_id(0);
        *change.mutable_city()->mutable_warehouse() = warehouse;
        realm.pushUpdate(update);
    });
    settle();
    choose(kLantern + 2, "Store");
    // Still the one request from the lantern: with the warehouse full, the client asks instead of
    // sending, and Yes leads to the warehouse.
    EXPECT_EQ(server().received<proto::CBKeep_in>().size(), 1u);
    press("AlertBox/Yes");
    EXPECT_TRUE(scene().isInState(CityStateId::Warehouse));
    driver_.back();
    driver_.advance(0.2f);

    choose(kLantern + 2, "Remove");
    press("GarbageWindow/destroyButton");
    ASSERT_EQ(server().received<proto::CBRemoveBuilding_in>().size(), 1u);
    EXPECT_EQ(server().received<proto::CBRemoveBuilding_in>()[0].buildingid(), kLantern + 2);
    EXPECT_FALSE(driver_.shows("GarbageWindow"));
}

TEST_F(BuildingJourney, EachTeleportCostsTwiceTheLast) {
    // At its starting level the hall's menu holds only Upgrade, as the menu's test shows; at level
    // 4 it has Teleport.
    setLevel(kHall, 4);
    enterCity();
    const int x = city().getX();
    // What is left after each teleport: the first costs 100 of the 500 diamonds, the second 200 of
    // the 400 left. The third would cost 400 with only 200 there, so it is refused before a
    // request is sent.
    for (const int left : {400, 200}) {
        choose(kHall, "Teleport");
        press("AlertBox/Yes");
        EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), left);
        // A city that has moved is shown on the map.
        driver_.waitUntil([] { return MapView::current() && MapView::current()->isRunning(); });
        // The map has to be running before the way back is taken, and the city has to be back
        // before the next round taps the hall.
        MapView::current()->returnToCity();
        awaitCity();
    }
    EXPECT_NE(city().getX(), x);
    choose(kHall, "Teleport");
    press("AlertBox/Yes");
    EXPECT_TRUE(driver_.shows("AlertBox/Not enough diamonds"));
    EXPECT_EQ(server().received<proto::RandomTeleport_in>().size(), 2u);
}

/// The small phone of the second week.
struct SmallPhone : ScreenSize {
    SmallPhone() : ScreenSize("1176x664") {}
};
class SmallPhoneBuildingJourney : SmallPhone, public BuildingJourney {
protected:
    /// The Town Hall's Teleport, and Yes to its price, into the refusal that the server is to give.
    void teleportInto(cm::ErrorCodes refusal) {
        // The refusal is set before the request goes out, so that it meets this very teleport.
        server().refuse(proto::RandomTeleport, refusal);
        choose(kHall, "Teleport");
        press("AlertBox/Yes");
    }
};

// The upgrade's end reaches a slow connection late: the question whether to stop it goes when its time is up, rather
// than stand over an upgrade that has ended and whose Yes would stop nothing and give nothing back.
TEST_F(SmallPhoneBuildingJourney, TheQuestionWhetherToStopAnUpgradeGoesWhenItsTimeIsUpThoughTheEndComesLate) {
    if (repliesDelayed()) {
        GTEST_SKIP() << "it holds the upgrade's end itself, which late replies let out";
    }
    enterCity();
    choose(kTreasury, "Upgrade");
    press("commonStateUpgradeButton");
    ASSERT_EQ(server().received<proto::CBUpgrade_in>().size(), 1u);
    // The finish time is read while the upgrade is still in the building's processes; it tells the
    // helper below which moment to pass.
    const int64_t finish = building(kTreasury).getProcesses().begin()->second.finishtimems();
    choose(kTreasury, "Cancel");
    ASSERT_TRUE(driver_.shows("AlertBox/Stop the work? Only a part of its price is given back."));
    passTheEndHeld(driver_, server(), finish,
                   [&] { EXPECT_TRUE(driver_.shows("AlertBox")) << "the upgrade is still under way"; });
    EXPECT_EQ(building(kTreasury).getLevel(), 2) << "the end is still held";
    EXPECT_FALSE(driver_.shows("AlertBox")) << "nothing is left to stop";
    shot("upgrade-question-after-its-time");
    // Only now does the held end arrive. It must raise the level to 3 without sending a cancel or
    // bringing back anything that blocks the city.
    server().resume();
    settle();
    driver_.advance(0.5f);
    EXPECT_EQ(building(kTreasury).getLevel(), 3);
    EXPECT_TRUE(server().received<proto::CBCancel_in>().empty());
    EXPECT_TRUE(cityTakesTouches()) << "the city is left as the question's No leaves it";
}

// The question gives back only a part of the price: what came back is told as a collect tells it.
TEST_F(SmallPhoneBuildingJourney, AStoppedUpgradeTellsWhatItGaveBack) {
    enterCity();
    const int64_t gold = city().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
    choose(kTreasury, "Upgrade");
    press("commonStateUpgradeButton");
    // The price is measured as the drop in gold, not written down as a number. It must be above 0,
    // or a part of it couldn't be told from nothing.
    const int64_t paid = gold - city().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
    ASSERT_GT(paid, 0);
    choose(kTreasury, "Cancel");
    press("AlertBox/Yes");
    ASSERT_EQ(server().received<proto::CBCancel_in>().size(), 1u);
    shot("upgrade-stopped-refund");
    // Gets the gold held after paying and the price, so that the refund can be judged against
    // both.
    expectAPartGivenBackAndTold(driver_, cm::GOLD, gold - paid, paid);
}

TEST_F(SmallPhoneBuildingJourney, ATeleportRefusedForDiamondsLeadsToTheBankAndSendsNothingMore) {
    setLevel(kHall, 4);
    enterCity();
    teleportInto(cm::LOWDIAMONDS);
    ASSERT_EQ(server().received<proto::RandomTeleport_in>().size(), 1u);
    EXPECT_TRUE(driver_.shows("AlertBox/Not enough diamonds")) << driver_.dump();
    // Two refusals lead to two questions: a lack of diamonds must not be reported as a lack of
    // space, since trying again wouldn't help.
    EXPECT_FALSE(driver_.shows("AlertBox/No free place was found for your city. Try again?"));
    shot("teleport-refused-for-diamonds");
    driver_.tap("AlertBox/Yes");
    driver_.wait("ShopWindow");
    EXPECT_EQ(server().received<proto::RandomTeleport_in>().size(), 1u);
}

TEST_F(SmallPhoneBuildingJourney, TryingATeleportAgainThatTheDiamondsNoLongerPayForLeadsToTheBankInstead) {
    setLevel(kHall, 4);
    enterCity();
    teleportInto(cm::WRONG_TARGET_LOCATION);
    ASSERT_TRUE(driver_.shows("AlertBox/No free place was found for your city. Try again?")) << driver_.dump();
    // Meanwhile the diamonds went on something else.
    server().with([](sandbox::Realm& realm) {
        // The first teleport costs 100, so 50 is too little. The realm and the pushed update get
        // the same number, or the client and the server would disagree about the purse.
        realm.user().set_diamonds(50);
        proto::Update update;
        update.mutable_user()->set_id(realm.user().id());
        update.mutable_user()->set_diamonds(50);
        realm.pushUpdate(update);
    });
    settle();
    ASSERT_EQ(Client::sharedInstance()->getUser().diamonds(), 50);
    press("AlertBox/Yes");
    EXPECT_TRUE(driver_.shows("AlertBox/Not enough diamonds")) << driver_.dump();
    // Trying again has to check the price anew on the client. The count stays at the one request
    // that was refused for its location.
    EXPECT_EQ(server().received<proto::RandomTeleport_in>().size(), 1u) << "nothing that the server would refuse";
}

TEST_F(BuildingJourney, FormatsStatValues) {
    enterCity();
    // The divider is applied to the value before it is shown: 125 by 10 is 12.5, with a percent
    // sign for a relative stat, and 90 by 60 is 1.5 hours, shown as 1h 30m. A divider of 0 must
    // leave 600 as it is rather than divide by it.
    const std::tuple<cm::ValueType, pb::statvalue::StatName, int64_t, int, std::string> cases[] = {
        {cm::RELATIVE, pb::statvalue::HITPOINTS, 125, 10, "12.5%"},
        {cm::BASE, pb::statvalue::CAPACITY, 600, 0, "600"},
        {cm::BASE, pb::statvalue::CAPACITY, INT64_MAX, 1, "9223372036854.8kk"},
        {cm::BASE, pb::statvalue::MAX_UNIT_CREATION_TIME, 90, 60, "1h 30m"}};
    for (const auto& [type, name, value, divider, expected] : cases) {
        pb::statvalue::StatValue stat;
        stat.set_valuetype(type);
        stat.set_statname(name);
        stat.set_value(value);
        stat.set_valuedivider(divider);
        EXPECT_EQ(BuildingUpgradeWindowManager::getStatValue(stat), expected);
    }
}

}  // namespace
