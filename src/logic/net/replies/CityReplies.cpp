#include "army_command.pb.h"
#include "city_command.pb.h"
#include "market_command.pb.h"

#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/net/replies/ReplySteps.h"
#include "logic/ports/Walkers.h"
#include "logic/rules/StaticData.h"

using namespace replies;

namespace {

void onWalkerClick(const proto::WalkerClick_out& reply, const Envelope& envelope) {
    apply(reply, envelope);
    if (!reply.walkers().empty()) {
        city().updateWalker(reply.walkers());
    }
    if (!accepted(reply)) {
        return;
    }
    if (!reply.robdata().empty()) {
        client().getPopupMessageCenter()->showPopupRobData(reply.robdata());
    } else if (reply.indata().walkersownerid() == client().getUser().id()) {
        const int64_t typeId = Walkers::get().getOwnWalkerTypeId(reply.indata().id());
        if (const auto* type = StaticData::find(StaticData::current().getWalkersTypeMap(), typeId)) {
            client().getPopupMessageCenter()->showPopupLocString(TextId{type->nodropstringid()}, {255, 0, 0});
        }
    }
}

}  // namespace

void addCityReplies(ReplyHandlers& handlers) {
    handlers.onReply(proto::TechUpgrade, apply<proto::TechUpgrade_out>);
    handlers.onReply(proto::TechPickUp, apply<proto::TechPickUp_out>);
    handlers.onReply(proto::TechUpgradeCancel, apply<proto::TechUpgradeCancel_out>);
    handlers.onReply(proto::SpellUpgrade, apply<proto::SpellUpgrade_out>);
    handlers.onReply(proto::WalkerClick, onWalkerClick);
    handlers.onReply(proto::UnitCreate, apply<proto::UnitCreate_out>);
    handlers.onReply(proto::UnitCreateCancel, apply<proto::UnitCreateCancel_out>);
    handlers.onReply(proto::Exchange, apply<proto::Exchange_out>);
    handlers.onReply(proto::MarketExchange, apply<proto::MarketExchange_out>);
    handlers.onReply(proto::RefillResources, apply<proto::RefillResources_out>);
    handlers.onReply(proto::BuyShield1, apply<proto::BuyShield1_out>);
    handlers.onReply(proto::ResetDailyWarehouseActions, apply<proto::ResetDailyWarehouseActions_out>);
    handlers.onReply(proto::GetBuildingDrop, apply<proto::GetBuildingDrop_out>);
    handlers.on(proto::HealUnits, apply<proto::HealUnits_out>);
}
