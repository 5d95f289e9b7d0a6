/*
 * Checks the client's feature models, among them notices, popups, chat, tasks, quest links and the
 * clan, mostly by feeding them data directly and reading their getters. Tests that depend on what
 * the server holds prepare its realm first and log in afterwards, while many others do without a
 * login. The client is shared by the process, so the fixture forgets the account before a test
 * begins, and tests that register local listeners remove them again. Notices appear and vanish
 * with the state behind them, and whatever depends on time moves on through advance().
 */
#include <algorithm>

#include "logic/model/Client.h"
#include "logic/model/InterfaceAction.h"
#include "logic/model/army/ArmyCenter.h"
#include "logic/model/chat/ChatModel.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/quest/QuestModel.h"
#include "logic/model/quest/TaskCenter.h"
#include "logic/platform/Settings.h"
#include "logic/rules/StaticData.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/People.h"
#include "support/Messages.h"
#include "support/OnlineTest.h"

namespace {

class FeatureModelsTest : public OnlineTest {
protected:
    // No account is held yet, as in a fresh process: a game that ran before in this one leaves its notices, its
    // tasks and the chat's events, to which a login only adds.
    FeatureModelsTest() { client_.forgetAccount(); }

    // Must stay above notices_, which is initialised from it. Both are bound before the
    // constructor's body calls forgetAccount(), so the tests rely on the notification center
    // remaining the same object through that call.
    Client& client_ = *Client::sharedInstance();
    GameNotificationCenter& notices_ = *client_.getGameNotificationCenter();
};

TEST_F(FeatureModelsTest, TwoAttacksGiveOneNoticeUntilBothHavePassed) {
    logIn();
    for (const int64_t inMs : {2000, 5000}) {
        mclient::AttackNotification attack;
        // The delay doubles as the fight id, which lets at(5000) below find the second attack.
        attack.fightId = inMs;
        attack.fightTime = ProcessCenter::now() + inMs;
        client_.addAttackNotify(attack);
    }
    ASSERT_TRUE(notices_.exists(NT_UNDER_ATTACK));
    EXPECT_EQ(notices_.getNotification(NT_UNDER_ATTACK)->count, 2);
    // Read while both attacks are pending, for comparison after the first has landed. At 3 seconds
    // the attack due at 2 is over and one is left; at 6 seconds the one due at 5 is over too and
    // the notice goes.
    const int64_t second = client_.getAttackNotifications().at(5000).fightTime;
    advance(3);
    ASSERT_TRUE(notices_.exists(NT_UNDER_ATTACK));
    EXPECT_EQ(notices_.getNotification(NT_UNDER_ATTACK)->count, 1);
    EXPECT_EQ(notices_.getNotification(NT_UNDER_ATTACK)->actionTime, second)
        << "the notice counts down to the attack still on its way, not to the one that has landed";
    advance(3);
    EXPECT_FALSE(notices_.exists(NT_UNDER_ATTACK));
}

TEST_F(FeatureModelsTest, APopupIsEchoedAndAgesOnlyAfterTheStart) {
    struct : PopupMessageListener {
        void onAdd(const PopupMessage&) override { ++shown; }
        void onDelete(int) override { --shown; }
        // Additions minus deletions: 1 while the popup is up, 0 once it has been taken down.
        int shown = 0;
    } panel;
    PopupMessageCenter& popups = *client_.getPopupMessageCenter();
    // Unstarted, as before a game's first start: a game before this one in the process started it.
    popups.clear();
    popups.stop();
    // The echo into the chat's event list does not wait for start(); it is there while the center
    // is still stopped.
    popups.showArmySend();
    EXPECT_TRUE(client_.getChatModel()->getEventsList().back().message().starts_with("[img=ico_btm_attack] "));

    popups.addListener(&panel);
    // These five seconds must not count towards the popup's age. After start() it is still up at
    // 2.5 seconds and gone at 3.5, so its life ends between the two.
    advance(5);
    popups.start();
    advance(2.5);
    EXPECT_EQ(panel.shown, 1);
    advance(1);
    EXPECT_EQ(panel.shown, 0);
    // The panel is a local object and the center outlives it, so its pointer has to be taken out
    // before the test returns.
    popups.removeListner(&panel);
}

TEST_F(FeatureModelsTest, AListenerAddedTwiceHearsTwiceWhereItsModelKeepsEveryEntry) {
    // One object listens to all five models with a single counter. The overrides left empty keep
    // other army events out of the count.
    struct Listener : PostOfficeProtocol,
                      MyGuildChangeListener,
                      PopupMessageListener,
                      MorwickListenerInterface,
                      mclient::ArmyCenterProtocol {
        void onPostChanged() override { ++heard; }
        void onMyGuildChange() override { ++heard; }
        void onAdd(const PopupMessage&) override { ++heard; }
        void onUpdateMorwicksTotal() override { ++heard; }
        void onArmyAdd(mclient::Army*) override { ++heard; }
        void onArmyUpdate(mclient::Army*) override {}
        void onArmyRemove(mclient::Army*) override {}
        int heard = 0;
    };
    struct Case {
        const char* model;
        std::function<void(Listener&)> add, remove;
        std::function<void()> tell;
        // Calls heard from one tell() after adding the listener twice, then after removing it
        // once. 2 and 1 mean that duplicates are kept and removed singly, 2 and 0 that a removal
        // takes them all, 1 and 0 that the second add was ignored.
        int twice, afterOneRemoval;
    };
    PostOffice& mail = *client_.getPostOffice();
    MyGuild& clan = *client_.getMyGuild();
    PopupMessageCenter& popups = *client_.getPopupMessageCenter();
    MorwickWorldModel& fortresses = *client_.getMorwickWorldModel();
    mclient::ArmyCenter& armies = *client_.getArmyCenter();
    const Case cases[] = {
        {"mail", [&](Listener& l) { mail.addDelegate(&l); }, [&](Listener& l) { mail.removeDelegate(&l); },
         [&] { mail.onPostChanged(); }, 2, 1},
        // The clan lets go of every entry of a listener at once.
        {"clan", [&](Listener& l) { clan.addListener(&l); }, [&](Listener& l) { clan.removeListener(&l); },
         [&] { clan.informListeners(); }, 2, 0},
        {"popups", [&](Listener& l) { popups.addListener(&l); }, [&](Listener& l) { popups.removeListner(&l); },
         [&] { popups.showPopupString("+1", engine::kWhite); }, 2, 1},
        {"fortresses", [&](Listener& l) { fortresses.addListener(&l); },
         [&](Listener& l) { fortresses.removeListener(&l); },
         [&] { fortresses.updateWithTotalMorwickInfo(pb::morwick::TotalMorwickInfo()); }, 2, 1},
        {"armies", [&](Listener& l) { armies.addDelegate(&l); }, [&](Listener& l) { armies.removeDelegate(&l); },
         [&] { armies.onArmyAdd(nullptr); }, 1, 0},
    };
    for (const Case& c : cases) {
        Listener listener;
        c.add(listener);
        c.add(listener);
        c.tell();
        EXPECT_EQ(listener.heard, c.twice) << c.model;
        listener.heard = 0;
        c.remove(listener);
        c.tell();
        EXPECT_EQ(listener.heard, c.afterOneRemoval) << c.model;
        // Where one entry is left, the first call takes it out and the second finds nothing, which
        // must do no harm. The listener dies at the end of the round, so no model may still hold
        // it.
        c.remove(listener);
        c.remove(listener);
    }
}

TEST_F(FeatureModelsTest, ChatCountsEachWelcomeMessageOnce) {
    ChatModel& chat = *client_.getChatModel();
    chat.addUserInBlackList(9);
    // Message 1 comes twice and counts once, and message 2 is from the blacklisted sender 9.
    // Message 3 goes to the separate abuse list, and message 4 is kept but not counted as local
    // because of its language. That leaves 1 and 4 in getMessages().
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

TEST_F(FeatureModelsTest, TheLocalBadgeCountsOnlyTheChannelOfTheInterfaceLanguage) {
    const std::pair<const char*, cd::RecipientType> cases[] = {
        {"en", cd::ENG}, {"ru", cd::RUS}, {"uk", cd::UA}, {"de", cd::OTHER}};
    for (const auto& [language, own] : cases) {
        Settings::sharedInstance()->setLanguage(language);
        ChatModel& chat = *client_.getChatModel();
        chat.resetCounters();
        // The model lives on between rounds and ignores an id it has seen, so each round takes its
        // ids from a block of its own: for a channel of value n they are 100n + 1 to 100n + 5.
        int64_t id = 100 * static_cast<int64_t>(own);
        for (const cd::RecipientType channel : {cd::RUS, cd::ENG, cd::UA, cd::OTHER, cd::WORLD}) {
            cd::NewMessage_task push;
            push.mutable_message()->set_id(++id);
            push.mutable_message()->set_recipienttype(channel);
            // All five messages carry the interface language, so a foreign channel has to be left
            // out for its channel alone, even though its language matches.
            push.mutable_message()->set_isolang(language);
            chat.onMessageRecieved(0, ChatServer::rttiMsg::of(cd::NewMessage, push));
        }
        // The channel of the player's own tab, and a world message in the player's language.
        EXPECT_EQ(chat.getLocalCounter(), 2) << language;
    }
}

TEST_F(FeatureModelsTest, ASystemMessageShowsOnTheTabThatItWasWrittenOn) {
    ChatModel& chat = *client_.getChatModel();
    const std::pair<int, cd::RecipientType> cases[] = {{9, cd::ENG}, {3, cd::GUILD}, {1, cd::OTHER}};
    for (const auto& [tab, channel] : cases) {
        chat.setCurrentTab(tab);
        chat.addSystemMessage("The word was not sent");
        // Messages are ordered by id and begin() has to be the one just added, so system messages
        // of earlier rounds must not sort before it.
        EXPECT_EQ(chat.getMessages().begin()->second.recipienttype(), channel) << tab;
    }
}

TEST_F(FeatureModelsTest, ChatKeepsOnlyItsNewestMessages) {
    ChatModel& chat = *client_.getChatModel();
    const auto limit = static_cast<int64_t>(ChatModel::kMaxKeptMessages);
    // Even ids go to the world channel and odd ones to the abuse list. With a limit of 100, for
    // example, ids 1 to 110 would give 55 of each, below the limit in both lists.
    for (int64_t id = 1; id <= limit + 10; ++id) {
        cd::NewMessage_task push;
        push.mutable_message()->set_id(id);
        push.mutable_message()->set_recipienttype(id % 2 == 0 ? cd::WORLD : cd::ABUSE);
        chat.onMessageRecieved(0, ChatServer::rttiMsg::of(cd::NewMessage, push));
    }
    // As many world messages as the limit allows, all newer than the first batch. With a limit of
    // 100 they would be 111 to 210, and must push out all the older world messages.
    for (int64_t id = limit + 11; id <= 2 * limit + 10; ++id) {
        cd::NewMessage_task push;
        push.mutable_message()->set_id(id);
        push.mutable_message()->set_recipienttype(cd::WORLD);
        chat.onMessageRecieved(0, ChatServer::rttiMsg::of(cd::NewMessage, push));
    }
    ASSERT_EQ(chat.getMessages().size(), ChatModel::kMaxKeptMessages);
    EXPECT_EQ(chat.getMessages().begin()->first, limit + 11);
    EXPECT_EQ(chat.getMessages().rbegin()->first, 2 * limit + 10);
    // The abuse list is trimmed on its own, so the flood of world messages has not touched it. The
    // sum works out for an even limit: half of limit + 10 is limit / 2 + 5.
    EXPECT_EQ(chat.getAbuseMessages().size(), ChatModel::kMaxKeptMessages / 2 + 5);
}

TEST_F(FeatureModelsTest, ATaskWithABadLinkHasNoActionAndItsNoticeFollowsIt) {
    StaticData::current().add(message<go::VersionData>("tasks { id: 500 points: 1 anchor: 'nonsense' }"));
    TaskCenter& tasks = *client_.getTaskCenter();
    // Task 501 has no entry in the static data and is left out. Task 500 is complete but carries a
    // cooldown, so it raises no notice yet; the same task sent below without the cooldown does.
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

TEST_F(FeatureModelsTest, AnObjectivesLinkKeepsAll64BitsOfItsTypeId) {
    using namespace pb::quest;
    // Wraps the parameters as a quest does, as serialized bytes inside the objective. The partial
    // form lets a test leave out required fields.
    const auto link = [](auto type, const google::protobuf::Message& parameters) {
        QuestObjectiveDescription objective;
        objective.set_objectivetype(type);
        objective.set_data(parameters.SerializePartialAsString());
        return QuestModel::generateInterfaceAction(objective);
    };
    // 5000000007 does not fit in 32 bits: cut down to them it would become 705032711. Of the two
    // item ids the link takes the first.
    for (const auto& [action, type] :
         {std::pair(link(OBJECTIVE_TASK_BUILD, message<QOT_Build>("buildingTypeId: 5000000007")),
                    InterfaceAction::BUILD_BUILDING),
          std::pair(link(OBJECTIVE_TASK_USE_ITEM, message<QOT_UseItem>("itemTypeIds: [5000000007, 8]")),
                    InterfaceAction::TO_INVENTORY)}) {
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->getType(), type);
        EXPECT_EQ(action->getIntByKey(InterfaceAction::spec), 5'000'000'007);
    }
    // With no item id there is nothing to point to, so the result is no action rather than one
    // with an id of 0.
    EXPECT_EQ(link(OBJECTIVE_TASK_USE_ITEM, QOT_UseItem()), nullptr);
}

TEST_F(FeatureModelsTest, TheClanIsReadAgainAfterAChangeAndEndsTheChestNotice) {
    server().with([](sandbox::Realm& realm) {
        realm.user().set_level(2);
        // A new player starts in a clan of the sample world: this one has left it.
        for (pb::guild::Guild& guild : *sandbox::clans(realm).mutable_guilds()) {
            auto& members = *guild.mutable_members_();
            members.erase(std::remove_if(members.begin(), members.end(),
                                         [&](const auto& member) { return member.id() == realm.user().id(); }),
                          members.end());
        }
    });
    logIn();
    const MyGuild& clan = *client_.getMyGuild();
    EXPECT_FALSE(clan.HasGuild());
    EXPECT_TRUE(notices_.exists(NT_CLAN_CHEST));

    // The head's user id is left at 0 and the role HEAD is given to the player's own member entry,
    // so IsHead() has to go by the role.
    auto joined = message<pb::guild::Guild>("id: 5 title: 'Oak' headUserId: 0 members_ { guildId: 5 role: HEAD }");
    joined.mutable_members_(0)->set_id(client_.getUser().id());
    // Set before the push, because the client's new request for its clan would otherwise be
    // answered from the realm, where the player has none. The handler holds its own copy of the
    // clan.
    server().on([joined](sandbox::Realm&, const proto::GMyGuild_in&, proto::GMyGuild_out& reply) {
        *reply.mutable_guild() = joined;
    });
    proto::GMemberUpdate_ntfc_task change;
    *change.mutable_guild() = joined;
    server().push(proto::GMemberUpdate_ntfc, change);
    settle();
    EXPECT_TRUE(clan.IsHead());
    // The clan has one member, the player, and still counts as empty.
    EXPECT_TRUE(clan.isEmpty());
    EXPECT_FALSE(notices_.exists(NT_CLAN_CHEST));
}

TEST_F(FeatureModelsTest, AFreshStartKnowsThatTheClanWasAskedForHelpBefore) {
    // The request is put into the realm before the login and the test sends none itself, so the
    // client can know of it just from what the server tells it.
    server().with([](sandbox::Realm& realm) { sandbox::useHelpRequest(realm); });
    logIn();
    EXPECT_TRUE(client_.getArmyCenter()->isArmyWaitHelp(1)) << "the clan shows the request as standing";
}

}  // namespace
