#pragma once

#include "Table.h"

namespace assets {

/// Checks the tables under `texts/`: each line is an id, a tab and a text, and no id has two different texts.
void checkTexts(const fs::path& sources);

}  // namespace assets
