/*
 * Handles the answers about city life: research, mines, training, towers, walkers, exchanges,
 * shields, the warehouse and the portal. Most handlers take the payment, refund or yield first,
 * call apply, and then send events and popups if the reply was accepted. Values must be read
 * before apply because they describe the change against the state it replaces. Only the tower
 * handler leaves apply out among the replies, writing to the cities itself. The function at the
 * end binds the handlers to their message types.
 */
#include "army_command.pb.h"
#include "city_command.pb.h"
#include "map_command.pb.h"
#include "market_command.pb.h"

#include "logic/core/Numbers.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/StoreRoom.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/market/MarketModel.h"
#include "logic/net/replies/ReplySteps.h"
#include "logic/ports/CityViews.h"
#include "logic/ports/Walkers.h"
#include "logic/rules/StaticData.h"

using namespace replies;

namespace {

constexpr TextId kExchangeDoneText{43699583};
constexpr TextId kGoldStorageFullText{262834};  // "Gold storage is full"

// Two events describe one research: the first carries the spend, the second the resources, both
// from the payment taken before apply.
void onResearch(const proto::TechUpgrade_out& reply, const Envelope& envelope) {
    city().commitCurrentResourcesAmounts();
    const Payment payment(reply);
    apply(reply, envelope);
    if (accepted(reply)) {
        UpsightEvent::createTechnologyUpgrade(reply.indata().technologyid(), payment.spend, kSend);
        UpsightEvent::createTechnologyUpgrageRes(payment.resources, reply.indata().technologyid(), kSend);
    }
}

// Nothing in the task is read: the push serves only as the moment to commit the amounts.
void onResearched(const proto::TechUpgrade_task&) {
    city().commitCurrentResourcesAmounts();
}

void onResearchCancel(const proto::TechUpgradeCancel_out& reply, const Envelope& envelope) {
    city().commitCurrentResourcesAmounts();
    // Must come before apply: once the resources are back in the model, there is no difference
    // left to read as a refund.
    const auto* refund = deltaOf(reply);
    apply(reply, envelope);
    if (accepted(reply)) {
        // Mends a stopped research that gave its resources back with no word.
        tellRefund(refund);
        UpsightEvent::createCancel(refund, "research", kSend);
    }
}

/// The yield floats up from the mine as the server counted it, which may be more than the mine showed at the tap.
void showCollected(const proto::TechPickUp_out& reply, const UpsightResourceDelta& yield) {
    // The resource comes from the process as it was before the pickup. The number is cast
    // unchecked, and the test below then turns away resources that aren't counted as a yield.
    const auto resource = static_cast<cm::Resource>(reply.processbefore().spec());
    const Building* mine = city().getBuildingByID(reply.indata().buildingid());
    // Without a mine on view there is no place for the amount to float up from. The pickup itself
    // is already applied, so leaving here loses only the display.
    if (!isCountedYield(resource) || !mine || !mine->getBuildingView()) {
        return;
    }
    // A resource that didn't change has no entry in the deltas, which counts as 0.
    const auto gained = yield.deltas.find(resource);
    const int64_t amount = gained == yield.deltas.end() ? 0 : gained->second;
    // Nothing gained tells of a full store; a mine with nothing to give shows nothing.
    const bool full = resource != cm::DIAMOND &&
                      city().getCurrentAmount(cm::OT_RESOURCE, resource) >= city().getResourceCapacity(resource);
    // With nothing gained, a store at 5000 of 5000 still shows a 0, while one at 3000 of 5000
    // shows nothing. Diamonds have no full store here, so they show only when some were gained.
    if (amount > 0 || full) {
        CityViews::get().onCollected(mine->getBuildingView(), amount, resource);
    }
}

// The yield is read before apply but shown after it, because the display compares the store as it
// now stands with its capacity.
void onPickUp(const proto::TechPickUp_out& reply, const Envelope& envelope) {
    city().commitCurrentResourcesAmounts();
    const auto* yield = deltaOf(reply);
    apply(reply, envelope);
    if (accepted(reply)) {
        showCollected(reply, *yield);
        UpsightEvent::createPickupResource(yield, 0, reply.indata().buildingid(), kSend);
    }
}

// One order makes one pair of events however many units it holds: ten units of a type are reported
// once, with a count of 10.
void onTrain(const proto::UnitCreate_out& reply, const Envelope& envelope) {
    const auto& request = reply.indata();
    const Payment payment(reply);
    apply(reply, envelope);
    if (accepted(reply)) {
        UpsightEvent::createArmyUnitTrain(request.unittypeid(), request.cnt(), payment.spend, kSend);
        UpsightEvent::createArmyUnitTrainRes(payment.resources, request.unittypeid(), kSend);
    }
}

// A finished training uses the same listener call as a finished upgrade, with the building that
// trained the units.
void onTrained(const proto::UnitCreate_task& task) {
    cityListeners().onRequestBuildingUpdate(task.process().cityid(), task.process().buildingid(), cm::OK, true);
}

void onTrainCancel(const proto::UnitCreateCancel_out& reply, const Envelope& envelope) {
    const auto& request = reply.indata();
    const auto* refund = deltaOf(reply);
    // This event goes out before apply and names the training by the request's ids; the general
    // cancel event with the refund follows after apply. A refused cancel sends neither.
    if (accepted(reply)) {
        UpsightEvent::createArmyUnitTrainCancel(request.cityid(), request.buildingid(), request.ftid(), kSend);
    }
    apply(reply, envelope);
    if (accepted(reply)) {
        // Mends a stopped training that gave its resources back with no word.
        tellRefund(refund);
        UpsightEvent::createCancel(refund, "army", kSend);
    }
}

void onTowers(const proto::GetTowersInfo_out& reply) {
    if (accepted(reply)) {
        // Written to both the city in use and the current real city, so that a reader of either
        // finds the same towers.
        city().updateTowersInfo(reply);
        client().getCurRealCity()->updateTowersInfo(reply);
    }
}

// Loot, if there is any, is shown whoever owns the walker. With no loot, a message appears only
// for the player's own walker; a click on someone else's ends quietly.
void onWalkerClick(const proto::WalkerClick_out& reply, const Envelope& envelope) {
    apply(reply, envelope);
    // Done before the acceptance test, so walkers sent along with a refusal still reach the city.
    // An empty list leaves the city's walkers untouched.
    if (!reply.walkers().empty()) {
        city().updateWalker(reply.walkers());
    }
    if (!accepted(reply)) {
        return;
    }
    if (!reply.robdata().empty()) {
        popups().showPopupRobData(reply.robdata());
    } else if (reply.indata().walkersownerid() == client().getUser().id()) {
        // A walker brings gold: with no room for it, what came to nothing was the store's fault, not the walker's.
        if (!shortOfRoom(city(), {{cm::GOLD, 1}}).empty()) {
            // The room was tested with a single gold, so 5000 of 5000 ends here, while 4999 of
            // 5000 goes on to the walker's own text. The return keeps the two messages from both
            // appearing.
            popups().showPopupLocString(kGoldStorageFullText, engine::kRed);
            return;
        }
        // The request knows only the walker's id, and its text belongs to the type, so the type is
        // looked up first. An unknown type shows no text.
        const int64_t typeId = Walkers::get().getOwnWalkerTypeId(reply.indata().id());
        if (const auto* type = StaticData::find(StaticData::current().getWalkersTypeMap(), typeId)) {
            popups().showPopupLocString(TextId{type->nodropstringid()}, engine::kRed);
        }
    }
}

int64_t exchangePrice(cm::Resource resource, int64_t count) {
    const std::optional<double> diamonds =
        StaticData::current().getExchangeDiamonds(resource, static_cast<double>(count));
    // Tests whether there is a price, not whether it is above zero, so a price of 0 stays 0. Only
    // a missing one becomes the unknown mark. Fractions are dropped: 12.7 diamonds are reported as
    // 12.
    return diamonds ? truncatedTo<int64_t>(*diamonds) : UpsightDiamSpend::kUnknownPrice;
}

// The price is worked out from the static data for the requested resource and count. The purchase
// is read without diamonds, so that what was paid doesn't appear among what was bought.
void onExchange(const proto::Exchange_out& reply, const Envelope& envelope) {
    const auto& request = reply.indata();
    const auto* bought = deltaWithoutDiamondsOf(reply);
    const auto* spend = spendOf(reply, exchangePrice(request.resource(), request.count()));
    apply(reply, envelope);
    if (accepted(reply)) {
        UpsightEvent::createBuyResource(request.resource(), request.count(), request.cityid(), spend, kSend);
        UpsightEvent::createBuy(bought, request.cityid(), kSend);
        cityListeners().onExchange(request.cityid(), request.resource(), request.count(), reply.code());
    }
}

void onMarketExchange(const proto::MarketExchange_out& reply, const Envelope& envelope) {
    apply(reply, envelope);
    // Called whatever the code, so a refused exchange is completed for the market model too; only
    // the message depends on acceptance.
    Game::getModel()->getMarketModel()->exchangeComplete();
    if (accepted(reply)) {
        popups().showPopupLocString(kExchangeDoneText, engine::kWhite);
    }
}

void onShield(const proto::BuyShield1_out& reply, const Envelope& envelope) {
    const int64_t typeId = reply.indata().shieldtypeid();
    const go::ShieldType* type = StaticData::find(StaticData::current().getShieldTypes(), typeId);
    // An unknown shield type has no price, so the event then goes out without a spend. The
    // purchase is still applied and shown.
    const auto* spend = type ? spendOf(reply, type->price()) : nullptr;
    apply(reply, envelope);
    if (accepted(reply)) {
        UpsightEvent::createBuyShield(typeId, spend, kSend);
        popups().showShieldSet(typeId);
    }
}

void onWarehouseReset(const proto::ResetDailyWarehouseActions_out& reply, const Envelope& envelope) {
    // Copied as a number before apply, which may replace the warehouse. If the counter goes from 2
    // to 3 with this reply, the event says 2.
    const int resets = city().getWarehouse().resetcounter();
    const auto* spend = spendOf(reply);
    apply(reply, envelope);
    if (accepted(reply)) {
        UpsightEvent::createArsenalReset(resets, spend, kSend);
    }
}

// The drop is applied before it is shown; a refusal opens no popup.
void onPortalDrop(const proto::GetBuildingDrop_out& reply, const Envelope& envelope) {
    apply(reply, envelope);
    if (accepted(reply)) {
        popups().showPopupPortal(reply.robdata());
    }
}

}  // namespace

// Research and training are bound twice, for the reply and for the push that follows later. Spell
// upgrades and healing need only the model change, so they go to apply directly.
void addCityReplies(ReplyHandlers& handlers) {
    handlers.onReply(proto::TechUpgrade, onResearch);
    handlers.onPush(proto::TechUpgrade, onResearched);
    handlers.onReply(proto::TechUpgradeCancel, onResearchCancel);
    handlers.onReply(proto::TechPickUp, onPickUp);
    handlers.onReply(proto::SpellUpgrade, apply<proto::SpellUpgrade_out>);
    handlers.onReply(proto::UnitCreate, onTrain);
    handlers.onPush(proto::UnitCreate, onTrained);
    handlers.onReply(proto::UnitCreateCancel, onTrainCancel);
    handlers.on(proto::HealUnits, apply<proto::HealUnits_out>);
    handlers.on(proto::GetTowersInfo, onTowers);
    handlers.onReply(proto::WalkerClick, onWalkerClick);
    handlers.onReply(proto::Exchange, onExchange);
    handlers.onReply(proto::MarketExchange, onMarketExchange);
    handlers.onReply(proto::BuyShield1, onShield);
    handlers.onReply(proto::ResetDailyWarehouseActions, onWarehouseReset);
    handlers.onReply(proto::GetBuildingDrop, onPortalDrop);
}
