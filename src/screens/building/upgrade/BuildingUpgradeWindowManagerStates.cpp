/*
 * Picks which one of five states the building upgrade window shows and fills data_ with its texts
 * and prices. fillStatesGroupData asks the states in a fixed order, and the first that applies
 * writes its fields and data_->state, so the later ones are not asked. The warnings compare the
 * building with its restrictions, the hall and the stores, while the other states read the shop
 * offer, price and time of the next level. Prices take one path: stats become bill items, and the
 * items become a price panel.
 */
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Bill.h"
#include "logic/model/BillConverter.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/rules/RestrictParser.h"
#include "logic/rules/StaticData.h"
#include "screens/building/upgrade/BuildingUpgradeWindowManager.h"
#include "ui/widget/badge/ElementReward.h"
#include "ui/window/bill/PricePanel.h"

namespace {

namespace stats = pb::statvalue;
using Data = BuildingUpgradeWindowGraphicsData;

constexpr TextId kUpgradeText{11004};
constexpr TextId kInstantlyText{30100018};
constexpr TextId kHallTooLowText{10993};
constexpr TextId kToStorageText{40175104};

constexpr engine::Color kPriceColor{109, 83, 52};

// The order here is the order of the items in the price panel: diamonds, gold, ore, wood, with the
// receipt lines after them.
constexpr std::pair<stats::StatName, cm::Resource> kPriceStats[] = {
    {stats::UPGRADE_PRICE_DIAMOND, cm::DIAMOND},
    {stats::UPGRADE_PRICE_GOLD, cm::GOLD},
    {stats::UPGRADE_PRICE_ORE, cm::ORE},
    {stats::UPGRADE_PRICE_WOOD, cm::WOOD},
};

struct Store {
    cm::Resource resource;
    stats::StatName capacity;
    stats::StatName price;
    TextId tooSmallText;
};

// When several stores are too small, the first in this order gives the warning, so gold is named
// before wood and wood before ore.
constexpr Store kStores[] = {
    {cm::GOLD, stats::GOLD_CAPACITY, stats::UPGRADE_PRICE_GOLD, TextId{262834}},
    {cm::WOOD, stats::WOOD_CAPACITY, stats::UPGRADE_PRICE_WOOD, TextId{262840}},
    {cm::ORE, stats::ORE_CAPACITY, stats::UPGRADE_PRICE_ORE, TextId{262837}},
};

const Building* hall() {
    return Client::sharedInstance()->getCurCity()->getBuildingByID(Building::kHallId);
}

std::shared_ptr<PricePanelManager> pricePanelOf(std::vector<std::shared_ptr<CountableBillItem>> items) {
    const auto bill = std::make_shared<Bill>();
    bill->items = std::move(items);
    auto panel = std::make_shared<PricePanelManager>();
    panel->setTextColorRgb(kPriceColor);
    panel->setPrice(bill);
    return panel;
}

}  // namespace

std::string BuildingUpgradeWindowManager::getResourceIconName(cm::Resource resource) {
    return ElementReward::getResourcePictureName(resource);
}

// A resource without a row in kStores, such as diamonds, never lacks capacity, nor does any
// resource while there is no hall or no next level. The comparison is strict: a price of 1000 fits
// a capacity of 1000, and 1001 does not.
bool BuildingUpgradeWindowManager::lacksCapacity(cm::Resource resource) const {
    return hall() && hasNextLevel() && std::any_of(std::begin(kStores), std::end(kStores), [&](const Store& store) {
               return store.resource == resource &&
                      hall()->getStat(store.capacity) < nextLevelBuilding_->getStat(store.price);
           });
}

void BuildingUpgradeWindowManager::fillStatesGroupData() {
    // The slow state has no condition of its own, so it must stay last; asked earlier, it would
    // hide the others.
    if (!trySetCapacityWarningState() && !trySetWarningState() && !trySetFastUpgradeState() && !trySetCommonState()) {
        trySetSlowUpgradeState();
    }
}

bool BuildingUpgradeWindowManager::trySetCapacityWarningState() {
    for (const Store& store : kStores) {
        if (lacksCapacity(store.resource)) {
            data_->capacityWarningText = text(store.tooSmallText);
            data_->capacityWarningButtonText = text(kToStorageText);
            data_->state = Data::CAPACITY_WARNING;
            return true;
        }
    }
    return false;
}

bool BuildingUpgradeWindowManager::trySetWarningState() {
    // The hall is left out because the default rule below would compare its level with itself and
    // forbid every upgrade.
    if (building_->getBuildingType().function() == go::TOWNHALL) {
        return false;
    }
    const int64_t typeId = building_->getTypeID();
    const int level = building_->getLevel();
    std::string reason;
    // A restriction known to RestrictParser replaces the hall rule instead of adding to it.
    // Without one the building must be below the hall: at hall level 6 a level 5 building may go
    // up, a level 6 one may not.
    const bool forbidden = RestrictParser::restrictExist(typeId, proto::CBUpgrade)
                               ? RestrictParser::restrictForId(reason, typeId, proto::CBUpgrade, level)
                               : !hall() || level >= hall()->getLevel();
    if (forbidden) {
        data_->warningText = reason.empty() ? text(kHallTooLowText) : reason;
        data_->state = Data::WARNING;
    }
    return forbidden;
}

bool BuildingUpgradeWindowManager::trySetFastUpgradeState() {
    for (const auto& [key, item] : StaticData::current().getResourceShopItems()) {
        // A shop item matches when it is linked to this building type and its count equals the
        // level to be reached, so a level 4 building needs a count of 5. The first match wins and
        // stays in shopItem_.
        if (item.linked.type() == cm::OT_BUILDING && item.linked.spec() == building_->getTypeID() &&
            item.linked.count() == building_->getLevel() + 1) {
            shopItem_ = item;
            data_->fastPriceText = item.priceText;
            data_->fastButtonText = text(kInstantlyText);
            data_->state = Data::FAST_UPGRADE;
            return true;
        }
    }
    return false;
}

bool BuildingUpgradeWindowManager::trySetCommonState() {
    if (nextLevelBuilding_->getStat(stats::BUILDING_INSTANT_UPGRADE_PRICE) == 0) {
        return false;
    }
    data_->commonUpgradeButtonText = text(kUpgradeText);
    data_->commonInstantButtonText = text(kInstantlyText);
    data_->commonHasTime = getBuildingUpgradeTime() > 0;
    data_->commonTimeText = formatTime(getBuildingUpgradeTime());
    data_->commonPrice = getPriceGraphicsData();
    data_->commonInstantPrice = getInstantPriceGraphicsData();
    data_->state = Data::COMMON;
    return true;
}

bool BuildingUpgradeWindowManager::trySetSlowUpgradeState() {
    data_->slowHasTime = getBuildingUpgradeTime() > 0;
    data_->slowTimeText = formatTime(getBuildingUpgradeTime());
    data_->slowUpgradeButtonText = text(kUpgradeText);
    data_->slowPrice = getPriceGraphicsData();
    data_->state = Data::SLOW_UPGRADE;
    return true;
}

double BuildingUpgradeWindowManager::getBuildingUpgradeTime() const {
    return nextLevelBuilding_->getStat(stats::UPGRADE_TIME);
}

// Exactly zero seconds reads as the instant text instead of a time; the fraction of any other
// value is cut off before formatting.
std::string BuildingUpgradeWindowManager::formatTime(double seconds) const {
    return seconds == 0 ? text(kInstantlyText)
                        : GraphicUtils::makeTimeFormatString(truncatedTo<int64_t>(seconds), false, 2, false);
}

std::shared_ptr<CountableBillItem> BuildingUpgradeWindowManager::getResourceFormatPrice(stats::StatName stat,
                                                                                        cm::Resource resource) const {
    return BillConverter().convertCountableBillItem(resource, truncatedTo<int64_t>(nextLevelBuilding_->getStat(stat)));
}

std::shared_ptr<CountableBillItem> BuildingUpgradeWindowManager::getReceiptFormatPrice(
    const Building::InfoUpgradePriceReceipt& line) {
    return BillConverter().convertCountableBillItem(line.type, line.spec, line.countNeeded);
}

std::shared_ptr<PricePanelManager> BuildingUpgradeWindowManager::getPriceGraphicsData() const {
    std::vector<std::shared_ptr<CountableBillItem>> items;
    for (const auto& [stat, resource] : kPriceStats) {
        // Zero prices are left out, so a cost of 500 gold and 200 wood gives two items.
        if (nextLevelBuilding_->getStat(stat) != 0) {
            items.push_back(getResourceFormatPrice(stat, resource));
        }
    }
    // This stat is not an amount but the key of a receipt, whose lines each become one more item.
    if (const double receipt = nextLevelBuilding_->getStat(stats::UPGRADE_PRICE_RECEIPT); receipt != 0) {
        for (const auto& line : Building::getInfoUpgradePriceReceipt(truncatedTo<int64_t>(receipt))) {
            items.push_back(getReceiptFormatPrice(line));
        }
    }
    return pricePanelOf(std::move(items));
}

std::shared_ptr<PricePanelManager> BuildingUpgradeWindowManager::getInstantPriceGraphicsData() const {
    return pricePanelOf({getResourceFormatPrice(stats::BUILDING_INSTANT_UPGRADE_PRICE, cm::DIAMOND)});
}
