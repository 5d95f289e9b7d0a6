#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <type_traits>
#include <vector>

#include "game.pb.h"

#include "logic/net/GameServer.h"

/// What each game message does to the models. Every feature adds its handlers from a file of its own (Replies.h).
class ReplyHandlers {
public:
    /// Calls `handler(message)`, or `handler(message, envelope)`, for the messages of that id which are a `Message`:
    /// a reply and a notification may share an id. Several handlers of one message run in the order of their adding.
    template <class Message, class Handler>
    void on(proto::MessageIds id, Handler handler) {
        handlers_[id].push_back([handler](const GameServer::rttiMsg& envelope) {
            if (const auto* message = envelope.as<Message>()) {
                if constexpr (std::is_invocable_v<Handler, const Message&>) {
                    handler(*message);
                } else {
                    handler(*message, envelope);
                }
            }
        });
    }

    /// The same for a plain function, whose parameter names the type.
    template <class Message, class... Envelope>
    void on(proto::MessageIds id, void (*handler)(const Message&, Envelope...)) {
        on<Message>(id, [handler](const Message& message, Envelope... envelope) { handler(message, envelope...); });
    }

    /// Only for the answer to a request of this client.
    template <class Message, class... Envelope>
    void onReply(proto::MessageIds id, void (*handler)(const Message&, Envelope...)) {
        onWhen(id, true, handler);
    }

    /// Only for a message that answers no request.
    template <class Message, class... Envelope>
    void onPush(proto::MessageIds id, void (*handler)(const Message&, Envelope...)) {
        onWhen(id, false, handler);
    }

    void handle(const GameServer::rttiMsg& envelope) const {
        if (const auto found = handlers_.find(envelope.id); found != handlers_.end()) {
            for (const auto& handler : found->second) {
                handler(envelope);
            }
        }
    }

private:
    template <class Message, class... Envelope>
    void onWhen(proto::MessageIds id, bool requested, void (*handler)(const Message&, Envelope...)) {
        on<Message>(id, [=](const Message& message, const GameServer::rttiMsg& envelope) {
            if ((envelope.requestNumber > 0) == requested) {
                handler(message, static_cast<Envelope>(envelope)...);
            }
        });
    }

    std::map<int32_t, std::vector<std::function<void(const GameServer::rttiMsg&)>>> handlers_;
};
