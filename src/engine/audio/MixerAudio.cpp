/*
 * Plays effects and music through SDL_mixer. `openMixerAudio` opens the device and hands it to a
 * `MixerAudio`, whose destructor closes it again. The base class still numbers the effects and
 * remembers the music's state, so callers see the same behaviour when a file cannot be played.
 */
#include "engine/audio/MixerAudio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/platform/Files.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kChannels = 32;
constexpr int kAllChannels = -1;
constexpr int kAnyChannel = -1;
constexpr int kForever = -1;

/// The mixer has only 128 linear steps. The root spreads the small volumes over enough of them to be heard and to fade.
int mixerVolume(float volume) {
    // A volume of 0.01 becomes 0.1 * 128, rounded to step 13, where a linear scale would give step
    // 1.
    return static_cast<int>(std::lround(std::sqrt(std::clamp(volume, 0.0f, 1.0f)) * MIX_MAX_VOLUME));
}

class MixerAudio final : public Audio {
public:
    MixerAudio() { Mix_AllocateChannels(kChannels); }

    ~MixerAudio() override {
        // Music and effects have to be freed while the mixer is still open; left to the members'
        // own destructors, that would come after the closing.
        music_.reset();
        effects_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Handle playEffect(const std::string& file, bool loop) override {
        const Handle handle = Audio::playEffect(file, loop);
        if (Mix_Chunk* chunk = effect(file)) {
            // Loops count the repeats after the first play here, so 0 plays once; for music below,
            // 1 does. With all channels busy the effect is dropped, and its handle then matches no
            // channel.
            if (const int channel = Mix_PlayChannel(kAnyChannel, chunk, loop ? kForever : 0); channel >= 0) {
                handles_[channel] = handle;
            }
        }
        return handle;
    }

    void stopEffect(Handle handle) override {
        // The index is the channel. An ended effect's handle stays until another takes the
        // channel, and halting a silent channel changes nothing.
        if (const auto found = std::find(handles_.begin(), handles_.end(), handle); found != handles_.end()) {
            Mix_HaltChannel(static_cast<int>(found - handles_.begin()));
        }
    }

    void stopAllEffects() override { Mix_HaltChannel(kAllChannels); }
    void pauseAllEffects() override { Mix_Pause(kAllChannels); }
    void resumeAllEffects() override { Mix_Resume(kAllChannels); }
    void setEffectsVolume(float volume) override { Mix_Volume(kAllChannels, mixerVolume(volume)); }

    void playMusic(const std::string& file, bool loop) override {
        stopMusic();
        music_.reset(Mix_LoadMUS(Files::find(file).c_str()));
        if (music_ && Mix_PlayMusic(music_.get(), loop ? kForever : 1) != 0) {
            // Without a track, `isMusicPlaying` falls back to the base's flag, which is set below,
            // so a failed track counts as playing until it is stopped.
            music_.reset();
        }
        Audio::playMusic(file, loop);
    }

    void stopMusic() override {
        Mix_HaltMusic();
        Audio::stopMusic();
    }

    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    // The mixer knows when a track that does not loop has ended; the base's flag would stay true.
    bool isMusicPlaying() const override { return music_ ? Mix_PlayingMusic() != 0 : Audio::isMusicPlaying(); }

    void setMusicVolume(float volume) override {
        Audio::setMusicVolume(volume);
        Mix_VolumeMusic(mixerVolume(volume));
    }

private:
    struct Free {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
        void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
    };

    /// Decoded at first use and kept; null for a file that is missing or broken.
    Mix_Chunk* effect(const std::string& file) {
        // The entry is made before loading, so a file that fails stays null and is not tried
        // again.
        const auto [entry, added] = effects_.try_emplace(file);
        if (added) {
            // The mixer would leave a file of unknown format open.
            if (SDL_RWops* source = SDL_RWFromFile(Files::find(file).c_str(), "rb")) {
                entry->second.reset(Mix_LoadWAV_RW(source, SDL_FALSE));
                SDL_RWclose(source);
            }
        }
        return entry->second.get();
    }

    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, Free>> effects_;
    std::array<Handle, kChannels> handles_{};  ///< of the effect started last on each channel
    std::unique_ptr<Mix_Music, Free> music_;
};

}  // namespace

std::unique_ptr<Audio> openMixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return nullptr;
    }
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, kBufferFrames) != 0) {
        // Undoes the initialisation above, as no `MixerAudio` exists yet to do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerAudio>();
}

}  // namespace engine
