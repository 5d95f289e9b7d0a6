/*
 * Turns a bill into what the price and reward panels draw: an icon, a count text and, for prices,
 * whether the player falls short. Each entry goes through `getIconName`, which picks the lookup by
 * the entry's type, and an entry without an icon is left out. What the player owns is read from
 * the shared `Client` at the moment of conversion, so the result is a snapshot and must be
 * converted again after a change.
 */
#include "ui/window/bill/BillToGraphicsDataConverter.h"

#include "logic/core/Numbers.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/rules/StaticData.h"
#include "ui/widget/badge/ElementReward.h"

namespace {

template <class Type>
std::string iconOf(const Type* type) {
    // An unknown type gives an empty name, without the extension, so that the callers' `empty()`
    // test catches it.
    return type ? type->baseresourcename() + ".png" : std::string();
}

}  // namespace

std::string BillToGraphicsDataConverter::getResourceIconName(int64_t resource) const {
    return ElementReward::getResourcePictureName(resource);
}

std::string BillToGraphicsDataConverter::getItemIconName(int64_t typeId) const {
    return iconOf(StaticData::find(StaticData::current().getItemTypeMap(), typeId));
}

std::string BillToGraphicsDataConverter::getUnitIconName(int64_t typeId) const {
    return iconOf(StaticData::find(StaticData::current().getUnitTypes(), typeId));
}

bool BillToGraphicsDataConverter::isResourceEnough(int64_t resource, double amount) const {
    Client* client = Client::sharedInstance();
    // Diamonds belong to the user; the other resources are counted in the current city.
    if (resource == cm::DIAMOND) {
        return amount <= client->getUser().diamonds();
    }
    return amount <= client->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, static_cast<cm::Resource>(resource));
}

bool BillToGraphicsDataConverter::isItemEnough(int64_t typeId, double amount) const {
    int64_t owned = 0;
    // One type can occur in several inventory entries, so their counts are added up: entries of 3
    // and 4 cover an amount of 7.
    for (const auto& [id, item] : Client::sharedInstance()->getInventory()->getItems()) {
        if (item->getTypeId() == typeId) {
            owned += item->getCount();
        }
    }
    return amount <= owned;
}

std::string BillToGraphicsDataConverter::makeCountString(double count) const {
    // The fraction is dropped before formatting, so 2.9 is formatted as 2, while `isEnough`
    // compares the full 2.9.
    return StringUtils::getStringByAmount(truncatedTo<int64_t>(count));
}

std::shared_ptr<PriceData> BillToGraphicsDataConverter::convertToPrice(const std::shared_ptr<Bill>& bill) const {
    // A null bill gives empty data, not null, so callers need no check of their own.
    auto price = std::make_shared<PriceData>();
    if (bill) {
        for (const auto& entry : bill->items) {
            if (const std::string icon = getIconName(*entry->item); !icon.empty()) {
                // The last field is the shortage, hence the negation.
                price->resources.push_back({icon, makeCountString(entry->count), !isEnough(*entry)});
            }
        }
    }
    return price;
}

std::shared_ptr<RewardPanelData> BillToGraphicsDataConverter::convertToReward(const std::shared_ptr<Bill>& bill) const {
    auto reward = std::make_shared<RewardPanelData>();
    if (bill) {
        for (const auto& entry : bill->items) {
            if (const std::string icon = getIconName(*entry->item); !icon.empty()) {
                reward->cells.push_back(
                    std::make_shared<RewardPanelCellData>(RewardPanelCellData{icon, makeCountString(entry->count)}));
            }
        }
    }
    return reward;
}

std::string BillToGraphicsDataConverter::getIconName(const BillItem& item) const {
    switch (item.type) {
    case BillItemType::RESOURCE:
        return getResourceIconName(item.id);
    case BillItemType::ITEM:
        return getItemIconName(item.id);
    case BillItemType::UNIT:
        return getUnitIconName(item.id);
    default:
        // The empty name makes both conversions skip the entry.
        return {};
    }
}

bool BillToGraphicsDataConverter::isEnough(const CountableBillItem& entry) const {
    switch (entry.item->type) {
    case BillItemType::RESOURCE:
        return isResourceEnough(entry.item->id, entry.count);
    case BillItemType::ITEM:
        return isItemEnough(entry.item->id, entry.count);
    default:
        // Only resources and items are checked against what the player owns; a unit in a price is
        // never marked as short.
        return true;
    }
}
