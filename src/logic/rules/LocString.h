#pragma once

#include <set>
#include <string>

#include "logic/core/TextId.h"

/// The text of `id` in the player's language; short for `StaticData::current().getLocString(id)`.
std::string locString(TextId id);

/// The ids that were asked for and had no text.
const std::set<int64_t>& missingTexts();
