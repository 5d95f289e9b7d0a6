#include "sandbox/Handlers.h"

namespace sandbox {
namespace {

constexpr int kHistoryLength = 50;

/// The recent messages, in the form in which a login delivers them.
auto& history(Realm& realm) {
    return *realm.record<cd::Login_out>("chat").mutable_messages();
}

void logIn(Realm& realm, const cd::Login_in&, cd::Login_out& reply) {
    *reply.mutable_messages() = history(realm);
}

void post(Realm& realm, const cd::NewMessage_in& request, cd::NewMessage_out& reply) {
    auto& messages = history(realm);
    cd::ChatMessage message = request.message();
    reply.set_reqnum(request.reqnum());
    // A report is a copy of someone else's message, and is for no player's eyes.
    if (message.recipienttype() != cd::ABUSE) {
        message.set_id(messages.empty() ? 1 : messages.rbegin()->id() + 1);
        message.set_posttimems(realm.nowMs());
        *messages.Add() = message;
        if (messages.size() > kHistoryLength) {
            messages.erase(messages.begin());
        }
        realm.pushChat(message);
    }
    *reply.mutable_message() = message;
}

}  // namespace

void addChat(Handlers& handlers) {
    handlers.on(logIn);
    handlers.on(post);
}

}  // namespace sandbox
