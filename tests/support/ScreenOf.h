#pragma once

#include "support/ScreenSize.h"

/// The screen of the size that a player met a fault at.
template <const char* Size>
struct ScreenOf : ScreenSize {
    ScreenOf() : ScreenSize(Size) {}
};
