// The chat server's byte stream, into the chat connection of a client that has logged in to the game.
//
// An input is what the chat server writes after its login reply: frames of the length, the message id and the
// message. A listening socket of the fuzzer stands in for the server, so the bytes take the real way through the
// connection's receiver thread, the monitor and the router to the chat model. Each input has a connection of its own,
// which the fuzzer closes behind the input; the receiver then has taken every frame.
//
// VORN_FUZZ_RECORD=FOLDER writes the seeds instead: the replies and the notification of the chat, a frame each.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "chat.pb.h"

#include "fuzz/support/ChatPeer.h"
#include "fuzz/support/FrameStream.h"
#include "fuzz/support/FuzzClient.h"
#include "logic/model/Client.h"
#include "logic/model/chat/ChatModel.h"
#include "logic/net/chat/ChatServerMonitor.h"

namespace {

using Stream = fuzz::FrameStream<false>;

/// Longer than the monitor waits between two connections.
constexpr float kRetrySeconds = 10.5f;
constexpr int kMostFrames = 3000;
constexpr int64_t kPlayerId = 7;
constexpr auto kReceiverLimit = std::chrono::seconds(20);

const Stream& stream() {
    static const Stream instance(*cd::MessageIds_descriptor());
    return instance;
}

/// Counts the chat messages that the router delivers.
struct Heard : Router::ChatListener, ChatDelegate {
    void onMessageRecieved(long /*requestNumber*/, const ChatServer::rttiMsg& /*envelope*/) override { ++count; }
    int count = 0;
};

class ChatRun {
public:
    ChatRun() {
        Router::sharedInstance()->addChatListener(&heard_);
        Client::sharedInstance()->getChatModel()->addListener(&heard_);
        ChatServer* chat = Router::sharedInstance()->getChatServer();
        chat->setUrl("127.0.0.1");
        chat->setPort(peer_.port());
        chat->setUserId(kPlayerId);
        Router::sharedInstance()->getChatServerMonitor()->activate(chat);
    }

    void feed(const std::string& bytes) {
        ChatServer* chat = Router::sharedInstance()->getChatServer();
        // The monitor connects at once the first time and then after its wait, and logs in on the next frame.
        for (int frames = 0; chat->getState() != ChatServer::LOGGING_IN; ++frames) {
            if (frames == kMostFrames) {
                std::fprintf(stderr, "The chat does not connect again\n");
                std::abort();
            }
            client_.step(chat->getState() == ChatServer::DISCONNECTED ? kRetrySeconds : FuzzClient::kFrameSeconds);
        }
        peer_.serve(loginReply_ + bytes);
        const auto giveUp = std::chrono::steady_clock::now() + kReceiverLimit;
        while (chat->getState() != ChatServer::DISCONNECTED) {
            if (std::chrono::steady_clock::now() > giveUp) {
                std::fprintf(stderr, "The chat receiver does not end with its stream\n");
                std::abort();
            }
            std::this_thread::yield();
        }
        // The router hands over one chat message a frame.
        for (int before = -1; before != heard_.count;) {
            before = heard_.count;
            client_.step();
        }
        peer_.close();
        client_.stayOnline();
    }

private:
    FuzzClient client_;
    fuzz::ChatPeer peer_;
    Heard heard_;
    const std::string loginReply_ = [] {
        cd::Login_out reply;
        reply.set_code(cm::OK);
        return Stream::frame(cd::Login, reply.SerializeAsString());
    }();
};

ChatRun& run() {
    static ChatRun instance;
    return instance;
}

cd::ChatMessage chatMessage(int64_t id, cd::RecipientType channel) {
    cd::ChatMessage message;
    message.set_id(id);
    message.set_message("Hello <b>all</b> %s %d");
    message.set_senderid(kPlayerId + id);
    message.set_recipientid(channel == cd::PRIVATE ? std::to_string(kPlayerId) : "en");
    message.set_recipienttype(channel);
    message.mutable_sender_()->set_id(kPlayerId + id);
    message.mutable_sender_()->set_nickname("Sender");
    message.set_posttimems(1'700'000'000'000);
    message.set_isolang("en");
    return message;
}

std::map<std::string, std::string> chatSeeds() {
    std::map<std::string, std::string> seeds;
    cd::Login_out login;
    login.set_code(cm::OK);
    *login.add_messages() = chatMessage(1, cd::WORLD);
    *login.add_messages() = chatMessage(2, cd::PRIVATE);
    seeds["Login"] = Stream::frame(cd::Login, login.SerializeAsString());
    login.Clear();
    login.set_code(cm::INCORRECTPASSWORD);
    seeds["Login-refused"] = Stream::frame(cd::Login, login.SerializeAsString());

    cd::NewMessage_out sent;
    sent.set_code(cm::OK);
    sent.set_reqnum(101);
    sent.mutable_indata()->set_reqnum(101);
    *sent.mutable_indata()->mutable_message() = chatMessage(3, cd::GUILD);
    *sent.mutable_message() = chatMessage(3, cd::GUILD);
    seeds["NewMessage"] = Stream::frame(cd::NewMessage, sent.SerializeAsString());

    std::string pushes;
    for (const auto& [id, channel] : {std::pair{4, cd::WORLD}, {5, cd::PRIVATE}, {6, cd::GUILD}, {7, cd::ABUSE}}) {
        cd::NewMessage_task task;
        *task.mutable_message() = chatMessage(id, channel);
        cd::Notification_out notification;
        notification.set_message(cd::NewMessage);
        notification.set_data(task.SerializeAsString());
        pushes += Stream::frame(cd::Notification, notification.SerializeAsString());
    }
    seeds["Notification-NewMessage"] = pushes;

    cd::SilentUser_out silent;
    silent.set_code(cm::OK);
    silent.mutable_indata()->set_id(kPlayerId + 4);
    silent.mutable_indata()->set_silenttimesec(600);
    silent.mutable_indata()->set_reqnum(102);
    seeds["SilentUser"] = Stream::frame(cd::SilentUser, silent.SerializeAsString());

    cd::SilentUsersList_out list;
    list.set_code(cm::OK);
    list.mutable_indata()->set_id(kPlayerId);
    list.mutable_indata()->set_reqnum(103);
    seeds["SilentUsersList"] = Stream::frame(cd::SilentUsersList, list.SerializePartialAsString());
    return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    if (const char* folder = std::getenv("VORN_FUZZ_RECORD")) {
        std::filesystem::create_directories(folder);
        for (const auto& [name, bytes] : chatSeeds()) {
            std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << bytes;
        }
        std::exit(0);
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return stream().mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    run().feed(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
