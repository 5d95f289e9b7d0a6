/*
 * Turns the server's bank reply into the shop's item table, adds the built-in resource packs, and
 * carries price texts from one run to the next in a cache file. A reply rebuilds shopItems_ from
 * nothing, then cached prices are matched to items by product id and the active ids go to
 * StoreHelper. Price reports come in through updateSkuDetail, which raises skuDetailsChanged_ when
 * a text differs, and saveSkuDetails writes only while that flag is up. The lookups hand out
 * pointers into the tables, so a pointer must not be kept across the next rebuild.
 */
#include "game.pb.h"
#include "mclient_proto.pb.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/core/Numbers.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/offer/ContextActionModel.h"
#include "logic/net/Router.h"
#include "logic/net/ServerMonitor.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/Settings.h"
#include "logic/platform/store/StoreHelper.h"
#include "logic/rules/StaticData.h"

namespace {

using mclient::ResourceShopItem;

// One row of the built-in pack table; initResourceShopItem copies it field by field into a shop
// item, so a new column here needs a matching assignment there.
struct ResourcePack {
    const char* picture;
    int step;
    cm::Resource resource;
    int64_t titleId;
    int64_t descriptionId;
    float sorter;
};

constexpr ResourcePack kResourcePacks[] = {
    {"ore_pack1", 1, cm::ORE, 23312, 23312, 100000},   {"ore_pack2", 2, cm::ORE, 23316, 23316, 100010},
    {"ore_pack3", 3, cm::ORE, 23319, 23319, 100020},   {"wood_pack1", 1, cm::WOOD, 23312, 23331, 100002},
    {"wood_pack2", 2, cm::WOOD, 23316, 23316, 100012}, {"wood_pack3", 3, cm::WOOD, 23319, 23319, 100022},
    {"gold_pack1", 1, cm::GOLD, 23312, 23312, 100003}, {"gold_pack2", 2, cm::GOLD, 23316, 23316, 100013},
    {"gold_pack3", 3, cm::GOLD, 23319, 23319, 100023},
};
// Bank records are keyed from 0 and the nine packs take 100 to 108, so both kinds share one table.
constexpr int64_t kFirstPackKey = 100;
constexpr int kPackGroup = 1;
constexpr char kNoProductId[] = "\xff";

constexpr char kPopularProductId[] = "gp_in_brel_tazin_4";
constexpr char kBestOfferProductId[] = "gp_in_brel_tazin_7";

constexpr int64_t kMsPerSecond = 1000;

// Loading and saving both take the path from here, so they cannot drift apart.
std::string priceCachePath() {
    return Settings::sharedInstance()->getWritablePath() + "SkuDetails.prot";
}

// An offer is open to users whose payer value is below its base and whose account age lies in the
// window, both ends included. Age is counted in whole seconds: an account made 7,200,000 ms ago
// has age 7200 and fits a window of 0 to 86400. A stopperiod of 0 means no window at all, and
// startperiod is then ignored.
bool isOfferOpen(const pb::bankdata::BankData& offer, const go::User& user) {
    const int64_t age = saturatedDifference(ProcessCenter::now(), user.createtimems()) / kMsPerSecond;
    return offer.active() && offer.periodtype() == pb::bankdata::PT_LIFETIME && user.payer() < offer.base() &&
           (offer.stopperiod() == 0 || (offer.startperiod() <= age && age <= offer.stopperiod()));
}

// The flags are or-ed in, so a call for another product leaves a flag that is already set alone.
// It runs wherever an item gets a price, from the store or from the cache.
void markSpecialProduct(ResourceShopItem& item) {
    item.isBankItem12618 |= item.productId == kPopularProductId;
    item.isBankItem12619 |= item.productId == kBestOfferProductId;
}

// Returns a pointer to the stored item, not to a copy, and null when nothing matches. The return
// type follows the constness of the container: loadSkuDetails can write through the result, while
// the const lookups get a pointer to const.
template <class Items, class Predicate>
auto firstItem(Items& items, Predicate matches) -> decltype(&items.begin()->second) {
    for (auto& [key, item] : items) {
        if (matches(item)) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

void StaticData::updateAppStoreItems(const proto::GetBankData_out& reply) {
    shopItems_.clear();
    appStoreItems_.clear();
    Client::sharedInstance()->getGameNotificationCenter()->delNotice(NT_X2_OFFER);

    // The key advances only for accepted records: if the second of three is for another platform,
    // the others get keys 0 and 1. Two records with the same id both stay in shopItems_, while in
    // appStoreItems_ the later one replaces the earlier.
    int64_t key = 0;
    for (const auto& record : reply.bankdata()) {
        if (record.platform() != ApplicationMetrics::getPlatform()) {
            engine::trace("Unexepted platform for bank item");
        } else if (!record.action() || isOfferOpen(record, Client::sharedInstance()->getUser())) {
            shopItems_[key++].init(record);
            appStoreItems_[record.id()] = record;
        }
    }
    // The order matters: cached prices can only be put on items that already exist, so loading
    // comes after the table is filled.
    initResourceShopItem();
    loadSkuDetails();

    StoreHelper::sendProductIds(getStoreProductIds());
}

// Resource packs are left out because they carry a placeholder instead of a store product id.
std::string StaticData::getStoreProductIds() const {
    std::string ids;
    const char* separator = "";
    for (const auto& [key, item] : shopItems_) {
        if (!item.isResourcePack() && item.active) {
            // std::exchange yields the empty separator once and a comma from then on, giving "a,b"
            // with no comma at either end.
            ids += std::exchange(separator, ",") + item.productId;
        }
    }
    return ids;
}

void StaticData::initResourceShopItem() {
    int64_t key = kFirstPackKey;
    for (const ResourcePack& pack : kResourcePacks) {
        // Assigning an empty item first clears whatever the key held, so fields not set below have
        // their defaults.
        ResourceShopItem& item = shopItems_[key++] = {};
        item.baseResourceName = pack.picture;
        item.packStep = pack.step;
        item.resource = pack.resource;
        item.titleId = pack.titleId;
        item.descriptionId = pack.descriptionId;
        item.sorter = pack.sorter;
        item.groupId = kPackGroup;
        item.active = true;
        item.visible = true;
        item.productId = kNoProductId;
    }
}

const ResourceShopItem* StaticData::getShopItem(int64_t id, bool thisPlatformOnly) const {
    const auto matches = [id](const ResourceShopItem& item) { return item.id == id; };
    const ResourceShopItem* item = firstItem(shopItems_, matches);
    // The condition groups as (found or thisPlatformOnly): the other platforms' table is searched
    // only after a miss here, and with thisPlatformOnly a miss stays null.
    return item != nullptr || thisPlatformOnly ? item : firstItem(otherPlatformShopItems_, matches);
}

const ResourceShopItem* StaticData::getShopItemByCode(const std::string& productId, bool thisPlatformOnly) const {
    const auto matches = [&](const ResourceShopItem& item) { return item.productId == productId; };
    const ResourceShopItem* item = firstItem(shopItems_, matches);
    return item != nullptr || thisPlatformOnly ? item : firstItem(otherPlatformShopItems_, matches);
}

// The window is tested again at the time of the call, since an offer that was open when the reply
// came may have run out since. Null means that no action item suits the user now.
const ResourceShopItem* StaticData::getFirstDonateItem() {
    const go::User& user = Client::sharedInstance()->getUser();
    const int64_t ageMs = saturatedDifference(ProcessCenter::now(), user.createtimems());
    return firstItem(current().shopItems_, [&](const ResourceShopItem& item) {
        const bool inWindow = item.stopPeriod == 0 ||
                              (item.startPeriod * kMsPerSecond <= ageMs && ageMs < item.stopPeriod * kMsPerSecond);
        return item.action && inWindow && user.payer() < item.base;
    });
}

void StaticData::updateSkuDetail(const std::string& productId, const std::string& currency,
                                 const std::string& priceText, const std::string& priceMicrosText) {
    for (auto& [key, item] : shopItems_) {
        if (item.productId == productId) {
            // Or-ing keeps an earlier change pending when a later report brings an unchanged
            // price.
            skuDetailsChanged_ |= item.priceText != priceText;
            item.priceText = priceText;
            // Taken with every report, not only with a changed price text: a price kept from the cache would
            // otherwise start its payments without the store's payment details.
            item.currency = currency;
            item.priceMicrosText = priceMicrosText;
            markSpecialProduct(item);
        }
    }
    // Payment details are passed on even when no shop item has this product id.
    Client::sharedInstance()->getContextActionModel()->addPaymentInfo(
        productId, {priceText, textTo<int64_t>(priceMicrosText), currency});
}

void StaticData::saveSkuDetails() const {
    if (!skuDetailsChanged_) {
        engine::trace("[Sku] Nothing to save");
        return;
    }
    mclient_proto::storeDetail cache;
    for (const auto& [key, item] : shopItems_) {
        // Items the store has not priced yet are skipped, so the cache never holds an empty price.
        if (!item.priceText.empty()) {
            mclient_proto::SkuDetail* sku = cache.add_skus();
            sku->set_productid(item.productId);
            sku->set_price(item.priceText);
        }
    }
    const std::string path = priceCachePath();
    // With no prices at all, nothing is written and an existing cache file stays as it was.
    if (!cache.skus().empty() && !engine::Files::write(path, cache.SerializeAsString())) {
        UpsightEvent::createWriteFileError(path, false, true);
        Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::FILE_WRITE_FAILED, path);
    }
    engine::trace("[Sku] All prices changes saved");
}

void StaticData::loadSkuDetails() {
    const std::string path = priceCachePath();
    const auto bytes = engine::Files::read(path);
    if (!bytes) {
        // With no file to compare against, the flag is raised so that the next save writes one
        // even if no price text changes.
        skuDetailsChanged_ = true;
        return;
    }
    mclient_proto::storeDetail cache;
    if (!cache.ParseFromString(*bytes)) {
        UpsightEvent::createProtobufParseError(path, true);
        engine::trace("Protobuf storeDetail parsing failed - %s ", path.c_str());
        return;
    }
    for (const auto& sku : cache.skus()) {
        const auto matches = [&](const ResourceShopItem& item) { return item.productId == sku.productid(); };
        if (ResourceShopItem* item = firstItem(shopItems_, matches)) {
            // The cache holds just the product id and the price text; currency and micros stay
            // unset until updateSkuDetail reports them.
            item->priceText = sku.price();
            markSpecialProduct(*item);
        }
    }
    skuDetailsChanged_ = false;
}
