#include <algorithm>
#include <string>
#include <string_view>

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Items.h"
#include "sandbox/features/Offers.h"
#include "sandbox/features/People.h"

namespace sandbox {
namespace {

constexpr char kCodeAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr int kCodeLength = 8;

/// Moves a seeded time by `shift`; a time that was never set stays unset.
void shiftTime(std::int64_t& time, std::int64_t shift) {
    if (time > 0) {
        time += shift;
    }
}

/// The codes that a new world starts with keep their order and spacing, and the newest of their times lies an hour
/// before the player first asks, so that they read as bought lately rather than years ago.
void dateSeededCodes(Realm& realm, google::protobuf::RepeatedPtrField<go::UserPromoCode>& all) {
    std::int64_t newest = 0;
    for (const go::UserPromoCode& code : all) {
        newest = std::max({newest, code.buyedat(), code.gifttime(), code.usedat()});
    }
    if (newest == 0) {
        return;
    }
    const std::int64_t shift = realm.nowMs() - kHourMs - newest;
    for (go::UserPromoCode& code : all) {
        std::int64_t buyed = code.buyedat();
        shiftTime(buyed, shift);
        code.set_buyedat(buyed);
        if (code.has_gifttime()) {
            std::int64_t gift = code.gifttime();
            shiftTime(gift, shift);
            code.set_gifttime(gift);
        }
        if (code.has_usedat()) {
            std::int64_t used = code.usedat();
            shiftTime(used, shift);
            code.set_usedat(used);
        }
    }
}

/// Every code that the world knows: those of the player, those given to them, and those that letters hand out.
google::protobuf::RepeatedPtrField<go::UserPromoCode>& codes(Realm& realm) {
    const bool fresh = !realm.hasRecord("promoCodes");
    auto& all = *realm.record<proto::GetPromoCodes_out>("promoCodes").mutable_userpromocodes();
    if (fresh) {
        dateSeededCodes(realm, all);
    }
    return all;
}

/// A typed code as the codes are kept: in capitals, without the spaces around it.
std::string canonical(std::string_view typed) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!typed.empty() && space(typed.front())) {
        typed.remove_prefix(1);
    }
    while (!typed.empty() && space(typed.back())) {
        typed.remove_suffix(1);
    }
    std::string code(typed);
    std::transform(code.begin(), code.end(), code.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return code;
}

/// Codes are matched without their case and the spaces around them, as a player types them.
go::UserPromoCode* findCode(Realm& realm, std::string_view typed) {
    const std::string promo = canonical(typed);
    auto& all = codes(realm);
    const auto code =
        std::find_if(all.begin(), all.end(), [&](const auto& each) { return canonical(each.promo()) == promo; });
    return code == all.end() ? nullptr : &*code;
}

bool isOwner(Realm& realm, const go::UserPromoCode& code) {
    return code.userid() == realm.user().id();
}

bool isRecipient(Realm& realm, const go::UserPromoCode& code) {
    return code.has_touserid() && code.touserid() == realm.user().id();
}

/// Filled in as the server sends a code: with the profiles of both sides.
go::UserPromoCode sent(Realm& realm, go::UserPromoCode code) {
    if (const auto owner = profileOf(realm, code.userid())) {
        *code.mutable_user_() = *owner;
        code.mutable_user_()->clear_socialid();
    }
    if (code.has_touserid()) {
        if (const auto recipient = profileOf(realm, code.touserid())) {
            *code.mutable_touser_() = *recipient;
            code.mutable_touser_()->clear_socialid();
        }
    }
    return code;
}

void announce(Realm& realm, const go::UserPromoCode& code) {
    proto::UpdatePromoCode_ntfc_task task;
    *task.mutable_userpromocode() = sent(realm, code);
    realm.push(proto::UpdatePromoCode_ntfc, task);
}

std::string newCode(Realm& realm) {
    std::string code;
    for (unsigned seed = static_cast<unsigned>(nextId(realm)) * 2654435761u + static_cast<unsigned>(realm.nowMs());
         code.size() < kCodeLength; seed = seed * 1103515245u + 12345u) {
        code += kCodeAlphabet[(seed >> 16) % (sizeof(kCodeAlphabet) - 1)];
    }
    return findCode(realm, code) ? newCode(realm) : code;
}

const pb::bankdata::BankData& lotOf(Realm& realm, std::int64_t productId) {
    for (const auto& lot : realm.world().data.bankdata()) {
        if (lot.id() == productId) {
            return lot;
        }
    }
    throw Refusal{cm::INCORRECTDATA};
}

}  // namespace

void listPromoCodes(Realm& realm, proto::GetPromoCodes_out& reply) {
    for (const go::UserPromoCode& code : codes(realm)) {
        if (isOwner(realm, code) || isRecipient(realm, code)) {
            *reply.add_userpromocodes() = sent(realm, code);
        }
    }
}

namespace {

/// A code may be activated by whoever holds it: its buyer until it is given away, then its recipient. Letters hand out
/// codes of nobody's, which anyone may use once.
void useCode(Realm& realm, const proto::UsePromoCode_in& request, proto::UsePromoCode_out& reply) {
    go::UserPromoCode* code = findCode(realm, request.promocode());
    if (!code) {
        throw Refusal{cm::PROMO_NO_SUCH};
    }
    const bool heldByOther =
        code->has_touserid() ? !isRecipient(realm, *code) : code->userid() != 0 && !isOwner(realm, *code);
    if ((code->has_usedat() && code->usedat() > 0) || heldByOther) {
        throw Refusal{cm::PROMO_ALREADY_USED};
    }
    const pb::bankdata::BankData& lot = lotOf(realm, code->productid());
    proto::Update& update = *reply.mutable_update();
    earn(realm, cm::DIAMOND, lot.base() + lot.bonus(), update);
    if (lot.linked().type() == cm::OT_ITEM) {
        gainItem(realm, lot.linked().spec(), lot.linked().count(), update);
    }
    code->set_usedat(realm.nowMs());
    if (!code->has_touserid()) {
        code->set_touserid(realm.user().id());
    }
    *reply.mutable_userpromocode() = sent(realm, *code);
}

void giftCode(Realm& realm, const proto::GiftPromoCode_in& request, proto::GiftPromoCode_out&) {
    go::UserPromoCode* code = findCode(realm, request.promocode());
    // A gift to oneself would only mark the code as given away.
    if (!code || !isOwner(realm, *code) || code->has_touserid() || (code->has_usedat() && code->usedat() > 0) ||
        request.touserid() == realm.user().id() || !profileOf(realm, request.touserid())) {
        throw Refusal{cm::INCORRECTDATA};
    }
    code->set_touserid(request.touserid());
    code->set_gifttime(realm.nowMs());
}

/// Each side hides a code for itself only.
void hideCode(Realm& realm, const proto::HidePromoCode_in& request, proto::HidePromoCode_out&) {
    go::UserPromoCode* code = findCode(realm, request.promocode());
    if (!code || (!isOwner(realm, *code) && !isRecipient(realm, *code))) {
        throw Refusal{cm::INCORRECTDATA};
    }
    if (isOwner(realm, *code)) {
        code->set_hiddenfromsource(true);
    }
    if (isRecipient(realm, *code)) {
        code->set_hiddenfromtarget(true);
    }
}

}  // namespace

bool deliverPromoCode(Realm& realm, const proto::ConfirmPayment_task& purchase) {
    if (!purchase.bankdata().promo()) {
        return false;
    }
    go::UserPromoCode& code = *codes(realm).Add();
    code.set_id(nextId(realm));
    code.set_userid(realm.user().id());
    code.set_promo(newCode(realm));
    code.set_productid(purchase.bankdata().id());
    code.set_buyedat(realm.nowMs());
    announce(realm, code);
    return true;
}

void addPromo(Handlers& handlers) {
    handlers.on(useCode);
    handlers.on(giftCode);
    handlers.on(hideCode);
}

}  // namespace sandbox
