#pragma once

#include <cstdint>

#include "logic/model/Client.h"
#include "logic/model/city/City.h"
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

template <class Reply>
bool accepted(const Reply& reply) {
    return reply.code() == cm::OK;
}

/// Gives the reply's update to both copies of the model, whatever its code.
template <class Reply>
void apply(const Reply& reply, const Envelope& envelope) {
    Router::sharedInstance()->setModelsUpdate(envelope.requestNumber, reply.update(), reply.code());
}

}  // namespace replies
