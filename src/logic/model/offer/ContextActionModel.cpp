/*
 * Keeps the list of offers open to the user by joining the ids it receives with the static data
 * and with price details. updateActionVector rebuilds the list and subscribes to server time;
 * onServerTime then drops expired offers and unsubscribes when none are left. Payment details are
 * stored by product id, apart from the offers, so they may arrive before or after the list.
 */
#include "logic/model/offer/ContextActionModel.h"

#include <algorithm>

#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/shop/AppStoreConnector.h"
#include "logic/rules/StaticData.h"

int64_t ContextActionItem::getDiamondCount() const {
    // Takes the first diamond bonus and does not add up several.
    for (const cm::ValuedResource& bonus : getBonuses()) {
        if (bonus.description().type() == cm::OT_RESOURCE && bonus.description().spec() == cm::DIAMOND) {
            return bonus.amount();
        }
    }
    return 0;
}

void ContextActionModel::updateActionVector(const pb::contextaction::UserContextActions& open) {
    actions_.clear();
    // The exchange returns the old flag, so the product ids are sent only on the first call.
    if (!std::exchange(productIdsSent_, true)) {
        AppStoreConnector::sendActionProductIds();
    }
    for (const pb::contextaction::UserContextAction& entry : open.actions()) {
        if (const auto* action = StaticData::find(StaticData::current().getContextActionMap(), entry.id())) {
            // If no payment info has arrived yet, this creates a blank entry, and addPaymentInfo
            // sets the price on the item later.
            actions_.push_back(engine::makeRef<ContextActionItem>(*action, entry.activetill(),
                                                                  paymentInfos_[action->productid()].priceText));
        } else {
            LOG_FATAL("Not found context action (actionId = %lld)", static_cast<long long>(entry.id()));
        }
    }
    // The offer that ends first comes first; offers with the same end keep the order they were
    // received in.
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const auto& a, const auto& b) { return a->getActiveTill() < b->getActiveTill(); });
    actionsChanged.emit();
    // Subscribes even when the list is empty; the next onServerTime then removes the subscription.
    Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::EVERY_UPDATE);
}

void ContextActionModel::onServerTime(int64_t) {
    if (std::erase_if(actions_, [](const auto& item) { return item->isExpired(); }) > 0) {
        actionsChanged.emit();
    }
    if (actions_.empty()) {
        Client::sharedInstance()->getProcessCenter()->removeListner(this);
    }
}

bool ContextActionModel::isContextActionProductId(const std::string& productId) const {
    const auto& offers = StaticData::current().getContextActionMap();
    return std::any_of(offers.begin(), offers.end(),
                       [&](const auto& offer) { return offer.second.productid() == productId; });
}

void ContextActionModel::addPaymentInfo(const std::string& productId, const PaymentInfo& info) {
    // Checked against the static data and not the open list, so a price for an offer that is not
    // open yet is kept.
    if (isContextActionProductId(productId)) {
        paymentInfos_[productId] = info;
        updateActionPrice(productId, info.priceText);
    }
}

void ContextActionModel::updateActionPrice(const std::string& productId, const std::string& priceText) {
    for (const auto& item : actions_) {
        if (item->getProductId() == productId) {
            return item->setlabelPrice(priceText);
        }
    }
}

std::string ContextActionModel::getPaymentInfo(const std::string& productId) {
    const PaymentInfo& info = paymentInfos_[productId];
    go::AndroidPaymentInfo message;
    message.set_pricemicros(info.priceMicros);
    message.set_currency(info.currency);
    return message.SerializeAsString();
}

void ContextActionModel::buyAction(int64_t actionId) {
    for (const auto& item : actions_) {
        if (item->getId() == actionId) {
            return AppStoreConnector::prePurchaseRequest(actionId, getPaymentInfo(item->getProductId()));
        }
    }
}

void ContextActionModel::confirmRequest(const std::string& productId) {
    // Loops over a copy, so a listener of actionConfirmed may rebuild the list meanwhile. The flag
    // is set before the signal, so listeners already see it.
    for (const auto& item : Items(actions_)) {
        if (item->getProductId() == productId) {
            item->setAwaitingConfirmation(true);
            actionConfirmed.emit(item->getId());
        }
    }
}
