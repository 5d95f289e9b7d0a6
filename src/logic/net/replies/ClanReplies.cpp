/*
 * Handles the answers about clans, gifts, army help and fortresses. Clans go into the client's
 * guild list, gift marks into the country and fortresses into their own world model, in part
 * without apply. Refusals are treated case by case: some show a text or a dialog, others pass
 * silently. The full fortress list also leads to a second request, whose answer comes back to a
 * handler here.
 */
#include "army_command.pb.h"
#include "city_command.pb.h"
#include "guild_command.pb.h"
#include "morwick_command.pb.h"

#include "logic/command/FortressCommands.h"
#include "logic/model/Country.h"
#include "logic/model/army/ArmyCenter.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/lookup/GuildList.h"
#include "logic/net/replies/ReplySteps.h"
#include "logic/ports/Alerts.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"

using namespace replies;

namespace {

// A clan update request with this id asks for a new clan, not a change to an existing one.
constexpr int64_t kNoClan = -1;
constexpr TextId kGiftAlreadySentText{42109838};
constexpr TextId kHelpAskedText{42094724};
constexpr TextId kNoHelpLeftTitle{1694298};
constexpr TextId kNoHelpLeftText{42095400};

// Filed under the clan's own id, so pushes, updates and searches all feed one list.
void remember(const pb::guild::Guild& guild) {
    client().getGuildList()->addGuild(guild.id(), guild);
}

void onClanChanged(const proto::GUpdate_task& task) {
    remember(task.guild());
}

// A refusal leaves before anything is stored or applied. The offered spend is read ahead of apply
// and used only if a clan was created.
void onClanUpdate(const proto::GUpdate_out& reply, const Envelope& envelope) {
    if (!accepted(reply)) {
        return;
    }
    remember(reply.guild());
    const auto* spend = offeredSpendOf(reply);
    apply(reply, envelope);
    // A request with id -1 answered by clan 57 is a creation. A request that already names 57 is
    // an edit and sends no event.
    if (reply.indata().id() == kNoClan && reply.guild().id() != kNoClan) {
        UpsightEvent::createClanCreate(spend, kSend);
    }
}

// Despite the plural field name, this is a single clan, as the helper takes one at a time.
void onClanFound(const proto::GFind_out& reply) {
    remember(reply.guilds());
}

// Marks the users who have a gift, then shows one popup at most, however many of them are new.
void noteGifts(const proto::Update& update, bool special) {
    bool anyNew = false;
    for (const int64_t userId : update.country().guildgiftdata().users()) {
        // The operator matters: it runs the call for every user, where a short-circuit "or" would
        // stop marking after the first new one. With results false, true, true, all three users
        // are visited and one popup follows.
        anyNew |= client().getCountry()->setUserWithGift(userId);
    }
    if (anyNew) {
        popups().showClanGiftSend(special);
    }
}

// The update is read only for its gift users and isn't passed to apply.
void onGift(const proto::GSendGift_out& reply) {
    if (accepted(reply)) {
        noteGifts(reply.update(), false);
    }
}

void onSpecialGift(const proto::GuildSendSpecialGift_out& reply) {
    if (accepted(reply)) {
        noteGifts(reply.update(), true);
    } else if (reply.code() == cm::GUILD_ALREADY_SENT_GIFT) {
        popups().showPopupString(locString(kGiftAlreadySentText), engine::kRed);
    }
}

void onDragonBlood(const proto::SendDragonBlood_out& reply, const Envelope& envelope) {
    apply(reply, envelope);
    if (accepted(reply)) {
        popups().showGiftSend();
    }
}

void onHelpAsked(const proto::GuildGetArmyHelp_out& reply, const Envelope& envelope) {
    apply(reply, envelope);
    if (accepted(reply)) {
        popups().showPopupLocString(kHelpAskedText, engine::kWhite);
        // Records the army as one that help was asked for, so this happens only on acceptance. Of
        // the refusals, just the one for used-up requests opens a dialog.
        client().getArmyCenter()->addArmyForHelp(reply.indata().armyid());
    } else if (reply.code() == cm::GUILD_ASK_BUFF_OVER) {
        Alerts::get().showDialog(kNoHelpLeftTitle, kNoHelpLeftText);
    }
}

/// Any member may answer a join request, and only the server knows whether he may: a refusal says why, or the menu's
/// button would seem to do nothing.
template <class Reply>
void onRequestAnswered(const Reply& reply) {
    // Speaks only on refusal; an accepted answer shows nothing and changes no model here.
    if (!accepted(reply)) {
        popups().showPopupString(StaticData::current().getRefusalText(reply.code()), engine::kRed);
    }
}

// The full list goes in first, and only then are the player's own fortresses requested, so their
// details come on top of it. The login fills the model in the same order.
void onAllFortresses(const proto::MorGetTotalList_out& reply) {
    client().getMorwickWorldModel()->updateWithTotalMorwickInfo(reply.info());
    gameCommand::MorGetMyList::create()->execute(false);
}

void onOwnFortresses(const proto::MorGetMyList_out& reply) {
    client().getMorwickWorldModel()->updateWithMorwickInfoMas(reply.info());
}

void onFortressRobbed(const proto::MorRob_out& reply, const Envelope& envelope) {
    // A refusal names no fortress, and must not make one up.
    if (reply.has_info()) {
        // Reading an unset protobuf field yields a default object, not null, so without the test a
        // refusal would pass an entry with default values to the model.
        client().getMorwickWorldModel()->updateWithMorwickInfo(reply.info());
    }
    apply(reply, envelope);
    if (accepted(reply)) {
        popups().showPopupRobData(reply.robdata());
    }
}

}  // namespace

// The two join-request answers share one template, named here with its reply type. Messages bound
// straight to apply have no popup or event of their own.
void addClanReplies(ReplyHandlers& handlers) {
    handlers.onPush(proto::GUpdate, onClanChanged);
    handlers.onReply(proto::GUpdate, onClanUpdate);
    handlers.onReply(proto::GFind, onClanFound);
    handlers.onReply(proto::GRequestPlace, apply<proto::GRequestPlace_out>);
    handlers.onReply(proto::GRequestRemove, apply<proto::GRequestRemove_out>);
    handlers.onReply(proto::GRequestApprove, onRequestAnswered<proto::GRequestApprove_out>);
    handlers.onReply(proto::GRequestDecline, onRequestAnswered<proto::GRequestDecline_out>);
    handlers.onReply(proto::GHBuyBot, apply<proto::GHBuyBot_out>);
    handlers.onReply(proto::GArmySpeedUp, apply<proto::GArmySpeedUp_out>);
    handlers.on(proto::GSendGift, onGift);
    handlers.on(proto::GuildSendSpecialGift, onSpecialGift);
    handlers.onReply(proto::SendDragonBlood, onDragonBlood);
    handlers.on(proto::GuildGetArmyHelp, onHelpAsked);
    handlers.on(proto::GuildSendArmyHelp, apply<proto::GuildSendArmyHelp_out>);

    handlers.on(proto::MorGetTotalList, onAllFortresses);
    handlers.on(proto::MorGetMyList, onOwnFortresses);
    handlers.on(proto::MorRob, onFortressRobbed);
    handlers.on(proto::MorBuy, apply<proto::MorBuy_out>);
    handlers.on(proto::MorBuyFood, apply<proto::MorBuyFood_out>);
    handlers.onReply(proto::MorComradeRefresh, apply<proto::MorComradeRefresh_out>);
}
