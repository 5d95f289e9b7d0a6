#pragma once

#include <cstdint>

#include "sandbox/World.h"

namespace sandbox {

/// Runs the flag event and the special event from a day before `nowMs` for a week, as a real event would run.
void openEvents(World& world, std::int64_t nowMs);

}  // namespace sandbox
