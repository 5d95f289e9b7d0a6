/*
 * Drives the chat connection against the sandbox server and checks login, queueing, framing,
 * reconnection and idleness. The fixture registers itself as a chat listener and notes the id and
 * request number of what the router delivers, while the server keeps what it received, so a test
 * can compare both ends. Answers arrive by way of other threads, so a test waits with hear() or
 * waitUntilIdle() before it looks.
 */
#include <gmock/gmock.h>

#include "logic/net/chat/ChatServerMonitor.h"
#include "support/OnlineTest.h"

using namespace testing;
using namespace std::string_literals;
using namespace std::chrono_literals;

namespace {

constexpr sandbox::Link kChat = sandbox::Link::Chat;

class ChatConnectionTest : public OnlineTest, public Router::ChatListener {
protected:
    ChatConnectionTest() { router().addChatListener(this); }

    void onMessageRecieved(long requestNumber, const ChatServer::rttiMsg& envelope) override {
        heard_.emplace_back(envelope.id, requestNumber);
    }
    // Counts from the start of the test or the last clear of heard_, not from the call, so a later
    // wait must name the running total.
    bool hear(size_t count) {
        return runUntil([&] { return heard_.size() >= count; });
    }

    ChatServer& chat_ = *router().getChatServer();
    std::vector<std::pair<int, long>> heard_;
};

}  // namespace

TEST_F(ChatConnectionTest, LogsInThenSendsWhatWasQueuedAndSkipsUnknownFrames) {
    // Left empty, this request lacks what its message requires and is dropped. It is sent ahead of
    // the valid one and must not hold that one back.
    auto incomplete = ChatServer::rttiMsg::of(cd::SilentUser, cd::SilentUser_in());
    router().sendMessage(incomplete);
    cd::SilentUsersList_in request;
    request.set_id(7);
    auto list = ChatServer::rttiMsg::of(cd::SilentUsersList, request);
    router().sendMessage(list);
    link_.openChat(7);
    ASSERT_TRUE(hear(2));
    EXPECT_THAT(server().receivedIds(kChat), ElementsAre(49, cd::SilentUsersList));
    EXPECT_EQ(server().received(kChat).at(0).payload, "\x08\x07");
    EXPECT_THAT(heard_, ElementsAre(Pair(cd::Login, 0), Pair(cd::SilentUsersList, list.requestNumber)));

    heard_.clear();
    // The length counts the four bytes of the id and the payload, so 4 announces an id, 100, with
    // no payload. The s suffix keeps the zero bytes, at the first of which a plain literal would
    // end.
    server().sendBytes(kChat, "\0\0\0\4\0\0\0\x64"s);
    server().pushChat({});
    ASSERT_TRUE(hear(2));
    // One push is heard twice, as the envelope and then as the message inside it; the unknown
    // frame left no entry.
    EXPECT_THAT(heard_, ElementsAre(Pair(cd::Notification, 0), Pair(cd::NewMessage, 0)));
}

TEST_F(ChatConnectionTest, LogsInAgainAfterARefusalABadFrameAndAChangeOfPlayer) {
    server().refuse(cd::Login, cm::INCORRECTPASSWORD);
    link_.openChat(7);
    // The refusal is itself heard as a login reply, so the second entry is the answer to the
    // repeated login.
    ASSERT_TRUE(hear(2));
    EXPECT_EQ(chat_.getState(), ChatServer::ONLINE);

    // No frame can have this length, so the stream cannot be followed any further and the chat has
    // to connect anew.
    server().sendBytes(kChat, "\xff\xff\xff\xff\0\0\0\3"s);
    ASSERT_TRUE(hear(3));

    link_.openChat(8);
    ASSERT_TRUE(hear(4));
    std::vector<int64_t> users;
    for (const cd::Login_in& login : server().received<cd::Login_in>()) {
        users.push_back(login.userid());
    }
    EXPECT_THAT(users, ElementsAre(7, 7, 7, 8));
}

TEST_F(ChatConnectionTest, AFloodOfMessagesClosesTheConnectionAndItLogsInAgain) {
    link_.openChat(7);
    ASSERT_TRUE(hear(1));
    cd::Notification_out envelope;
    envelope.set_message(cd::NewMessage);
    cd::NewMessage_task task;
    // Makes the inner message present but empty, which is why the task is serialized with the
    // partial call that skips the check for required fields.
    task.mutable_message();
    envelope.set_data(task.SerializePartialAsString());
    const std::string payload = envelope.SerializeAsString();
    const std::string frame =
        std::string{0, 0, 0, static_cast<char>(payload.size() + 4), 0, 0, 0, cd::Notification} + payload;
    std::string flood;
    for (size_t i = 0; i <= ChatServer::kMaxReceivedMessages; ++i) {
        flood += frame;
    }
    server().sendBytes(kChat, flood);
    ASSERT_TRUE(chat_.waitUntilIdle(20s));
    // Checked before runUntil, which gives the monitor time to log in again and so change the
    // state.
    EXPECT_EQ(chat_.getState(), ChatServer::DISCONNECTED);
    ASSERT_TRUE(runUntil([&] { return heard_.size() > 1 && heard_.back().first == cd::Login; }));
    EXPECT_EQ(server().received<cd::Login_in>().size(), 2u);
    EXPECT_LT(heard_.size(), ChatServer::kMaxReceivedMessages);
}

TEST_F(ChatConnectionTest, AnUnreadableLoginReplyClosesTheConnectionAndOtherRepliesAreDropped) {
    server().corrupt(cd::Login);
    link_.openChat(7);
    // The monitor connects again after its wait of ten seconds.
    ASSERT_TRUE(runUntil([&] { return !heard_.empty(); }, 0.5f));
    EXPECT_THAT(heard_, ElementsAre(Pair(cd::Login, 0)));
    EXPECT_EQ(server().received<cd::Login_in>().size(), 2u);

    // Nothing waits on the connection for the reply to a message.
    server().corrupt(cd::NewMessage);
    std::vector<int64_t> numbers;
    for (const char* text : {"lost", "kept"}) {
        cd::NewMessage_in request;
        cd::ChatMessage& message = *request.mutable_message();
        message.set_id(0);
        message.set_message(text);
        message.set_senderid(7);
        message.set_recipientid("");
        message.set_recipienttype(cd::ENG);
        auto envelope = ChatServer::rttiMsg::of(cd::NewMessage, request);
        router().sendMessage(envelope);
        numbers.push_back(envelope.requestNumber);
    }
    const auto answered = [&](int64_t number) {
        return std::ranges::count(heard_, std::pair<int, long>(cd::NewMessage, number)) > 0;
    };
    // Waiting for the second answer gives the first one time to arrive, so its absence is a drop
    // and not a delay.
    ASSERT_TRUE(runUntil([&] { return answered(numbers[1]); }));
    EXPECT_FALSE(answered(numbers[0]));
    EXPECT_EQ(server().received<cd::Login_in>().size(), 2u);
    EXPECT_EQ(chat_.getState(), ChatServer::ONLINE);
}

TEST_F(ChatConnectionTest, GivesUpAfterFiveAttemptsOverBothFamilies) {
    link_.openChat(7);
    chat_.setPort(1);
    step();
    step(9);
    // One attempt tries both address families and fails twice. Nine seconds stop short of the
    // monitor's wait of ten, so the second attempt has not begun.
    EXPECT_EQ(chat_.getConnectFailures(), 2);
    // Ten further waits leave room for twenty more failures, but the count stops at 10, which is
    // five attempts of two.
    for (int i = 0; i < 10; ++i) {
        step(10);
    }
    EXPECT_EQ(chat_.getConnectFailures(), 10);
}

TEST_F(ChatConnectionTest, AFrameOfAnySizeGoesOutWhole) {
    constexpr int kUnusedField = 1000;
    cd::SilentUsersList_in request;
    request.set_id(7);
    // The message does not know this field number, so protobuf carries the bytes along as they are
    // and writes them out again.
    request.mutable_unknown_fields()->AddLengthDelimited(kUnusedField, std::string(200'000, 'x'));
    auto large = ChatServer::rttiMsg::of(cd::SilentUsersList, request);
    router().sendMessage(large);
    link_.openChat(7);
    ASSERT_TRUE(hear(2));
    const auto arrived = server().received<cd::SilentUsersList_in>().at(0);
    EXPECT_EQ(arrived.unknown_fields().field(0).length_delimited().size(), 200'000u);
}

TEST_F(ChatConnectionTest, IsIdleOnlyOnceItsRequestsAreWrittenAndTheirAnswersQueued) {
    link_.openChat(7);
    ASSERT_TRUE(hear(1));
    cd::SilentUsersList_in request;
    request.set_id(7);
    // Large enough to take the threads a while, and so to race them without the waits.
    request.mutable_unknown_fields()->AddLengthDelimited(1000, std::string(60'000, 'x'));
    for (size_t round = 1; round <= 20; ++round) {
        auto list = ChatServer::rttiMsg::of(cd::SilentUsersList, request);
        router().sendMessage(list);
        ASSERT_TRUE(chat_.waitUntilIdle(5s));
        server().settle();
        ASSERT_EQ(server().received<cd::SilentUsersList_in>().size(), round);
        ASSERT_TRUE(chat_.waitUntilIdle(5s));
        // Takes the answer straight from the chat's queue. No step runs before this, so the router
        // has not taken it, and it must be there as soon as the chat calls itself idle.
        const ChatServer::rttiMsg answer = chat_.getMessage();
        ASSERT_EQ(answer.id, cd::SilentUsersList);
        EXPECT_EQ(answer.requestNumber, list.requestNumber);
    }
}
