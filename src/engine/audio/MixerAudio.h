#pragma once

#include <memory>

#include "engine/audio/Audio.h"

namespace engine {

/// Opens the default sound device through SDL_mixer; null when there is none. One can be open at a time.
std::unique_ptr<Audio> openMixerAudio();

}  // namespace engine
