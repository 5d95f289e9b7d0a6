#pragma once

#include <cstdint>

#include "sandbox/Realm.h"

namespace sandbox {

/// Sets the sale's two global constants so that the sale runs from an hour before `nowMs` for two days.
void openSale(World& world, std::int64_t nowMs);

/// What a confirmed purchase delivers besides diamonds and resources: a personal offer leaves the list and rests for
/// its cooldown, its items and troops arrive, and a newcomer's pack is marked as bought.
void deliverOffer(Realm& realm, const proto::ConfirmPayment_task& purchase, proto::Update& update);

/// A promo lot gives a code in place of its goods, and announces it. False for any other lot.
bool deliverPromoCode(Realm& realm, const proto::ConfirmPayment_task& purchase);
/// The codes that the player bought or was given, hidden or not: the client leaves out what is hidden for it.
void listPromoCodes(Realm& realm, proto::GetPromoCodes_out& reply);

}  // namespace sandbox
