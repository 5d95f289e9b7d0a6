/*
 * Checks the state that the client singleton keeps: stored credentials, the two user records,
 * level-up objects, search targets and attack notices. Server messages are written as protobuf
 * text and passed to the setters. Tests that need a new launch save, reopen the stores and load
 * again, so that what they read comes from storage and not from memory.
 */
#include <gmock/gmock.h>

#include "logic/model/Client.h"
#include "logic/model/informer/UserChangeInformer.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/CommonUtils.h"
#include "logic/platform/CredentialStore.h"
#include "logic/platform/ServiceSettings.h"
#include "support/LogicTest.h"
#include "support/Messages.h"

namespace {

class ClientTest : public LogicTest {
protected:
    // The singleton is shared by all parts of a test, so changes made through this reference are
    // what later calls see.
    Client& client = *Client::sharedInstance();
};

TEST_F(ClientTest, CredentialsStartFromTheDeviceAndSurviveALaunch) {
    client.loadUserInfo();
    EXPECT_TRUE(ApplicationMetrics::_firstRun);
    EXPECT_EQ(client.getLogin(), CommonUtils::getDeviceId());
    EXPECT_EQ(client.getPassword(), ServiceSettings::get().placeholderPassword);

    client.setLogin("ann");
    client.setPassword("secret");
    client.setfirstChat(true);
    client.saveUserInfo(true);
    client.setLogin("");
    client.setPassword("");
    client.setfirstChat(false);
    // Saving blank credentials must not wipe the stored ones. The flag reset together with them is
    // not written either, as the values read after the launch show.
    client.saveUserInfo(true);

    // Stands for a new launch: without it the load could be answered from stores that are still
    // open.
    reopenStores();
    client.loadUserInfo();
    EXPECT_FALSE(ApplicationMetrics::_firstRun);
    EXPECT_EQ(client.getLogin(), "ann");
    EXPECT_EQ(client.getPassword(), "secret");
    EXPECT_TRUE(client.getfirstChat());

    // Forgets the stored account, so the next load starts from the device id and the placeholder
    // again.
    client.resetUserInfo();
    client.loadUserInfo();
    EXPECT_EQ(client.getLogin(), CommonUtils::getDeviceId());
    EXPECT_EQ(client.getPassword(), ServiceSettings::get().placeholderPassword);
}

TEST_F(ClientTest, APasswordStoredWithoutItsLoginIsStillReadForThatLogin) {
    CommonUtils::OwnUserDefualt::setStringForKey("login", "ann");
    CommonUtils::OwnUserDefualt::flush();
    // Writes the password alone, past the client, so nothing records which login it belongs to.
    ASSERT_TRUE(CredentialStore::setSecret(CredentialStore::kPassword, "secret"));
    reopenStores();
    client.loadUserInfo();
    EXPECT_EQ(client.getPassword(), "secret");

    client.setLogin("bob");
    client.setPassword("other");
    // From here the password is saved together with its login, and the new pair must win over the
    // older entry.
    client.saveUserInfo(true);
    reopenStores();
    client.loadUserInfo();
    EXPECT_EQ(client.getPassword(), "other");
}

TEST_F(ClientTest, UserRecordsMergeIntoOneCopyOnly) {
    client.setRealUser(message<go::User>("id: 7 diamonds: 10 rank: 2"));
    client.setUser(message<go::User>("id: 7 diamonds: 10"));
    // An update goes to the real user only, whose diamonds become 25. The incremental change below
    // goes to the other record only: 10 - 4 = 6.
    client.setUpdate(message<proto::Update>("user { diamonds: 25 }"));
    client.updateUserIncremental(message<go::User>("diamonds: -4"));
    // With id 0 this is no full user: its portal data is merged into the real user, and the other
    // record keeps id 7.
    client.setUser(message<go::User>("id: 0 portalData { timeData { refreshAt: 5 } }"));

    EXPECT_EQ(client.getRealUser().diamonds(), 25);
    EXPECT_EQ(client.getRealUser().rank(), 2);
    EXPECT_TRUE(client.getRealUser().has_portaldata());
    EXPECT_EQ(client.getUser().diamonds(), 6);
    EXPECT_EQ(client.getUser().id(), 7);
    EXPECT_FALSE(client.getUser().has_rank());
    EXPECT_FALSE(client.getUser().has_portaldata());
}

TEST_F(ClientTest, KeepsEachLevelUpOnce) {
    client.setUpdate(message<proto::Update>(R"(
        updateObjects { type: ADD object { id: 1 spec: 1702 } } updateObjects { type: ADD object { id: 2 spec: 1702 } }
        updateObjects { type: ADD object { id: 2 spec: 1702 } } updateObjects { type: ADD object { id: 3 spec: 9 } }
        updateObjects { type: CHANGE object { id: 4 spec: 1702 } } updateObjects { type: REMOVE object { id: 1 } })"));

    // Object 1 is removed again, the repeated 2 is stored once, 3 has another spec, and 4 is a
    // change and not an addition.
    EXPECT_THAT(client.getUpdateObjects(), testing::ElementsAre(testing::Property(&go::UpdateObject::id, 2)));
}

TEST_F(ClientTest, ASearchReplyReplacesOnlyTheTabsItCovers) {
    const auto receive = [&](const std::string& text) {
        const auto reply = message<proto::Thief3Next_out>(text);
        // The reply dies when the lambda returns, so the targets read later have to be copies.
        client.setCurrentNextTarget(&reply);
    };
    receive(R"(code: OK targets { tab: 2 index: "a" } targets { tab: 1 index: "b" } targets { tab: 1 index: "c" })");
    // The list follows the order of the reply, so this is target "c". Its boughtX is known only on
    // this side and must survive the next reply.
    client.getCurrentTargets()[2].boughtX = 40;
    EXPECT_TRUE(client.getEventsFirstSeaching());
    // Tab 1 is replaced: "b" goes, while "c" is recognised by its index and gets id 9 with boughtX
    // still 40. Tab 2 is not covered and follows after it.
    receive(R"(code: OK inData { tabs: 2 } targets { tab: 1 index: "c" id: 9 })");
    // A reply whose code is not OK changes no target.
    receive(R"(code: NOTSET targets { tab: 2 index: "refused" })");

    const auto& targets = client.getCurrentTargets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].target.id(), 9);
    EXPECT_EQ(targets[0].boughtX, 40);
    EXPECT_EQ(targets[1].target.index(), "a");
    EXPECT_FALSE(client.getEventsFirstSeaching());
}

TEST_F(ClientTest, AttackNoticesAreKeptByFightAndAlwaysAnnounced) {
    struct Counter final : mclient::UserChangeProtocol {
        void onDiamodChange(int64_t) override {}
        void onAttackNotificationChange() override { ++calls; }
        int calls = 0;
    } counter;
    client.getUserChangeInformer()->addDelegate(&counter);

    for (const char* task : {"fightId: 5 userId: 1", "fightId: 5 userId: 2"}) {
        client.addAttackNotify(mclient::AttackNotification(message<proto::NotifyBeforeAttack_ntfc_task>(task)));
    }
    client.removeAttackNotify(6);

    // Two additions and one removal of an unknown fight make three announcements, although the
    // second notice only replaced the first.
    EXPECT_EQ(counter.calls, 3);
    ASSERT_EQ(client.getAttackNotifications().size(), 1u);
    EXPECT_EQ(client.getAttackNotifications().at(5).userId, 2);
    // The informer keeps a pointer to the local counter, which must be taken out before the
    // counter goes out of scope.
    client.getUserChangeInformer()->removeDelegate(&counter);
}

}  // namespace
