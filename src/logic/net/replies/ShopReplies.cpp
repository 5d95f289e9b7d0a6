#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "game.pb.h"

#include "logic/model/Client.h"
#include "logic/model/ads/AdModel.h"
#include "logic/model/city/StoreRoom.h"
#include "logic/model/city/StoredResource.h"
#include "logic/model/offer/ContextActionModel.h"
#include "logic/model/shop/AppStoreConnector.h"
#include "logic/net/replies/PurchaseNews.h"
#include "logic/net/replies/ReplySteps.h"
#include "logic/ports/Popups.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"

using namespace replies;

namespace {

void onAdRegistered(const proto::RegisterAdvertisement_out& reply) {
    if (reply.code() == cm::OK) {
        Client::sharedInstance()->getAdModel()->showAd(reply.transaction_id());
    } else {
        Popups::get().showMessage(locString(AdModel::kNoAdText), {255, 255, 255});
    }
}

void onBank(const proto::GetBankData_out& reply) {
    StaticData::current().updateAppStoreItems(reply);
}

/// What the last confirmed purchase added to each resource, noted from its reply until the purchase itself arrives.
std::optional<std::map<cm::Resource, int64_t>>& receivedByPurchase() {
    static std::optional<std::map<cm::Resource, int64_t>> received;
    return received;
}

void onConfirmed(const proto::ConfirmPayment_out& reply, const Envelope& envelope) {
    const auto* delta = deltaOf(reply);
    if (accepted(reply)) {
        receivedByPurchase() = delta ? delta->deltas : std::map<cm::Resource, int64_t>{};
    }
    apply(reply, envelope);
}

/// Whether the purchase's own popups (`showBuy`) tell what it brought.
bool toldByItsProduct(const std::string& productId) {
    return productId == "gp_offer_newbie" || productId == "gp_offer_newbie_2";
}

/// A resource that has no counter of its own, as the magic stones of a pack: only a popup tells of it.
bool hasNoCounter(int64_t resource) {
    return resource != cm::DIAMOND && !StoredResource::find(static_cast<cm::Resource>(resource));
}

/// The purchases whose notice came with no reply of this run before it: the server delivered them while the game was
/// down, and tells of them after the next login, before a scene runs to show their toasts.
std::vector<proto::ConfirmPayment_task>& waitingPurchases() {
    static std::vector<proto::ConfirmPayment_task> waiting;
    return waiting;
}

/// The purchase is told whole: its diamonds, its troops, and of the gold, ore and wood that the lot and the offer
/// list, what the stores took in and what they had no room for. Items tell of themselves as they reach the bag.
/// Without the reply, which a purchase delivered while the game was down never had, it is told as it is listed.
void tell(const proto::ConfirmPayment_task& task, const std::optional<std::map<cm::Resource, int64_t>>& received) {
    popups().showBuy(task.bankdata().productid());
    // A promo lot's goods come as a code, which its own window announces.
    if (task.bankdata().promo() || toldByItsProduct(task.bankdata().productid())) {
        return;
    }
    int64_t diamonds = task.bankdata().base() + task.bankdata().bonus();
    if (received) {
        const auto added = received->find(cm::DIAMOND);
        diamonds = added != received->end() ? added->second : 0;
    }
    if (diamonds > 0) {
        popups().showPopupResourceGot(cm::DIAMOND, diamonds);
    }
    for (const cm::ValuedResource& bonus : task.contextaction().bonuses()) {
        if (bonus.description().type() == cm::OT_UNIT && bonus.amount() > 0) {
            popups().showPopupUnitGot(bonus.description().spec(), bonus.amount());
        }
    }
    std::vector<ResourceAmount> listed = resourcesOf(task.bankdata().linked());
    std::ranges::copy(resourcesOf(task.contextaction().bonuses()), std::back_inserter(listed));
    if (received) {
        popups().showPopupShares(shareReceived(listed, *received));
    } else {
        std::vector<StoreShare> shares;
        for (const ResourceAmount& each : listed) {
            if (!hasNoCounter(each.resource) && each.resource != cm::DIAMOND && each.amount > 0) {
                shares.push_back({each.resource, each.amount, each.amount});
            }
        }
        popups().showPopupShares(shares);
    }
    if (const cm::GameObject& linked = task.bankdata().linked();
        linked.type() == cm::OT_RESOURCE && hasNoCounter(linked.spec())) {
        popups().showPopupResourceGot(linked.spec(), linked.count());
    }
    for (const cm::ValuedResource& bonus : task.contextaction().bonuses()) {
        if (bonus.description().type() == cm::OT_RESOURCE && hasNoCounter(bonus.description().spec()) &&
            bonus.amount() > 0) {
            popups().showPopupResourceGot(bonus.description().spec(), bonus.amount());
        }
    }
}

void onPaid(const proto::ConfirmPayment_task& task) {
    if (task.has_realbot()) {
        client().userKeySet(task.realbot());
    }
    auto received = std::exchange(receivedByPurchase(), std::nullopt);
    if (!received) {
        waitingPurchases().push_back(task);
        return;
    }
    tell(task, received);
}

/// An activated code tells of its diamonds as a purchase does; its items tell of themselves.
void onCodeUsed(const proto::UsePromoCode_out& reply, const Envelope& envelope) {
    if (reply.code() == cm::OK && reply.update().has_user() && reply.update().user().has_diamonds()) {
        if (const int64_t gain = reply.update().user().diamonds() - client().getRealUser().diamonds(); gain > 0) {
            popups().showPopupResourceGot(cm::DIAMOND, gain);
        }
    }
    apply(reply, envelope);
}

void onOffers(const proto::UpdateContextActions_ntfc_task& task) {
    client().getContextActionModel()->updateActionVector(task.usercontextactions());
}

void onAdReward(const proto::DiamondAdReward_ntfc_task& task, const Envelope& envelope) {
    Router::sharedInstance()->setModelsUpdate(envelope.requestNumber, task.update(), cm::OK);
}

}  // namespace

bool purchaseNews::waiting() {
    return !waitingPurchases().empty();
}

void purchaseNews::tellWaiting() {
    for (const proto::ConfirmPayment_task& task : std::exchange(waitingPurchases(), {})) {
        tell(task, std::nullopt);
    }
}

void addShopReplies(ReplyHandlers& handlers) {
    handlers.onReply(proto::StartPayment, AppStoreConnector::onPrePayAnswer);
    handlers.onReply(proto::PurchaseInit, AppStoreConnector::onPrePurchaseAnswer);
    handlers.onReply(proto::ConfirmPayment, AppStoreConnector::onConfirmAnswer);
    handlers.onReply(proto::ConfirmPayment, onConfirmed);
    handlers.onPush(proto::ConfirmPayment, onPaid);
    handlers.onReply(proto::GetBankData, onBank);
    handlers.on(proto::UpdateContextActions_ntfc, onOffers);
    handlers.on(proto::RegisterAdvertisement, onAdRegistered);
    handlers.on(proto::DiamondAdReward_ntfc, onAdReward);
    handlers.on(proto::UsePromoCode, onCodeUsed);
}
