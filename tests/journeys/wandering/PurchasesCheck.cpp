/*
 * Follows a purchase from its first request to its confirmation, which may come in a later step.
 * The offer or lot last asked for is remembered in two ids, of which at most one is set. When a
 * confirmation appears, the goods are listed from the realm's data and handed to arrivedWhole with
 * the holdings around that step.
 */
#include <map>
#include <set>
#include <string>

#include "journeys/wandering/Check.h"
#include "sandbox/Realm.h"

namespace wandering {
namespace {

/// Whatever a purchase lists arrives with it, whole, but for gold, ore or wood of which its card said that the stores
/// had no room for it.
class PurchasesCheck : public Check {
public:
    using Check::Check;

    // Drops what was sent up to the login, so that an earlier confirmation is not held against the
    // first step.
    void start(const Holdings& /*beforeLogin*/, const Holdings& /*now*/) override {
        player_.newRequests<proto::PurchaseInit_in>();
        player_.newRequests<proto::StartPayment_in>();
        player_.newRequests<proto::ConfirmPayment_in>();
    }

    void after(const StepTaken& taken) override { check(taken.before, taken.after, lossesTold(player_, taken)); }

private:
    void check(const Holdings& before, const Holdings& after, const std::set<int64_t>& lost) {
        for (const auto& request : player_.newRequests<proto::PurchaseInit_in>()) {
            offerBought_ = request.contextactionid();
            lotBought_ = 0;
        }
        // Read after the offers, so a lot wins when both were asked for in one step: offer 7 and
        // then lot 3 leave the ids at 0 and 3.
        for (const auto& request : player_.newRequests<proto::StartPayment_in>()) {
            lotBought_ = request.bankdataid();
            offerBought_ = 0;
        }
        // Several confirmations in one step count as one. The ids outlive it, so a later
        // confirmation without a new request is checked against the same goods.
        if (player_.newRequests<proto::ConfirmPayment_in>().empty()) {
            return;
        }
        std::map<std::string, int64_t> listed;
        std::string what;
        player_.server().with([&](sandbox::Realm& realm) {
            for (const auto& offer : realm.world().data.contextactions()) {
                if (offerBought_ != 0 && offer.id() == offerBought_) {
                    what = "offer " + std::to_string(offer.id());
                    for (const cm::ValuedResource& bonus : offer.bonuses()) {
                        listed[holdingOf(bonus.description().type(), bonus.description().spec())] += bonus.amount();
                    }
                }
            }
            for (const auto& lot : realm.world().data.bankdata()) {
                // A promo lot's goods come as a gift code.
                if (lotBought_ != 0 && lot.id() == lotBought_ && !lot.promo()) {
                    what = "lot " + std::to_string(lot.id());
                    // Base and bonus arrive as one sum: 100 and 20 are listed as 120 diamonds.
                    listed["diamonds"] += lot.base() + lot.bonus();
                    if (lot.has_linked()) {
                        listed[holdingOf(lot.linked().type(), lot.linked().spec())] += lot.linked().count();
                    }
                }
            }
        });
        arrivedWhole(player_, what, listed, lost, before, after);
    }
    // Zero means that no offer is being bought.
    int64_t offerBought_ = 0;
    int64_t lotBought_ = 0;
};

const bool registered = registerCheck<PurchasesCheck>(20);

}  // namespace
}  // namespace wandering
