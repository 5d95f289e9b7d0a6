/*
 * Checks the game connection from the socket up to the listeners: framing, lost and unreadable
 * replies, restarts, refused logins and the order in which a message is handed out. A test tells
 * the sandbox server to hold, withhold, corrupt or refuse, then moves time on with step, advance
 * or settle. The outcome is read from the ids a Recorder heard, the text RecordedSession kept of
 * what the player was shown, and the server's own record of requests. Where exact ids matter, the
 * requests that follow a login are first allowed to pass.
 */
#include <algorithm>
#include <csignal>

#include <gmock/gmock.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/input/PlayerInput.h"
#include "logic/model/Client.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/net/Server.h"
#include "logic/net/ServerMonitor.h"
#include "logic/net/ServerRequest.h"
#include "logic/net/TcpConnection.h"
#include "logic/ports/Session.h"
#include "support/Messages.h"
#include "support/OnlineTest.h"
#include "support/Padding.h"

using namespace testing;
using namespace std::string_literals;

namespace {

// Writes the calls into one string, so a comparison checks their order and number as well. A
// restart reads "loading;disconnected", and a second one would append the same again. The two
// flags hold just the latest call.
struct RecordedSession : Session {
    void showWaiting(bool isWaiting, bool isJam) override {
        waiting = isWaiting;
        jam = isJam;
    }
    void startLoading() override { shown += "loading;"; }
    void showDisconnected() override { shown += "disconnected"; }
    void holdLoading() override { shown += ";held"; }
    void showAlert(int preset, AlertTag tag, const std::string& content) override {
        shown += "alert " + std::to_string(preset) + "/" + std::to_string(tag) + content;
    }

    std::string shown;
    bool waiting = false;
    bool jam = false;
};

struct Recorder : Router::RouterListener {
    void onMessageRecived(int /*requestNumber*/, const GameServer::rttiMsg& envelope) override {
        // The id is stored before the action runs, so an action can look at ids.back() to learn
        // which message it is in.
        ids.push_back(envelope.id);
        if (action) {
            action();
        }
    }
    void onEcho() { ++echoes; }

    std::vector<int> ids;
    std::function<void()> action;
    int echoes = 0;
};

// Big-endian, the highest byte first: 260 gives the bytes 0, 0, 1, 4.
std::string word(size_t value) {
    const auto v = static_cast<uint32_t>(value);
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

/// A game frame that fits any static version.
std::string frame(proto::MessageIds id, const std::string& payload) {
    // Three words precede the payload: length, static version and id. The length counts the id and
    // the payload but neither itself nor the version, so a payload of 10 bytes gives 14.
    return word(payload.size() + 4) + word(0xFFFFFFFF) + word(id) + payload;
}

std::string notification(size_t size = 0) {
    proto::Notification_out envelope;
    envelope.set_message(proto::UpdateBufs_ntfc);
    envelope.set_data(proto::UpdateBufs_ntfc_task().SerializeAsString());
    const std::string bytes = envelope.SerializeAsString();
    return size == 0 ? bytes : paddedTo(bytes, size);
}

class ConnectionTest : public OnlineTest {
protected:
    static engine::Ref<Recorder> listen() {
        auto recorder = engine::makeRef<Recorder>();
        router().addListener(recorder);
        return recorder;
    }
    static void sendEcho(Recorder* listener = nullptr) { router().send(proto::Echo, proto::Echo_in(), listener); }
    /// As a tap asks it: the player waits for its answer.
    static void askEcho() {
        // The scope has a name so that it lasts until the request has been sent; an unnamed one
        // would end on its own line.
        const engine::PlayerInput::Scope tap;
        sendEcho();
    }
    static std::shared_ptr<GameServerTransceiver> transceiver() {
        return Game::getExternalService()->getServer()->getTransceiver();
    }
    void pushNotification() { server().push(proto::UpdateBufs_ntfc, proto::UpdateBufs_ntfc_task()); }

    RecordedSession& session_ = Session::install<RecordedSession>();
};

}  // namespace

TEST_F(ConnectionTest, ReassemblesFramesAndSkipsThoseThatOweNothing) {
    logIn();
    // The fortress event is asked for again two seconds after the login, and its reply would follow the frames.
    advance(3);
    settle();
    const auto heard = listen();
    server().sendFrame(proto::Notification, "\xff\xff\xff");
    proto::Notification_out unreadable;
    unreadable.set_message(proto::UpdateBufs_ntfc);
    unreadable.set_data("\xff\xff\xff");
    server().sendFrame(proto::Notification, unreadable.SerializeAsString());
    settle();
    // The first frame's envelope cannot be parsed and is not heard at all. The second one's can,
    // so the Notification is heard but the message inside it is not.
    EXPECT_THAT(heard->ids, ElementsAre(proto::Notification));

    heard->ids.clear();
    server().hold();
    server().sendFrame(static_cast<proto::MessageIds>(7777), "unknown");
    server().sendFrame(proto::GetClan, "\xff\xff\xff");  // An id of no reply.
    pushNotification();
    // Feeding one byte per step puts a pause at the places where a frame can be cut: inside the
    // length, the rest of the header and the payload.
    while (server().trickle(1) > 0) {
        step();
        ASSERT_THAT(heard->ids, IsEmpty());
    }
    settle();
    EXPECT_THAT(heard->ids, ElementsAre(proto::Notification, proto::UpdateBufs_ntfc));
    EXPECT_EQ(session_.shown, "");
    EXPECT_TRUE(transceiver()->isConnected());
}

TEST_F(ConnectionTest, AReplyThatCannotBeReadEndsItsWaitAndRestartsWithinASecond) {
    const std::pair<const char*, std::function<void()>> faults[] = {
        {"unparsable",
         [&] {
             server().corrupt(proto::Echo);
             sendEcho();
         }},
        {"without its echoed request",
         [&] {
             server().withhold(proto::Echo);
             askEcho();
             advance(0.5);
             ASSERT_TRUE(session_.waiting);
             server().sendFrame(proto::Echo, "\x08\x01");
         }},
        {"to the login",
         [&] {
             server().corrupt(proto::Login);
             link_.connect();
         }},
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        // The last fault lies in the login itself, so the game must not be online before it.
        if (std::string(name) != "to the login") {
            logIn();
        }
        const auto heard = listen();
        fault();
        advance(1);
        EXPECT_EQ(std::exchange(session_.shown, {}), "loading;disconnected");
        EXPECT_FALSE(GameServer::sharedInstance()->isAwaitingReply());
        EXPECT_THAT(heard->ids, IsEmpty());
        EXPECT_FALSE(transceiver()->isConnected());
    }
    logIn();
    // Two logins in the loop and this one make three; the unreadable login reply did not count as
    // going online.
    EXPECT_EQ(link_.onlineCount(), 3);
}

TEST_F(ConnectionTest, NothingOfTheLostConnectionReachesTheModelsOfTheRestart) {
    logIn();
    advance(3);
    settle();
    // A burst that the client has received, and not yet delivered, when a reply in it cannot be read.
    server().hold();
    for (int notifications = 0; notifications < 10; ++notifications) {
        pushNotification();
    }
    // The letter goes in ahead of the bad reply, so finding it after the restart would mean that a
    // message of the lost connection had reached the new models.
    server().push(proto::PONewLetter_ntfc,
                  message<proto::PONewLetter_ntfc_task>("letter { id: 900 senderId: 102 recipientId: 7 letterType: "
                                                        "PRIVATE message: \"Meet me at the ford.\" postTimeMs: 1 "
                                                        "validUntil: 99999999999999 }"));
    server().corrupt(proto::Echo);
    sendEcho();
    // Gives the echo time to reach the server, whose bad answer then joins the held frames; resume
    // lets them go as one burst.
    advance(0.5);
    server().resume();
    while (session_.shown.empty()) {
        step();
    }
    const auto heard = listen();
    advance(1);
    EXPECT_EQ(session_.shown, "loading;disconnected");
    EXPECT_THAT(heard->ids, IsEmpty());
    EXPECT_EQ(Client::sharedInstance()->getPostOffice()->getLetter(900), nullptr);
}

// What the game asks on its own, as its answer to the server's echo, is owed and times out as what the player asked
// is, but takes no touch from the player meanwhile, nor after a second shows that the game waits.
TEST_F(ConnectionTest, OnlyARequestThatThePlayerAskedHoldsTheTouchesBack) {
    const std::pair<const char*, std::function<void()>> requests[] = {
        {"the game's own", [] { sendEcho(); }},
        {"the player's", [] { askEcho(); }},
    };
    logIn();
    // What the start asks a little later, whose answer would settle the withheld one.
    advance(3);
    settle();
    for (const auto& [name, send] : requests) {
        SCOPED_TRACE(name);
        const bool asked = std::string(name) == "the player's";
        server().withhold(proto::Echo);
        send();
        // Past the one second after which a player's request shows as a jam, so both flags are due
        // for the tap and neither for the game's own request.
        advance(1.5);
        EXPECT_TRUE(GameServer::sharedInstance()->isAwaitingReply());
        EXPECT_EQ(session_.waiting, asked);
        EXPECT_EQ(session_.jam, asked);
        server().release();
        settle();
        EXPECT_FALSE(session_.waiting);
    }
    server().withhold(proto::Echo);
    sendEcho();
    advance(41);
    EXPECT_EQ(session_.shown, "loading;disconnected") << "the game's own request times out as well";
}

TEST_F(ConnectionTest, AFrameOfTheLargestSizeIsDelivered) {
    logIn();
    advance(3);
    settle();
    const auto heard = listen();
    // The payload is exactly kMaxPayloadSize; the test of losses announces one byte more and loses
    // its connection.
    server().sendBytes(sandbox::Link::Game,
                       frame(proto::Notification, notification(GameServerTransceiver::kMaxPayloadSize)));
    settle();
    EXPECT_THAT(heard->ids, ElementsAre(proto::Notification, proto::UpdateBufs_ntfc));
    EXPECT_TRUE(transceiver()->isConnected());
}

TEST_F(ConnectionTest, EveryLossOfTheConnectionRestartsOnce) {
    // Each entry breaks a fresh connection in its own way. The bad length is 3, less than the four
    // bytes of the id that it has to count.
    const std::pair<const char*, std::function<void()>> losses[] = {
        {"closed", [&] { server().drop(); }},
        {"bad length", [&] { server().sendBytes(sandbox::Link::Game, "\0\0\0\3\0\0\0\0\0\0\0\1x"s); }},
        {"frame over the limit",
         [&] {
             // Cuts off the length word and keeps version and id, so that another length can go in
             // front. kMaxPayloadSize + 5 is the four bytes of the id plus a payload one byte over
             // the limit.
             const std::string header = frame(proto::Notification, {}).substr(4);
             server().sendBytes(sandbox::Link::Game, word(GameServerTransceiver::kMaxPayloadSize + 5) + header +
                                                         std::string(1024 * 1024, 'x'));
         }},
        {"flood of messages",
         [&] {
             std::string flood;
             for (size_t i = 0; i <= GameServer::kMaxReceivedMessages; ++i) {
                 flood += frame(proto::Notification, notification());
             }
             server().sendBytes(sandbox::Link::Game, flood);
         }},
        {"newer static data",
         [&] {
             // The client logged in under the old version, so the next frame, which carries the
             // raised one, tells it that its data is out of date.
             server().with(
                 [](sandbox::Realm& realm) { realm.config().set_staticversion(realm.config().staticversion() + 1); });
             pushNotification();
         }},
        {"no reply",
         [&] {
             server().withhold(proto::Echo);
             askEcho();
             advance(0.5);
             EXPECT_TRUE(session_.waiting && !session_.jam);
             // Brings the wait to 39.5 seconds, with the jam shown but no restart yet; one more
             // second ends it.
             advance(39);
             EXPECT_TRUE(session_.jam);
             EXPECT_EQ(session_.shown, "");
             advance(1);
         }},
        {"silence",
         [&] {
             server().hold();
             // Silence is borne for 599 seconds and no longer at 601, which puts the limit at
             // about ten minutes.
             step(599);
             EXPECT_TRUE(transceiver()->isConnected());
             step(2);
         }},
    };
    for (const auto& [name, lose] : losses) {
        SCOPED_TRACE(name);
        logIn();
        const auto heard = listen();
        lose();
        settle();
        EXPECT_EQ(std::exchange(session_.shown, {}), "loading;disconnected");
        // Holds for the flood as well: the messages ahead of the one too many are not delivered
        // either.
        EXPECT_THAT(heard->ids, IsEmpty());
        EXPECT_FALSE(transceiver()->isConnected());
    }
}

TEST_F(ConnectionTest, AFailedLoginShowsItsCause) {
    // The alert for a refused login depends on the code. A refusal of GetABTests gives the plain
    // restart, and WRONGDEVICE shows nothing within the second.
    const std::tuple<proto::MessageIds, cm::ErrorCodes, const char*> refusals[] = {
        {proto::Login, cm::AUTHERROR, "loading;alert 83/7;held"},
        {proto::Login, cm::BLOCKED, "loading;alert 45/6;held"},
        {proto::Login, cm::INCORRECTPASSWORD, "loading;alert 93/7;held"},
        {proto::GetABTests, cm::INCORRECTDATA, "loading;disconnected"},
        {proto::Login, cm::WRONGDEVICE, ""},
    };
    for (const auto& [request, code, shown] : refusals) {
        server().refuse(request, code);
        link_.connect();
        advance(1);
        EXPECT_EQ(std::exchange(session_.shown, {}), shown);
    }
    EXPECT_EQ(link_.onlineCount(), 0);
}

TEST_F(ConnectionTest, AnUnreachableServerRestarts) {
    GameServer* game = GameServer::sharedInstance();
    game->setUrl("127.0.0.1");
    // Port 1 on the loopback address normally has no listener, so the attempt fails at once and
    // needs no outside network.
    game->setPort(1);
    router().getServerMonitor()->activate(game);
    advance(1);
    EXPECT_EQ(session_.shown, "loading;disconnected");
}

TEST_F(ConnectionTest, AFailedWriteShowsItsPathInPieces) {
    // The path has 91 characters, one more than two pieces of 45, so the remainder after the last
    // full piece is covered too.
    const std::string piece(45, 'a');
    router().getServerMonitor()->reloginHard(ServerMonitor::FILE_WRITE_FAILED, piece + piece + "b");
    EXPECT_EQ(session_.shown, "loading;alert 42/6" + piece + " " + piece + " b");
}

TEST_F(ConnectionTest, AReplyGoesToItsSenderThenTheListenersThenTheTutorial) {
    logIn();
    std::string order;
    // Never added to the router: it hears the reply because it is passed along with the request.
    const auto sender = engine::makeRef<Recorder>();
    sender->action = [&] { order += "sender "; };
    auto first = listen();
    const auto removed = listen();
    auto destroyed = listen();
    const auto filtered = listen();
    filtered->setMessageFilter(true);
    filtered->setSelector(proto::Echo, &Recorder::onEcho);
    // Changes the listeners while the router is going through them: one is removed, one is let go
    // and the running one lets go of itself. The dispatch must carry on to the filtered listener
    // and the tutorial all the same.
    first->action = [&] {
        order += "listener ";
        router().removeListener(removed);
        destroyed.reset();
        first.reset();
    };
    const auto expected = TutorialEvent::create(TutorialEventType::SERVER_MESSAGE)->setMessageId(proto::Echo);
    TutorialStream::getInstance()->eventSignal.connect(sender.get(), [&](const std::shared_ptr<TutorialEvent>& event) {
        order += event->equal(*expected) ? "tutorial" : "";
    });

    sendEcho(sender);
    settle();
    pushNotification();
    settle();
    // The notification pushed after the echo adds no second "listener", since the first listener
    // let go of itself during the echo.
    EXPECT_EQ(order, "sender listener tutorial");
    EXPECT_THAT(removed->ids, IsEmpty());
    // With the filter on, the echo goes to its selector and nothing lands in ids, the notification
    // included.
    EXPECT_THAT(filtered->ids, IsEmpty());
    EXPECT_EQ(filtered->echoes, 1);
    // The one reference left is the test's own, so the sender is no longer held once its answer
    // has been delivered.
    EXPECT_EQ(sender->referenceCount(), 1u);
}

TEST_F(ConnectionTest, AListenerRemovedAndAddedAgainInOneDispatchStaysRegistered) {
    logIn();
    const auto rejoining = listen();
    const auto later = listen();
    bool rejoined = false;
    rejoining->action = [&] {
        // Acts once, and on the inner message, since the enclosing Notification is heard before
        // it.
        if (rejoined || rejoining->ids.back() != proto::UpdateBufs_ntfc) {
            return;
        }
        rejoined = true;
        for (Recorder* listener : {rejoining.get(), later.get()}) {
            router().removeListener(listener);
            router().addListener(listener);
            router().addListener(listener);
        }
    };
    for (int notifications = 0; notifications < 2; ++notifications) {
        pushNotification();
        settle();
    }
    // One for each notification, although it was added twice. The other listener misses the first:
    // it was removed before its turn, and being added again counts from the next dispatch.
    EXPECT_EQ(std::ranges::count(rejoining->ids, proto::UpdateBufs_ntfc), 2);
    EXPECT_EQ(std::ranges::count(later->ids, proto::UpdateBufs_ntfc), 1);
}

TEST_F(ConnectionTest, ATypedReplyMayRestartWithFramesBehindIt) {
    logIn();
    // The preferences hear this reply too, and restart the game.
    int replies = 0;
    const ServerRequest<proto::RevokeConsent_in, proto::RevokeConsent_out> request(
        transceiver(), proto::RevokeConsent, [&](const auto& reply) { replies += reply->code() == cm::OK; });
    int notifications = 0;
    const ServerNotification<proto::UpdateBufs_ntfc_task> notification(
        std::make_shared<GameServerNotificationParser>(transceiver()), proto::UpdateBufs_ntfc,
        [&](const auto&) { ++notifications; });

    pushNotification();
    request.send();
    request.send();
    // Lets the server answer both requests before the client goes on, so the second reply already
    // waits behind the first when that one restarts the game. The second is then not counted.
    server().settle();
    settle();
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(session_.shown, "loading;");
}

TEST_F(ConnectionTest, AnIncompleteRequestIsDroppedAndSecretsAreNotLogged) {
    // The texts to be kept out of the log share the word "secret", so one check at the end covers
    // them, and their numbers tell which one got in.
    Client::sharedInstance()->setPassword("secret0");
    logIn();
    // Sent empty, this request lacks required fields, so it ends as an error in the log and does
    // not reach the server.
    router().send(proto::Exchange, proto::Exchange_in());
    proto::SetPushToken_in token;
    token.set_token("secret1");
    router().send(proto::SetPushToken, token);
    proto::LoginAs_in loginAs;
    loginAs.set_s1("secret2");
    loginAs.set_s2("secret3");
    loginAs.set_s3("secret4");
    router().send(proto::LoginAs, loginAs);
    proto::ConfirmPayment_in payment;
    payment.set_payload("payload");
    payment.set_paymentdata("secret5");
    router().send(proto::ConfirmPayment, payment);
    settle();

    EXPECT_THAT(server().received<proto::Exchange_in>(), IsEmpty());
    EXPECT_EQ(server().received<proto::SetPushToken_in>().at(0).token(), "secret1");
    // These lines show that the messages were logged at all; without them the last check would
    // also pass on an empty log.
    EXPECT_THAT(console(), HasSubstr("Serialize message error (message id = Exchange)"));
    EXPECT_THAT(console(), HasSubstr("Receive message from server (LoginAs)"));
    EXPECT_THAT(console(), HasSubstr("Send message to server (ConfirmPayment)"));
    EXPECT_THAT(console(), Not(HasSubstr("secret")));
}

TEST(TcpConnection, WritingToAClosedPeerFailsWithoutEndingTheProcess) {
    // By default SIGPIPE ends the process. Setting that here makes the test depend on the write
    // itself holding the signal back, whatever the process had set before.
    std::signal(SIGPIPE, SIG_DFL);
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    net::TcpConnection connection(ends[0]);
    close(ends[1]);
    EXPECT_FALSE(connection.write("frame"s));
    EXPECT_EQ(errno, EPIPE);
}
