#pragma once

#include "logic/core/TextId.h"

/// The fixed texts of the lessons.
namespace tutorialText {

/// The caption of the lesson window's and the hint's button.
inline constexpr TextId kUse{40008974};

}  // namespace tutorialText
