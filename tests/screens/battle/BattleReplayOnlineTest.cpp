/*
 * Takes one battle from the server to the screen: the sandbox records a fight lost by the
 * logged-in player, and the letter that reports it opens the replay. The test then checks the
 * summary from the defender's side and steps through the first rounds.
 */
#include <gmock/gmock.h>

#include "army_command.pb.h"

#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/window/MainView.h"
#include "sandbox/features/Fights.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"

namespace {

constexpr int64_t kPikeman = 4993;

// Gives each count a column of its own with one pack of level 1 pikemen; {5, 5, 5} makes columns
// 0, 1 and 2.
pb::army::Army armyOf(std::initializer_list<int> counts) {
    pb::army::Army army;
    army.set_id(1);
    army.set_cityid(0);
    int id = 0;
    for (const int count : counts) {
        pb::army::Column& column = *army.add_columns();
        column.set_id(id++);
        pb::unit::Unit& unit = *column.add_unit();
        unit.set_unittypeid(kPikeman);
        unit.set_count(count);
        unit.set_level(1);
    }
    return army;
}

class BattleReplayOnline : public Online<ViewTest> {
protected:
    BattleReplayOnline() {
        logIn();
        MainView::sharedInstance()->setRootView(scene_);
    }
    // The shared MainView outlives the fixture, so it must let go of the scene.
    ~BattleReplayOnline() override { MainView::sharedInstance()->setRootView(nullptr); }
};

}  // namespace

TEST_F(BattleReplayOnline, ABattleLetterOpensTheFightThatTheServerKept) {
    sandbox::FoughtFight fought;
    cm::ShortUserData attacker;
    cm::ShortUserData player;
    // The realm is reached only inside this call, so the result goes out through variables
    // captured by reference.
    server().with([&](sandbox::Realm& realm) {
        player = realm.profile();
        attacker.set_id(900001);
        attacker.set_nickname("Raider");
        sandbox::FightSides sides;
        sides.attacker = armyOf({30, 30});
        sides.defender = armyOf({5, 5, 5});
        sides.attacker.set_generalid(31);
        sides.attackerSud = attacker;
        sides.defenderSud = player;
        cm::RobData gold;
        gold.set_spec(cm::GOLD);
        gold.set_initvalue(5000);
        sides.town = {gold};
        // A fifth of the town's 5000 gold is 1000, which leaves the 4 000 read from the loot label
        // below.
        sides.robPercent = 20;
        sides.target.set_targettype(cm::TT_CITY);
        fought = sandbox::recordFight(realm, sides);
    });
    // The checks for a defeat and for the attacking general's gain rest on this, so there is no
    // point in going on without it.
    ASSERT_TRUE(fought.attackerWins);

    proto::FightEnd_ntfc_task letter;
    letter.set_status(cm::LOOSER);
    // The recorded id is text while the letter carries a number; stoll throws if it is not
    // numeric.
    letter.mutable_task()->set_id(std::stoll(fought.ftId));
    letter.mutable_task()->set_attacktime(0);
    letter.set_defenderid(Client::sharedInstance()->getUser().id());
    ArmyResultAnimationView* view = ArmyResultAnimationView::loadWithUrl(letter);
    ASSERT_NE(view, nullptr);
    step();
    EXPECT_TRUE(driver_.shows("ArmyResultAnimationSummary"));
    auto* result = dynamic_cast<engine::Label*>(driver_.find("labelFResult"));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->text(), "Defeat") << "seen from the defender's side";
    EXPECT_EQ(view->lootLabel(8)->text(), "4 000");
    EXPECT_TRUE(driver_.shows("attackerGeneralPortrait"));
    auto* experience = dynamic_cast<engine::Label*>(driver_.find("attackerGeneralExpLabel"));
    ASSERT_NE(experience, nullptr);
    EXPECT_EQ(experience->text(), "Exp: 120") << "the winner's general gains";
    // Only the attacking army was given a general.
    EXPECT_FALSE(driver_.shows("defenderGeneralPortrait"));

    driver_.tap("replayButton");
    step();
    EXPECT_EQ(view->currentRound(), 0) << "the line-up";
    shot("replay_sandbox");
    driver_.tap("forwardButton");
    step();
    EXPECT_EQ(view->currentRound(), 1);
}
