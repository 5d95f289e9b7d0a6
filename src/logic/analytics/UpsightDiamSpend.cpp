/*
 * Compares the player's balances before and after an update, and splits the crystals that are gone
 * into paid and bonus ones.
 */
#include "logic/analytics/UpsightDiamSpend.h"

UpsightDiamSpend* UpsightDiamSpend::create(const go::User& userBefore, const proto::Update& update,
                                           int64_t expectedPrice) {
    auto* spend = engine::create<UpsightDiamSpend>();
    return spend->init(userBefore, update, expectedPrice) ? spend : nullptr;
}

bool UpsightDiamSpend::init(const go::User& userBefore, const proto::Update& update, int64_t expectedPrice) {
    const go::User& after = update.user();
    const int64_t total = after.has_diamonds() ? userBefore.diamonds() - after.diamonds() : 0;
    const int64_t free = after.has_freediamonds() ? userBefore.freediamonds() - after.freediamonds() : 0;
    // With 120 gone, 20 of them free, a price of 100 gives 0 paid and 100 bonus; an unknown price
    // gives 100 and 20.
    const bool abovePrice = update.has_user() && expectedPrice != kUnknownPrice && total > expectedPrice;
    crystals = abovePrice ? 0 : total - free;
    bonusCrystals = abovePrice ? expectedPrice : free;
    return true;
}
