/*
 * Keeps the glory hall's state and the friends matched through social networks, and tells
 * listeners about changes. `initR` registers the reply handlers and then asks for the hall; each
 * reply that carries a hall ends in `setHall`, which also schedules the next refresh. Friend
 * loading collects ids and names from VK or Facebook, has the server match them to players, and
 * merges the answer into `friends`. `vkMatchPending_` spans the VK path so that its requests do
 * not overlap.
 */
#include "logic/model/social/FriendsCenter.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "logic/command/AccountCommands.h"
#include "logic/command/PlayerCommands.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/platform/social/Facebook.h"
#include "logic/platform/social/VKConnector.h"
#include "logic/rules/StaticData.h"

namespace {

constexpr int64_t kGloryHallType = 40306999;

// Null for an envelope without a positive request number, so callers must check the result.
template <class Reply>
const Reply* replyIn(const GameServer::rttiMsg& envelope) {
    return envelope.requestNumber > 0 ? envelope.as<Reply>() : nullptr;
}

template <class Reply>
bool succeeded(const Reply& reply) {
    if (reply.code() != cm::OK) {
        engine::trace("[Router] return error\n%s", reply.DebugString().c_str());
    }
    return reply.code() == cm::OK;
}

// Some reply types call the field `hall`, others `gloryhall`; the right accessor is chosen at
// compile time. Null means that the reply carries no hall.
template <class Reply>
const go::GloryHall* hallOf(const Reply& reply) {
    if constexpr (requires { reply.hall(); }) {
        return reply.has_hall() ? &reply.hall() : nullptr;
    } else {
        return reply.has_gloryhall() ? &reply.gloryhall() : nullptr;
    }
}

}  // namespace

// Shared by the replies that may bring a hall. An error or a missing hall leaves the current state
// untouched.
template <class Reply>
void FriendsCenter::onHallReply(const GameServer::rttiMsg& envelope) {
    if (const Reply* reply = replyIn<Reply>(envelope); reply && succeeded(*reply) && hallOf(*reply)) {
        setHall(*hallOf(*reply));
    }
}

void FriendsCenter::initR() {
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::GetSUDbySocialIds, &FriendsCenter::onSudAnswer);
    setSelector(proto::GHGet, &FriendsCenter::onHallReply<proto::GHGet_out>);
    setSelector(proto::GHBuyBot, &FriendsCenter::onHallReply<proto::GHBuyBot_out>);
    setSelector(proto::GHAddUser, &FriendsCenter::onHallReply<proto::GHAddUser_out>);
    setSelector(proto::GHRemovePerson, &FriendsCenter::onHallReply<proto::GHRemovePerson_out>);
    setSelector(proto::RefillResources, &FriendsCenter::onHallReply<proto::RefillResources_out>);
    setSelector(proto::Teleport, &FriendsCenter::onHallReply<proto::Teleport_out>);
    setSelector(proto::ResetDailyCaves, &FriendsCenter::onHallReply<proto::ResetDailyCaves_out>);
    setSelector(proto::GetRating, &FriendsCenter::onGetRating);

    // A match that was under way has lost its reply with the old connection.
    vkMatchPending_ = false;
    // Comes after the selectors, so the handler is in place when the reply arrives.
    gameCommand::GHGet::create()->execute(false);
    initStat();
    FB::Facebook::getInstance()->loginSignal.connect(this, &FriendsCenter::loadFacebookFriends);
}

void FriendsCenter::initStat() {
    // The limits are read from a hall object placed under the current city. If it cannot be
    // created, both keep their earlier values.
    if (Building* hall = Building::create(1, kGloryHallType)) {
        hall->previewUnder(Client::sharedInstance()->getCurCity());
        actionPointMax_ = truncatedTo<int>(hall->getStat(pb::statvalue::GLORYHALLOPT));
        personMax_ = truncatedTo<int>(hall->getStat(pb::statvalue::GLORYHALLSIZE));
    }
}

// Optional fields that are absent keep their old value. `std::exchange` stores the new value and
// returns the old one, so a listener runs just on a real change and already sees the new number.
// Listeners called before the end still see the previous persons.
void FriendsCenter::setHall(const go::GloryHall& hall) {
    // Bots are added to the set and not removed here, even when a later hall omits them.
    boughtBots_.insert(hall.buyedglorybots().begin(), hall.buyedglorybots().end());
    if (hall.has_ops() && std::exchange(actionPoints_, hall.ops()) != hall.ops()) {
        listeners_.notify(&Listener::onGloryPointsChange, hall.ops());
    }
    setRewards(hall);
    if (hall.has_refreshat() && std::exchange(refreshTime_, hall.refreshat()) != hall.refreshat()) {
        ProcessCenter* clock = Client::sharedInstance()->getProcessCenter();
        // The old registration goes first, so the clock does not keep the outdated time beside the
        // new one.
        clock->removeListner(this);
        clock->addListner(this, ProcessCenter::AT_TIME, refreshTime_);
        listeners_.notify(&Listener::onGloryRefreshTimeChange, hall.refreshat());
    }
    if (hall.has_gloryvalue() && std::exchange(glory_, hall.gloryvalue()) != hall.gloryvalue()) {
        listeners_.notify(&Listener::onGloryChange, hall.gloryvalue());
    }
    // The persons are replaced as a whole, so a hall without any empties the map. The notification
    // below is sent even if nothing changed.
    persons_.clear();
    for (const go::GloryPerson& person : hall.persons()) {
        persons_[person.id()] = person;
    }
    listeners_.notify(&Listener::onGloryPersonsChange);
}

// Gives every reward type in the static data at least one entry. With types 1, 2 and 3 and server
// data for 2 alone, types 1 and 3 get an entry with cooldown 0. Server entries of unknown types
// are dropped.
void FriendsCenter::setRewards(const go::GloryHall& hall) {
    rewards_.clear();
    for (const auto& [typeId, type] : StaticData::current().getGloryRewardTypes()) {
        const size_t before = rewards_.size();
        for (const go::GloryRewardData& reward : hall.gloryrewarddata()) {
            if (reward.gloryrewardid() == typeId) {
                rewards_.push_back(reward);
            }
        }
        if (rewards_.size() == before) {
            go::GloryRewardData& ready = rewards_.emplace_back();
            ready.set_gloryrewardid(typeId);
            ready.set_cooldowntill(0);
        }
    }
    // Stable, so rewards with an equal sorter keep the order in which they were collected.
    std::stable_sort(rewards_.begin(), rewards_.end(), rewardSort);
}

// Higher sorter first: 30 comes before 10. `setRewards` takes its ids from this same map, so both
// lookups succeed there.
bool FriendsCenter::rewardSort(const go::GloryRewardData& a, const go::GloryRewardData& b) {
    const auto& types = StaticData::current().getGloryRewardTypes();
    const go::GloryReward* first = StaticData::find(types, a.gloryrewardid());
    const go::GloryReward* second = StaticData::find(types, b.gloryrewardid());
    return first && second && first->sorter() > second->sorter();
}

void FriendsCenter::onServerTime(int64_t) {
    // The reply passes through `setHall`, which registers the next time if it differs.
    gameCommand::GHGet::create()->execute(false);
}

void FriendsCenter::onGetRating(const GameServer::rttiMsg& envelope) {
    const auto* reply = replyIn<proto::GetRating_out>(envelope);
    if (!reply || reply->indata().rating() != cm::R_GLORY || reply->indata().ratingtype() != cm::RT_CURRENT) {
        return;
    }
    // Cleared before the code is checked, so an error empties the rating without a notification.
    rating.clear();
    if (succeeded(*reply)) {
        // Stored in reverse: values 1, 2, 3 from the server become 3, 2, 1.
        rating.assign(reply->values().rbegin(), reply->values().rend());
        listeners_.notify(&Listener::onGloryRatingChange);
    }
}

// The flag stays set until the match finishes, a reply cannot be read or `initR` runs; calls in
// between do nothing but trace.
void FriendsCenter::loadVKFriends() {
    if (std::exchange(vkMatchPending_, true)) {
        engine::trace("Vk request was already sent");
    } else {
        VKConnector::getInstance()->requestFriends(this, {this, &FriendsCenter::retrievePlayedFriends});
    }
}

void FriendsCenter::retrievePlayedFriends() {
    std::vector<std::string> ids;
    for (const auto& [id, user] : VKConnector::getInstance()->getFriends()) {
        if (user.state == VKConnector::VKUser::PLAYER) {
            ids.push_back(id);
            // The name is kept here by social id because `onSudAnswer` takes the player's name
            // from this map.
            socialNames_[id] = user.name;
        }
    }
    match(ids, go::AP_VK);
}

void FriendsCenter::loadFacebookFriends() {
    std::vector<std::string> ids;
    for (const auto& profile : FB::Facebook::getInstance()->getAppFriendProfiles()) {
        ids.push_back(profile->getUserId());
        socialNames_[profile->getUserId()] = profile->getName();
    }
    match(ids, go::AP_FB);
}

// With no ids the server is not asked, yet listeners still hear that loading has ended.
void FriendsCenter::match(const std::vector<std::string>& socialIds, go::AuthProvider provider) {
    if (socialIds.empty()) {
        finishMatch(provider);
    } else {
        gameCommand::GetSUDbySocialIds::create(socialIds, provider)->execute(false);
    }
}

void FriendsCenter::onSudAnswer(const GameServer::rttiMsg& envelope) {
    engine::trace("[FriendsCenter] server response ");
    const auto* reply = replyIn<proto::GetSUDbySocialIds_out>(envelope);
    if (!reply) {
        // Without a reply the provider is unknown, so the VK flag is released in any case and
        // listeners are not told.
        vkMatchPending_ = false;
        return;
    }
    const go::AuthProvider provider = reply->indata().provider();
    if (succeeded(*reply)) {
        for (const cm::ShortUserData& record : reply->suds()) {
            const std::string* name = StaticData::find(socialNames_, record.socialid());
            // Keyed by game id, so a player found through both networks has one entry with a
            // record per provider. The name comes from the latest match, or is empty if that
            // social id is not known.
            FriendUnited& player = friends[record.id()];
            player.records[provider] = record;
            player.name = name ? *name : "";
        }
    }
    // Also runs after an error code, so `onFriendsLoaded` does not prove that anyone was matched.
    finishMatch(provider);
}

void FriendsCenter::finishMatch(go::AuthProvider provider) {
    // The VK flag is still set during this call, so a listener that calls `loadVKFriends` from
    // inside it starts no new request.
    listeners_.notify(&Listener::onFriendsLoaded, provider);
    if (provider == go::AP_VK) {
        vkMatchPending_ = false;
    }
}

// Searches all friends one by one; 0 means that nobody matches.
int64_t FriendsCenter::getGameIdBySocialId(const std::string& socialId, go::AuthProvider provider) const {
    for (const auto& [userId, player] : friends) {
        const cm::ShortUserData* record = StaticData::find(player.records, provider);
        if (record && record->socialid() == socialId) {
            return userId;
        }
    }
    return 0;
}

std::string FriendsCenter::getSocialIdByGameId(int64_t userId, go::AuthProvider provider) const {
    const FriendUnited* player = StaticData::find(friends, userId);
    // The check for empty records also protects the `rbegin` access below.
    if (!player || player->records.empty()) {
        return {};
    }
    const cm::ShortUserData* record =
        provider == 0 ? &player->records.rbegin()->second : StaticData::find(player->records, provider);
    return record ? record->socialid() : "";
}
