/*
 * Builds requests about users and the glory hall, and one that refills resources against a glory
 * reward. The factories copy their arguments into a protobuf message and pass it to `make`; the
 * caller then runs the returned command with `execute`. Ids are not checked here, and an empty
 * collection gives a request with an empty list.
 */
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "city_command.pb.h"
#include "game.pb.h"

#include "logic/command/Command.h"

namespace gameCommand {

/// Asks for the short user data of a social network's users.
struct GetSUDbySocialIds : Command<GetSUDbySocialIds, proto::GetSUDbySocialIds, proto::GetSUDbySocialIds_in> {
    static GetSUDbySocialIds* create(const std::vector<std::string>& socialIds, go::AuthProvider provider) {
        In in;
        in.set_provider(provider);
        for (const std::string& id : socialIds) {
            // Empty ids are left out, so the request can hold fewer ids than the caller passed:
            // {"a", "", "b"} sends two. If all are empty, the request is still made, with no ids.
            if (!id.empty()) {
                in.add_socialidlist(id);
            }
        }
        return make(in);
    }
};

struct GetSUDbyIds : Command<GetSUDbyIds, proto::GetSUDbyIds, proto::GetSUDbyIds_in> {
    // The braces make a vector holding this one id: 5 gives {5}, not five zeros as parentheses
    // would.
    static GetSUDbyIds* create(int64_t userId) { return create(std::vector{userId}); }
    static GetSUDbyIds* create(const std::vector<int64_t>& userIds) {
        In in;
        in.mutable_ids()->Add(userIds.begin(), userIds.end());
        return make(in);
    }
};

struct IdToNic : Command<IdToNic, proto::IdToNic, proto::IdToNic_in> {
    // A set, so the ids go out ascending and without repeats, whatever order the caller met them
    // in.
    static IdToNic* create(const std::set<int64_t>& userIds) {
        In in;
        in.mutable_ids()->Add(userIds.begin(), userIds.end());
        return make(in);
    }
};

struct NicToId : Command<NicToId, proto::NicToId, proto::NicToId_in> {
    static NicToId* create(const std::set<std::string>& nicknames) {
        In in;
        in.mutable_nicks()->Add(nicknames.begin(), nicknames.end());
        return make(in);
    }
};

struct SendDragonBlood : Command<SendDragonBlood, proto::SendDragonBlood, proto::SendDragonBlood_in> {
    static SendDragonBlood* create(const std::vector<int64_t>& userIds) {
        In in;
        // A vector keeps the caller's order and repeats: {7, 7} puts 7 in the request twice.
        in.mutable_ids()->Add(userIds.begin(), userIds.end());
        return make(in);
    }
};

/// Asks for the glory hall.
using GHGet = BareCommand<proto::GHGet, proto::GHGet_in>;

struct GHAddUser : Command<GHAddUser, proto::GHAddUser, proto::GHAddUser_in> {
    static GHAddUser* create(int64_t userId) {
        In in;
        in.set_userid(userId);
        return make(in);
    }
};

struct GHRemovePerson : Command<GHRemovePerson, proto::GHRemovePerson, proto::GHRemovePerson_in> {
    static GHRemovePerson* create(int64_t personId) {
        In in;
        in.set_id(personId);
        return make(in);
    }
};

struct GHBuyBot : Command<GHBuyBot, proto::GHBuyBot, proto::GHBuyBot_in> {
    static GHBuyBot* create(int64_t gloryBotTypeId) {
        In in;
        in.set_glorybottypeid(gloryBotTypeId);
        return make(in);
    }
};

struct RefillResources : Command<RefillResources, proto::RefillResources, proto::RefillResources_in> {
    static RefillResources* create(int64_t gloryRewardId) {
        In in;
        in.set_gloryrewardid(gloryRewardId);
        return make(in);
    }
};

}  // namespace gameCommand
