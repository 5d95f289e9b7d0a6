/*
 * Listens on the shared router for the server's answer to an items-use request and runs a callback
 * when the answer for one given work is a refusal. The reply carries the request's own data, which
 * tells this work's speed-up from other uses of items.
 */
#include "screens/speedup/SpeedupRefusal.h"

#include <utility>

#include "game.pb.h"

engine::Ref<SpeedupRefusal> SpeedupRefusal::listen(cm::ObjectType subject, int64_t spec,
                                                   std::function<void()> refused) {
    engine::Ref<SpeedupRefusal> listener = engine::create<SpeedupRefusal>();
    listener->subject_ = subject;
    listener->spec_ = spec;
    listener->refused_ = std::move(refused);
    listener->setMessageFilter(true);
    // The fields are set before the listener joins the router, as onItemsUse compares against
    // them.
    listener->setSelector(proto::ItemsUse, &SpeedupRefusal::onItemsUse);
    Router::sharedInstance()->addListener(listener.get());
    return listener;
}

void SpeedupRefusal::onItemsUse(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::ItemsUse_out>();
    if (!reply || reply->code() == cm::OK || reply->indata().subject() != subject_ || reply->indata().spec() != spec_ ||
        reply->indata().cmdid() != go::ICI_SPEEDUP) {
        return;
    }
    // The call may let this listener go.
    const std::function<void()> refused = refused_;
    refused();
}
