#pragma once

#include <cstdint>

#include "morwick.pb.h"

namespace sandbox {

/// The clan-fortress event of the week that `nowMs` falls in: five days of fighting, a period each, and two of peace.
pb::morwick::TotalMorwickInfo fortressEvent(std::int64_t nowMs);

}  // namespace sandbox
