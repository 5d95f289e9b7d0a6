#pragma once

#include <cstdint>
#include <string>

#include "bankdata.pb.h"
#include "common.pb.h"

namespace mclient {

/// One offer of the bank: a store product, or a built-in pack of ore, wood or gold.
struct ResourceShopItem {
    /// Fills the item from its bank record. The store's price follows later.
    void init(const pb::bankdata::BankData& record);

    bool isResourcePack() const { return packStep != 0; }
    /// Whether the server time lies inside the sale window, bounds excluded. Resource packs are always on sale.
    bool isActiveByTime() const;
    /// The number in `priceText`.
    float getPriceAmount() const;

    int64_t id = 0;
    int64_t titleId = 0;
    int64_t descriptionId = 0;
    std::string baseResourceName = "gem_pack1.png";
    int groupId = 0;
    float sorter = 0;

    /// 0 for a store product. A pack gives a tenth of the storage (1), half of it (2) or fills it (3).
    int packStep = 0;
    cm::Resource resource = cm::DIAMOND;
    int base = 0;
    int bonus = 0;
    int discount = 0;
    cm::GameObject linked;

    std::string productId;
    std::string priceText;
    std::string currency;
    std::string priceMicrosText;

    bool active = false;
    bool visible = false;
    bool action = false;
    bool newbieBox = false;
    bool realbot = false;
    bool boxes = false;
    bool promo = false;
    bool isBankItem12618 = false;  ///< Shown as "popular".
    bool isBankItem12619 = false;  ///< Shown as "best offer".
    pb::bankdata::LotLabel lotLabel = pb::bankdata::LABEL_NONE;

    /// Seconds of account age for `PT_LIFETIME`, else server time in milliseconds. A stop of 0 means no window.
    int64_t startPeriod = 0;
    int64_t stopPeriod = 0;
    int periodType = 0;
};

}  // namespace mclient
