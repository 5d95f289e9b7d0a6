#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "guild_command.pb.h"
#include "morwick_command.pb.h"

#include "engine/base/Clock.h"
#include "engine/control/Button.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/fortress/MorwickModel.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/map/MapCell.h"
#include "logic/platform/Settings.h"
#include "sandbox/features/Clan.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/ArmyViewTableCell.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/clan/CityStateClan.h"
#include "screens/clan/ClanSummary.h"
#include "screens/clan/ClanSummaryTable.h"
#include "screens/clan/ClanSummaryTableCell.h"
#include "screens/clan/ClanView.h"
#include "screens/fortress/CityStateMorwickClanView.h"
#include "screens/fortress/MapStateMorwick.h"
#include "screens/fortress/MorwickClanView.h"
#include "screens/fortress/MorwickClanViewCell.h"
#include "screens/fortress/MorwickViewRooms.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "support/JourneyTest.h"
#include "support/ScreenOf.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/MultiColumnTableView.h"

namespace {

constexpr int64_t kWolves = 11;
constexpr int64_t kNettle = 126;
constexpr int64_t kWatchtower = 9501;
constexpr int64_t kPikeman = 4993;
constexpr int64_t kCrossbowman = 5008;
constexpr int kFortressX = 37;
constexpr int kFortressY = 4;
/// The fortress cycle that the journey plays: fighting opens, and peace follows 45 minutes later.
constexpr int64_t kFightOpensMs = 1'700'003'400'000;
constexpr int64_t kPeaceMs = kFightOpensMs + 45 * 60'000;
/// The player comes into the world during the peace before it.
constexpr int64_t kArrivalMs = kFightOpensMs - 7 * 60'000;

/// A new player's clan life, from the clan house of a city without a clan to a fortress's award, by taps and the
/// world's own time only.
class ClanLifeJourney : public JourneyTest {
protected:
    ClanLifeJourney() {
        engine::Clock::sleep(static_cast<double>(kArrivalMs - kStartTimeMs) / 1000);
        Settings::sharedInstance()->setNewsLastShowMs(kArrivalMs);
        server().with([](sandbox::Realm& realm) { sandbox::leaveClans(realm); });
    }

    static CityView& scene() { return *CityView::current(); }
    static MyGuild& myGuild() { return *Client::sharedInstance()->getMyGuild(); }
    static ClanView& clanWindow() { return *scene().getStateClan()->getClanView(); }
    static MorwickClanView& fortressWindow() { return *scene().getStateMorwickClanView()->getClanView(); }

    /// Lets the world's time pass in frames of `frame` seconds until `done`, at most `seconds` of it.
    void waitFor(const std::function<bool()>& done, float seconds, float frame = 5) {
        // Long frames, so that the minutes pass quickly; the game's timers look only at the clock.
        for (float waited = 0; !done(); waited += frame) {
            if (waited >= seconds) {
                FAIL() << "nothing happened in " << seconds << " s";
            }
            step(frame);
        }
        settle();
        driver_.advance(0.3f);
    }

    void openClanHouse(const char* button) {
        const Building* house = Client::sharedInstance()->getCurCity()->getBuildingByTypeID(buildingType::kClanHouse);
        ASSERT_NE(house, nullptr);
        CityBuildingView& view = *house->getBuildingView();
        scene().getZoomedLayer()->fastLookTo(view.position());
        driver_.advance(0.2f);
        // Its roof, which nothing in front of it covers.
        driver_.tap(view.toWorld({0, 85}));
        driver_.advance(0.4f);
        press(std::string("BuildingContextMenu/") + button);
        driver_.advance(0.5f);
        settle();
    }

    void closeHelp() {
        if (driver_.shows("buttonHelpClose")) {
            press("buttonHelpClose");
        }
    }

    /// The row of a member or of one who asks to join, scrolled into view as a player would: those who ask stand on
    /// top, and the table opens at the player's own row.
    ClanSummaryTableCell& rowOf(int64_t userId) {
        const engine::Rect table = driver_.find("ClanSummary/tableLayer")->worldBoundingBox();
        for (int drag = 0;; ++drag) {
            ClanSummaryTableCell* row = clanWindow().getSummary()->getTable()->getCellById(userId);
            if (!row) {
                throw std::runtime_error("the clan shows no row of " + std::to_string(userId));
            }
            const engine::Rect shown = row->worldBoundingBox();
            if (row->isRunning() && shown.minY() >= table.minY() && shown.maxY() <= table.maxY()) {
                return *row;
            }
            if (drag == 12) {
                throw std::runtime_error("the row of " + std::to_string(userId) + " does not come into view");
            }
            // Up to the top first, then down. Along the portraits, clear of the buttons.
            const bool fromTop = drag < 4;
            const engine::Point from{table.minX() + 60, fromTop ? table.maxY() - 40 : table.minY() + 40};
            driver_.drag(from, from + engine::Point{0, fromTop ? -200.0f : 200.0f});
            driver_.advance(1);
        }
    }

    MorwickClanViewCell& typeRow(int64_t typeId) {
        for (const auto& row : fortressWindow().getTypeCells()) {
            if (row->getTypeId() == typeId) {
                return *row;
            }
        }
        throw std::runtime_error("no row of fortress type " + std::to_string(typeId));
    }

    void press(engine::Node& node) {
        driver_.tap(node);
        settle();
        driver_.advance(0.3f);
    }
    void press(const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.3f);
    }
};

constexpr char k1176x664[] = "1176x664";
constexpr char k2778x1284[] = "2778x1284";

/// The screen of a player who met the join's answer in the clan window.
class CornerClanLifeJourney : ScreenOf<k1176x664>, public ClanLifeJourney {};

TEST_F(CornerClanLifeJourney, OnceTheJoinIsTakenTheClanShownOffersNoMoreClansButLeave) {
    enterCity();
    openClanHouse("Clan");
    press("Iron Wolves");
    closeHelp();
    press("joinButton");
    ASSERT_TRUE(driver_.shows("ClanSummary/joinButton/More clans"));
    waitFor([] { return myGuild().HasGuild(); }, 60);
    shot("life-join-taken");
    EXPECT_FALSE(driver_.shows("More clans")) << driver_.dump();
    EXPECT_TRUE(driver_.shows("ClanSummary/leaveButton/Leave"));
}

/// The screen of a player who met the fortress war's second week.
class LargeClanLifeJourney : ScreenOf<k2778x1284>, public ClanLifeJourney {};

TEST_F(LargeClanLifeJourney, ANewPlayerJoinsRunsTheClanAndIsAwardedAFortressInOneCycle) {
    enterCity();
    const MorwickWorldModel& event = *Client::sharedInstance()->getMorwickWorldModel();
    ASSERT_EQ(event.getPhase(), MorwickWorldModel::PEACE);
    ASSERT_FALSE(myGuild().HasGuild());

    // Without a clan, the clan house lists the clans that take members; the wolves take a request.
    openClanHouse("Clan");
    ASSERT_EQ(clanWindow().getCurrentTab(), ClanView::kSearchTab);
    shot("life-search");
    press("Iron Wolves");
    closeHelp();
    shot("life-wolves");
    press("joinButton");
    ASSERT_EQ(server().received<proto::GRequestPlace_in>().size(), 1u);
    EXPECT_TRUE(driver_.shows("Your request has been sent."));

    // The wolves take the player in; their head trusts him in time, first as a general, then as his helper.
    // The clan shown is now his, and the window shows it as his.
    waitFor([] { return myGuild().HasGuild(); }, 60);
    EXPECT_EQ(myGuild().getGuild().guild().id(), kWolves);
    EXPECT_EQ(clanWindow().getCurrentTab(), ClanView::kOwnTab);
    closeHelp();
    ASSERT_NE(clanWindow().getSummary(), nullptr);
    shot("life-member");
    waitFor([] { return myGuild().getRole() == pb::guild::HEAD_HELPER; }, 240);

    // A player without a clan has asked to join: the head's helper takes her in.
    waitFor([] { return myGuild().getGuild().proposals_size() > 0; }, 60);
    shot("life-request");
    const int members = myGuild().getGuild().guild().members__size();
    press(*rowOf(kNettle).getEditButton());
    shot("life-request-menu");
    press("BuildingPopupMenuView/Take in");
    ASSERT_EQ(server().received<proto::GRequestApprove_in>().size(), 1u);
    waitFor([&] { return myGuild().getGuild().guild().members__size() == members + 1; }, 5);

    // She becomes a general.
    press(*rowOf(kNettle).getEditButton());
    press("BuildingPopupMenuView/Clan general");
    press("AlertBox/Yes");
    const auto roles = server().received<proto::GMemberUpdate_in>();
    ASSERT_EQ(roles.size(), 1u);
    EXPECT_EQ(roles[0].memberid(), kNettle);
    EXPECT_EQ(roles[0].newrole(), pb::guild::GENERAL);
    waitFor([] { return myGuild().getRole(kNettle) == pb::guild::GENERAL; }, 5);
    shot("life-roles");

    // The clan's season score and the player's crystals raise its level.
    const int level = myGuild().getGuild().guild().guildlevel();
    press("ClanSummary/buttonUpgrade");
    shot("life-levels");
    press("ClanLevels/buttonUpgrade");
    press("AlertBox/Yes");
    ASSERT_EQ(server().received<proto::GuildUpgradeLevel_in>().size(), 1u);
    waitFor([&] { return myGuild().getGuild().guild().guildlevel() == level + 1; }, 5);
    press("AdvancedWindow/closeButton");
    ASSERT_TRUE(scene().isInState(CityStateId::Look));
    ASSERT_LT(engine::Clock::wallTimeMs(), kFightOpensMs);

    // Fighting opens.
    waitFor(
        [&] { return event.getPhase() == MorwickWorldModel::FIGHT && event.getStartFightTimeMs() == kFightOpensMs; },
        7 * 60);

    // The mates bought a watchtower when fighting opened; the player buys his way in from the map.
    openClanHouse("Fortress");
    ASSERT_TRUE(driver_.shows("MorwickClanView"));
    shot("life-fortresses");
    press(*typeRow(kWatchtower).getButtonGo());
    driver_.waitUntil([] {
        const MapView* map = MapView::current();
        return map && map->isRunning() && map->getObjectLayer() != nullptr;
    });
    settle();
    MapLocationView* node = mapWays::nodeAt(kFortressX, kFortressY);
    ASSERT_NE(node, nullptr);
    shot("life-map");
    MapView::current()->getPanZoomLayer()->fastLookTo(node->position());
    driver_.advance(0.2f);
    const engine::Node& target = node->getBackNode() ? *node->getBackNode() : *node;
    driver_.tap(target.toWorld(target.contentSize().center()));
    driver_.advance(0.5f);
    press("buildingMenu/Fortress");
    MorwickViewRooms& rooms = *MapView::current()->getState<MapStateMorwick>(MapStateId::Morwick)->getRoomsPanel();
    ASSERT_EQ(rooms.getState(), MorwickViewRooms::ST_BUY);
    shot("life-buy");
    press(*rooms.getStartButton());
    ASSERT_EQ(server().received<proto::MorBuy_in>().size(), 1u);
    ASSERT_EQ(rooms.getState(), MorwickViewRooms::ST_PURCHASED);

    // The gate's guards come into the attack window, and a march goes out against them.
    auto* gate = dynamic_cast<MorwickViewCell*>(rooms.getTable()->cellAtIndex(0));
    ASSERT_NE(gate, nullptr);
    press(*gate);
    ASSERT_TRUE(driver_.shows("ArmyAttackView"));
    ArmyAttackView& attack = *dynamic_cast<ArmyAttackView*>(driver_.find("ArmyAttackView"));
    shot("life-attack");
    // A dozen pikemen of the reserve against the gate's four, and crossbowmen behind them.
    const auto reserveOf = [&](int64_t unitTypeId) {
        engine::TableView& reserve = *attack.getTable()->getTableView();
        for (size_t index = 0; index < reserve.dataSource()->numberOfCellsInTableView(&reserve); ++index) {
            auto* cell = dynamic_cast<ArmyViewTableCell*>(reserve.cellAtIndex(index));
            if (cell && cell->getArmyInfo() && cell->getArmyInfo()->getUnitType().id() == unitTypeId) {
                return cell;
            }
        }
        throw std::runtime_error("the reserve shows no troops of type " + std::to_string(unitTypeId));
    };
    ArmyViewColumnCell2& front = *attack.getAttackColumn(0);
    driver_.tap(front);
    driver_.tap(*reserveOf(kPikeman));
    driver_.tap(front);
    driver_.advance(0.2f);
    for (int more = 0; more < 11; ++more) {
        driver_.tap("countSlider/plusButton");
    }
    driver_.advance(0.2f);
    shot("life-attack-column");
    driver_.tap("ArmyAttackView/buttonBack");
    ASSERT_EQ(front.getCount(), 12);
    for (int column = 1; column < 4; ++column) {
        driver_.tap(*attack.getAttackColumn(column));
        driver_.tap(*reserveOf(kCrossbowman));
        driver_.advance(0.1f);
    }
    shot("life-attack-army");
    press("ArmyAttackView/actionButton");
    ASSERT_EQ(server().received<proto::ArmyEdit_in>().size(), 1u);
    EXPECT_FALSE(driver_.shows("ArmyAttackView"));
    shot("life-marching");

    // The battle in the gate: the fortress counts the player's score.
    const auto myScore = [&] {
        const MorwickModel* fortress = event.getMorwickById(cellId(kFortressX, kFortressY));
        return fortress ? fortress->getMyScore() : 0;
    };
    waitFor([&] { return myScore() > 0; }, 10 * 60);
    // The won gate gives up its drop, which the march brings home.
    const auto lootHome = [] {
        int64_t gold = 0;
        for (const mclient::Army* army : Client::sharedInstance()->getCurCity()->getArmyAttack()) {
            for (const cm::RobData& entry : army->getLoot()) {
                gold += entry.type() == cm::OT_RESOURCE && entry.spec() == cm::GOLD ? entry.stealvalue() : 0;
            }
        }
        return gold;
    };
    waitFor([&] { return lootHome() > 0; }, 60);
    EXPECT_EQ(lootHome(), 75) << "the middle of the gate's drop";
    shot("life-fought");
    press("AdvancedWindow/closeButton");

    // The room's report tells the victory with its loot, and its replay shows the room, not the player's city.
    driver_.tap("postButton");
    driver_.wait("PostView");
    settle();
    if (!driver_.shows("PostViewLetterCellFight")) {
        press("AdvancedWindow/Battles");
    }
    ASSERT_TRUE(driver_.shows("PostViewLetterCellFight/Watchtower")) << driver_.dump();
    EXPECT_FALSE(driver_.shows("PostViewLetterCellFight/Nothing was taken"));
    EXPECT_TRUE(driver_.shows("PostViewLetterCellFight/valorLayer/+10")) << "the gate's influence, won";
    shot("life-room-report");
    press("PostViewLetterCellFight/openFight");
    driver_.wait("ArmyResultAnimationView");
    settle();
    driver_.advance(1);
    EXPECT_TRUE(driver_.shows("ArmyResultAnimationView/Victory"));
    // The plate names the room whose guards the player beat, and the summary the influence that it won; a room has
    // no wall and no stores of a town to show.
    EXPECT_TRUE(driver_.shows("ArmyResultAnimationView/defenderUserInfo/Gate")) << driver_.dump();
    EXPECT_TRUE(driver_.shows("ArmyResultAnimationSummary/+10")) << "the gate's influence, won";
    EXPECT_FALSE(driver_.shows("ArmyResultAnimationView/wallDefence"));
    EXPECT_FALSE(driver_.shows("ArmyResultAnimationView/Location"));
    const engine::Node* walls = driver_.find("ArmyResultAnimationView/layerWalls");
    EXPECT_TRUE(!walls || walls->children().empty()) << "the player's own walls stand in the room";
    EXPECT_FALSE(driver_.shows("ArmyResultAnimationView/Mine:")) << "a room has no mine";
    shot("life-room-replay");
    // Its Replay plays the room's fight again from the first round.
    press("ArmyResultAnimationView/replayButton");
    driver_.advance(3);
    EXPECT_TRUE(driver_.shows("ArmyResultAnimationView/Round 1")) << driver_.dump();
    EXPECT_TRUE(driver_.shows("ArmyResultAnimationView/defenderUserInfo/Gate"));
    shot("life-room-replayed");
    press("ArmyResultAnimationView/closeButton");
    if (driver_.shows("PostView")) {
        press("AdvancedWindow/closeButton");
    }

    // Peace comes, and the clan has won the watchtower: the player takes its award in the clan house.
    driver_.tap("cityButton");
    awaitCity();
    waitFor([&] { return event.getPhase() == MorwickWorldModel::PEACE; }, 45 * 60);
    EXPECT_GE(engine::Clock::wallTimeMs(), kPeaceMs);
    // Raiders came while the army was out and found the walls bare; each raid asks to man them, and the player, who
    // is after the award, puts that off.
    for (int raid = 0; driver_.shows("AlertBox/Man the walls"); ++raid) {
        ASSERT_LT(raid, 5) << "the call to man the walls does not go";
        press("AlertBox/closeButton");
    }
    openClanHouse("Fortress");
    MorwickClanViewCell& row = typeRow(kWatchtower);
    ASSERT_EQ(row.getState(), MorwickClanViewCell::MS_IN_PRIZE);
    shot("life-award");
    press(*row.getButtonAward());
    ASSERT_EQ(server().received<proto::MorRob_in>().size(), 1u);
    EXPECT_EQ(typeRow(kWatchtower).getState(), MorwickClanViewCell::MS_PRIZE_TAKEN);
    shot("life-awarded");
    EXPECT_LT(engine::Clock::wallTimeMs(), kFightOpensMs + 60 * 60'000) << "all in one cycle";
}

}  // namespace
