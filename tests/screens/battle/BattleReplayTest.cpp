/*
 * Plays a fixed fight log through the replay window, from fetching it over HTTP to the summary,
 * the rounds and the buttons. The fixture's sandbox server serialises the log when a request comes
 * in, so a test that needs another fight edits the log before it opens the view. Time moves only
 * by the steps and advances of a test, and the checks are placed just before and just after the
 * moments when a round is due to change.
 */
#include <gmock/gmock.h>

#include "fight.pb.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/city/CityWall.h"
#include "logic/model/window/MainView.h"
#include "logic/rules/StaticData.h"
#include "sandbox/Sandbox.h"
#include "screens/battle/ArmyResultAnimationCell.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "screens/battle/BufsGrid.h"
#include "support/Messages.h"
#include "support/ViewTest.h"
#include "ui/widget/alert/AlertBox.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

// The attacker's id in the log, which the fixture also gives to the logged-in user.
constexpr int64_t kAttacker = 7;

/// A city fight: one attacking and one defending column of ten pikemen (10 hit points each), a first round with
/// three hits and a move, a second of one hit, and the loot round.
constexpr const char* kLog = R"(
    settings {
      attackerId: 7 defenderId: 8 winnerUserId: 7 type: TT_CITY deltaAttackerStrength: 3
      attackerGeneral { id: 31 experience: 120 } attackerSud { id: 7 nickName: "Aldric" thLevel: 5 } defenderSud { id: 8 nickName: "Brenna" thLevel: 4 }
      attackerColumns { id: "ATTACKER_0" lines { packs { id: 1 count: 10 typeId: 4993 hp: 100 hp1: 10 level: 2 } } }
      defenderColumns { id: "DEFENDER_0" lines { packs { id: 2 count: 10 typeId: 4993 hp: 100 hp1: 10 level: 1 } } }
      defenderColumns { id: "DEFENDER_1" lines { packs { id: 3 count: 10 typeId: 5008 hp: 100 hp1: 10 level: 1 } } }
      townResources { spec: 2 initValue: 10000 } mineResources { spec: 2 initValue: 1000 }
    }
    rounds {
      id: 0
      disposition { fightColumn1 { x: 1 y: 1 fightColumnId: "ATTACKER_0" } }
      disposition { fightColumn1 { x: 1 y: 2 fightColumnId: "DEFENDER_0" } fightColumn1 { x: 1 y: 3 fightColumnId: "DEFENDER_1" } }
      hits { hitPacks { columnId: "ATTACKER_0" targetColumnId: "DEFENDER_0" targetFightPackId: 2 damage: 25.2 kf: 1 } }
      hits { hitPacks { columnId: "DEFENDER_0" targetColumnId: "ATTACKER_0" targetFightPackId: 1 damage: 5 kf: 1 } }
      hits {
        hitPacks { columnId: "ATTACKER_0" targetColumnId: "DEFENDER_0" targetFightPackId: 2 damage: 100 kf: 2 }
        townStolen { resource: GOLD count: 500 } mineStolen { resource: GOLD count: 200 }
      }
      deadColumns: "DEFENDER_0"
    }
    rounds {
      id: 1
      disposition { fightColumn1 { x: 1 y: 1 fightColumnId: "ATTACKER_0" } }
      disposition { fightColumn1 { x: 1 y: 2 fightColumnId: "DEFENDER_1" } }
      hits { hitPacks { columnId: "ATTACKER_0" targetColumnId: "DEFENDER_1" targetFightPackId: 3 damage: 40 kf: 1 } }
    }
    rounds {
      id: 2
      disposition { fightColumn1 { x: 1 y: 1 fightColumnId: "ATTACKER_0" } }
      disposition { fightColumn1 { x: 1 y: 2 fightColumnId: "DEFENDER_1" } }
      townResources { spec: 2 stealValue: 500 initValue: 10000 } mineResources { spec: 2 stealValue: 200 }
    })";

class BattleReplayTest : public ViewTest {
protected:
    // Everything that opening a replay relies on is set up here: the server's answer, the address
    // of the logs, the viewer and the root view.
    BattleReplayTest() {
        log_ = message<pb::fight::FightAnimationData>(kLog);
        // The two folders are the last four digits of the id in pairs: 1234567 lies under 45/67.
        // Each request is noted before it is answered, so refused paths are on record too. A path
        // other than this one gets a 404.
        server_.onHttp("/fights/.*", [this](sandbox::Realm&, const sandbox::HttpRequest& request) {
            paths_.push_back(request.path);
            return request.path == "/fights/45/67/1234567.log" ? sandbox::HttpReply{.body = log_.SerializeAsString()}
                                                               : sandbox::HttpReply{.status = 404};
        });
        go::StartUpInfo config;
        config.set_fighturl(server_.baseUrl() + "/fights");
        Client::sharedInstance()->setConfig(config);
        Client::sharedInstance()->getUser().set_id(kAttacker);
        MainView::sharedInstance()->setRootView(scene_);
    }
    // Detaches the shared MainView from a scene that ends with the fixture.
    ~BattleReplayTest() override { MainView::sharedInstance()->setRootView(nullptr); }

    // Side "1" looks from the attacker's side and "0" from the defender's. The result is null when
    // the log cannot be had, which callers have to check before using it.
    ArmyResultAnimationView* open(const std::string& ftId = "1234567", const std::string& side = "1") {
        ArmyResultAnimationView* view = ArmyResultAnimationView::loadWithFtId(ftId, side, {}, {});
        step();
        return view;
    }
    bool shows(const std::string& name) { return driver_.shows(name); }
    std::string text(const std::string& name) {
        auto* label = dynamic_cast<engine::Label*>(driver_.find(name));
        return label ? label->text() : "(no " + name + ")";
    }
    // A cast to a reference throws if the node is of another type. The caller asserts first that
    // the alert is showing.
    void closeAlert() { dynamic_cast<AlertBox&>(*driver_.find("AlertBox")).removeAlert(); }

    // Read anew for each request, so changes made before open() reach the view.
    pb::fight::FightAnimationData log_;
    sandbox::Sandbox server_;
    // The requested paths in order, which prove what was fetched and also what was not.
    std::vector<std::string> paths_;
};

}  // namespace

TEST_F(BattleReplayTest, OpensOnTheSummaryOfTheFetchedLog) {
    ArmyResultAnimationView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_THAT(paths_, testing::ElementsAre("/fights/45/67/1234567.log"));
    // The view opens on the last round, the one that holds the loot, and not on the start of the
    // battle.
    EXPECT_EQ(view->currentRound(), 2);
    EXPECT_TRUE(shows("ArmyResultAnimationSummary"));
    EXPECT_EQ(text("labelFResult"), "Victory");
    // The defenders start with 200 hit points: the first column falls, the second keeps 60.
    const float percent = view->currentStrength() / view->startStrength() * 100;
    EXPECT_NEAR(percent, 30, 0.5);
    EXPECT_TRUE(shows("vstar1"));
    EXPECT_TRUE(shows("vstar2"));
    EXPECT_FALSE(shows("vstar3"));
    EXPECT_TRUE(shows("replayButton"));
    EXPECT_FALSE(shows("battleField"));
    EXPECT_FALSE(shows("roundsLabel")) << "the summary is no round";
    // What is left in the town: 10000 less the 500 stolen.
    EXPECT_EQ(view->lootLabel(8)->text(), "9 500");
    EXPECT_TRUE(shows("attackerGeneralPortrait"));
    EXPECT_EQ(text("attackerGeneralExpLabel"), "Exp: 120");
    EXPECT_FALSE(shows("defenderGeneralPortrait")) << "the defender had none";
    shot("replay_summary");
}

TEST_F(BattleReplayTest, AMissingLogOrAForgedIdShowsTheAlertAndFetchesNothingForged) {
    // Only the first id is well formed, and the server has no such log. The others hold characters
    // that could bend the path or have too few digits for the two folders, and must be turned down
    // before a request is made.
    for (const std::string id : {"7654321", "12/34/../1234", "1234?x=1", "12#34", "123"}) {
        EXPECT_EQ(open(id), nullptr) << id;
        ASSERT_TRUE(shows("AlertBox")) << id;
        closeAlert();
        // Lets the closed alert leave the screen, so that the next pass finds its own alert and
        // not this one.
        step();
    }
    // One entry for five attempts: the four malformed ids did not reach the server.
    EXPECT_THAT(paths_, testing::ElementsAre("/fights/43/21/7654321.log"));
}

TEST_F(BattleReplayTest, ReplayPlaysRoundByRoundWithItsHits) {
    ArmyResultAnimationView* view = open();
    // Starts auto-play from round 0; the advances below add up from here.
    driver_.tap("replayButton");
    step();
    EXPECT_EQ(view->currentRound(), 0);
    EXPECT_TRUE(shows("forwardButton")) << "round 0 can be left forward";
    EXPECT_FALSE(shows("backwardButton"));
    EXPECT_FALSE(shows("ArmyResultAnimationSummary"));
    EXPECT_TRUE(shows("roundsLabel"));
    EXPECT_EQ(text("roundsLabel"), "Battle start");
    EXPECT_EQ(view->lootLabel(8)->text(), "10 000") << "nothing is taken before the first round";

    // The first hit lands 0.1 s after the round shows: 10 pikemen of 10 hit points lose 26 and show 8.
    advance(0.2);
    // Of 100 hit points 26 are gone, 25.2 being rounded up. The 74 left are 7.4 units, shown as 8.
    EXPECT_EQ(view->cellOf("DEFENDER_0")->countText(), "8");
    // The third hit, 0.9 s later, steals 500 gold from the town and 200 from the mine.
    advance(1.3);
    // Three labels tell of the same theft: the total of 500 + 200, the town's 10000 - 500 and the
    // mine's 1000 - 200.
    EXPECT_EQ(view->lootLabel(2)->text(), "700");
    EXPECT_EQ(view->lootLabel(8)->text(), "9 500");
    EXPECT_EQ(view->lootLabel(5)->text(), "800");
    shot("replay_round0");

    // Round 0 has 3 hits and no move: 0.1 + 2.7 + 0.4 s, and auto-play waits 0.4 s more.
    advance(1.9);
    EXPECT_EQ(view->currentRound(), 0);
    advance(0.3);
    EXPECT_EQ(view->currentRound(), 1);
    EXPECT_FALSE(view->cellOf("DEFENDER_0")->isVisible()) << "the fallen column has left";
    advance(1.3);
    shot("replay_round1");
    // Round 1 moves a column and has one hit: 1.1 + 0.9 + 0.4 s, and 0.4 s more.
    advance(1.2);
    EXPECT_EQ(view->currentRound(), 1);
    advance(0.3);
    EXPECT_EQ(view->currentRound(), 2);
    EXPECT_TRUE(shows("ArmyResultAnimationSummary"));
    // The summary is the end of the replay, so auto-play switches itself off there.
    EXPECT_FALSE(view->isAutoPlay());
}

TEST_F(BattleReplayTest, PauseStepsBackAndForthAndPlayGoesOnFromTheRoundShown) {
    ArmyResultAnimationView* view = open();
    driver_.tap("replayButton");
    step();
    ASSERT_TRUE(view->isAutoPlay());
    // The same button pauses a running replay and, further down, sets it going again.
    driver_.tap("playButton");
    step();
    EXPECT_FALSE(view->isAutoPlay()) << "paused";
    EXPECT_EQ(view->currentRound(), 0);
    // Far longer than the 3.6 s after which auto-play would have left round 0, so a pause that did
    // not hold would show.
    advance(6);
    EXPECT_EQ(view->currentRound(), 0) << "a paused replay stays in its round";

    driver_.tap("forwardButton");
    step();
    EXPECT_EQ(view->currentRound(), 1);
    ASSERT_TRUE(shows("backwardButton"));
    driver_.tap("backwardButton");
    step();
    EXPECT_EQ(view->currentRound(), 0);
    // Nothing lies before round 0, so the way back is closed again.
    EXPECT_FALSE(shows("backwardButton"));

    driver_.tap("playButton");
    step();
    EXPECT_TRUE(view->isAutoPlay());
    EXPECT_EQ(view->currentRound(), 0) << "play goes on from the round shown";
    // Round 0 plays 3.2 s, and auto-play waits 0.4 s more.
    advance(4);
    EXPECT_EQ(view->currentRound(), 1);
}

TEST_F(BattleReplayTest, ARoundWithAMoveLastsLonger) {
    ArmyResultAnimationView* view = open();
    EXPECT_FLOAT_EQ(view->switchToRound(0), 0.1f + 2.7f + 0.4f);
    // In round 1 the second defender moves up: 1.1 s of waiting, one hit.
    EXPECT_FLOAT_EQ(view->switchToRound(1), 1.1f + 0.9f + 0.4f);
    // The summary has nothing to play. Added to the 0.4 s that auto-play waits after a round, the
    // negative length comes to zero.
    EXPECT_FLOAT_EQ(view->switchToRound(2), -0.4f);
}

// The flag is true for the defender's side while `a` is 1 for the attacker's, so the two run
// opposite. The values of `a` are those that open() takes as its side, and the line break belongs
// to the link.
TEST_F(BattleReplayTest, TheChatLinkNamesTheFightAndTheSide) {
    EXPECT_EQ(ArmyResultAnimationView::chatLink("1234", false), "[fight=1234,a=1]\n");
    EXPECT_EQ(ArmyResultAnimationView::chatLink("1234", true), "[fight=1234,a=0]\n");
}

TEST_F(BattleReplayTest, ClosingLeavesNothingBehind) {
    ArmyResultAnimationView* view = open();
    // A weak reference does not keep the window alive, so it turns empty once the last owner lets
    // go; an ordinary one would itself hold what the test wants to see gone.
    engine::Weak<AdvancedWindow> window = view->getWindow();
    driver_.tap("closeButton");
    step();
    step();
    EXPECT_FALSE(window);
    EXPECT_FALSE(shows("ArmyResultAnimationView"));
}

TEST_F(BattleReplayTest, ALogWithoutHitPointsOrDistancePlaysWithoutDividingByZero) {
    // Takes the hit points from each defending column, both the pack's total and those of a single
    // unit, which are what strength and counts are divided by.
    for (auto& column : *log_.mutable_settings()->mutable_defendercolumns()) {
        column.mutable_lines(0)->mutable_packs(0)->set_hp(0);
        column.mutable_lines(0)->mutable_packs(0)->set_hp1(0);
    }
    // The attacker stands on its target's cell.
    log_.mutable_rounds(0)->mutable_disposition(0)->mutable_fightcolumn1(0)->set_y(2);
    ArmyResultAnimationView* view = open();
    ASSERT_NE(view, nullptr);
    // The share of strength left would be 0 / 0 here. It has to count as nothing left, which gives
    // the attacker the third star.
    EXPECT_EQ(view->startStrength(), 0);
    EXPECT_TRUE(shows("vstar3")) << "no strength left to count is none left";
    driver_.tap("replayButton");
    advance(0.2);
    EXPECT_EQ(view->cellOf("DEFENDER_0")->countText(), "10") << "units without hit points cannot be counted";
    // Also catches a division by the zero distance, as a position that is not a number would not
    // equal another.
    EXPECT_EQ(view->cellOf("ATTACKER_0")->position(), view->cellOf("DEFENDER_0")->position());
}

TEST_F(BattleReplayTest, TheStarsCountTheDefendersTowersAsTheyCountTheirUnits) {
    // A tower of 400 hit points stands with the second column, and the attack harms nobody: the defence is whole.
    pb::fight::FightPack& tower = *log_.mutable_settings()->mutable_defendercolumns(1)->add_lines()->add_packs();
    tower.set_id(9);
    tower.set_iscannon(true);
    tower.set_count(1);
    tower.set_hp(400);
    tower.set_hp1(400);
    for (auto& round : *log_.mutable_rounds()) {
        for (auto& hit : *round.mutable_hits()) {
            for (auto& pack : *hit.mutable_hitpacks()) {
                // Hits on the attacker keep their damage, since only the defenders' strength is
                // measured here.
                if (pack.targetcolumnid().find("DEFENDER") != std::string::npos) {
                    pack.set_damage(0);
                }
            }
        }
    }
    // The winner is stated in the log and not worked out from the hits, so it has to be changed
    // along with them.
    log_.mutable_settings()->set_winneruserid(8);
    struct Case {
        const char* side;
        const char* result;
        bool stars;
    };
    for (const Case& test : {Case{"0", "Victory", true}, Case{"1", "Defeat", false}}) {
        ArmyResultAnimationView* view = open("1234567", test.side);
        ASSERT_NE(view, nullptr);
        // Whole only if the tower is in both numbers: left out of the current strength, it would
        // give 200 of 600, or 33 percent.
        EXPECT_NEAR(view->currentStrength() / view->startStrength() * 100, 100, 0.5);
        EXPECT_EQ(text("labelFResult"), test.result);
        for (const char* star : {"vstar1", "vstar2", "vstar3"}) {
            EXPECT_EQ(shows(star), test.stars) << star << " of the " << test.result;
        }
        // Closes this view and gives it two frames to go, so that the names looked up in the next
        // pass belong to the new one.
        driver_.tap("closeButton");
        step();
        step();
    }
}

TEST_F(BattleReplayTest, AnInvaderTakesThePanelOfItsSideAndTheDefenderStillOpensIt) {
    // The attacker's user data makes way for an invader, so that side has no player behind it. The
    // log still names 7 as the winner, hence the defeat for the defending viewer.
    log_.mutable_settings()->clear_attackersud();
    pb::invaders::InvaderInstance& invader = *log_.mutable_settings()->mutable_invader_attacker();
    invader.set_id(1);
    invader.set_type_id(9301);
    invader.set_level(2);
    ArmyResultAnimationView* view = open("1234567", "0");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(shows("chatLinkButton")) << "no player to link";
    EXPECT_EQ(text("labelFResult"), "Defeat");
    shot("replay_invader");
}

TEST_F(BattleReplayTest, ACaveFightShowsThePlaceInsteadOfADefender) {
    // The place's picture is looked up by tower type, so the type has to be known before the view
    // is opened.
    go::VersionData data;
    go::TowerType& cave = *data.add_towertype();
    cave.set_id(77);
    cave.set_baseresourcename("battle_star");
    StaticData::current().add(data, false);
    // The fight's type, the place's type id and the target data all have to say cave, as the log
    // was written for a city.
    log_.mutable_settings()->set_type(cm::TT_CAVE);
    log_.mutable_settings()->set_towertypeid(77);
    log_.mutable_settings()->mutable_targetdata()->set_targettype(cm::TT_CAVE);
    ASSERT_NE(open(), nullptr);
    EXPECT_FALSE(shows("defenderUserInfo"));
    ASSERT_NE(driver_.find("layerTargetBig"), nullptr);
    // The picture of the place goes into the big layer only; the small one stays empty.
    EXPECT_EQ(driver_.find("layerTargetBig")->children().size(), 1u);
    EXPECT_TRUE(driver_.find("layerTargetSmall")->children().empty());
    // A cave is no town: its gold stands in the place's row, as a camp's does, and not under the economy.
    EXPECT_EQ(text("labelCityHeader"), "Location");
    for (const char* row : {"mineResLayer", "armyResLayer", "stoleResLayer"}) {
        EXPECT_FALSE(shows(row)) << row;
    }
}

TEST_F(BattleReplayTest, EachSideShowsItsFightBuffsAndTheClanHelpApartFromThem) {
    // 501 acts in fights, 502 does not, and 503 does but is also the buff of the guild level,
    // whose bonus of 0.25 becomes the "+25%" below.
    StaticData::current().add(message<go::VersionData>(R"(
        bufTypes { id: 501 inFight: true baseResourceName: "buff_fury" }
        bufTypes { id: 502 baseResourceName: "buff_vigour" }
        bufTypes { id: 503 inFight: true baseResourceName: "buff_vigour" }
        groupLinks { groupId: 42086898 objectType: OT_BUF spec: 503 }
        guildLevels { level: 1 buff: 503 helperBonus: 0.25 })"),
                              false);
    pb::fight::Round& round = *log_.mutable_rounds(0);
    // One buff of each kind, and 999, which has no type at all. Only 501 is left for the grid.
    for (const int64_t id : {501, 502, 503, 999}) {
        round.add_attackerbuffs()->set_id(id);
    }
    round.add_defenderbuffs()->set_id(501);
    ArmyResultAnimationView* view = open();
    ASSERT_NE(view, nullptr);
    // Buffs belong to a round, so they show once round 0 is entered and not on the summary.
    view->switchToRound(0);

    // Not in the attacker's grid: a buff that does not act in fights, an unknown one and the clan's help.
    ASSERT_EQ(view->bufsGrid(true)->models().size(), 1u);
    EXPECT_EQ(view->bufsGrid(true)->models()[0]->getId(), 501);
    EXPECT_TRUE(view->helpBonusLayer(true)->isVisible());
    EXPECT_EQ(view->helpBonusValue(true)->text(), "+25%");
    EXPECT_EQ(view->bufsGrid(true)->position().y,
              view->helpBonusLayer(true)->position().y - view->helpBonusLayer(true)->contentSize().height)
        << "the grid steps down under the help";
    EXPECT_EQ(view->bufsGrid(false)->models().size(), 1u);
    EXPECT_FALSE(view->helpBonusLayer(false)->isVisible());
    EXPECT_EQ(view->helpBonusValue(false)->text(), "--");
    // Without help there is nothing to step under, and the grid takes the place of the help
    // itself.
    EXPECT_EQ(view->bufsGrid(false)->position().y, view->helpBonusLayer(false)->position().y);
    EXPECT_TRUE(view->cellOf("ATTACKER_0")->isBoostVisible()) << "the clan helped the attacker";
    EXPECT_FALSE(view->cellOf("DEFENDER_0")->isBoostVisible());
    step();
    shot("replay_buffs");

    // The next round has no buffs: the grids empty and the help goes.
    view->switchToRound(1);
    EXPECT_TRUE(view->bufsGrid(true)->cells().empty());
    EXPECT_FALSE(view->helpBonusLayer(true)->isVisible());
}

TEST_F(BattleReplayTest, TheWallTakesOnlyThePiecesThatTheCityHas) {
    // Each pair is a building type and its level. Both types are given here, so the full set of
    // eight pieces comes out.
    const auto walls = cityWall::pieces({{12968, 3}, {13887, 2}});
    ASSERT_EQ(walls.size(), 8u) << "seven pieces of the one type and the gate";
    EXPECT_EQ(walls[0].id(), 3);
    EXPECT_EQ(walls[0].buildingtypeid(), 13887);
    EXPECT_EQ(walls[0].y(), 21);
    EXPECT_EQ(walls[0].level(), 2);
    // The ids run on from 3 with the index, so the fifth piece is 7. It has level 3 and so belongs
    // to the other type.
    EXPECT_EQ(walls[4].id(), 7);
    EXPECT_EQ(walls[4].level(), 3);
    EXPECT_TRUE(ArmyResultAnimationView::ownWalls().empty()) << "no city, no wall";
    ArmyResultAnimationView* view = open();
    ASSERT_NE(view, nullptr);
    // The replay draws no wall either, since the player of this fixture has no city.
    EXPECT_TRUE(view->wallsLayer()->children().empty());
}
