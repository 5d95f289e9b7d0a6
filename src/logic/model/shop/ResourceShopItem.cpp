/*
 * Fills a bank offer from its static record, decides whether its sale window is open, and reads a
 * number out of the store's price text. The window check relies on the period fields that `init`
 * copies.
 */
#include "logic/model/shop/ResourceShopItem.h"

#include <charconv>

#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/rules/LocString.h"

namespace mclient {
namespace {

constexpr TextId kPricePendingText{30100076};
constexpr int64_t kPopularItemId = 12618;
constexpr int64_t kBestOfferItemId = 12619;

}  // namespace

void ResourceShopItem::init(const pb::bankdata::BankData& record) {
    id = record.id();
    titleId = record.titleid();
    descriptionId = record.descriptionid();
    baseResourceName = record.baseresourcename();
    groupId = record.groupid();
    sorter = static_cast<float>(record.sorter());
    base = record.base();
    bonus = record.bonus();
    discount = record.discount();
    linked = record.linked();
    productId = record.productid();
    // A placeholder that stands until the store's own price text replaces it.
    priceText = locString(kPricePendingText);

    active = record.has_active() && record.active();
    visible = record.visible();
    action = record.has_action() && record.action();
    newbieBox = record.newbiebox();
    realbot = record.has_realbot() && record.realbot();
    boxes = record.has_boxes() && record.boxes();
    promo = record.promo();
    isBankItem12618 = id == kPopularItemId;
    isBankItem12619 = id == kBestOfferItemId;
    lotLabel = record.has_lot_label() ? record.lot_label() : pb::bankdata::LABEL_NONE;

    // The period is copied when the action field is present, whatever its value. Without it a
    // fresh item keeps a stop of 0 and counts as on sale.
    if (record.has_action()) {
        startPeriod = record.startperiod();
        stopPeriod = record.stopperiod();
        periodType = record.periodtype();
    }
}

bool ResourceShopItem::isActiveByTime() const {
    if (stopPeriod == 0 || isResourcePack()) {
        return true;
    }
    int64_t time = ProcessCenter::now();
    if (periodType == pb::bankdata::PT_LIFETIME) {
        // Milliseconds since the account was created become seconds: an age of 90,000,000 ms is
        // 90,000, which lies inside a window from 86,400 to 172,800.
        time = (time - Client::sharedInstance()->getUser().createtimems()) / 1000;
    }
    return startPeriod < time && time < stopPeriod;
}

// Keeps digits and turns a comma into the point that `from_chars` expects in every locale, so
// `1,99 €` becomes `1.99`. Text without a number leaves the amount at 0.
float ResourceShopItem::getPriceAmount() const {
    std::string number;
    for (const char c : priceText) {
        if (c >= '0' && c <= '9') {
            number += c;
        } else if (c == ',' || c == '.') {
            number += '.';
        }
    }
    float amount = 0;
    std::from_chars(number.data(), number.data() + number.size(), amount);
    return amount;
}

}  // namespace mclient
