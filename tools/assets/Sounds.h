#pragma once

#include "Build.h"

namespace assets {

/// Adds an Ogg Vorbis file under `SoundOGG/` for each row of `sounds.txt`.
void addSounds(Build& build, const fs::path& sources);

}  // namespace assets
