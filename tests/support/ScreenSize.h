#pragma once

#include "support/Environment.h"

/// VORN_SIZE for as long as a fixture lives: listed as a base before the journey's own, it sets the size before the
/// game opens its screen, and puts back what the variable said once the journey is over, so that the tests after it in
/// the same run take the size that they were given.
class ScreenSize {
public:
    explicit ScreenSize(const char* size) : size_("VORN_SIZE", size) {}

private:
    EnvironmentVariable size_;
};
