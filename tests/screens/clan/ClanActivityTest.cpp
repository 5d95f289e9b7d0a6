/*
 * Checks the list of marches that a clan's general sees, and the links written for the clan's
 * fights. A test first sets the player's role in the sandbox realm and scripts the reply to the
 * report request, since open() signs in and waits until the layer has its answer. The tests then
 * move time on and compare the marches left in the layer with the strike times in that reply.
 */
#include <gmock/gmock.h>

#include "army_command.pb.h"

#include "engine/control/Button.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "sandbox/features/People.h"
#include "screens/clan/battles/ClanActivityLayer.h"
#include "screens/clan/battles/ClanBattlesLayer.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"

namespace {

constexpr int64_t kPlayerId = 7;
constexpr int64_t kMate = 112;
constexpr int64_t kRival = 106;
constexpr int kMarches = 14;

class ClanActivityTest : public Online<ViewTest> {
protected:
    // Sets the role wherever the player is listed as a member, in whichever clan that is; if none
    // lists him, nothing changes. The tests call it before logIn(), so that the sign-in meets the
    // role already in place.
    void makePlayer(pb::guild::GuildRole role) {
        server().with([role](sandbox::Realm& realm) {
            for (pb::guild::Guild& clan : *sandbox::clans(realm).mutable_guilds()) {
                for (pb::guild::GuildMember& member : *clan.mutable_members_()) {
                    if (member.id() == kPlayerId) {
                        member.set_role(role);
                    }
                }
            }
        });
    }

    /// A report of marches that strike one second apart, the first after `firstInSeconds`.
    void reportMarches(int firstInSeconds) {
        server().on(
            [firstInSeconds](sandbox::Realm& realm, const proto::GTactikReport_in&, proto::GTactikReport_out& reply) {
                for (int index = 0; index < kMarches; ++index) {
                    pb::army::Army& army = *reply.add_attackers();
                    army.set_id(index + 1);
                    army.set_userid(kMate);
                    army.set_starttime(realm.nowMs() - 60'000);
                    // With firstInSeconds at 3, the first march strikes 3 s after the request and
                    // the last, index 13, 16 s after it. The times count from the moment the reply
                    // is made, not from the call of reportMarches().
                    army.set_attacktime(realm.nowMs() + (firstInSeconds + index) * 1000);
                    army.set_blocktime(army.attacktime());
                    army.mutable_targetdata()->set_userid(kRival);
                }
                // The reply carries the profile of each side once, however many marches name it.
                for (const int64_t id : {kMate, kRival}) {
                    *reply.add_suds() = *sandbox::profileOf(realm, id);
                }
            });
    }

    ClanActivityLayer& open() {
        logIn();
        auto* layer = show(ClanActivityLayer::Load());
        settle();
        return *layer;
    }
};

TEST_F(ClanActivityTest, OnlyAGeneralIsToldOfTheMarches) {
    makePlayer(pb::guild::MEMBER);
    ClanActivityLayer& layer = open();
    // The layer must stay silent while it is open too, not only as it opens.
    advance(12);
    settle();
    EXPECT_TRUE(server().received<proto::GTactikReport_in>().empty());
    EXPECT_TRUE(layer.getArmies().empty());
    EXPECT_TRUE(driver_.shows("tableEmpty"));
}

TEST_F(ClanActivityTest, MarchesStrikeOffTheListAndTheTickReachesRowsScrolledAway) {
    makePlayer(pb::guild::GENERAL);
    reportMarches(3);
    ClanActivityLayer& layer = open();
    ASSERT_EQ(layer.getArmies().size(), static_cast<size_t>(kMarches));
    // The first march in the reply is the top row.
    EXPECT_EQ(layer.getArmies().back().id(), 1);
    const size_t rows = layer.getRowCells().size();
    ASSERT_GT(rows, 0u);

    // Scrolling lets the table release rows, which the one-second tick still counts down.
    layer.getTable()->setContentOffsetClamped({0, 0});
    advance(0.1);
    layer.getTable()->setContentOffsetClamped(layer.getTable()->minContentOffset());
    // With the 0.1 s above this stays short of the first strike at 3 s, so the tick may touch the
    // rows but must remove none.
    advance(1.2);
    EXPECT_EQ(layer.getArmies().size(), static_cast<size_t>(kMarches));

    // About 4.3 s have now passed, so the marches due at 3 s and 4 s have struck and the list must
    // be shorter.
    advance(3);
    const int64_t now = Client::sharedInstance()->getProcessCenter()->getServerTime();
    // The tick comes once a second, and takes every march that has struck by then.
    for (const pb::army::Army& army : layer.getArmies()) {
        // A march that struck after the last tick may still be listed, so up to one second of
        // lateness is allowed.
        EXPECT_GT(army.attacktime(), now - 1000);
    }
    EXPECT_LT(layer.getArmies().size(), static_cast<size_t>(kMarches));
}

TEST_F(ClanActivityTest, AFightLinkNamesTheSideOfTheClan) {
    makePlayer(pb::guild::GENERAL);
    logIn();
    go::FightResult ours;
    ours.set_fightid(4711);
    ours.set_attackerid(kMate);
    ours.set_defenderid(kRival);
    // The copy keeps the fight's id and only the sides are swapped, so the two links can differ
    // only by who attacked.
    go::FightResult theirs = ours;
    theirs.set_attackerid(kRival);
    theirs.set_defenderid(kMate);
    EXPECT_EQ(ClanBattlesLayer::linkOf(ours), "[fight=4711,a=1]");
    EXPECT_EQ(ClanBattlesLayer::sideOf(ours), "1");
    EXPECT_EQ(ClanBattlesLayer::linkOf(theirs), "[fight=4711,a=0]");
    EXPECT_EQ(ClanBattlesLayer::sideOf(theirs), "0");
}

}  // namespace
