/*
 * Plays through quests against a sandbox: claiming rewards, moving objectives by upgrades,
 * research, recruiting and mining, and watching the quest state that the server pushes. Requests
 * go through the peer, while the realm is also read and changed directly to set up a case or to
 * check what was saved. Replies and pushes share one stream of frames, and each helper consumes
 * what it reads. The order of the helper calls therefore decides which push a test sees. The clock
 * stands still until a test advances it, so timed work ends at a known moment.
 */
#include <map>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "city_builder_command.pb.h"
#include "city_command.pb.h"
#include "quest_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Peer.h"

namespace sandbox {
namespace {

using namespace std::chrono_literals;
namespace quest = pb::quest;

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr int kCityId = 0;
constexpr int kHall = 0;
constexpr int kBarracks = 1;
constexpr int kAcademy = 2;
constexpr int kOreMine = 7;
constexpr std::int64_t kTownQuest = 501;
// Finished but unclaimed at the start, so it can be claimed at once; its claim opens the research
// quest, while the recruit quest goes on waiting.
constexpr std::int64_t kArmyQuest = 502;
constexpr std::int64_t kResearchQuest = 503;
constexpr std::int64_t kRecruitQuest = 504;
constexpr std::int64_t kOreQuest = 505;

// Returns a copy, so it may be called on the temporary that awaitQuests() returns. An unknown id
// marks the test as failed and yields an empty entity.
quest::QuestEntity questIn(const quest::UserQuestsEntity& quests, std::int64_t questId) {
    for (const quest::QuestEntity& entity : quests.quests()) {
        if (entity.id() == questId) {
            return entity;
        }
    }
    ADD_FAILURE() << "no quest " << questId;
    return quest::QuestEntity::default_instance();
}

class QuestsTest : public testing::Test {
protected:
    QuestsTest() {
        // Set before the login, so the session begins with this balance.
        server.with([](Realm& realm) { realm.user().set_diamonds(10'000); });
        game.logIn();
    }

    /// The reply to the request; the pushes that come first are passed over.
    template <class Out>
    Out ask(Message&& request) {
        game.send(std::move(request));
        // An empty payload ends the wait as a failure. Pushes that arrive ahead of the reply are
        // dropped here, so a later awaitQuests() finds just those that come after it.
        for (Frame frame = game.receive(); !frame.payload.empty(); frame = game.receive()) {
            if (frame.operation.id != proto::Notification) {
                Out reply;
                EXPECT_TRUE(reply.ParseFromString(frame.payload));
                return reply;
            }
        }
        ADD_FAILURE() << "no reply came";
        return {};
    }

    /// The quest state of the next push that brings one; the other pushes are passed over.
    quest::UserQuestsEntity awaitQuests() {
        while (true) {
            const Frame frame = game.receive();
            if (frame.payload.empty()) {
                ADD_FAILURE() << "no quest state came";
                return {};
            }
            proto::Notification_out push;
            // The checks run from left to right: the payload is parsed as a push only if the frame
            // is a notification, and its message kind is read only after a successful parse.
            if (frame.operation.id == proto::Notification && push.ParseFromString(frame.payload) &&
                push.message() == proto::UpdateUserQuestsEntity_ntfc) {
                proto::UpdateUserQuestsEntity_ntfc_task task;
                EXPECT_TRUE(task.ParseFromString(push.data()));
                return task.userquestsentity();
            }
        }
    }

    /// Whatever comes before the reply to an echo: the pushes of what has happened so far.
    std::vector<int> pushesSoFar() {
        // The echo serves as a marker: its reply ends the reading, so a test can show that a push
        // did not come without waiting for a timeout. The pushes read on the way are used up,
        // which also clears the stream for the next awaitQuests().
        game.send(proto::Echo_in());
        std::vector<int> pushes;
        for (Frame frame = game.receive(); frame.operation.id != proto::Echo; frame = game.receive()) {
            proto::Notification_out push;
            if (frame.payload.empty()) {
                ADD_FAILURE() << "no echo came";
                // Without the break the loop would go on waiting for an echo after the stream has
                // run dry.
                break;
            }
            if (push.ParseFromString(frame.payload)) {
                pushes.push_back(push.message());
            }
        }
        return pushes;
    }

    // The quests as the realm holds them, copied out inside with(). This shows a change even if no
    // push announced it.
    quest::UserQuestsEntity saved() {
        quest::UserQuestsEntity quests;
        server.with([&](Realm& realm) { quests = realm.player().userquestsentity(); });
        return quests;
    }

    // Opens a quest directly in the record, without claiming the one before it in the line. An
    // unknown id changes nothing.
    void open(std::int64_t questId) {
        server.with([&](Realm& realm) {
            for (quest::QuestEntity& entity : *realm.player().mutable_userquestsentity()->mutable_quests()) {
                if (entity.id() == questId) {
                    entity.set_status(quest::QUESTSTATUS_AVAILABLE);
                    // Quest and objective each have a status of their own, and an opening through
                    // a claim sets both, as the claim test checks.
                    entity.mutable_objectives(0)->set_status(quest::QUESTOBJECTIVESTATUS_AVAILABLE);
                }
            }
        });
    }

    // The id of the mine's first process, which a pick-up request must name. It is read from the
    // realm and stays empty if the city has no such mine.
    std::string mineProcess() {
        std::string id;
        server.with([&](Realm& realm) {
            for (const go::Building& building : realm.city().building()) {
                if (building.id() == kOreMine) {
                    id = building.processes(0).id();
                }
            }
        });
        return id;
    }

    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
};

TEST_F(QuestsTest, AClaimPaysOnceAndOpensTheNextQuestOfTheLine) {
    proto::ClaimQuestReward_in claim;
    claim.set_questid(kTownQuest);
    // The two refusals differ: a quest that is not finished is forbidden, an id that no quest has
    // is incorrect data. The request is copied each time because the test changes and sends it
    // again.
    EXPECT_EQ(ask<proto::ClaimQuestReward_out>(proto::ClaimQuestReward_in(claim)).code(), cm::FORBIDEN);
    claim.set_questid(999);
    EXPECT_EQ(ask<proto::ClaimQuestReward_out>(proto::ClaimQuestReward_in(claim)).code(), cm::INCORRECTDATA);
    // A refused claim must not push any quest state. This also empties the stream before the claim
    // that succeeds.
    EXPECT_THAT(pushesSoFar(), testing::Not(testing::Contains(proto::UpdateUserQuestsEntity_ntfc)));

    // The reward is 800 ore and 800 wood; the ore store has room for 300 of it.
    std::map<cm::Resource, std::int64_t> before;
    server.with([&](Realm& realm) {
        for (cm::Account& account : *realm.city().mutable_accounts()) {
            if (account.resource() == cm::ORE) {
                account.set_count(capacityOf(realm, cm::ORE) - 300);
            }
            // Noted after the ore has been set, so the later comparison starts from the nearly
            // full store.
            before[account.resource()] = account.count();
        }
    });
    claim.set_questid(kArmyQuest);
    const auto paid = ask<proto::ClaimQuestReward_out>(proto::ClaimQuestReward_in(claim));
    ASSERT_EQ(paid.code(), cm::OK);
    EXPECT_EQ(paid.questid(), kArmyQuest);
    EXPECT_FALSE(paid.update().cities().empty());
    std::map<std::int64_t, std::int64_t> named;
    for (const cm::RobData& line : paid.robdata()) {
        EXPECT_EQ(line.type(), cm::OT_RESOURCE);
        // Adds up lines of the same resource, so the check holds however the reply splits an
        // amount.
        named[line.spec()] += line.stealvalue();
    }
    EXPECT_EQ(named, (std::map<std::int64_t, std::int64_t>{{cm::ORE, 300}, {cm::WOOD, 800}}))
        << "the claim names what the stores took";
    // What the reply names must match what the stores gained: 300 ore, since no more fitted, and
    // all 800 wood.
    server.with([&](Realm& realm) {
        EXPECT_EQ(amountOf(realm, cm::ORE), before[cm::ORE] + 300);
        EXPECT_EQ(amountOf(realm, cm::WOOD), before[cm::WOOD] + 800);
    });
    // The push comes after the reply; had it come before, ask() would have dropped it.
    const quest::UserQuestsEntity pushed = awaitQuests();
    EXPECT_EQ(questIn(pushed, kArmyQuest).status(), quest::QUESTSTATUS_CLAIMED);
    EXPECT_EQ(questIn(pushed, kResearchQuest).status(), quest::QUESTSTATUS_AVAILABLE);
    EXPECT_EQ(questIn(pushed, kResearchQuest).get_at(), kStartMs);
    EXPECT_EQ(questIn(pushed, kResearchQuest).objectives(0).status(), quest::QUESTOBJECTIVESTATUS_AVAILABLE);
    // One claim opens one step of the line, so the quest after the next still waits.
    EXPECT_EQ(questIn(pushed, kRecruitQuest).status(), quest::QUESTSTATUS_WAIT);
    // The quest is now claimed, and a second claim must not pay again.
    EXPECT_EQ(ask<proto::ClaimQuestReward_out>(std::move(claim)).code(), cm::FORBIDEN);
}

TEST_F(QuestsTest, ObjectivesFollowWhatThePlayerDoesWhicheverFeatureDoesIt) {
    // The hall at level 4, at once.
    proto::CBFastUpgrade_in upgrade;
    upgrade.set_cityid(kCityId);
    upgrade.set_buildingid(kHall);
    ASSERT_EQ(ask<proto::CBFastUpgrade_out>(std::move(upgrade)).code(), cm::OK);
    const quest::QuestEntity town = questIn(awaitQuests(), kTownQuest);
    EXPECT_EQ(town.status(), quest::QUESTSTATUS_FINISHED);
    EXPECT_EQ(town.finished_at(), kStartMs);
    // For this objective the progress is the level reached, not the number of upgrades made.
    EXPECT_EQ(town.objectives(0).progress(), 4);

    // Research, which ends on a tick.
    open(kResearchQuest);
    proto::TechUpgrade_in research;
    research.set_technologyid(202);
    research.set_cityid(kCityId);
    research.set_buildingid(kAcademy);
    ASSERT_EQ(ask<proto::TechUpgrade_out>(std::move(research)).code(), cm::OK);
    // Starting the research moves no objective; its end does. The echo also clears earlier pushes,
    // so the next quest state read is the one that the tick brings.
    EXPECT_THAT(pushesSoFar(), testing::Not(testing::Contains(proto::UpdateUserQuestsEntity_ntfc)));
    // Plate Armour's first level takes three minutes.
    server.advance(180s);
    EXPECT_EQ(questIn(awaitQuests(), kResearchQuest).status(), quest::QUESTSTATUS_FINISHED);

    // Recruits count from the quest's opening on: the ten Crossbowmen in the reserve do not.
    open(kRecruitQuest);
    proto::UnitCreate_in train;
    train.set_unittypeid(5008);
    train.set_cityid(kCityId);
    train.set_buildingid(kBarracks);
    train.set_cnt(4);
    train.set_diamonds(0);
    ASSERT_EQ(ask<proto::UnitCreate_out>(proto::UnitCreate_in(train)).code(), cm::OK);
    // Four recruits take 16 s, so 4 s each; the eight that follow take 32 s.
    server.advance(16s);
    const quest::QuestEntity recruits = questIn(awaitQuests(), kRecruitQuest);
    EXPECT_EQ(recruits.status(), quest::QUESTSTATUS_AVAILABLE);
    // Were the reserve counted as well, this would be 14 instead of 4.
    EXPECT_EQ(recruits.objectives(0).progress(), 4);
    train.set_cnt(8);
    ASSERT_EQ(ask<proto::UnitCreate_out>(std::move(train)).code(), cm::OK);
    server.advance(32s);
    const quest::QuestEntity hired = questIn(awaitQuests(), kRecruitQuest);
    EXPECT_EQ(hired.status(), quest::QUESTSTATUS_FINISHED);
    // 4 + 8 makes 12 recruits, but the progress stops at the 10 that finish the quest.
    EXPECT_EQ(hired.objectives(0).progress(), 10);

    // Ore counts when it comes from a mine, not when it comes otherwise.
    open(kOreQuest);
    // Gives the mine time to produce something to pick up. Halving the ore then makes room for it
    // in the store, and this direct change must not touch the quest either.
    server.advance(100s);
    server.with([](Realm& realm) {
        for (cm::Account& account : *realm.city().mutable_accounts()) {
            if (account.resource() == cm::ORE) {
                account.set_count(account.count() / 2);
            }
        }
    });
    EXPECT_THAT(pushesSoFar(), testing::Not(testing::Contains(proto::UpdateUserQuestsEntity_ntfc)));
    proto::TechPickUp_in collect;
    collect.set_processid(mineProcess());
    collect.set_buildingid(kOreMine);
    ASSERT_EQ(ask<proto::TechPickUp_out>(std::move(collect)).code(), cm::OK);
    const quest::QuestEntity ore = questIn(awaitQuests(), kOreQuest);
    EXPECT_EQ(ore.status(), quest::QUESTSTATUS_AVAILABLE);
    // The picked-up amount is not fixed here, just bounded: more than nothing, yet too little to
    // finish the quest.
    EXPECT_GT(ore.objectives(0).progress(), 0);
    EXPECT_LT(ore.objectives(0).progress(), 500);
    server.with([](Realm& realm) {
        for (cm::Account& account : *realm.city().mutable_accounts()) {
            if (account.resource() == cm::ORE) {
                account.set_count(account.count() + 1000);
            }
        }
    });
    EXPECT_THAT(pushesSoFar(), testing::Not(testing::Contains(proto::UpdateUserQuestsEntity_ntfc)));
    // Compares the saved progress too, since a silent change would not show among the pushes.
    EXPECT_EQ(questIn(saved(), kOreQuest).objectives(0).progress(), ore.objectives(0).progress());
}

TEST_F(QuestsTest, ADefenceSavePushesTheQuestsEvenWhenNoneMoved) {
    proto::ArmyEdit_in edit;
    edit.set_cityid(kCityId);
    edit.mutable_army()->set_id(0);
    edit.mutable_army()->set_cityid(kCityId);
    edit.set_intervalinhours(1);
    edit.set_contpay(false);
    ASSERT_EQ(ask<proto::ArmyEdit_out>(std::move(edit)).code(), cm::OK);
    // The save leaves the town quest as it was, and still a quest state must arrive: awaitQuests()
    // fails the test if none does.
    EXPECT_EQ(questIn(awaitQuests(), kTownQuest).status(), quest::QUESTSTATUS_AVAILABLE);
}

}  // namespace
}  // namespace sandbox
