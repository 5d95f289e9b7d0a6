/*
 * Sends a rank id to the game server and stores the returned players, converted, in the user
 * model.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "logic/model/rating/UserModel.h"
#include "logic/net/ServerRequest.h"

/// Fetches the players of a rank into the `UserModel`.
class UserServerDelegate {
public:
    // The callback keeps a raw `this`, so the object must stay at the address where it was
    // constructed.
    UserServerDelegate(std::shared_ptr<GameServerTransceiver> transceiver, std::shared_ptr<UserModel> userModel)
        : request_(std::move(transceiver), proto::GetRankFriends,
                   std::bind_front(&UserServerDelegate::updateRankFriends, this)),
          userModel_(std::move(userModel)) {}

    // The id is narrowed to 32 bits for the message.
    void sendGetRankFriendsRequest(int64_t rankId) const {
        proto::GetRankFriends_in request;
        request.set_reqnum(0);
        request.set_rankid(static_cast<int32_t>(rankId));
        request_.send(request);
    }

private:
    void updateRankFriends(const std::shared_ptr<proto::GetRankFriends_out>& reply) {
        if (reply->code() == cm::OK) {
            // The rank is taken from the request data echoed in the reply, so nothing is
            // remembered between sending and answering. An error code leaves the stored list as it
            // was.
            userModel_->updateServerUsersDataWithRankId(reply->indata().rankid(),
                                                        UserDataConverter::convertVector(reply->friends()));
        }
    }

    ServerRequest<proto::GetRankFriends_in, proto::GetRankFriends_out> request_;
    std::shared_ptr<UserModel> userModel_;
};
