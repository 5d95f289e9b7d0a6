/*
 * Sells bank lots and offers in two steps, and settles ad rewards, exchanges and shields within a
 * single request. Starting a purchase writes a record and hands its key to the client as the
 * payload. Confirming with that payload grants the goods, pushes the confirmation and drops the
 * record, so a payload works once. deliverPaidLot takes both steps in one call, for a lot that
 * needs no confirmation from the client.
 */
#include "sandbox/features/Shop.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Offers.h"
#include "sandbox/features/Tavern.h"

namespace sandbox {
namespace {

constexpr int kAdRewardDiamonds = 5;
constexpr std::int64_t kMsPerHour = 3'600'000;

// Throws instead of returning nothing, so callers use the result unchecked. The reference points
// into the list passed in, which has to outlive it.
template <class Records>
const auto& withId(const Records& records, std::int64_t id) {
    for (const auto& record : records) {
        if (record.id() == id) {
            return record;
        }
    }
    throw Refusal{cm::INCORRECTDATA};
}

void getLots(Realm& realm, const proto::GetBankData_in&, proto::GetBankData_out& reply) {
    *reply.mutable_bankdata() = realm.world().data.bankdata();
}

// Begins both the record's key and the payload, which are the same string; confirmPayment relies
// on it to keep other records out of reach.
constexpr std::string_view kPurchasePrefix = "purchase:";

/// Each purchase stays open, as the push that will announce it, under the payload that its receipt carries.
proto::ConfirmPayment_task& startPurchase(Realm& realm, const std::string& productId) {
    const int id = nextId(realm);
    auto& purchase = realm.record<proto::ConfirmPayment_task>(std::string(kPurchasePrefix) + std::to_string(id));
    purchase.set_userid(realm.user().id());
    go::TransactionData& transaction = *purchase.mutable_transactiondata();
    transaction.set_id(id);
    transaction.set_userid(realm.user().id());
    transaction.set_productid(productId);
    transaction.set_purchasetime(realm.nowMs());
    transaction.set_accepttime(realm.nowMs());
    transaction.set_platform(pb::user::GOOGLE);
    return purchase;
}

// Rebuilds the key from the transaction's id, so 42 gives "purchase:42". It has to stay in step
// with the key made in startPurchase, or deliver would look under another name.
std::string payloadOf(const proto::ConfirmPayment_task& purchase) {
    return std::string(kPurchasePrefix) + std::to_string(purchase.transactiondata().id());
}

void buyLot(Realm& realm, const proto::StartPayment_in& request, proto::StartPayment_out& reply) {
    const auto& lot = withId(realm.world().data.bankdata(), request.bankdataid());
    // The lot is copied into the record, so delivery needs only the payload and no second lookup.
    proto::ConfirmPayment_task& purchase = startPurchase(realm, lot.productid());
    *purchase.mutable_bankdata() = lot;
    reply.set_payload(payloadOf(purchase));
}

void buyOffer(Realm& realm, const proto::PurchaseInit_in& request, proto::PurchaseInit_out& reply) {
    const auto& offer = withId(realm.world().data.contextactions(), request.contextactionid());
    // An offer fills contextaction and leaves bankdata unset, so the base and bonus diamonds that
    // deliver adds come to 0 for it.
    proto::ConfirmPayment_task& purchase = startPurchase(realm, offer.productid());
    *purchase.mutable_contextaction() = offer;
    reply.set_payload(payloadOf(purchase));
}

/// Delivers the open purchase that the payload names, with what the lot or the offer lists, and announces it.
void deliver(Realm& realm, const std::string& payload, const std::string& orderId, proto::Update& update) {
    // The record has to exist by now: confirmPayment tests for it, and deliverPaidLot has just
    // made it.
    proto::ConfirmPayment_task& purchase = realm.record<proto::ConfirmPayment_task>(payload);
    // A purchase that this call takes over ends here, and none of the grants below apply to it.
    if (deliverPromoCode(realm, purchase)) {
        purchase.mutable_transactiondata()->set_vendortransactionid(orderId);
        realm.push(proto::ConfirmPayment, purchase);
        realm.dropRecord(payload);
        return;
    }
    deliverOffer(realm, purchase, update);
    // Base and bonus are granted as one sum: 100 and 20 earn 120 diamonds.
    earn(realm, cm::DIAMOND, purchase.bankdata().base() + purchase.bankdata().bonus(), update);
    // The spec is a plain number whose meaning depends on the type, so it is checked as a resource
    // before the cast. A linked object of any other type than these two grants nothing here.
    if (const cm::GameObject& linked = purchase.bankdata().linked();
        linked.type() == cm::OT_RESOURCE && cm::Resource_IsValid(static_cast<int>(linked.spec()))) {
        earn(realm, static_cast<cm::Resource>(linked.spec()), linked.count(), update);
    } else if (linked.type() == cm::OT_GENERAL) {
        grantGeneral(realm, linked.spec());
    }
    for (const cm::ValuedResource& bonus : purchase.contextaction().bonuses()) {
        const auto resource = static_cast<int>(bonus.description().spec());
        if (bonus.description().type() == cm::OT_RESOURCE && cm::Resource_IsValid(resource)) {
            earn(realm, static_cast<cm::Resource>(resource), bonus.amount(), update);
        }
    }
    // Set before the push, so that the confirmation carries the order id. The record goes last,
    // because purchase refers to it and the push still reads it.
    purchase.mutable_transactiondata()->set_vendortransactionid(orderId);
    realm.push(proto::ConfirmPayment, purchase);
    realm.dropRecord(payload);
}

/// Any receipt will do, once for each open purchase.
void confirmPayment(Realm& realm, const proto::ConfirmPayment_in& request, proto::ConfirmPayment_out& reply) {
    // The payload names a record, so it may name only a purchase.
    if (!request.payload().starts_with(kPurchasePrefix) || !realm.hasRecord(request.payload())) {
        throw Refusal{cm::INCORRECTDATA};
    }
    deliver(realm, request.payload(), request.orderid(), *reply.mutable_update());
}

/// No ad platform reports back here, so a registered view counts as watched.
void registerAd(Realm& realm, const proto::RegisterAdvertisement_in&, proto::RegisterAdvertisement_out& reply) {
    // Counts the views left, not those made: each one takes 1 off, and at 0 the request is
    // refused.
    const int views = realm.player().videoadscount();
    if (views <= 0) {
        throw Refusal{cm::INCORRECTDATA};
    }
    realm.player().set_videoadscount(views - 1);
    reply.set_transaction_id("ad:" + std::to_string(nextId(realm)));

    proto::DiamondAdReward_ntfc_task reward;
    reward.set_userid(realm.user().id());
    // The diamonds are written into the reward's own update, which the push then carries; the
    // reply has only the transaction id.
    earn(realm, cm::DIAMOND, kAdRewardDiamonds, *reward.mutable_update());
    realm.push(proto::DiamondAdReward_ntfc, reward, reward.update());
}

std::int64_t exchangePrice(Realm& realm, cm::Resource resource, std::int64_t count) {
    const auto& rates = realm.world().data.globalconstants(0);
    const auto price = [count](double factor, double exponent) {
        // The power curve is cut to a whole number, but never below 1. With a factor of 0.5 and an
        // exponent of 0.5, 100 units cost 5 diamonds, and a single unit costs 1 instead of 0.
        return std::max<std::int64_t>(1, static_cast<std::int64_t>(factor * std::pow(count, exponent)));
    };
    switch (resource) {
    case cm::GOLD:
        return price(rates.exchangegoldratea(), rates.exchangegoldrateb());
    case cm::ORE:
        return price(rates.exchangeoreratea(), rates.exchangeorerateb());
    case cm::WOOD:
        return price(rates.exchangewoodratea(), rates.exchangewoodrateb());
    default:
        // Diamonds themselves land here too, so they cannot be bought with diamonds.
        throw Refusal{cm::INCORRECTDATA};
    }
}

void exchange(Realm& realm, const proto::Exchange_in& request, proto::Exchange_out& reply) {
    // Refused before the price is worked out: a negative count has no real power for a fractional
    // exponent, and the floor of 1 would still put a price on it.
    if (request.count() <= 0) {
        throw Refusal{cm::INCORRECTDATA};
    }
    proto::Update& update = *reply.mutable_update();
    // The price is an argument of the payment, so a resource without a rate is refused before
    // anything is taken.
    pay(realm, {{cm::DIAMOND, exchangePrice(realm, request.resource(), request.count())}}, update);
    earn(realm, request.resource(), request.count(), update);
}

/// A shield adds its time to that of the one that is up.
void buyShield(Realm& realm, const proto::BuyShield1_in& request, proto::BuyShield1_out& reply) {
    const auto& type = withId(realm.world().data.shieldtypes(), request.shieldtypeid());
    go::City& city = realm.city();
    auto& cooldowns = *city.mutable_shieldcooldowndata()->mutable_items();
    // Cooldowns are kept per shield type, so one type that is cooling down does not block another.
    const auto last = std::find_if(cooldowns.begin(), cooldowns.end(),
                                   [&](const auto& item) { return item.shieldtypeid() == type.id(); });
    if (last != cooldowns.end() && last->cooldowntill() > realm.nowMs()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    pay(realm, {{cm::DIAMOND, type.price()}}, *reply.mutable_update());

    // The type's old entry is reused, which keeps one entry per type however often it is bought.
    go::ShieldCooldownItem& cooldown = last == cooldowns.end() ? *cooldowns.Add() : *last;
    cooldown.set_shieldtypeid(type.id());
    cooldown.set_cooldowntill(realm.nowMs() + type.cooldowntimeinhoures() * kMsPerHour);
    // Counted from the later of now and the current end: 8 hours bought with 3 left end 11 hours
    // from now, while a shield that ran out earlier takes nothing off the new one.
    city.set_colldowntill(std::max(city.colldowntill(), realm.nowMs()) + type.shieldtimeinhoures() * kMsPerHour);

    // The change names the city and carries just the two fields that a shield touches.
    go::UpdateCity& change = *reply.mutable_update()->add_cities();
    change.set_type(cm::CHANGE);
    change.mutable_city()->set_id(city.id());
    change.mutable_city()->set_colldowntill(city.colldowntill());
    *change.mutable_city()->mutable_shieldcooldowndata() = city.shieldcooldowndata();
}

}  // namespace

void deliverPaidLot(Realm& realm, std::int64_t bankDataId) {
    const auto& lot = withId(realm.world().data.bankdata(), bankDataId);
    proto::ConfirmPayment_task& purchase = startPurchase(realm, lot.productid());
    *purchase.mutable_bankdata() = lot;
    proto::Update update;
    // The order id is made from the payload, so purchase 42 is confirmed as "store:purchase:42".
    deliver(realm, payloadOf(purchase), "store:" + payloadOf(purchase), update);
}

void addShop(Handlers& handlers) {
    handlers.on(getLots);
    handlers.on(buyLot);
    handlers.on(buyOffer);
    handlers.on(confirmPayment);
    handlers.on(registerAd);
    handlers.on(exchange);
    handlers.on(buyShield);
}

}  // namespace sandbox
