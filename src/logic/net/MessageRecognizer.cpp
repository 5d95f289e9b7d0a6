/*
 * Turns the payload of a game frame into a typed protobuf message and moves request numbers
 * between an envelope and its message. Two tables, one for replies and one for notifications, map
 * a message id to the prototype that the bytes are parsed with. The caller chooses the table by
 * calling parseMessage or parseNotification, since the id alone does not settle it. Failure shows
 * as a null message in the envelope and a line in the trace. The tables are filled on first use
 * and not changed afterwards.
 */
#include "logic/net/MessageRecognizer.h"

#include <span>
#include <unordered_map>

#include "game.pb.h"

#include "engine/base/Log.h"
#include "logic/net/Messages.h"

namespace {

/// Their classes are `<id>_out`. The replies of the other ids go to a `ServerRequest`, if anywhere.
constexpr proto::MessageIds kReplyIds[] = {
    proto::Echo,
    proto::Core,
    proto::Register,
    proto::ChangeNick,
    proto::Notification,
    proto::GUpdate,
    proto::GDelete,
    proto::GRequestPlace,
    proto::GRequestApprove,
    proto::GRequestDecline,
    proto::GMemberDelete,
    proto::GMemberUpdate,
    proto::POSend,
    proto::POInbox,
    proto::PODelete,
    proto::CBPlaceBuilding,
    proto::CBRemoveBuilding,
    proto::CBUpgrade,
    proto::SpeedUp,
    proto::CBCancel,
    proto::CBKeep,
    proto::CBRestore,
    proto::TechUpgrade,
    proto::TechPickUp,
    proto::UnitCreate,
    proto::ArmyBack,
    proto::ArmyEdit,
    proto::UnitCreateCancel,
    proto::TechUpgradeCancel,
    proto::ArmySpeedUp,
    proto::ArmyRelease,
    proto::Teleport,
    proto::ArmyBackSpeedUp,
    proto::NicToId,
    proto::IdToNic,
    proto::GetJarData,
    proto::POFavorite,
    proto::GetGuestCity,
    proto::GGetList,
    proto::GFind,
    proto::GMyGuild,
    proto::GRequestRemove,
    proto::RevengeBookList,
    proto::RevengeBookUpdate,
    proto::RevengeBookDelete,
    proto::GetAchievementPrise,
    proto::GetCaveArmy,
    proto::GetClientData,
    proto::SetClientData,
    proto::ResetDailyCaves,
    proto::ResetDailyWarehouseActions,
    proto::CraftRun,
    proto::CraftCollect,
    proto::CraftForce,
    proto::BuyShield1,
    proto::GetRating,
    proto::BuyColumn,
    proto::RandomTeleport,
    proto::GetSUDbySocialIds,
    proto::CBFastUpgrade,
    proto::GetSUDbyIds,
    proto::GetABTests,
    proto::SendDragonBlood,
    proto::ConfirmNextRankReceived,
    proto::GetRankFriends,
    proto::SetPushToken,
    proto::Exchange,
    proto::GetBankData,
    proto::ConfirmPayment,
    proto::StartPayment,
    proto::LoginAs,
    proto::ArmyGetDropItem,
    proto::GetTowersInfo,
    proto::LeaveJar,
    proto::GHBuyBot,
    proto::GHAddUser,
    proto::GHRemovePerson,
    proto::GHGet,
    proto::GetPrise,
    proto::TutorComplete,
    proto::RefillResources,
    proto::GTactikReport,
    proto::ItemsSale,
    proto::ItemsUse,
    proto::WalkerClick,
    proto::GArmySpeedUp,
    proto::GArmyShow,
    proto::GSendGift,
    proto::MorGetTotalList,
    proto::MorBuy,
    proto::MorGetMyList,
    proto::MorGetRoomArmy,
    proto::MorRob,
    proto::MorBuyFood,
    proto::Thief3Next,
    proto::Thief3Buy,
    proto::Thief3Refresh,
    proto::GetBuildingDrop,
    proto::GetPostingPrise,
    proto::MorComradeInfo,
    proto::MorComradeRefresh,
    proto::ConfirmNextLevelReceived,
    proto::Login,
    proto::CTFEventJoin,
    proto::TaskStoryGetPrise,
    proto::TaskStoryForget,
    proto::TaskRandomGetPoints,
    proto::TaskRandomGetChest,
    proto::TaskRandomForget,
    proto::GetPromoCodes,
    proto::UsePromoCode,
    proto::HealUnits,
    proto::GiftPromoCode,
    proto::HidePromoCode,
    proto::GetTournamentRanks,
    proto::MorGetMorwickInfo,
    proto::POGuildSendNewsletter,
    proto::GuildUpgradeLevel,
    proto::GuildGetArmyHelp,
    proto::GuildSendArmyHelp,
    proto::GuildGetSeasonEndTime,
    proto::GuildSendSpecialGift,
    proto::SpellUpgrade,
    proto::ClaimQuestReward,
    proto::PurchaseInit,
    proto::HireGeneral,
    proto::GetInvaderArmy,
    proto::TutorialStart,
    proto::TutorialComplete,
    proto::MarketExchange,
    proto::RegisterAdvertisement,
};

/// Their classes are `<id>_task`.
constexpr proto::MessageIds kNotificationIds[] = {
    proto::GUpdate,
    proto::GDelete,
    proto::GRequestPlace,
    proto::GRequestApprove,
    proto::GRequestDecline,
    proto::GMemberDelete,
    proto::POSend,
    proto::CBPlaceBuilding,
    proto::CBRemoveBuilding,
    proto::CBUpgrade,
    proto::TechUpgrade,
    proto::UnitCreate,
    proto::ConfirmPayment,
    proto::MorComradeRefresh,
    proto::GMemberUpdate_ntfc,
    proto::DefenceMaintence_ntfc,
    proto::NotifyBeforeAttack_ntfc,
    proto::FightEnd_ntfc,
    proto::ArmyBack_ntfc,
    proto::PONewLetter_ntfc,
    proto::NewChatMessage,
    proto::MapLevel2Change_ntfc,
    proto::MorMorwickInfoUpdate_ntfc,
    proto::Echo_ntfc,
    proto::NewAriseMessage_ntfc,
    proto::Expedition_ntfc,
    proto::Expedition_end_ntfc,
    proto::Expedition_back_ntfc,
    proto::Task_ntfc,
    proto::UpdateBufs_ntfc,
    proto::UpdatePromoCode_ntfc,
    proto::UpdateHospitalInfo_ntfc,
    proto::UpdateQuestLocationsInfo_ntfc,
    proto::SpellUpgrade,
    proto::UpdateUserQuestsEntity_ntfc,
    proto::UpdateContextActions_ntfc,
    proto::DiamondAdReward_ntfc,
    proto::GeneralsInfo_ntfc,
    proto::Update_ntfc,
    proto::Inbox_ntfc,
};

using Prototypes = std::unordered_map<int32_t, const net::Message*>;

// Builds a table from enumerator names: proto::Echo with "_out" looks up "proto.Echo_out", and
// proto::Task_ntfc with "_task" looks up "proto.Task_ntfc_task". An id may be listed only when the
// schema has a message of exactly that name.
Prototypes findPrototypes(std::span<const proto::MessageIds> ids, const char* suffix) {
    Prototypes prototypes;
    for (const proto::MessageIds id : ids) {
        const std::string name = "proto." + proto::MessageIds_Name(id) + suffix;
        const auto* type = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(name);
        // The generated factory returns the default instance of the compiled class, so messages
        // made from it can be cast to that class. The factory owns the instance, which is why the
        // table holds plain pointers.
        prototypes[id] = google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
    }
    return prototypes;
}

const Prototypes& replies() {
    static const Prototypes prototypes = findPrototypes(kReplyIds, "_out");
    return prototypes;
}

// Kept apart from the replies because one id can have a class on each side: proto::GUpdate is
// GUpdate_out as a reply and GUpdate_task as a notification.
const Prototypes& notifications() {
    static const Prototypes prototypes = findPrototypes(kNotificationIds, "_task");
    return prototypes;
}

// After a true the caller may dereference msg.message. Being in the reply table is not enough,
// because proto::Notification is listed there but is handled as a push with number 0. A null
// message gives false without a trace, and `set` just tells the trace which direction was asked
// for.
bool carriesRequestNumber(const GameServer::rttiMsg& msg, bool set) {
    if (msg.id == proto::Notification || !replies().contains(msg.id)) {
        engine::trace("Unexpected enumerator %s (set - %d)", net::gameMessageName(msg.id), set);
        return false;
    }
    return msg.message != nullptr;
}

}  // namespace

// The old message is dropped first, so an unknown id or a parse error leaves null and not the
// previous contents. On those two paths msg.requestNumber keeps the value it came with.
void MessageRecognizer::parseMessage(GameServer::rttiMsg& msg, const void* data, int size) {
    msg.message.reset();
    const auto prototype = replies().find(msg.id);
    if (prototype == replies().end()) {
        engine::trace("Didn't recognize message %s", net::gameMessageName(msg.id));
        return;
    }
    const bool isNotification = msg.id == proto::Notification;
    msg.message = net::parse(*prototype->second, data, size);
    if (!msg.message) {
        engine::trace(isNotification ? "ProtoBuf parse error (%s) " : "ProtoBuf parse error (messageIDs - %s) ",
                      net::gameMessageName(msg.id));
    } else if (isNotification) {
        msg.requestNumber = 0;
    } else {
        // Called for its effect on msg.requestNumber; the returned value is the same number.
        getRequiredNumberMessage(msg);
    }
}

// Fails the same way as parseMessage, but a notification answers no request, so success sets the
// number to 0. An id that is only a reply, such as proto::Login, is not recognised here.
void MessageRecognizer::parseNotification(GameServer::rttiMsg& msg, const void* data, int size) {
    msg.message.reset();
    const auto prototype = notifications().find(msg.id);
    if (prototype == notifications().end()) {
        engine::trace("Didn't recognize notification %s ", net::gameMessageName(msg.id));
        return;
    }
    msg.message = net::parse(*prototype->second, data, size);
    if (msg.message) {
        msg.requestNumber = 0;
    } else {
        engine::trace("ProtoBuf parse error (messageIDs - %d) ", msg.id);
    }
}

// True for proto::Notification as well. An id found only among the notifications, such as
// proto::Update_ntfc, gives false.
bool MessageRecognizer::knowsReply(int32_t id) {
    return replies().contains(id);
}

// Copies the envelope's number into the request's own field. The id needs an entry in the reply
// table: for one without, such as proto::RevokeConsent, the message stays as it was and a trace is
// written.
void MessageRecognizer::setRequiredNumberMessage(GameServer::rttiMsg& msg) {
    if (carriesRequestNumber(msg, true)) {
        net::setRequestNumber(*msg.message, msg.requestNumber);
    }
}

// Overwrites the envelope's number as well as returning it. A reply whose echoed request has
// reqNum 17 gives 17, while a null message, proto::Notification or an id outside the reply table
// gives 0.
int64_t MessageRecognizer::getRequiredNumberMessage(GameServer::rttiMsg& msg) {
    msg.requestNumber = carriesRequestNumber(msg, false) ? net::echoedRequestNumber(*msg.message) : 0;
    return msg.requestNumber;
}
