#pragma once

#include "engine/layout/Binder.h"
#include "screens/shop/ShopItemDisplay.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace mclient {
struct ResourceShopItem;
}

/// A building type, by its id.
class ShopDisplayBuilding : public ShopItemDisplay, public engine::LayoutOwner {
public:
    struct Counter {
        int count = 0;
        /// 0 for a type without a limit.
        int maximum = 0;
        /// The first level of the hall that allows more; not above 0 when there is none.
        int nextHallLevel = 0;
    };

    static ShopDisplayBuilding* load();
    static Counter getCounterBuilding(int64_t buildingTypeId);

    void showItem(int64_t buildingTypeId) override;
    void showInfoItem() override;

private:
    void bind(engine::Binder& layout) override;
    void setBuildTimeAndPrice();
    void showPicture(bool hasFootpath);

    engine::Ref<engine::Layer> buildingImageLayer_;
    engine::Ref<engine::Label> buildingCountLabel_;
};

/// A shield type, by its id.
class ShopDisplayShield : public ShopItemDisplay, public engine::LayoutOwner {
public:
    static ShopDisplayShield* load();

    void showItem(int64_t shieldTypeId) override;
    /// A shield's time is its rest before another can be raised, not how long it holds, which its title tells.
    std::string describeTime(const std::string& time) const override;

private:
    void bind(engine::Binder& layout) override { layout.member("imageLayer", imageLayer_); }

    engine::Ref<engine::Layer> imageLayer_;
};

/// A store product or a resource pack, by its key in `StaticData::getResourceShopItems`.
class ShopDisplayBank : public ShopItemDisplay, public engine::LayoutOwner {
public:
    static ShopDisplayBank* load();

    void showItem(int64_t key) override;
    void clearItem() override;

    bool isPromo() const { return promo_; }
    void setPromo(bool promo) { promo_ = promo; }

    /// These three describe a store product. The id is 0 for a resource pack.
    int64_t getBankItemId() const { return goods_.bankItemId; }
    const std::string& getAmountMicros() const { return goods_.amountMicros; }
    const std::string& getCurrencyCode() const { return goods_.currencyCode; }
    /// What a resource pack grants.
    cm::Resource getResourceBuy() const { return goods_.resource; }
    int64_t getResourceAmountBuy() const { return goods_.amount; }

private:
    struct Goods {
        int64_t bankItemId = 0;
        std::string amountMicros;
        std::string currencyCode;
        cm::Resource resource = cm::DIAMOND;
        int64_t amount = 0;
    };

    void bind(engine::Binder& layout) override;
    /// False for an item that is no resource pack.
    bool fillForStock(const mclient::ResourceShopItem& item);
    void fillForStore(const mclient::ResourceShopItem& item);
    void setResourceValue(int64_t amount, int bonus);

    Goods goods_;
    bool promo_ = false;
    engine::Ref<engine::Layer> imageLayer_;
    engine::Ref<engine::Layer> resourceLayer_;
    engine::Ref<engine::Sprite> resourceSprite_;
    engine::Ref<engine::Label> resourceLabel_;
    engine::Ref<engine::Label> bonusLabel_;
};
