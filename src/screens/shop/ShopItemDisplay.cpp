/*
 * Keeps the data of one shop item in `item_`, which the derived displays fill in their `showItem`
 * and the card reads afterwards. Whether the player has enough is judged when a price entry is
 * added, so a later change in stock shows after the next `showItem`.
 */
#include "screens/shop/ShopItemDisplay.h"

#include <algorithm>

#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/ProcessCenter.h"
#include "logic/rules/LocString.h"
#include "screens/shop/ShopInfoView.h"
#include "screens/shop/ShopRules.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/ResCreator.h"

namespace {

constexpr TextId kAvailableInText{20016537};

std::string textOrEmpty(int64_t id) {
    return id == 0 ? std::string() : locString(TextId{id});
}

}  // namespace

std::string ShopItemDisplay::getSpriteName(cm::Resource resource) {
    // Diamonds are named separately because they have an icon without having to be a stored
    // resource.
    return resource == cm::DIAMOND || shop::isStored(resource) ? ResCreator::getTexureNameForResource(resource) : "";
}

int64_t ShopItemDisplay::getResourceCapacity(cm::Resource resource) {
    return shop::capacityOf(resource);
}

void ShopItemDisplay::showInfoItem() {
    ShopInfoView::Load(getTitle(), textOrEmpty(item_.descriptionId), kFirstTouchPriority);
}

void ShopItemDisplay::showItem(int64_t itemId) {
    // Virtual, so a derived display clears its own data too. The id is set afterwards, as clearing
    // wipes it.
    clearItem();
    item_.id = itemId;
}

std::string ShopItemDisplay::getTitle() const {
    return textOrEmpty(item_.titleId);
}

// The pointer leads into the list of entries and does not outlast the next `addResource` or
// `clearItem`. Entries without a resource never match.
const ShopItemDisplay::ResourceItem* ShopItemDisplay::getResource(cm::Resource resource) const {
    const auto found = std::ranges::find_if(item_.resources, [&](auto& entry) { return entry.resource == resource; });
    return found == item_.resources.end() ? nullptr : &*found;
}

void ShopItemDisplay::addResource(cm::Resource resource, int64_t amount) {
    if (amount == 0) {
        return;
    }
    // With a capacity of 1000 a price of 1500 could not be saved up, so it becomes an error and no
    // entry.
    if (shop::isStored(resource) && amount > getResourceCapacity(resource)) {
        setError(shop::storageTooSmallText(resource));
    } else {
        // A shortfall is still an entry; the card colours it and leaves the button enabled.
        item_.resources.push_back({shop::amountHeld(resource) >= amount, amount, resource, {}});
    }
}

void ShopItemDisplay::addResource(const std::string& picture, int64_t amount, bool enough) {
    if (amount != 0) {
        item_.resources.push_back({enough, amount, std::nullopt, picture});
    }
}

bool ShopItemDisplay::blockUntil(int64_t untilMs) {
    // Both times are in milliseconds. A moment already reached leaves 0 or less, and an earlier
    // error then stays untouched.
    const int64_t leftMs = saturatedDifference(untilMs, ProcessCenter::now());
    if (leftMs > 0) {
        setError(locString(kAvailableInText) + "\n" + GraphicUtils::makeTimeFormatString(leftMs, true, 2, false));
    }
    return leftMs > 0;
}

void ShopItemDisplay::addCentred(engine::Node& holder, engine::Node* picture) {
    if (picture) {
        picture->setPosition({holder.contentSize().width / 2, holder.contentSize().height / 2});
        holder.addChild(picture);
    }
}
