#pragma once

#include <cstdint>
#include <string>

#include "common.pb.h"
#include "statvalue.pb.h"

#include "engine/base/Ref.h"
#include "logic/ports/Alerts.h"

class Building;

/// What the shop's cards and the resource bars' shortcuts have in common. All of it is about the current city.
namespace shop {

enum PackStep { kTenthOfStorage = 1, kHalfOfStorage = 2, kFillStorage = 3 };

struct PriceStat {
    pb::statvalue::StatName stat;
    cm::Resource resource;
};

/// In the order in which a price is listed.
inline constexpr PriceStat kPriceStats[] = {
    {pb::statvalue::UPGRADE_PRICE_ORE, cm::ORE},
    {pb::statvalue::UPGRADE_PRICE_GOLD, cm::GOLD},
    {pb::statvalue::UPGRADE_PRICE_WOOD, cm::WOOD},
    {pb::statvalue::UPGRADE_PRICE_DIAMOND, cm::DIAMOND},
};

/// Gold, ore and wood.
bool isStored(cm::Resource resource);
int64_t amountHeld(cm::Resource resource);
/// 0 for a resource that is not stored.
int64_t capacityOf(cm::Resource resource);
/// Empty for a resource that is not stored.
std::string storageTooSmallText(cm::Resource resource);

/// What a resource pack grants now; 0 when that does not fit the storage.
int64_t packAmount(cm::Resource resource, int packStep);
/// The diamonds that a pack costs, before the fraction is dropped. At least 1.
double packPrice(cm::Resource resource, int64_t amount);
/// Asks whether to buy a pack. "No" has the tag 0.
void confirmExchange(cm::Resource resource, int64_t amount, int64_t price, AlertHandler handler, int yesTag);
/// Sends the purchase of a pack, with its sound.
void exchange(cm::Resource resource, int64_t amount);

/// A new building of the type, with the stats that it would have in the city; null for an unknown type.
engine::Ref<Building> previewInCity(int64_t typeId);
/// The buildings of the type that stand in the city or lie in its warehouse.
int countOwned(int64_t typeId);
std::string needsHallLevelText(int level);

}  // namespace shop
