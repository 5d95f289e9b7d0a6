#pragma once

/// Registers the windows of the world map's own states, and the states.
void registerMapStateScreens();
