/*
 * Checks the models behind the army window's tabs: which armies, camps and unit types they list,
 * in what order, and with which strings and states. Most tests let a player enter the city, push
 * records into the city model, open a tab, and read the row managers rather than the drawn cells.
 * Changes to the sample world are registered before enterCity(). Several tests work at an exact
 * boundary, such as a quarter of a march, a release at the current millisecond or a sum beyond an
 * int, so their numbers belong together and should be changed together.
 */
#include <algorithm>
#include <iterator>
#include <limits>

#include <gmock/gmock.h>

#include "army_command.pb.h"

#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/CampStructWrapper.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/TimeModel.h"
#include "logic/model/window/WindowModel.h"
#include "logic/ports/Speedups.h"
#include "screens/army/info/ArmyExpeditionCell.h"
#include "screens/army/info/ArmyInfoRows.h"
#include "screens/army/info/ArmyInfoWindowManager.h"
#include "screens/army/info/CampCaptureCell.h"
#include "support/JourneyTest.h"
#include "support/LevelStats.h"
#include "support/Messages.h"
#include "ui/window/indicator/TimePanel.h"
#include "ui/window/root/ViewModel.h"

namespace {

using State = ArmyExpeditionCellManager::State;

constexpr int64_t kPikeman = 4993;
// Two minutes: army() puts the block time at 60 seconds, and the last quarter is 30 seconds.
constexpr int64_t kMarchMs = 120'000;
constexpr int64_t kRecipe = 77001;  // five pikemen from one craft
// The buffs' group links carry this id; it joins a buff to the clan's help.
constexpr int64_t kClanHelpGroup = 42086898;
constexpr int64_t kTownHall = 1702;

/// The speed-up windows that the rows ask for.
struct SpeedupsSeen : Speedups {
    // Keeps the request instead of opening a window, so a test can count the speed-ups asked for
    // and read what each was given.
    void showSpeedupView(const SpeedupModel& model) override { seen.push_back(model); }
    std::vector<SpeedupModel> seen;
};

/// The army window's models, with the real game behind them.
class ArmyInfoWindowModel : public JourneyTest {
protected:
    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    static int64_t now() { return Game::getModel()->getTimeModel()->getServerTime(); }
    static ArmyInfoWindowManager& window() { return *Game::getViewModel()->getArmyInfoWindowManager(); }

    /// Opens the window on a tab, as the city's callers do.
    void open(int tab) {
        // Replaces the window state rather than calling the window itself; the window is then
        // waited for by name, since it need not be there at once.
        Game::getModel()->getWindowModel()->replaceState(std::make_shared<WindowState>(WindowState::ARMY, tab));
        driver_.wait("ArmyInfoWindow");
        settle();
    }
    /// An army of the city, told to the model as the server would.
    static void send(cm::ActionType action, const pb::army::Army& army) {
        // One record with one army goes straight into the city model. Lists on the open tab follow
        // without being asked: a REMOVE is seen by the next line of a test.
        google::protobuf::RepeatedPtrField<go::UpdateArmy> records;
        go::UpdateArmy* record = records.Add();
        record->set_type(action);
        *record->add_army() = army;
        city().updateArmy(records);
    }
    // Ten pikemen, split 6 and 4 over two columns. The target type decides which tab lists the
    // army. The march starts now, can be sped up for its first half and fights after two minutes.
    static pb::army::Army army(int id, cm::TargetType target) {
        auto army = message<pb::army::Army>(R"(
            columns { id: 1 unit { unitTypeId: 4993 count: 6 level: 1 columnId: 1 } }
            columns { id: 2 unit { unitTypeId: 4993 count: 4 level: 1 columnId: 2 } }
            targetData { wx: 12 wy: 345 towerTypeId: 0 sud { id: 77 nickName: "Brannoch" } } attackFtId: "march")");
        army.set_id(id);
        army.set_cityid(city().getID());
        army.mutable_targetdata()->set_targettype(target);
        army.set_starttime(now());
        army.set_pathtime(kMarchMs);
        army.set_attacktime(now() + kMarchMs);
        army.set_blocktime(now() + kMarchMs / 2);
        return army;
    }
    // Keeps the order of the rows, so a comparison with ElementsAre checks the order as well as
    // the members.
    static std::vector<int> idsOf(const ArmyInfoWindowManager::Rows<ArmyExpeditionCellManager>& rows) {
        std::vector<int> ids;
        for (const auto& row : rows) {
            ids.push_back(row->getArmy()->getID());
        }
        return ids;
    }
};

TEST_F(ArmyInfoWindowModel, MarchesAndExpeditionsAreListedApartAndTheDefenceInNeither) {
    enterCity();
    city().setMaxAttackArmy(3);
    // Read from the city instead of written as a number, so the test holds whatever limit the
    // sample world gives.
    const std::string expeditionLimit = std::to_string(city().getMaxAttackArmyExp());
    send(cm::ADD, army(1, cm::TT_CITY));
    send(cm::ADD, army(2, cm::TT_EXPEDITION));
    // The one army with a general. Its row has to show the general's layer, while the row of army
    // 1, without a general, hides it.
    pb::army::Army led = army(3, cm::TT_EXT);
    led.set_generalid(7);
    led.set_generalexp(1234);
    send(cm::ADD, led);
    open(ArmyInfoWindowManager::kArmiesTab);
    EXPECT_THAT(idsOf(window().getArmyCellManagerVector()), testing::ElementsAre(1, 3));
    // Three armies are out, but the expedition has a count of its own: 2 of 3 here, and 1 against
    // the other limit below.
    EXPECT_EQ(window().getArmyCountString(), "2/3");
    const auto& rows = window().getArmyCellManagerVector();
    EXPECT_FALSE(rows[0]->isGeneralLayerVisible());
    EXPECT_TRUE(rows[1]->isGeneralLayerVisible());
    EXPECT_EQ(rows[1]->getGeneralExperienceValueString(), "1234");
    EXPECT_EQ(rows[1]->getArmyUnitCellManagerVector().size(), 2u) << "one stack in each of two columns";
    shot("army-window-general");

    window().selectTab(ArmyInfoWindowManager::kExpeditionsTab);
    EXPECT_THAT(idsOf(window().getExpeditionCellManagerVector()), testing::ElementsAre(2));
    EXPECT_EQ(window().getExpeditionCountString(), "1/" + expeditionLimit);
    EXPECT_THAT(idsOf(window().getArmyCellManagerVector()), testing::ElementsAre(1, 3))
        << "the other tabs keep their last lists";

    send(cm::REMOVE, army(2, cm::TT_EXPEDITION));
    EXPECT_TRUE(window().getExpeditionCellManagerVector().empty());
    EXPECT_EQ(window().getExpeditionCountString(), "0/" + expeditionLimit);
    EXPECT_TRUE(
        driver_.shows("ArmyInfoWindow/Expeditions start from the target finder: pick a spot on its "
                      "Expeditions tab, look at it on the map, and send an army there."))
        << "the empty tab explains where expeditions start";
}

TEST_F(ArmyInfoWindowModel, TheFirstClanHelpBuffInEffectShowsItsBonusInPlaceOfTheButton) {
    server().with([](sandbox::Realm& realm) {
        go::VersionData& data = realm.world().data;
        // Each buff needs three records to count: a link into the help group, a clan level that
        // holds its bonus, and a use that has not expired. Both run for an hour. The second has
        // the larger bonus, so seeing 15% shows that the first one wins, not the greatest.
        for (const auto& [buff, bonus] : {std::pair{301, 0.15f}, std::pair{302, 0.3f}}) {
            go::GroupLink& link = *data.add_grouplinks();
            link.set_id(buff);
            link.set_groupid(kClanHelpGroup);
            link.set_objecttype(cm::OT_BUF);
            link.set_spec(buff);
            pb::guild::GuildLevel& level = *data.add_guildlevels();
            level.set_id(buff);
            level.set_level(buff);
            level.set_buff(buff);
            level.set_helperbonus(bonus);
            pb::buf::BufUsed& used = *realm.country().add_bufused();
            used.set_id(buff);
            used.set_expiretime(kStartTimeMs + 3'600'000);
        }
    });
    enterCity();
    open(ArmyInfoWindowManager::kArmiesTab);
    // The buffs are already in effect here; it is the missing army that hides the label.
    EXPECT_FALSE(window().isArmyStrengtheningLabelVisible()) << "without armies there is nothing to strengthen";
    EXPECT_FALSE(window().isArmyStrengtheningButtonVisible());

    send(cm::ADD, army(1, cm::TT_CITY));
    EXPECT_TRUE(window().isArmyStrengtheningLabelVisible());
    EXPECT_FALSE(window().isArmyStrengtheningButtonVisible());
    EXPECT_EQ(window().getArmyStrengtheningString(), "Clan help: +15%");
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/Clan help: +15%"));
    shot("army-window-clan-help");
}

TEST_F(ArmyInfoWindowModel, ARowBoundAgainOnItsWayHomeStillCountsDownToTheReturn) {
    enterCity();
    pb::army::Army back = army(1, cm::TT_EXT);
    // An attack time of now together with a return id puts the army on its way home.
    back.set_attacktime(now());
    back.set_returnftid("return-1");
    send(cm::ADD, back);
    // Set on the model after the army is added, which gives the countdown two minutes to run.
    city().getArmyById(1)->setReturnTime(now() + kMarchMs);
    open(ArmyInfoWindowManager::kArmiesTab);
    const std::shared_ptr<ArmyExpeditionCellManager> row = window().getArmyCellManagerVector().at(0);
    ASSERT_EQ(row->getState(), State::Return);

    // A row scrolled out and back is bound again: each binding makes a new countdown.
    for (int binding = 0; binding < 2; ++binding) {
        row->refresh();
        row->getTimeManager()->refresh();
        // The prefix accepts 1m 50s to 1m 59s, which allows for the seconds spent on opening the
        // window. A countdown to the attack time, already past, could not give it.
        EXPECT_THAT(row->getTimeManager()->getTimeString(), testing::StartsWith("1m 5")) << "binding " << binding;
    }
}

TEST_F(ArmyInfoWindowModel, AMarchShowsItsFightOnlyOnceTheFightIsNear) {
    enterCity();
    send(cm::ADD, army(1, cm::TT_CITY));
    open(ArmyInfoWindowManager::kArmiesTab);
    // Fetches the row anew on each call, so that a refresh of the tab that rebuilds the list
    // leaves no old row in use.
    const auto row = [] { return window().getArmyCellManagerVector().at(0); };
    EXPECT_EQ(row()->getState(), State::Attack);
    EXPECT_TRUE(row()->canSpeedUp());

    // 72 of the 120 seconds pass: beyond the block time at 60, yet 48 seconds before the fight.
    // The state therefore stays Attack while the speed-up is already refused.
    driver_.advance(kMarchMs / 1000.0f * 0.6f);
    window().refreshTabDependedData();
    EXPECT_EQ(row()->getState(), State::Attack);
    EXPECT_FALSE(row()->canSpeedUp()) << "past its block time a march cannot be sped up";

    // Holds the row itself, so the change to Fight has to come from its own refresh and not from a
    // rebuilt list.
    const std::shared_ptr<ArmyExpeditionCellManager> kept = row();
    const int64_t attackAt = city().getArmyById(1)->getAttackTime();
    // Stops about 1.5 seconds before the attack. The assertion below makes sure that the fight is
    // still ahead, so the state is shown early and not late.
    driver_.advance(static_cast<float>(attackAt - now() - 1500) / 1000);
    ASSERT_GT(attackAt - now(), 1000);
    kept->refresh();
    EXPECT_EQ(kept->getState(), State::Fight);
    EXPECT_EQ(kept->getStateSpriteName(), "army_bar_battle.png");
}

TEST_F(ArmyInfoWindowModel, APvpMarchInItsLastQuarterIsNotSpedUp) {
    enterCity();
    // Installed before the presses, so that the rows' requests end in this list.
    SpeedupsSeen& speedups = Speedups::install<SpeedupsSeen>();
    send(cm::ADD, army(1, cm::TT_CITY));
    send(cm::ADD, army(2, cm::TT_CITY));
    send(cm::ADD, army(3, cm::TT_EXT));
    open(ArmyInfoWindowManager::kArmiesTab);
    const auto& rows = window().getArmyCellManagerVector();
    ASSERT_EQ(rows.size(), 3u);
    // A quarter of the march is left, then a millisecond more; the camp's march has as little as the first.
    constexpr int64_t kQuarter = 30'000;
    // The times are set after the window is open, because the seconds spent on opening it would
    // use up the one millisecond that matters. Armies 1 and 3 have 30,000 of 120,000 ms left, army
    // 2 has 30,001.
    for (const int id : {1, 2, 3}) {
        mclient::Army& march = *city().getArmyById(id);
        march.setAttackTime(ProcessCenter::now() + kQuarter + (id == 2 ? 1 : 0));
        march.setStartTime(march.getAttackTime() - 4 * kQuarter);
    }

    // Exactly a quarter left is already too late: no speed-up is asked for, and a dialog stands on
    // top instead.
    rows[0]->speedupArmyAttack();
    EXPECT_TRUE(speedups.seen.empty());
    const auto top = Game::getModel()->getWindowModel()->getTopState();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->getType(), WindowState::DIALOG);
    // Takes the dialog away, so that the two presses below start from the army window again.
    Game::getModel()->getWindowModel()->removeState(top);

    rows[1]->speedupArmyAttack();
    rows[2]->speedupArmyAttack();
    ASSERT_EQ(speedups.seen.size(), 2u);
    EXPECT_EQ(speedups.seen[0].objectId, 2);
    EXPECT_EQ(speedups.seen[0].objectType, cm::OT_ARMY);
    EXPECT_TRUE(speedups.seen[0].isPvp);
    EXPECT_EQ(speedups.seen[0].name, "Brannoch");
    EXPECT_EQ(speedups.seen[1].objectId, 3);
    EXPECT_FALSE(speedups.seen[1].isPvp) << "a march on a camp is not checked";
}

TEST_F(ArmyInfoWindowModel, ACampWhoseTimeIsUpIsLeftOutAndSpotsFollowTheCamps) {
    enterCity();
    open(ArmyInfoWindowManager::kCampsTab);
    google::protobuf::RepeatedPtrField<go::UpdateTower> towers;
    // Camp 5 is let go at the current millisecond and camp 6 one later. The clock is not moved
    // before the rows are read, so they show which side of the limit each falls on.
    for (const int64_t id : {5, 6}) {
        go::UpdateTower& record = *towers.Add();
        record.set_type(cm::ADD);
        record.mutable_tower()->set_id(id);
        record.mutable_tower()->set_releaseatms(id == 5 ? now() : now() + 1);
    }
    city().updateCamp(towers);
    google::protobuf::RepeatedPtrField<go::UpdateSpot> spots;
    // No time is set on the spot, so its release time reads as 0. It is listed all the same, after
    // the camps.
    go::UpdateSpot& spot = *spots.Add();
    spot.set_type(cm::ADD);
    spot.mutable_spot()->set_id(1);
    spot.mutable_spot()->mutable_owner()->mutable_sud_()->set_id(77);
    spot.mutable_spot()->mutable_owner()->mutable_sud_()->set_nickname("Brannoch");
    city().updateSpot(spots);

    const auto& rows = window().getCampCellManagerVector();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->getWrapper()->getTowerId(), 6) << "a camp let go at this very time is not listed";
    EXPECT_EQ(rows[1]->getWrapper()->getType(), CampStructWrapper::SPOT);
    EXPECT_EQ(rows[1]->getReleaseAt(), 0);
    EXPECT_FALSE(rows[1]->isSpotSpriteVisible()) << "a spot without a time is not held";
    EXPECT_EQ(rows[1]->getTitleString(), "Brannoch") << "a spot in a player's city is named after its owner";
    EXPECT_THAT(window().getCampCaptivityString(), testing::StartsWith("Captured camps: 2/"));
    EXPECT_THAT(window().getCampBesiegementString(), testing::StartsWith("Spotted places: 1/"));
}

TEST_F(ArmyInfoWindowModel, TheUnitTabCountsEachTypeWhereItStandsGreatestSorterFirst) {
    server().with([](sandbox::Realm& realm) {
        go::CraftReceipt& recipe = *realm.world().data.add_craftreceipts();
        recipe.set_id(kRecipe);
        recipe.set_type(cm::OT_UNIT);
        recipe.set_spec(kPikeman);
        recipe.set_count(5);
        go::Building& barracks = *realm.city().mutable_building(1);
        // For a unit order the value is the number of units, here 30. For a craft order the spec
        // names the recipe, which makes five, and the value of 3 is left out of the sum: 30 + 5 =
        // 35.
        for (const auto& [output, spec, value] :
             {std::tuple{pb::process::TO_UNIT, kPikeman, 30}, std::tuple{pb::process::TO_CRAFT, kRecipe, 3}}) {
            pb::process::Process& process = *barracks.add_processes();
            process.set_id("order-" + std::to_string(spec));
            process.set_buildingstate(pb::process::PRODUCING);
            process.set_processoutput(output);
            process.set_spec(spec);
            process.set_value(value);
            process.set_starttimems(kStartTimeMs);
            process.set_finishtimems(kStartTimeMs + 3'600'000);
        }
    });
    enterCity();
    send(cm::ADD, army(1, cm::TT_EXT));
    send(cm::ADD, army(2, cm::TT_EXPEDITION));
    open(ArmyInfoWindowManager::kUnitsTab);
    const auto& rows = window().getArmyInfoCellManagerVector();
    ASSERT_FALSE(rows.empty());
    // Sorted by sorter from high to low; rows with equal sorters may stand in either order.
    EXPECT_TRUE(std::ranges::is_sorted(rows, std::ranges::greater{}, &ArmyInfoCellManager::getSorter));
    const auto pikemen = std::ranges::find(rows, kPikeman, &ArmyInfoCellManager::getUnitTypeId);
    ASSERT_NE(pikemen, rows.end());
    // Ten pikemen march on a camp and ten on an expedition, and both go into the same sum.
    EXPECT_EQ((*pikemen)->getAttackString(), "20") << "expeditions count as attack";
    EXPECT_EQ((*pikemen)->getHireString(), "35") << "30 ordered, and one craft of five whatever its value";
    // Compared with the city's own count, so the test does not depend on how many pikemen the
    // sample city holds.
    EXPECT_EQ((*pikemen)->getReserveString(), std::to_string(city().UnitByID(kPikeman)->getCount()));
    EXPECT_FALSE((*pikemen)->getSpriteName().empty());
}

TEST_F(ArmyInfoWindowModel, OrdersBeyondAnIntStayACountOfHired) {
    // Orders whose sum leaves `int`, then `int64_t`, as a server may send them.
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    server().with([](sandbox::Realm& realm) {
        go::Building& barracks = *realm.city().mutable_building(1);
        // The first two add up to 2,147,483,648, one more than an int holds. Each kMost after them
        // takes the sum past int64_t, where signed overflow is undefined, so the count has to be
        // limited while it is added up and not at the end.
        const int64_t values[] = {std::numeric_limits<int32_t>::max(), 1, kMost, kMost};
        for (size_t index = 0; index < std::size(values); ++index) {
            pb::process::Process& process = *barracks.add_processes();
            process.set_id("order-" + std::to_string(index));
            process.set_buildingstate(pb::process::PRODUCING);
            process.set_processoutput(pb::process::TO_UNIT);
            process.set_spec(kPikeman);
            process.set_value(values[index]);
            process.set_starttimems(kStartTimeMs);
            process.set_finishtimems(kStartTimeMs + 3'600'000);
        }
    });
    enterCity();
    open(ArmyInfoWindowManager::kUnitsTab);
    const auto& rows = window().getArmyInfoCellManagerVector();
    const auto pikemen = std::ranges::find(rows, kPikeman, &ArmyInfoCellManager::getUnitTypeId);
    ASSERT_NE(pikemen, rows.end());
    // The sum stops at the greatest int instead of turning negative or wrapping round to a small
    // number.
    EXPECT_EQ((*pikemen)->getHireString(), std::to_string(std::numeric_limits<int>::max()));
}

TEST_F(ArmyInfoWindowModel, CountsAndLimitsBeyondAnIntReadAsTheMostThatAnIntHolds) {
    // Stacks whose sums leave `int`, and a hall whose limits lie past it, as a server may send them.
    constexpr int kMost = std::numeric_limits<int>::max();
    server().with([](sandbox::Realm& realm) {
        // Set at each level of the hall, so the limit holds whatever level the sample city's hall
        // has.
        setStatAtEveryLevel(*realm.world().data.mutable_buildingtypes(), kTownHall, pb::statvalue::CAMP_VAMPIRE,
                            std::numeric_limits<int64_t>::max());
    });
    enterCity();
    for (const int id : {1, 2}) {
        pb::army::Army full = army(id, id == 1 ? cm::TT_EXT : cm::TT_EXPEDITION);
        // Each of the two armies gets two full stacks: four times 2,147,483,647 is 8,589,934,588,
        // far past an int. One army attacks a camp and the other is an expedition, so the sum
        // across both kinds is covered.
        for (auto& column : *full.mutable_columns()) {
            column.mutable_unit(0)->set_count(kMost);
        }
        send(cm::ADD, full);
    }
    open(ArmyInfoWindowManager::kUnitsTab);
    const auto& rows = window().getArmyInfoCellManagerVector();
    const auto pikemen = std::ranges::find(rows, kPikeman, &ArmyInfoCellManager::getUnitTypeId);
    ASSERT_NE(pikemen, rows.end());
    EXPECT_EQ((*pikemen)->getAttackString(), std::to_string(kMost));

    window().selectTab(ArmyInfoWindowManager::kCampsTab);
    // The limit comes from the hall's int64_t stat and is cut to the greatest int before it is
    // printed; a plain conversion of that value to int would give -1.
    EXPECT_THAT(window().getCampBesiegementString(), testing::EndsWith("/" + std::to_string(kMost)));
}

}  // namespace
