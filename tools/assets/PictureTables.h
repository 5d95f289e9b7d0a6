#pragma once

#include "Picture.h"

namespace assets {

/// Reads every table under `pictures/` into recipes, in the order of the files and their lines.
std::vector<NamedPicture> readPictureTables(const fs::path& sources);

}  // namespace assets
