/*
 * Runs the world's offers in a cycle: each is open for its ttl, rests for its cooldown, and opens
 * again. Open offers are kept in the player's own data, which the client is told of, and the
 * resting ones in a record beside it. The tick moves offers between the two lists, and a purchase
 * moves its offer to rest early after handing over the bonuses. Apart from that cycle, openSale
 * sets the dates of the sale in the world's constants.
 */
#include "sandbox/features/Offers.h"

#include <algorithm>

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Items.h"
#include "sandbox/features/Troops.h"

namespace sandbox {
namespace {

constexpr std::int64_t kSaleLeadMs = 3'600'000;
constexpr std::int64_t kSaleLengthMs = 2 * 86'400'000;

/// When each offer that is not open may come again.
pb::contextaction::UserContextActions& resting(Realm& realm) {
    return realm.record<pb::contextaction::UserContextActions>("restingOffers");
}

pb::contextaction::UserContextActions& open(Realm& realm) {
    pb::contextaction::UserContextActions& offers = *realm.player().mutable_usercontextactions();
    // Set on every call, so that a list just created has its owner before it is sent.
    offers.set_id(realm.user().id());
    return offers;
}

void announce(Realm& realm) {
    // The whole list goes out each time, not just what changed.
    proto::UpdateContextActions_ntfc_task task;
    *task.mutable_usercontextactions() = open(realm);
    realm.push(proto::UpdateContextActions_ntfc, task);
}

void dropOffer(google::protobuf::RepeatedPtrField<pb::contextaction::UserContextAction>& entries, std::int64_t id) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.id() == id; }),
                  entries.end());
}

void rest(Realm& realm, std::int64_t offerId, std::int64_t untilMs) {
    auto& entries = *resting(realm).mutable_actions();
    // The old entry goes first, so an offer has one time of rest at most. Entries whose time has
    // passed stay in the list; keepOffersOpen goes by the time.
    dropOffer(entries, offerId);
    pb::contextaction::UserContextAction& entry = *entries.Add();
    entry.set_id(offerId);
    entry.set_cooldowntill(untilMs);
}

/// Expired offers rest for their cooldown, which the client need not be told: it drops them by itself. Rested ones
/// open again for their ttl.
void keepOffersOpen(Realm& realm) {
    bool changed = false;
    auto& offers = *open(realm).mutable_actions();
    for (auto entry = offers.begin(); entry != offers.end();) {
        if (entry->activetill() < realm.nowMs()) {
            // Copied to the resting list before the erase, which would destroy the entry being
            // read. The end of the cooldown was fixed when the offer opened.
            rest(realm, entry->id(), entry->cooldowntill());
            entry = offers.erase(entry);
        } else {
            ++entry;
        }
    }
    for (const pb::contextaction::ContextAction& offer : realm.world().data.contextactions()) {
        const auto isIt = [&](const auto& entry) { return entry.id() == offer.id(); };
        const auto& waiting = resting(realm).actions();
        const auto rested = std::find_if(waiting.begin(), waiting.end(), isIt);
        // An offer opens if it is active, not open yet, and not resting beyond this moment. One
        // that is switched off while open still runs to its end.
        if (!offer.isactive() || std::any_of(offers.begin(), offers.end(), isIt) ||
            (rested != waiting.end() && rested->cooldowntill() > realm.nowMs())) {
            continue;
        }
        pb::contextaction::UserContextAction& entry = *offers.Add();
        entry.set_id(offer.id());
        entry.set_activetill(realm.nowMs() + offer.ttl());
        // Opened at 0 with a ttl of 3,600,000 and a cooldown of 7,200,000, it closes after
        // 3,600,000 and rests until 10,800,000. If the next tick comes later than that, the loop
        // above closes the offer and this one opens it again in the same tick.
        entry.set_cooldowntill(entry.activetill() + offer.cooldown());
        changed = true;
    }
    if (changed) {
        announce(realm);
    }
}

}  // namespace

void openSale(World& world, std::int64_t nowMs) {
    pb::constants::GlobalConstants& constants = world.data.globalconstants().empty()
                                                    ? *world.data.add_globalconstants()
                                                    : *world.data.mutable_globalconstants(0);
    // The sale began an hour ago, so it is already running, and it ends 47 hours from now.
    constants.set_blacksalestarttimestampms(nowMs - kSaleLeadMs);
    constants.set_blacksaleendtimestampms(nowMs - kSaleLeadMs + kSaleLengthMs);
}

void deliverOffer(Realm& realm, const proto::ConfirmPayment_task& purchase, proto::Update& update) {
    if (purchase.has_contextaction()) {
        const pb::contextaction::ContextAction& offer = purchase.contextaction();
        Troops troops;
        for (const cm::ValuedResource& bonus : offer.bonuses()) {
            if (bonus.description().type() == cm::OT_ITEM) {
                gainItem(realm, bonus.description().spec(), static_cast<int>(bonus.amount()), update);
            } else if (bonus.description().type() == cm::OT_UNIT && bonus.amount() > 0 &&
                       findById(realm.world().data.unittypes(), bonus.description().spec())) {
                // Several bonuses of the same unit add up and reach the reserve in one change.
                // Unknown units and amounts of zero or less are passed over.
                troops[bonus.description().spec()] += bonus.amount();
            }
        }
        if (!troops.empty()) {
            changeReserve(realm, troops, 1, update);
        }
        auto& offers = *open(realm).mutable_actions();
        dropOffer(offers, offer.id());
        // The cooldown counts from the purchase, not from the end of the ttl, so an offer bought
        // early also comes back earlier. It has to leave the open list as well, or the tick would
        // treat it as still open.
        rest(realm, offer.id(), realm.nowMs() + offer.cooldown());
        // The client drops an expired offer by itself, but a bought one still has time left, so it
        // must be told.
        announce(realm);
    }
    const pb::bankdata::BankData& lot = purchase.bankdata();
    if (lot.newbiebox() || lot.newbiebigbox()) {
        go::User& user = realm.user();
        // The update names the user and just the marks set here, not the whole user. A lot may
        // carry both boxes, so each is tested by itself.
        update.mutable_user()->set_id(user.id());
        if (lot.newbiebox()) {
            user.set_newbieboxpurchased(1);
            update.mutable_user()->set_newbieboxpurchased(1);
        }
        if (lot.newbiebigbox()) {
            user.set_newbiebigboxpurchased(1);
            update.mutable_user()->set_newbiebigboxpurchased(1);
        }
    }
}

void addOffers(Handlers& handlers) {
    handlers.onTick(keepOffersOpen);
}

}  // namespace sandbox
