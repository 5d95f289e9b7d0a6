#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "contextaction.pb.h"

#include "engine/base/Signal.h"
#include "logic/model/ProcessCenter.h"

/// One personal offer that is open to the player.
class ContextActionItem : public engine::Object {
public:
    ContextActionItem(pb::contextaction::ContextAction action, int64_t activeTill, std::string labelPrice)
        : action_(std::move(action)), activeTill_(activeTill), labelPrice_(std::move(labelPrice)) {}

    int64_t getId() const { return action_.id(); }
    double getOrder() const { return action_.order(); }
    int64_t getTitleId() const { return action_.titleid(); }
    int64_t getDescriptionId() const { return action_.descriptionid(); }
    int getDiscountPercent() const { return action_.discountpercent(); }
    const std::string& iconid() const { return action_.iconid(); }
    const std::string& getProductId() const { return action_.productid(); }
    const google::protobuf::RepeatedPtrField<cm::ValuedResource>& getBonuses() const { return action_.bonuses(); }
    int64_t getDiamondCount() const;

    int64_t getActiveTill() const { return activeTill_; }
    bool isExpired() const { return activeTill_ < ProcessCenter::now(); }
    /// Empty until the store has named its price.
    const std::string& getlabelPrice() const { return labelPrice_; }
    void setlabelPrice(std::string text) { labelPrice_ = std::move(text); }
    /// Paid for in the store, but not yet confirmed by the server.
    bool isAwaitingConfirmation() const { return awaitingConfirmation_; }
    void setAwaitingConfirmation(bool awaiting) { awaitingConfirmation_ = awaiting; }

private:
    pb::contextaction::ContextAction action_;
    int64_t activeTill_;
    std::string labelPrice_;
    bool awaitingConfirmation_ = false;
};

/// The player's personal offers: store packs that the server grants for a limited time.
class ContextActionModel : public ProcessCenter::ServerTimeListener {
public:
    struct PaymentInfo {
        std::string priceText;
        int64_t priceMicros = 0;
        std::string currency;
    };
    using Items = std::vector<engine::Ref<ContextActionItem>>;

    engine::Signal<> actionsChanged;
    /// The store has reported a payment for the offer with that id.
    engine::Signal<int64_t> actionConfirmed;

    void updateActionVector(const pb::contextaction::UserContextActions& open);
    /// The offer that ends first comes first.
    const Items& getActionVector() const { return actions_; }
    void onServerTime(int64_t serverTimeMs) override;

    bool isContextActionProductId(const std::string& productId) const;
    /// Takes the store's price; ignores a product that is no offer's.
    void addPaymentInfo(const std::string& productId, const PaymentInfo& info);
    /// The price as the server takes it: a serialised `go::AndroidPaymentInfo`.
    std::string getPaymentInfo(const std::string& productId);
    void buyAction(int64_t actionId);
    void confirmRequest(const std::string& productId);

private:
    void updateActionPrice(const std::string& productId, const std::string& priceText);

    bool productIdsSent_ = false;
    std::map<std::string, PaymentInfo> paymentInfos_;
    Items actions_;
};
