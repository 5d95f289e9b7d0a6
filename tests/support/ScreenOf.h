#pragma once

#include <cstdlib>

/// The screen of the size that a player met a fault at, for a journey: listed as a base before the journey's own, it
/// sets the size before the game opens its screen.
template <const char* Size>
struct ScreenOf {
    ScreenOf() { setenv("VORN_SIZE", Size, 1); }
};
