/*
 * Plays battle reports in the driven game and checks what the replay, the mail, the chat and the
 * temple show for them. A report comes from the mail's first letters, from a fight recorded
 * straight into the realm, or from a raid that arrives as game time is stepped on. The fixture's
 * helpers act on one running game, so order counts: the city is entered first, a report is then
 * opened or awaited, and rounds are stepped after that. Several expected values are read from the
 * realm's fight log or from the parsed report, so that the screen is compared with the fight's own
 * record.
 */
#include <functional>
#include <map>
#include <optional>
#include <set>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "fight.pb.h"
#include "game.pb.h"

#include "engine/control/Button.h"
#include "engine/control/TableView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/mail/PostOffice.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/People.h"
#include "screens/battle/ArmyResultAnimationCell.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "screens/battle/BufsGrid.h"
#include "screens/chat/ChatView.h"
#include "screens/chat/ChatViewFightLog.h"
#include "screens/city/CityView.h"
#include "screens/post/PostView.h"
#include "screens/post/PostViewLetterCellFight.h"
#include "screens/temple/TempleTableCells.h"
#include "screens/temple/TempleWindow.h"
#include "support/Census.h"
#include "support/Drawn.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

// Compared with a report's attackerid() to tell her raid from the other battles in the mail.
constexpr int64_t kMirela = 106;  // one of the sample world's raiders

// The constructor leaves the city on screen with the news closed, so a test can tap the HUD
// straight away. The helpers return what they found and leave their windows open for the test to
// go on with.
class BattleJourney : public JourneyTest {
protected:
    BattleJourney() {
        enterCity();
        // The news may or may not be up on entry. It is closed where it shows, so that the taps
        // that follow reach the city's HUD.
        if (driver_.shows("NewsView")) {
            driver_.tap("NewsView/closeButton");
        }
        settle();
    }

    /// The battle report among the first letters, and its replay.
    ArmyResultAnimationView& openReport() {
        driver_.tap("postButton");
        driver_.wait("PostView");
        settle();
        // The battles tab is chosen by hand here, while openLetterOf counts on the mail opening
        // there for a new report.
        driver_.tap("AdvancedWindow/Battles");
        settle();
        driver_.tap("openFight");
        settle();
        return driver_.wait<ArmyResultAnimationView>("ArmyResultAnimationView");
    }

    /// Mirela raids half an hour after the world first meets her; the half hour passes in long frames. Her raid's
    /// report, from the letters.
    std::optional<proto::FightEnd_ntfc_task> awaitMirelasRaid() {
        // 61 frames of 30 seconds make 1830 seconds, half a minute more than the half hour that
        // the raid needs.
        for (int frame = 0; frame < 61; ++frame) {
            step(30);
        }
        settle();
        std::optional<proto::FightEnd_ntfc_task> raid;
        // The loop doesn't stop at a match, so with several raids of hers the last in the map's
        // order is returned. With none the optional stays empty, and the callers assert on that
        // before they read it.
        for (const auto& [id, letter] : Client::sharedInstance()->getPostOffice()->getLetters()) {
            proto::FightEnd_ntfc_task report;
            // The order of the conditions matters: the letter's type is checked before its data is
            // parsed as a fight, and the attacker is read only from a report that parsed.
            if (letter->getLetterType() == go::BATTLE && report.ParseFromString(letter->getDATA()) &&
                report.attackerid() == kMirela) {
                raid = report;
            }
        }
        return raid;
    }

    /// The mail, opened from the HUD on the battles where a new report is, and the letter of that fight in it.
    PostViewLetterCellFight* openLetterOf(int64_t fightId, const std::string& shotName) {
        driver_.tap("postButton");
        driver_.wait("PostView");
        settle();
        driver_.advance(0.5f);
        shot(shotName);
        PostViewLetterCellFight* found = nullptr;
        // Held in a std::function because the lambda calls itself by name, which a plain auto
        // variable doesn't allow. It walks the whole tree under the mail, and found stays null if
        // no row carries the fight.
        const std::function<void(engine::Node&)> seek = [&](engine::Node& node) {
            // A row can be without a letter, so the letter is checked here before its data is read
            // below.
            if (auto* row = dynamic_cast<PostViewLetterCellFight*>(&node); row && row->getLetter()) {
                proto::FightEnd_ntfc_task report;
                if (report.ParseFromString(row->getLetter()->getDATA()) && report.task().id() == fightId) {
                    found = row;
                }
            }
            for (const auto& child : node.children()) {
                seek(*child);
            }
        };
        seek(driver_.wait("PostView"));
        return found;
    }

    /// The wall stands whole on the window's ground, clear of both players' panels and of the words and figures around
    /// the field.
    void expectWallClearOfThePanels(const ArmyResultAnimationView& replay) {
        // World coordinates put the ground, the wall pieces and the panels on one scale, whichever
        // parent each of them hangs from.
        const engine::Rect ground =
            driver_.wait<engine::Node>("ArmyResultAnimationView/textureLayer").worldBoundingBox();
        for (const engine::Node* piece : replay.wallsLayer()->children()) {
            const std::optional<engine::Rect> box = drawnBox(*piece);
            // A failed ASSERT leaves this helper but not the test that called it, which goes on
            // with its next line. The macro also requires the helper to return void.
            ASSERT_TRUE(box) << piece->tag();
            // With the origin and the opposite corner both inside an upright rectangle, the whole
            // box is inside it.
            EXPECT_TRUE(ground.contains(box->origin) && ground.contains({box->maxX(), box->maxY()})) << piece->tag();
            for (const char* neighbour : {"attackerUserInfo", "defenderUserInfo", "roundsLabel", "wallDefence",
                                          "labelDefenceStrength", "defenderGeneralPortrait", "defenderGeneralExpLabel",
                                          "bufsGridRight", "lootPanel", "roundControlLayer"}) {
                const std::string name = std::string("ArmyResultAnimationView/") + neighbour;
                // A panel that this replay doesn't show can't be covered by the wall, so it is
                // passed over before the wait below asks for it.
                if (!driver_.shows(name)) {
                    continue;
                }
                const engine::Node& node = driver_.wait<engine::Node>(name);
                // Measured by what is drawn where there is something drawn, and otherwise by the
                // node's own box, whose width may be zero.
                const engine::Rect other = drawnBox(node).value_or(node.worldBoundingBox());
                if (other.size.width > 0) {  // an empty label takes no room
                    EXPECT_FALSE(box->intersects(other)) << piece->tag() << " " << neighbour;
                }
            }
        }
    }

    /// Auto-play on through the first report's rounds, each of which takes a few seconds.
    void playThrough(ArmyResultAnimationView& replay) {
        // Rounds are counted from zero, so a log of five rounds is over at round 4. The log is
        // that of fight 1001, the first report's, so this helper doesn't suit the replay of
        // another fight.
        const int last =
            server().with([](sandbox::Realm& realm) { return sandbox::foughtLog(realm, "1001")->rounds_size() - 1; });
        // At most 200 half-second steps, 100 seconds of play. A replay that stalls ends the loop
        // and fails the assertion below instead of hanging the test.
        for (int i = 0; i < 200 && replay.currentRound() < last; ++i) {
            step(0.5f);
        }
        ASSERT_EQ(replay.currentRound(), last);
    }
};

}  // namespace

TEST_F(BattleJourney, TheFirstBattleReportPlaysWithTheWallAndBothSidesBuffsAndHealingLeavesTheMail) {
    ArmyResultAnimationView& replay = openReport();
    EXPECT_TRUE(driver_.shows("attackerUserInfo/Grimwald"));
    EXPECT_TRUE(driver_.shows("defenderUserInfo/Wanderer"));
    // The tag tells the kind of a piece. A set drops repeats, so a wall with several pieces of one
    // kind still compares equal to the twelve kinds.
    std::set<int> pieces;
    for (const engine::Node* piece : replay.wallsLayer()->children()) {
        pieces.insert(piece->tag());
    }
    EXPECT_EQ(pieces, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}))
        << "the city holds every kind of wall piece";
    driver_.tap("replayButton");
    step(0.5f);
    // Half a second in, the replay is still on its first round, which counts as 0.
    EXPECT_EQ(replay.currentRound(), 0);
    EXPECT_FALSE(replay.helpBonusLayer(true)->isVisible()) << "nobody's clan helped";
    shot("replay_first_report");
    expectWallClearOfThePanels(replay);

    // npos means that the word was not found. On a failure the whole console is printed, to show
    // where it came from.
    EXPECT_EQ(console().find("Undefined"), std::string::npos) << console();

    playThrough(replay);
    shot("replay_first_report_summary");
    // Asserted and not just expected, since the tap on the next line needs the button to be there.
    ASSERT_TRUE(driver_.shows("buttonRecover"));
    driver_.tap("buttonRecover");
    settle();
    EXPECT_FALSE(driver_.shows("ArmyResultAnimationView"));
    EXPECT_FALSE(driver_.shows("PostView")) << "healing leaves the mail too";
}

/// The replay at the second week's corner phones, where the city's wall stood among the columns of the field.
class BattleReplayShapeJourney : public BattleJourney, public testing::WithParamInterface<engine::Size> {
protected:
    // The base constructor runs first, so the city has already been entered when the frame takes
    // the test's shape. The report is opened after that, in the new frame.
    BattleReplayShapeJourney() { engine::Director::instance().setFrameSize(GetParam()); }
};

TEST_P(BattleReplayShapeJourney, TheWallStandsBehindTheDefendersClearOfEveryColumnsTroopsAndFigures) {
    ArmyResultAnimationView& replay = openReport();
    driver_.tap("replayButton");
    step(0.5f);
    shot("replay_wall_" + std::to_string(static_cast<int>(GetParam().width)) + "x" +
         std::to_string(static_cast<int>(GetParam().height)));
    // The wall is compared with the troops by drawn pixels, not by boxes, because two boxes can
    // overlap where neither has anything drawn.
    const DrawnPixels wall(*replay.wallsLayer(), {}, DrawnPixels::Of::Pictures);
    // An empty wall would meet nothing, and every column would then pass without a real
    // comparison.
    ASSERT_FALSE(wall.empty());
    const engine::Rect field = driver_.wait<engine::Node>("ArmyResultAnimationView/battleField").worldBoundingBox();
    size_t cells = 0;
    for (const ArmyResultColumn& column : replay.columns()) {
        const ArmyResultAnimationCell* cell = replay.cellOf(column.getID());
        // A column may have no cell, or one that is detached or hidden. None of these stands on
        // the field, so they are neither compared nor counted.
        if (!cell || !cell->parent() || !cell->isVisible()) {
            continue;
        }
        ++cells;
        EXPECT_FALSE(wall.meets(DrawnPixels(*cell))) << "the wall over the column " << column.getID();
    }
    // Guards the loop above, which would also pass if it had skipped every column.
    EXPECT_GE(cells, 8u) << "both sides' columns stand on the field";
    // The wall's left edge must not lie left of the field's middle. On a field from x 100 to x
    // 1100, for example, it has to start at 600 or beyond.
    EXPECT_GE(wall.box().minX(), field.midX()) << "the wall stands on the defenders' side of the front";
    expectWallClearOfThePanels(replay);
}

INSTANTIATE_TEST_SUITE_P(CornerShapes, BattleReplayShapeJourney,
                         testing::Values(engine::Size{1176, 664}, engine::Size{2220, 1080}),
                         [](const testing::TestParamInfo<engine::Size>& shape) {
                             // Names each case by its shape, such as 1176x664. A test name may
                             // hold only letters, digits and underscores, so the sizes are cut to
                             // whole numbers and joined by an x.
                             return std::to_string(static_cast<int>(shape.param.width)) + "x" +
                                    std::to_string(static_cast<int>(shape.param.height));
                         });

TEST_F(BattleJourney, TheMailsLettersUnderTheReplayComeBackAsItClosesAndOpenTheirReplayAgain) {
    ArmyResultAnimationView& replay = openReport();
    ASSERT_NE(replay.getPostView(), nullptr);
    // The mail that it was opened over is left out while the replay stands over it, whatever the shape: the mail's
    // grown frame would show around it.
    EXPECT_FALSE(driver_.shows("PostView"));
    // The button belongs to a letter in the mail, so it has to go out of sight together with the
    // mail.
    EXPECT_FALSE(driver_.shows("openFight"));
    driver_.tap("replayButton");
    step(1.5f);
    EXPECT_FALSE(driver_.shows("PostView")) << "the letters stay as they were while the replay plays";

    driver_.tap("ArmyResultAnimationView/closeButton");
    settle();
    EXPECT_FALSE(driver_.shows("ArmyResultAnimationView"));
    ASSERT_TRUE(driver_.shows("PostView")) << "the mail is whole again";
    ASSERT_TRUE(driver_.shows("openFight"));

    // The second opening shows that the letter's button still works after the mail has come back.
    // This replay is left by the back key and the first by its close button, so both ways out are
    // covered.
    driver_.tap("openFight");
    settle();
    driver_.wait<ArmyResultAnimationView>("ArmyResultAnimationView");
    EXPECT_FALSE(driver_.shows("PostView"));
    driver_.back();
    settle();
    EXPECT_FALSE(driver_.shows("ArmyResultAnimationView"));
    EXPECT_TRUE(driver_.shows("PostView")) << "the back key brings the letters back too";
}

TEST_F(BattleJourney, TheBuffsOfEachSideShowInTheReplay) {
    // The fight is recorded straight into the realm, so the buffs on each side are known exactly:
    // 301 and 302 for the attacker, 302 alone for the defender.
    const std::string ftId = server().with([](sandbox::Realm& realm) {
        sandbox::FightSides sides;
        const cm::Location& raider = sandbox::people(realm).locations(0);
        sides.attacker = sandbox::garrisonOf(raider);
        sides.attackerSud = *sandbox::profileOf(realm, raider.sud_().id());
        sides.defender = realm.city().defencearmy();
        sides.defenderSud = realm.profile();
        sides.target.set_targettype(cm::TT_CITY);
        sides.attackerBuffs = {301, 302};
        sides.defenderBuffs = {302};
        return sandbox::recordFight(realm, sides).ftId;
    });
    ArmyResultAnimationView* replay = ArmyResultAnimationView::loadWithFtId(ftId, "0", {}, {});
    ASSERT_NE(replay, nullptr);
    settle();
    driver_.tap("replayButton");
    step(0.5f);
    // The argument true asks for the attacker's grid and false for the defender's, hence two
    // models here and one below.
    EXPECT_EQ(replay->bufsGrid(true)->models().size(), 2u);
    EXPECT_EQ(replay->bufsGrid(false)->models().size(), 1u);
    // The models are the data and the cells are what is laid out for them, so both of the
    // attacker's buffs must have got a cell.
    EXPECT_EQ(replay->bufsGrid(true)->cells().size(), 2u);
}

TEST_F(BattleJourney, TheChatLinkOfTheDefendersReplayOpensTheClanTabWithTheFightTag) {
    ArmyResultAnimationView& replay = openReport();
    driver_.tap("replayButton");
    playThrough(replay);
    driver_.tap("chatLinkButton");
    settle();
    ChatView& chat = driver_.wait<ChatView>("ChatView");
    EXPECT_EQ(chat.getCurrentTab(), ChatView::kEnglishTab) << "tab 2 is that of the player's language";
    // The tag carries the id of the fight, 1001, and the line break at its end is part of the
    // expected text.
    EXPECT_EQ(chat.getEditBox()->text(), "[fight=1001,a=0]\n");
    EXPECT_FALSE(driver_.shows("ArmyResultAnimationView"));
    EXPECT_FALSE(driver_.shows("PostView"));
}

TEST_F(BattleJourney, AFightLineInTheChatOpensItsReplayOnlyForAnIdOfDigits) {
    // The second id differs from the first by one letter among its digits, so a check of its
    // length or of its first character would not be enough to refuse it.
    for (const auto& [id, opens] : {std::pair{"1001", true}, {"10a1", false}}) {
        ChatViewFightLog* line = ChatViewFightLog::LOAD();
        ASSERT_NE(line, nullptr);
        line->setFightData(id, "1");
        // The line is put straight into the running scene, without a chat around it. It is taken
        // out again at the end of each pass, so that the next search by name finds the new line.
        engine::Director::instance().runningScene()->addChild(line, 1000);
        step();
        // A line that can open nothing offers no link.
        ASSERT_EQ(census::takesATap(*driver_.find("ChatViewFightLog/reButton")), opens) << id;
        if (opens) {
            driver_.tap("ChatViewFightLog/reButton");
            settle();
        }
        EXPECT_EQ(driver_.shows("ArmyResultAnimationView"), opens) << id;
        line->removeFromParent();
        // Only the first pass should have opened a replay. It is closed here, because the second
        // pass would otherwise find it still showing and fail.
        if (auto* replay = driver_.find("ArmyResultAnimationView")) {
            dynamic_cast<ArmyResultAnimationView&>(*replay).onCloseButtonPress();
        }
        settle();
    }
}

TEST_F(BattleJourney, ARaidsReportArrivesAsALetterAndItsFightPlays) {
    const std::optional<proto::FightEnd_ntfc_task> raid = awaitMirelasRaid();
    ASSERT_TRUE(raid) << "the raid's report is among the letters";
    EXPECT_FALSE(raid->dllog().empty()) << "its letter offers the replay";
    // Loaded from the parsed report itself, without going through the mail.
    ArmyResultAnimationView* replay = ArmyResultAnimationView::loadWithUrl(*raid);
    ASSERT_NE(replay, nullptr);
    step();
    EXPECT_TRUE(driver_.shows("attackerUserInfo/Mirela"));
    // The summary is up after a single step, with no tap on the replay button.
    EXPECT_TRUE(driver_.shows("ArmyResultAnimationSummary"));
    shot("replay_raid");
}

/// On the 19.5:9 of a large phone, where a report's Heal opened a temple of wounded from no battle of the player's.
class BattleLargePhoneJourney : public BattleJourney {
protected:
    BattleLargePhoneJourney() { engine::Director::instance().setFrameSize({2778, 1284}); }
};

TEST_F(BattleLargePhoneJourney, TheFallenOfARaidWaitInTheTempleThatTheReportsHealOpens) {
    // The temple holds no one of the sample: what it holds, the raid brought.
    server().with(
        [](sandbox::Realm& realm) { realm.record<proto::UpdateHospitalInfo_ntfc_task>("hospital").clear_units(); });
    // Emptying the realm's record changes the server's side, and this push of a message without
    // units tells the client. Both come before the raid, so that its wounded are not wiped out
    // with the sample's.
    server().push(proto::UpdateHospitalInfo_ntfc, proto::UpdateHospitalInfo_ntfc_task());
    settle();
    const std::optional<proto::FightEnd_ntfc_task> raid = awaitMirelasRaid();
    ASSERT_TRUE(raid);
    // The player's units that the raid killed, by the log.
    const auto log = server().with(
        [&](sandbox::Realm& realm) { return *sandbox::foughtLog(realm, std::to_string(raid->task().id())); });
    std::map<int64_t, int64_t> fallen;
    for (const pb::fight::FightColumn& column : log.settings().defendercolumns()) {
        for (const auto& line : column.lines()) {
            for (const auto& pack : line.packs()) {
                // Packs without a unit type and cannons are left out. The rest add up by type over
                // all columns and lines: packs of 4 and 6 of one type make 10.
                if (pack.typeid_() != 0 && !pack.iscannon()) {
                    fallen[pack.typeid_()] += pack.count();
                }
            }
        }
    }
    ASSERT_FALSE(fallen.empty()) << "the raid met a garrison";

    // The raid's letter, and its replay from the letter's own button.
    PostViewLetterCellFight* letter = openLetterOf(raid->task().id(), "raid-letters");
    ASSERT_NE(letter, nullptr);
    // Searched for under this letter alone, because other battles in the mail can have a button of
    // the same name.
    engine::Button* open = findNamed<engine::Button>(*letter, "openFight");
    ASSERT_NE(open, nullptr);
    driver_.tap(*open);
    settle();
    auto& replay = driver_.wait<ArmyResultAnimationView>("ArmyResultAnimationView");
    // Waits for the button itself and not for a round, for at most 400 half-second steps, or 200
    // seconds of play.
    for (int i = 0; i < 400 && !driver_.shows("buttonRecover"); ++i) {
        step(0.5f);
    }
    ASSERT_TRUE(driver_.shows("buttonRecover")) << replay.currentRound();
    shot("raid-report-heal");
    driver_.tap("buttonRecover");
    settle();
    auto& temple = driver_.wait<TempleWindow>("TempleWindow");
    driver_.advance(0.3f);
    shot("raid-temple");
    EXPECT_FALSE(driver_.shows("Nobody waits for healing"));
    engine::TableView& table = *temple.getAggregatorTable()->getTableView();
    size_t rows = 0;
    // A dynamic_cast of a null pointer gives null, so the loop ends at the first index without a
    // cell of this type. The counter is declared outside because it is checked afterwards.
    for (; auto* cell = dynamic_cast<TempleAggregatorTableCell*>(table.cellAtIndex(rows)); ++rows) {
        // Tests one direction only: each troop in the temple must be among the raid's, but a type
        // that fought may be missing from the temple.
        EXPECT_TRUE(fallen.contains(cell->getData()->unitTypeId))
            << "a wounded troop that did not fight: " << cell->getData()->unitTypeId;
    }
    EXPECT_GT(rows, 0u);
}

TEST_F(BattleLargePhoneJourney, AHeldOffRaidsLetterNamesTheSoulsThatTheFightWon) {
    const std::optional<proto::FightEnd_ntfc_task> raid = awaitMirelasRaid();
    ASSERT_TRUE(raid);
    // The status is told from the player's side, so WINNER in a report where Mirela attacked means
    // that the defence won.
    ASSERT_EQ(raid->status(), cm::WINNER) << "the garrison held";
    ASSERT_GT(raid->defenderspirits(), 0);
    ASSERT_TRUE(raid->loot().empty()) << "Mirela carried nothing off";
    const int64_t souls = Client::sharedInstance()->getUser().spirits();
    // Not an exact match, since the player may have owned souls before the raid.
    EXPECT_GE(souls, raid->defenderspirits()) << "the souls were gathered";

    PostViewLetterCellFight* letter = openLetterOf(raid->task().id(), "raid-held-letter");
    ASSERT_NE(letter, nullptr);
    // What the fight won stands in the letter, as a plain figure among its totals.
    engine::Node* totals = findNamed<engine::Node>(*letter, "resourceLayer");
    ASSERT_NE(totals, nullptr);
    const std::string figure = std::to_string(raid->defenderspirits());
    bool shown = false;
    const std::function<void(engine::Node&)> seek = [&](engine::Node& node) {
        // A hidden node is skipped together with all that is under it, so a figure in a hidden
        // branch doesn't count as shown.
        if (!node.isVisible()) {
            return;
        }
        // The whole text has to match, so 5 is not found in a label that reads 15.
        if (auto* label = dynamic_cast<engine::Label*>(&node); label && label->text() == figure) {
            shown = true;
        }
        for (const auto& child : node.children()) {
            seek(*child);
        }
    };
    EXPECT_TRUE(totals->isVisible()) << "the letter's totals";
    seek(*totals);
    EXPECT_TRUE(shown) << "the " << figure << " souls that the raid left";
}

TEST_F(BattleLargePhoneJourney, TheFirstReportsHealOpensATempleOfTheWoundedThatItsFightLeft) {
    ArmyResultAnimationView& replay = openReport();
    // The replay button is not tapped here. The Heal button has to come up by itself within 20
    // half-second steps, or 10 seconds.
    for (int i = 0; i < 20 && !driver_.shows("buttonRecover"); ++i) {
        step(0.5f);
    }
    ASSERT_TRUE(driver_.shows("buttonRecover")) << replay.currentRound();
    driver_.tap("buttonRecover");
    settle();
    auto& temple = driver_.wait<TempleWindow>("TempleWindow");
    driver_.advance(0.3f);
    shot("first-report-temple");
    // Unit type to the count as the row words it. Of ten fallen, 30 in a hundred are 3. Of eight
    // they are 2.4, and the row shows 2.
    std::map<int64_t, std::string> wounded;
    engine::TableView& table = *temple.getAggregatorTable()->getTableView();
    for (size_t row = 0; auto* cell = dynamic_cast<TempleAggregatorTableCell*>(table.cellAtIndex(row)); ++row) {
        wounded[cell->getData()->unitTypeId] = cell->getData()->countText;
    }
    // Grimwald's raid killed the ten pikemen and the eight knights of the garrison, and a temple of the first level
    // keeps 30 in a hundred of the fallen; nobody else of the player's has fought.
    EXPECT_EQ(wounded, (std::map<int64_t, std::string>{{4993, "3"}, {5007, "2"}}));
}
