#pragma once

/// Registers the army pieces: unit slots, the unit strip, unit tiles and the unit info window.
void registerArmyScreens();
