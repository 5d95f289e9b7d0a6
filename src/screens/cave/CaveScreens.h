#pragma once

/// Registers the caves window, its rows and cells, and the map's cave state.
void registerCaveScreens();
