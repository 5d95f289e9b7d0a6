/*
 * Works out prices, obstacles and texts for buildings, resource packs paid in diamonds, and store
 * products. A factory fills in the fixed data, `updateView` refreshes the counts or the diamond
 * price where a model overrides it, and `canBuy` turns that stored state into bits.
 * `getErrorDescription` takes those bits and settles on one text. For a pack, `action` opens an
 * alert whose tag comes back to `alertHandler`; for a store product it hands the payment to the
 * connector.
 */
#include "screens/shop/ShopItemModels.h"

#include <algorithm>

#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/shop/AppStoreConnector.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/shop/ShopRules.h"
#include "screens/startup/LoadingView.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

constexpr TextId kTooExpensiveText{11019};
constexpr TextId kAtFinalLimitText{11025};

}  // namespace

uint32_t BaseShopItemModel::canBuy() const {
    // An empty price list yields 0, so a model without entries counts as affordable here.
    return std::ranges::any_of(priceEntries_, &ResItem::notEnough) ? kTooExpensive : 0u;
}

std::string BaseShopItemModel::getErrorDescription(uint32_t obstacles) const {
    return obstacles & kAtFinalLimit ? locString(kAtFinalLimitText) : std::string();
}

ShopItemModelBuilding* ShopItemModelBuilding::createWithBuilding(int64_t buildingTypeId) {
    auto* model = engine::create<ShopItemModelBuilding>();
    return model->initWithBuilding(buildingTypeId) ? model : nullptr;
}

bool ShopItemModelBuilding::initWithBuilding(int64_t buildingTypeId) {
    buildingTypeId_ = buildingTypeId;
    const engine::Ref<Building> building = shop::previewInCity(buildingTypeId);
    if (!building) {
        LOG_FATAL("[ShopItemModelBuilding] initWithBuilding - building is null");
        return false;
    }
    // A negative build time is raised to 0 before the fraction is cut off.
    buildTime_ = truncatedTo<int64_t>(std::max(0.0, building->getStat(pb::statvalue::UPGRADE_TIME)));
    for (const auto& [stat, resource] : shop::kPriceStats) {
        if (const auto price = static_cast<float>(building->getStat(stat)); price > 0) {
            // The flags compare the uncut price while `amount` loses its fraction: at a price of
            // 10.5 with 10 held, the entry says 10 and is still not affordable. The entries are
            // filled here once; `updateView` leaves them alone.
            priceEntries_.push_back({
                .resource = resource,
                .amount = truncatedTo<int64_t>(price),
                .notEnough = static_cast<float>(shop::amountHeld(resource)) < price,
                .overCapacity = shop::isStored(resource) && price > static_cast<float>(shop::capacityOf(resource)),
            });
        }
    }
    return true;
}

void ShopItemModelBuilding::updateView() {
    // When no preview can be made, the counts from the last update stay in place.
    if (const engine::Ref<Building> building = shop::previewInCity(buildingTypeId_)) {
        count_ = shop::countOwned(buildingTypeId_);
        countLimit_ = truncatedTo<int>(building->getStat(pb::statvalue::BTCOUNT, kNone));
        nextHallLevel_ =
            Client::sharedInstance()->getCurCity()->getNextAvalibleBuildingType(buildingTypeId_, countLimit_);
    }
}

uint32_t ShopItemModelBuilding::canBuy() const {
    uint32_t obstacles = BaseShopItemModel::canBuy();
    // A limit of `kNone` means no limit. With 3 owned of 3 allowed and a next hall level of 7 the
    // bit is 4, and together with a lacking resource the result is 5. Before the first
    // `updateView` both counts are 0, so 0 >= 0 reports the final limit.
    if (countLimit_ != kNone && count_ >= countLimit_) {
        obstacles |= nextHallLevel_ == kNone ? kAtFinalLimit : kNeedsHigherHall;
    }
    return obstacles;
}

// One text is chosen even when several bits are set, in the order final limit, hall level, price,
// storage. For obstacles 5 (4 + 1) the player reads about the hall, not the price.
std::string ShopItemModelBuilding::getErrorDescription(uint32_t obstacles) const {
    if (std::string text = BaseShopItemModel::getErrorDescription(obstacles); !text.empty()) {
        return text;
    }
    if (obstacles & kNeedsHigherHall) {
        return shop::needsHallLevelText(nextHallLevel_);
    }
    if (obstacles & kTooExpensive) {
        return locString(kTooExpensiveText);
    }
    const auto entry = std::ranges::find_if(priceEntries_, &ResItem::overCapacity);
    return obstacles & kOverCapacity && entry != priceEntries_.end() ? shop::storageTooSmallText(entry->resource) : "";
}

std::string ShopItemModelBuilding::getTitle() const {
    const auto* type = StaticData::find(StaticData::current().getBuildingTypes(), buildingTypeId_);
    // Text id 0 stands for no text, so it gives the same empty string as an unknown type.
    return type && type->titleid() != 0 ? locString(type->titleid()) : std::string();
}

std::string ShopItemModelBuilding::getDescription() const {
    const auto* type = StaticData::find(StaticData::current().getBuildingTypes(), buildingTypeId_);
    return type && type->descriptionid() != 0 ? locString(type->descriptionid()) : std::string();
}

ShopItemModelResource* ShopItemModelResource::createWithBankData(const mclient::ResourceShopItem& item) {
    auto* model = engine::create<ShopItemModelResource>();
    model->initWithBankData(item);
    return model;
}

void ShopItemModelResource::initWithBankData(const mclient::ResourceShopItem& item) {
    // Keeps the address, not a copy. Resource and amount are stored separately, so updating and
    // buying never read through this pointer.
    item_ = &item;
    resource_ = item.resource;
    amount_ = shop::packAmount(item.resource, item.packStep);
}

void ShopItemModelResource::updateView() {
    const double price = shop::packPrice(resource_, amount_);
    price_ = truncatedTo<int64_t>(price);
    // Compares with the uncut price: at 10.5 diamonds `price_` is 10, yet a player holding 10 has
    // too few.
    notEnoughDiamonds_ = static_cast<double>(shop::amountHeld(cm::DIAMOND)) < price;
}

uint32_t ShopItemModelResource::canBuy() const {
    return BaseShopItemModel::canBuy() | (notEnoughDiamonds_ ? kTooExpensive : 0u);
}

// Nothing is exchanged here. Too few diamonds leads to an offer to open the bank, otherwise to a
// question, and the exchange waits for `alertHandler` to receive `kConfirmed`. Any other tag ends
// without effect.
void ShopItemModelResource::action() {
    const AlertHandler handler(this, &ShopItemModelResource::alertHandler);
    if (canBuy() & kTooExpensive) {
        AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds, handler, kOpenBank);
    } else {
        shop::confirmExchange(resource_, amount_, price_, handler, kConfirmed);
    }
}

void ShopItemModelResource::alertHandler(int tag) {
    if (tag == kOpenBank) {
        LoadingView::switchState(loadingScreen::RESOURCE_SHOP);
    } else if (tag == kConfirmed) {
        shop::exchange(resource_, amount_);
    }
}

ShopItemModelAppstoreItem* ShopItemModelAppstoreItem::createWithBankData(const mclient::ResourceShopItem& item) {
    auto* model = engine::create<ShopItemModelAppstoreItem>();
    model->item_ = item;
    // The base flag is a second copy of `item.promo`. Changing it later does not alter the
    // payment, since `action` reads the item.
    model->setIsPromo(item.promo);
    return model;
}

std::string ShopItemModelAppstoreItem::getTitle() const {
    return item_.titleId != 0 ? locString(item_.titleId) : std::string();
}

std::string ShopItemModelAppstoreItem::getDescription() const {
    return item_.descriptionId != 0 ? locString(item_.descriptionId) : std::string();
}

void ShopItemModelAppstoreItem::action() {
    AppStoreConnector::prePayRequestWithPaymentInfo(item_.id, item_.promo, item_.priceMicrosText, item_.currency);
}
