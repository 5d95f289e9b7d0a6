#pragma once

/// Registers the army window, its rows and the city's and the map's states that open it.
void registerArmyInfoScreens();
