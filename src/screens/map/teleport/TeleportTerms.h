#pragma once

#include <cstdint>
#include <functional>

#include "common.pb.h"

class AlertBox;

/// What the game knows of a teleport's terms before the server answers, and how it tells the server's refusal.
namespace teleportTerms {

/// The diamonds that the next random teleport costs: the first price, doubled for each random teleport before.
int randomTeleportPrice();

/// Whether the server refused a teleport for the diamonds that it costs.
bool refusedForDiamonds(cm::ErrorCodes code);

/// Whether a raid that the server has announced is still to land on the city, which cannot move before the fight.
bool raidOnItsWay();

/// Asks whether the player stays to defend the city that a raid on its way keeps from moving: its Yes calls `defend`,
/// and its close button is the No. The question goes by itself once no raid is on its way any more.
AlertBox* askToStayAndDefend(std::function<void()> defend);

/// Tells why the server would not move the city, in words true for its refusal: diamonds short, with the way to the
/// shop that `toShop` opens, the teleport item `itemId` (-1 for none) gone from the bag, a place that cannot take the
/// city, a town hall outside the land's levels, and otherwise the server's own words. A raid on its way, an army away
/// and a random teleport that found no place have questions of their own, which the callers ask.
AlertBox* tellRefusal(cm::ErrorCodes code, int64_t itemId, std::function<void()> toShop);

}  // namespace teleportTerms
