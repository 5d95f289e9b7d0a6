/*
 * Keeps a copy of the player's clan in `reply_` and answers questions about membership, role and
 * level from it. A message that may change the clan leads to `requestGuild`; the reply reaches
 * `onMyGuild`, which replaces the copy and informs the listeners. Until then the getters still
 * answer from the previous copy. The season's end has its own loop: its reply sets an alarm in the
 * `ProcessCenter`, and the alarm asks for the next end. `initMyGuild` must run first, since it
 * registers the handlers.
 */
#include "logic/model/clan/MyGuild.h"

#include "logic/command/ClanCommands.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/army/ArmyCenter.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/ports/Walkers.h"
#include "logic/rules/StaticData.h"

namespace {

/// After any of these the clan is read again, whatever the message says.
constexpr proto::MessageIds kClanChanges[] = {
    proto::GRequestPlace,  proto::GRequestApprove,      proto::GRequestDecline,
    proto::GRequestRemove, proto::GMemberUpdate,        proto::GMemberUpdate_ntfc,
    proto::GSendGift,      proto::GMemberDelete,        proto::GDelete,
    proto::GTactikReport,  proto::GuildSendSpecialGift,
};

int64_t playerId() {
    return Client::sharedInstance()->getUser().id();
}

}  // namespace

void MyGuild::initMyGuild() {
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    for (const proto::MessageIds id : kClanChanges) {
        setSelector(id, &MyGuild::requestGuild);
    }
    // These two also inform the listeners at once; the changes above reach them only through
    // `onMyGuild`.
    setSelector(proto::GUpdate, &MyGuild::onGuildUpdate);
    setSelector(proto::GUpdate_ntfc, &MyGuild::onGuildUpdate);
    setSelector(proto::GMyGuild, &MyGuild::onMyGuild);
    setSelector(proto::GuildGetSeasonEndTime, &MyGuild::onGuildGetSeasonEndTime);

    // Both requests come after the selectors, so that their replies find a handler.
    requestGuild();
    refreshSeasonEndTime();
}

void MyGuild::requestGuild() {
    gameCommand::GMyGuild::create()->execute(false);
}

void MyGuild::refreshSeasonEndTime() {
    gameCommand::GuildGetSeasonEndTime::create()->execute(false);
}

void MyGuild::onGuildUpdate() {
    requestGuild();
    informListeners();
}

void MyGuild::onMyGuild(const GameServer::rttiMsg& envelope) {
    // A reply that fails this test leaves the stored clan as it was, yet the listeners, walkers
    // and chest notice are still refreshed.
    if (const auto* reply = envelope.as<proto::GMyGuild_out>(); reply && envelope.requestNumber >= 1) {
        // Must precede `rememberHelpAsked`, which looks the player up in `reply_`.
        reply_ = *reply;
        Client::sharedInstance()->getCountry()->refreshClanGiftNotif();
        rememberHelpAsked();
    }
    informListeners();
    Walkers::get().updateNotifications();
    addClanChestNotification();
}

void MyGuild::rememberHelpAsked() {
    // The armies' list of requests lasts only as long as the game, and the clan still shows one asked before.
    mclient::ArmyCenter& armies = *Client::sharedInstance()->getArmyCenter();
    const pb::guild::GuildMember* me = findMember(playerId());
    // The check of the armies' list keeps a later reply from adding the same request twice.
    if (me && me->sud_().needhelp() && !armies.isArmyWaitHelp(kAnyArmy)) {
        armies.addArmyForHelp(kAnyArmy);
    }
}

void MyGuild::onGuildGetSeasonEndTime(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::GuildGetSeasonEndTime_out>();
    // On failure the earlier end time, or -1, stays and no alarm is set here.
    if (!reply || reply->code() != cm::OK) {
        return;
    }
    seasonFinishTime_ = reply->endsatmillis();
    ProcessCenter& clock = *Client::sharedInstance()->getProcessCenter();
    if (clock.getServerTime() >= seasonFinishTime_) {
        refreshSeasonEndTime();
    } else {
        // The alarm of an earlier login would ask a second time.
        clock.removeListner(this);
        clock.addListner(this, ProcessCenter::AT_TIME, seasonFinishTime_);
    }
}

// The pointer leads into `reply_` and must not be kept: the next clan reply overwrites what it
// points to.
const pb::guild::GuildMember* MyGuild::findMember(int64_t userId) const {
    for (const pb::guild::GuildMember& member : reply_.guild().members_()) {
        if (member.id() == userId) {
            return &member;
        }
    }
    return nullptr;
}

// A clan without any listed member counts as empty too; one whose single member is somebody else
// does not.
bool MyGuild::isEmpty() const {
    const auto& members = reply_.guild().members_();
    return members.empty() || (members.size() == 1 && isIn(playerId()));
}

pb::guild::GuildRole MyGuild::getRole(int64_t userId) const {
    const pb::guild::GuildMember* member = findMember(userId);
    return member ? member->role() : pb::guild::NOTINGUILD;
}

pb::guild::GuildRole MyGuild::getRole() const {
    return getRole(playerId());
}

// Returns a copy, so unlike the pointer from `findMember` it outlasts the next reply. A stranger
// also leaves a warning in the log, so callers should check membership first.
pb::guild::GuildMember MyGuild::getMemberById(int64_t userId) const {
    if (const pb::guild::GuildMember* member = findMember(userId)) {
        return *member;
    }
    LOG_WARNING("[MyGuild] before use getMemberById check if member in guild!!!!");
    return {};
}

pb::guild::GuildMember MyGuild::getMe() const {
    return getMemberById(playerId());
}

bool MyGuild::canSendSpecialGift() const {
    return HasGuild() && getRole() == pb::guild::HEAD_HELPER && !reply_.guild().specialgiftsent();
}

const pb::guild::GuildLevel* MyGuild::getLevel(int level) {
    return StaticData::find(StaticData::current().getGuildLevels(), level);
}

const pb::guild::GuildLevel* MyGuild::getLevel() const {
    return HasGuildAndRole() ? getLevel(reply_.guild().guildlevel()) : nullptr;
}

// Null at the top level as well, where the static data has no record for the level after it.
const pb::guild::GuildLevel* MyGuild::getNextLevel() const {
    return HasGuildAndRole() ? getLevel(reply_.guild().guildlevel() + 1) : nullptr;
}

void MyGuild::setClanChestComplete(bool complete) {
    clanChestComplete_ = complete;
    addClanChestNotification();
}

// Runs after each clan reply and each change of the chest flag, so the notice follows both. It
// takes level 2 or higher, no clan and an incomplete chest; when one of these fails, the notice is
// removed.
void MyGuild::addClanChestNotification() {
    Client& client = *Client::sharedInstance();
    if (!clanChestComplete_ && client.getUser().level() > 1 && !HasGuild()) {
        client.getGameNotificationCenter()->addNotice(NT_CLAN_CHEST);
    } else {
        client.getGameNotificationCenter()->delNotice(NT_CLAN_CHEST);
    }
}
