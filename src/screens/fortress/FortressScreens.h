#pragma once

/// Registers the clan fortress window, the fortress window of the map, their states and views.
void registerFortressScreens();
