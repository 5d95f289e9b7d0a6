#pragma once

#include <cstdint>

#include "logic/analytics/UpsightDiamSpend.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/analytics/UpsightResourceDelta.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/net/Router.h"
#include "logic/net/replies/Replies.h"
#include "logic/net/replies/ReplyHandlers.h"

/// The steps that reply handlers are made of.
namespace replies {

using Envelope = GameServer::rttiMsg;

inline Client& client() {
    return *Client::sharedInstance();
}

inline City& city() {
    return *client().getCurCity();
}

inline CityChangeInformer& cityListeners() {
    return *city().getInformer();
}

inline PopupMessageCenter& popups() {
    return *client().getPopupMessageCenter();
}

template <class Reply>
bool accepted(const Reply& reply) {
    return reply.code() == cm::OK;
}

/// Gives the reply's update to both copies of the model, whatever its code.
template <class Reply>
void apply(const Reply& reply, const Envelope& envelope) {
    Router::sharedInstance()->setModelsUpdate(envelope.requestNumber, reply.update(), reply.code());
}

template <class Reply>
void applyAndShowLoot(const Reply& reply, const Envelope& envelope) {
    apply(reply, envelope);
    popups().showPopupRobData(reply.robdata());
}

// What a reply costs or brings, for the analytics. These compare its update with the confirmed model, and so come
// before `apply`.

/// The last argument of an event factory.
inline constexpr bool kSend = true;

template <class Reply>
const UpsightDiamSpend* spendOf(const Reply& reply, int64_t price = UpsightDiamSpend::kUnknownPrice) {
    return UpsightDiamSpend::create(client().getRealUser(), reply.update(), price);
}

/// The price is what the request offered.
template <class Reply>
const UpsightDiamSpend* offeredSpendOf(const Reply& reply) {
    return reply.indata().has_diamonds() ? spendOf(reply, reply.indata().diamonds()) : spendOf(reply);
}

template <class Reply>
const UpsightResourceDelta* deltaOf(const Reply& reply) {
    return UpsightResourceDelta::create(client().getRealModelsPack(), reply.update());
}

template <class Reply>
const UpsightResourceDelta* deltaWithoutDiamondsOf(const Reply& reply) {
    return UpsightResourceDelta::createWithoutDiamonds(client().getRealModelsPack(), reply.update());
}

/// The price of a request that is paid in resources and topped up with diamonds.
struct Payment {
    template <class Reply>
    explicit Payment(const Reply& reply) : spend(offeredSpendOf(reply)), resources(deltaWithoutDiamondsOf(reply)) {}

    const UpsightDiamSpend* spend;
    const UpsightResourceDelta* resources;
};

/// Tells on the toast band what a stopped work has given back, a line for each resource, as a collect tells it.
void tellRefund(const UpsightResourceDelta* refund);

/// Shows a process that the server has already ended running out within a second.
void showSpeedUp(const pb::process::Process& process);
void requestNextTarget();

}  // namespace replies
