#pragma once

/// Registers the layout classes of the map's location labels, invaders and expedition smoke.
void registerMapLocations();
