#include "logic/model/Client.h"
#include "logic/model/chat/ChatModel.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/quest/TaskCenter.h"
#include "logic/rules/StaticData.h"
#include "support/Messages.h"
#include "support/OnlineTest.h"

namespace {

class FeatureModelsTest : public OnlineTest {
protected:
    Client& client_ = *Client::sharedInstance();
    GameNotificationCenter& notices_ = *client_.getGameNotificationCenter();
};

TEST_F(FeatureModelsTest, TwoAttacksGiveOneNoticeUntilBothHavePassed) {
    logIn();
    for (const int64_t inMs : {2000, 5000}) {
        mclient::AttackNotification attack;
        attack.fightId = inMs;
        attack.fightTime = ProcessCenter::now() + inMs;
        client_.addAttackNotify(attack);
    }
    ASSERT_TRUE(notices_.exists(NT_UNDER_ATTACK));
    EXPECT_EQ(notices_.getNotification(NT_UNDER_ATTACK)->count, 2);
    advance(3);
    EXPECT_TRUE(notices_.exists(NT_UNDER_ATTACK));
    advance(3);
    EXPECT_FALSE(notices_.exists(NT_UNDER_ATTACK));
}

TEST_F(FeatureModelsTest, APopupIsEchoedAndAgesOnlyAfterTheStart) {
    struct : PopupMessageListener {
        void onAdd(const PopupMessage&) override { ++shown; }
        void onDelete(int) override { --shown; }
        int shown = 0;
    } panel;
    PopupMessageCenter& popups = *client_.getPopupMessageCenter();
    popups.showArmySend();
    EXPECT_TRUE(client_.getChatModel()->getEventsList().at(0).message().starts_with("[img=ico_btm_attack] "));

    popups.addListener(&panel);
    advance(5);
    popups.start();
    advance(2.5);
    EXPECT_EQ(panel.shown, 1);
    advance(1);
    EXPECT_EQ(panel.shown, 0);
}

TEST_F(FeatureModelsTest, ChatCountsEachWelcomeMessageOnce) {
    ChatModel& chat = *client_.getChatModel();
    chat.addUserInBlackList(9);
    for (const std::string fields :
         {"id: 1 recipientType: PRIVATE", "id: 1 recipientType: PRIVATE", "id: 2 recipientType: PRIVATE senderId: 9",
          "id: 3 recipientType: ABUSE", "id: 4 recipientType: WORLD isoLang: 'xx'"}) {
        chat.onMessageRecieved(
            0, ChatServer::rttiMsg::of(cd::NewMessage, message<cd::NewMessage_task>("message {" + fields + "}")));
    }
    EXPECT_EQ(chat.getPrivateCounter(), 1);
    EXPECT_EQ(chat.getLocalCounter(), 0);
    EXPECT_EQ(chat.getMessages().size(), 2u);
    EXPECT_EQ(chat.getAbuseMessages().size(), 1u);
}

TEST_F(FeatureModelsTest, ATaskWithABadLinkHasNoActionAndItsNoticeFollowsIt) {
    StaticData::current().add(message<go::VersionData>("tasks { id: 500 points: 1 anchor: 'nonsense' }"));
    TaskCenter& tasks = *client_.getTaskCenter();
    tasks.init(message<go::TaskData>("random { id: 500 points: 1 complete: true cooldownTill: 5 } random { id: 501 }"));
    ASSERT_EQ(tasks.getRandomTasks().size(), 1u);
    EXPECT_EQ(tasks.getRandomTasks().at(500)->getAction(), nullptr);
    EXPECT_FALSE(notices_.exists(NT_RANDOM_TASK));

    const auto done = message<go::TaskDataItem>("id: 500 points: 1 complete: true");
    tasks.changeTask(done);
    EXPECT_TRUE(notices_.exists(NT_RANDOM_TASK));
    tasks.removeTask(done);
    EXPECT_FALSE(notices_.exists(NT_RANDOM_TASK));
}

}  // namespace
