#pragma once

#include "engine/base/Color.h"

/// Text on parchment.
inline constexpr engine::Color kBrownText{93, 53, 0};
/// A loss, or what the player lacks.
inline constexpr engine::Color kRedText{209, 34, 0};
