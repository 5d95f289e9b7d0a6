#pragma once

#include <limits>

/// Smaller touch priorities are asked first. Windows count theirs from the very first.
inline constexpr int kFirstTouchPriority = std::numeric_limits<int>::min();
inline constexpr int kAlertTouchPriority = kFirstTouchPriority + 1;
/// The usual priority of a window's touch blocker. Its controls need a smaller one.
inline constexpr int kWindowTouchPriority = kFirstTouchPriority + 100;

inline constexpr int kTopZOrder = std::numeric_limits<int>::max();
inline constexpr int kBottomZOrder = std::numeric_limits<int>::min();

/// A length in the artwork's units as points: times `LayoutHelper::getScaleFactor()`.
float scaled(float length);
