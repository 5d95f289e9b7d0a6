/*
 * Keeps the one installed audio, made silent on demand, and the state that silence still needs.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

namespace engine {
namespace {

std::unique_ptr<Audio> installed;
// Shared by all audios, so a handle from before an `install` matches none given out after it.
Audio::Handle lastHandle = 0;

}  // namespace

Audio& Audio::instance() {
    if (!installed) {
        installed = std::make_unique<Audio>();
    }
    return *installed;
}

void Audio::install(std::unique_ptr<Audio> audio) {
    installed = std::move(audio);
}

Audio::Handle Audio::playEffect(const std::string&, bool) {
    return ++lastHandle;
}

void Audio::playMusic(const std::string&, bool) {
    musicStarted_ = true;
}

void Audio::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
