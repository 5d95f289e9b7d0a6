#pragma once

/// Registers the city scene and its own two states.
void registerCityScreen();
