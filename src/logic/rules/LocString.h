#pragma once

#include <string>

#include "logic/core/TextId.h"

/// The text of `id` in the player's language; short for `StaticData::current().getLocString(id)`.
std::string locString(TextId id);
