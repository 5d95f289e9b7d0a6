#pragma once

/// Registers the building menu, the upgrade and info windows, and the city states that open them.
void registerBuildingScreens();
