#include "army_command.pb.h"
#include "city_command.pb.h"
#include "market_command.pb.h"

#include "logic/net/replies/ReplySteps.h"

using namespace replies;

void addCityReplies(ReplyHandlers& handlers) {
    handlers.onReply(proto::TechUpgrade, apply<proto::TechUpgrade_out>);
    handlers.onReply(proto::TechPickUp, apply<proto::TechPickUp_out>);
    handlers.onReply(proto::TechUpgradeCancel, apply<proto::TechUpgradeCancel_out>);
    handlers.onReply(proto::SpellUpgrade, apply<proto::SpellUpgrade_out>);
    handlers.onReply(proto::WalkerClick, apply<proto::WalkerClick_out>);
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
