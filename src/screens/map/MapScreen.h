#pragma once

/// Registers the map scene and its look state.
void registerMapScreen();
