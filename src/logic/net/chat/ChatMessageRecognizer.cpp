/*
 * Maps a chat message id to the protobuf class of its reply and turns raw bytes into a message in
 * the caller's envelope. Parsing starts from the id already in the envelope, picks a prototype,
 * parses and then settles the request number. Going out, the envelope's number is written into the
 * request instead. The class has no state, so a call depends on nothing but its arguments.
 */
#include "logic/net/chat/ChatMessageRecognizer.h"

#include "chat.pb.h"

#include "engine/base/Log.h"
#include "logic/net/Messages.h"

namespace {

// The lookup is a linear scan over the five known reply ids. Null means that the id has no reply
// class, which `parseMessage` traces and treats as a failure.
const net::Message* replyPrototype(int32_t id) {
    const std::pair<int32_t, const net::Message*> replies[] = {
        {cd::SilentUser, &cd::SilentUser_out::default_instance()},
        {cd::NewMessage, &cd::NewMessage_out::default_instance()},
        {cd::Notification, &cd::Notification_out::default_instance()},
        {cd::SilentUsersList, &cd::SilentUsersList_out::default_instance()},
        {cd::Login, &cd::Login_out::default_instance()},
    };
    for (const auto& [replyId, prototype] : replies) {
        if (replyId == id) {
            return prototype;
        }
    }
    return nullptr;
}

// Login and notification replies parse normally but hold no request number, so `parseMessage`
// gives them 0.
bool isNumbered(int32_t id) {
    return id == cd::SilentUser || id == cd::NewMessage || id == cd::SilentUsersList;
}

// The id is checked first, so an id without a number is traced even when its message is null. A
// numbered id without a message gives false silently, which keeps both callers from dereferencing
// null.
bool carriesRequestNumber(const ChatServer::rttiMsg& msg, bool set) {
    if (!isNumbered(msg.id)) {
        engine::trace("Unexpected enumerator %s (set = %d)", net::chatMessageName(msg.id), set);
        return false;
    }
    return msg.message != nullptr;
}

}  // namespace

void ChatMessageRecognizer::parseMessage(ChatServer::rttiMsg& msg, const void* data, int size) {
    // Cleared before the lookup, so that an unknown id cannot leave an earlier message in a reused
    // envelope.
    msg.message.reset();
    const net::Message* prototype = replyPrototype(msg.id);
    if (!prototype) {
        engine::trace("Didn't recognize message %s", net::chatMessageName(msg.id));
        return;
    }
    msg.message = net::parse(*prototype, data, size);
    if (!msg.message) {
        engine::trace(isNumbered(msg.id) ? "ProtoBuf parse error (messageIDs = %s) " : "ProtoBuf parse error (%s) ",
                      net::chatMessageName(msg.id));
    } else if (isNumbered(msg.id)) {
        getRequiredNumberMessage(msg);
    } else {
        msg.requestNumber = 0;
    }
}

void ChatMessageRecognizer::parseNotification(ChatServer::rttiMsg& msg, const void* data, int size) {
    msg.message.reset();
    if (msg.id != cd::NewMessage) {
        engine::trace("Didn't recognize notification %s ", net::chatMessageName(msg.id));
        return;
    }
    // The same id has two classes: a reply is a `NewMessage_out`, while the inside of a
    // notification is a `NewMessage_task`. It answers no request, so its number is 0.
    msg.message = net::parse(cd::NewMessage_task::default_instance(), data, size);
    if (msg.message) {
        msg.requestNumber = 0;
    } else {
        engine::trace("ProtoBuf parse error (messageIDs = %d) ", msg.id);
    }
}

void ChatMessageRecognizer::setRequiredNumberMessage(ChatServer::rttiMsg& msg) {
    if (carriesRequestNumber(msg, true)) {
        net::setRequestNumber(*msg.message, msg.requestNumber);
    }
}

int64_t ChatMessageRecognizer::getRequiredNumberMessage(ChatServer::rttiMsg& msg) {
    msg.requestNumber = carriesRequestNumber(msg, false) ? net::echoedRequestNumber(*msg.message) : 0;
    return msg.requestNumber;
}
