#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common.pb.h"

#include "engine/base/Object.h"
#include "logic/model/shop/ResourceShopItem.h"

class ShopItemView;

/// Something for sale, for screens outside the shop window. Call `updateView` before asking it anything.
class BaseShopItemModel : public engine::Object {
public:
    /// The bits of `canBuy`.
    enum Obstacle : uint32_t {
        kTooExpensive = 1,
        kAtFinalLimit = 2,
        kNeedsHigherHall = 4,
        /// Has a description, but no model raises it.
        kOverCapacity = 16,
    };

    struct ResItem {
        cm::Resource resource;
        int64_t amount;
        bool notEnough;
        bool overCapacity;
    };

    /// What stands against buying: 0 when nothing does.
    virtual uint32_t canBuy() const;
    virtual std::string getErrorDescription(uint32_t obstacles) const;
    virtual void action() = 0;
    virtual bool isActible() const { return canBuy() == 0; }
    virtual void updateView() {}

    /// What a card shows as its title and its back side; empty by default.
    virtual std::string getTitle() const { return {}; }
    virtual std::string getDescription() const { return {}; }

    bool getIsPromo() const { return promo_; }
    void setIsPromo(bool promo) { promo_ = promo; }
    const std::vector<ResItem>& getPriceEntries() const { return priceEntries_; }

    /// The card that shows the model, which drops the link before it goes.
    ShopItemView* getView() const { return view_; }
    void setView(ShopItemView* view) { view_ = view; }
    void resetLinkWithView() { view_ = nullptr; }

protected:
    std::vector<ResItem> priceEntries_;

private:
    bool promo_ = false;
    ShopItemView* view_ = nullptr;
};

/// Tells whether the city may have one more building of a type.
class ShopItemModelBuilding : public BaseShopItemModel {
public:
    /// Null for a type that static data lacks.
    static ShopItemModelBuilding* createWithBuilding(int64_t buildingTypeId);

    int64_t getBuildingTypeId() const { return buildingTypeId_; }
    int64_t getBuildTime() const { return buildTime_; }

    uint32_t canBuy() const override;
    std::string getErrorDescription(uint32_t obstacles) const override;
    std::string getTitle() const override;
    std::string getDescription() const override;
    /// Does nothing: a building is bought by placing it.
    void action() override {}
    /// Lacking resources alone does not stop the purchase.
    bool isActible() const override { return canBuy() <= kTooExpensive; }
    void updateView() override;

private:
    static constexpr int kNone = -1;

    bool initWithBuilding(int64_t buildingTypeId);

    int64_t buildingTypeId_ = kNone;
    int64_t buildTime_ = 0;
    int countLimit_ = 0;
    int count_ = 0;
    int nextHallLevel_ = kNone;
};

/// Buys a pack of gold, ore or wood for diamonds. Its alerts answer to it, so keep it while they are open.
class ShopItemModelResource : public BaseShopItemModel {
public:
    static ShopItemModelResource* createWithBankData(const mclient::ResourceShopItem& item);

    /// Valid until the next bank reply.
    const mclient::ResourceShopItem* getItem() const { return item_; }
    /// Whether the pack fitted the storage when the model was made.
    bool isAvailable() const { return amount_ != 0; }
    int64_t getAmount() const { return amount_; }
    int64_t getPrice() const { return price_; }

    uint32_t canBuy() const override;
    void action() override;
    void updateView() override;

private:
    enum AlertTag { kOpenBank = 3, kConfirmed = 4 };

    void initWithBankData(const mclient::ResourceShopItem& item);
    void alertHandler(int tag);

    const mclient::ResourceShopItem* item_ = nullptr;
    cm::Resource resource_ = cm::DIAMOND;
    int64_t amount_ = 0;
    int64_t price_ = 0;
    bool notEnoughDiamonds_ = false;
};

/// A store product of the bank, bought for real money.
class ShopItemModelAppstoreItem : public BaseShopItemModel {
public:
    static ShopItemModelAppstoreItem* createWithBankData(const mclient::ResourceShopItem& item);

    const mclient::ResourceShopItem& getItem() const { return item_; }
    bool isBoxes() const { return item_.boxes; }

    std::string getTitle() const override;
    std::string getDescription() const override;
    /// Starts the store's payment.
    void action() override;

private:
    mclient::ResourceShopItem item_;
};
