#pragma once

#include "ui/widget/Metrics.h"

/// Both go before the touch blocker of a window's frame.
inline constexpr int kWindowButtonTouchPriority = kFirstTouchPriority + 79;
/// For tables and sliders, which yield to the buttons on them.
inline constexpr int kWindowContentTouchPriority = kFirstTouchPriority + 89;
