#pragma once

/// The bag and its windows, over the city and the map, and the item windows that other screens open.
void registerInventoryScreens();
