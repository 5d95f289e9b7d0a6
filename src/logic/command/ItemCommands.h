/*
 * Builds the requests for promo codes and for selling and using items. Each factory fills a
 * message and passes it to make. Using items has the most optional parts, and each of them has its
 * own value for not given.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game.pb.h"

#include "logic/command/Command.h"

namespace gameCommand {

using GetPromoCodes = BareCommand<proto::GetPromoCodes, proto::GetPromoCodes_in>;

struct UsePromoCode : Command<UsePromoCode, proto::UsePromoCode, proto::UsePromoCode_in> {
    static UsePromoCode* create(const std::string& promoCode) {
        In in;
        in.set_promocode(promoCode);
        return make(in);
    }
};

struct GiftPromoCode : Command<GiftPromoCode, proto::GiftPromoCode, proto::GiftPromoCode_in> {
    static GiftPromoCode* create(const std::string& promoCode, int64_t toUserId) {
        In in;
        in.set_promocode(promoCode);
        in.set_touserid(toUserId);
        return make(in);
    }
};

struct HidePromoCode : Command<HidePromoCode, proto::HidePromoCode, proto::HidePromoCode_in> {
    static HidePromoCode* create(const std::string& promoCode) {
        In in;
        in.set_promocode(promoCode);
        return make(in);
    }
};

// One item id with a count, whereas ItemsUse takes a list of ids.
struct ItemsSale : Command<ItemsSale, proto::ItemsSale, proto::ItemsSale_in> {
    static ItemsSale* create(int itemId, int count) {
        In in;
        in.set_itemid(itemId);
        in.set_count(count);
        return make(in);
    }
};

struct ItemsUse : Command<ItemsUse, proto::ItemsUse, proto::ItemsUse_in> {
    static ItemsUse* create(const std::vector<int>& itemIds, cm::ObjectType subject, go::ItemCommandIds command,
                            int64_t spec, int diamonds, int64_t generalId, int64_t slotIndex) {
        In in;
        // Appends the ids in order and keeps duplicates; an empty list leaves the field empty.
        in.mutable_items()->Add(itemIds.begin(), itemIds.end());
        if (subject != cm::OT_UNDEFINED) {
            in.set_subject(subject);
        }
        if (command != go::ICI_NONE) {
            in.set_cmdid(command);
        }
        // Zero is a valid value here and in slotIndex, so only negatives are dropped, while
        // diamonds and generalId also drop zero. With all four at 0, spec and slot_index are sent
        // and the other two stay unset.
        if (spec >= 0) {
            in.set_spec(spec);
        }
        if (diamonds > 0) {
            in.set_diamonds(diamonds);
        }
        if (generalId > 0) {
            in.set_general_id(generalId);
        }
        if (slotIndex >= 0) {
            in.set_slot_index(slotIndex);
        }
        return make(in);
    }
};

}  // namespace gameCommand
