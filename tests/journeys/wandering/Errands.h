#pragma once

#include <optional>

#include "journeys/wandering/WanderingPlayerJourney.h"

namespace wandering {

/// From the idle city the player now and then sees to something: a corner of the game, a work and a question about
/// it, the bag's chest or a quest's prize, an army at home released from the army centre, the clan left and asked to
/// take the player back, or a letter half replied to before the game is ended. A new level's prizes he takes at once.
/// The step that it took, if any.
std::optional<Step> errand(WanderingPlayerJourney& player);

/// From a window over the city back to the city, by the back key a few times at most; whether the city is idle.
bool backToTheCity(WanderingPlayerJourney& player);

/// Back to the city, by the map's city button, when an alert over the map leaves it free.
void goHomeFromTheMap(WanderingPlayerJourney& player);

/// While a raid is on its way, the player now and then waits for it to land: in the city, on the map, or with the
/// game ended, each in turn, as far as the screen lets him get there. The step that it took, if any.
std::optional<Step> awaitARaid(WanderingPlayerJourney& player);

}  // namespace wandering
