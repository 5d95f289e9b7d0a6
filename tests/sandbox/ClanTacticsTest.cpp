/*
 * Checks a clan's war report against a sandbox server: who may read it, whether its rows agree
 * with the stored replays, and what it costs to act on it. Each test first raises the player's
 * role by editing the realm directly, then talks to the server through a logged-in peer, as a
 * client would. Replies are compared with each other or with the realm behind them. The clock is
 * stopped at a fixed time.
 */
#include <set>

#include <gmock/gmock.h>

#include "army_command.pb.h"

#include "sandbox/Peer.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/People.h"

namespace sandbox {
namespace {

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr std::int64_t kPlayerId = 7;

class ClanTacticsTest : public testing::Test {
protected:
    ClanTacticsTest() { game.logIn(); }

    // Walks all clans instead of asking for an id, so it works wherever the player is a member; if
    // no row matches, nothing changes.
    void makePlayer(pb::guild::GuildRole role) {
        server.with([role](Realm& realm) {
            for (pb::guild::Guild& clan : *clans(realm).mutable_guilds()) {
                for (pb::guild::GuildMember& member : *clan.mutable_members_()) {
                    if (member.id() == kPlayerId) {
                        member.set_role(role);
                    }
                }
            }
        });
    }

    template <class Out, class In>
    Out ask(In&& request) {
        return game.askPastPushes<Out>(std::forward<In>(request));
    }

    // Declared before the peer, which is built from it and so must also be destroyed first. Both
    // exist by the time the constructor's body logs in.
    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
};

TEST_F(ClanTacticsTest, OnlyAGeneralHearsOfTheMarchesAndTheFightsOldestFirst) {
    // Asked before the role is raised, so the refusal shows that the role makes the difference.
    EXPECT_NE(ask<proto::GTactikReport_out>(proto::GTactikReport_in()).code(), cm::OK);
    makePlayer(pb::guild::GENERAL);
    const auto report = ask<proto::GTactikReport_out>(proto::GTactikReport_in());
    ASSERT_EQ(report.code(), cm::OK);
    EXPECT_FALSE(report.attackers().empty());
    EXPECT_FALSE(report.defender().empty());
    ASSERT_GT(report.results_size(), 1);
    // Compares just the two ends of the list, which is why more than one result is required above.
    EXPECT_LT(report.results(0).fighttimems(), report.results(report.results_size() - 1).fighttimems());
    for (const pb::army::Army& army : report.defender()) {
        // A rival's units stay hidden until a general pays to look.
        EXPECT_EQ(army.columns(0).unit_size(), 0);
    }
}

TEST_F(ClanTacticsTest, EveryFightOfTheLogIsAFightOfSomeRoundsWhoseRowTellsWhatItsReplayShows) {
    makePlayer(pb::guild::GENERAL);
    const auto report = ask<proto::GTactikReport_out>(proto::GTactikReport_in());
    ASSERT_GT(report.results_size(), 1);
    std::set<bool> outcomes;
    for (const go::FightResult& fight : report.results()) {
        pb::fight::FightAnimationData log;
        server.with([&](Realm& realm) {
            const auto* kept = foughtLog(realm, std::to_string(fight.fightid()));
            ASSERT_NE(kept, nullptr) << "the replay of fight " << fight.fightid() << " opens";
            // Copied out through the pointer while the realm is at hand; the checks below then
            // work on their own log.
            log = *kept;
        });
        // Rounds of blows besides the line-up and the loot, as the player's own fights have.
        EXPECT_GE(log.rounds_size() - 2, 3) << fight.fightid();
        const bool won = log.settings().winneruserid() == fight.attackerid();
        outcomes.insert(won);
        EXPECT_EQ(fight.status(), won ? cm::WINNER : cm::LOOSER);
        EXPECT_EQ(fight.strength(), log.settings().deltaattackerstrength());
        EXPECT_EQ(fight.spirits(), log.settings().attackerspirits());
        std::int64_t loot = 0;
        for (const cm::RobData& taken : fight.loot()) {
            loot += taken.stealvalue();
        }
        // Loot is summed over all its entries, and must be positive for a won fight and zero for a
        // lost one.
        EXPECT_EQ(loot > 0, won) << fight.fightid();
    }
    // A set of bools holds two entries only if both values occurred, so neither branch of the
    // checks above went untried.
    EXPECT_EQ(outcomes.size(), 2u) << "some are won and some lost";
    EXPECT_EQ(ask<proto::GTactikReport_out>(proto::GTactikReport_in()).results(0).status(), report.results(0).status())
        << "each fight is fought once";
}

TEST_F(ClanTacticsTest, AMatesMarchIsHurriedForItsPriceAndARivalsLookedAtForRubies) {
    makePlayer(pb::guild::GENERAL);
    const auto report = ask<proto::GTactikReport_out>(proto::GTactikReport_in());
    ASSERT_FALSE(report.attackers().empty());
    const pb::army::Army& mate = report.attackers(report.attackers_size() - 1);
    proto::GArmySpeedUp_in hurry;
    hurry.set_userid(mate.userid());
    hurry.set_armyid(mate.id());
    hurry.set_diamonds(0);
    // The request is copied because ask takes an rvalue and the same message is sent again with a
    // higher offer.
    EXPECT_EQ(ask<proto::GArmySpeedUp_out>(proto::GArmySpeedUp_in(hurry)).code(), cm::LOWDIAMONDS);
    hurry.set_diamonds(1000);
    EXPECT_EQ(ask<proto::GArmySpeedUp_out>(proto::GArmySpeedUp_in(hurry)).code(), cm::OK);
    const auto after = ask<proto::GTactikReport_out>(proto::GTactikReport_in());
    for (const pb::army::Army& army : after.attackers()) {
        // A march that was hurried must have left the list of attackers.
        EXPECT_NE(army.id(), mate.id());
    }

    ASSERT_FALSE(report.defender().empty());
    proto::GArmyShow_in look;
    // The army is named by its attackftid here, not by user and army id as in the speed-up. Its
    // first column, empty in the report, must now hold units.
    look.set_attackftid(report.defender(0).attackftid());
    const auto shown = ask<proto::GArmyShow_out>(std::move(look));
    ASSERT_EQ(shown.code(), cm::OK);
    EXPECT_GT(shown.army().columns(0).unit_size(), 0);
}

}  // namespace
}  // namespace sandbox
