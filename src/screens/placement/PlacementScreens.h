#pragma once

/// Registers the city's states for placing and moving a building.
void registerPlacementScreens();
