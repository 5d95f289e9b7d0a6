#pragma once

#include "Build.h"

namespace assets {

/// Adds the loose pictures and, for each atlas of `atlases.txt`, its pages: a texture and a property list each.
void addPictures(Build& build, const fs::path& sources, const std::vector<NamedPicture>& pictures);

}  // namespace assets
