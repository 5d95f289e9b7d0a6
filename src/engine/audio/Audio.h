#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// Sound effects and one stream of music. This class plays everything as silence; a host with a sound device installs
/// the result of `openMixerAudio`.
/// Main thread only. Files are named as for `Files::find`, and volumes run from 0 to 1.
class Audio {
public:
    /// Never 0 and never reused, so the handle of an effect that has ended is harmless.
    using Handle = std::uint32_t;

    static Audio& instance();
    /// Null goes back to silence.
    static void install(std::unique_ptr<Audio> audio);

    Audio() = default;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    virtual ~Audio() = default;

    virtual Handle playEffect(const std::string& file, bool loop = false);
    virtual void stopEffect(Handle) {}
    virtual void stopAllEffects() {}
    /// Pauses those that play now; an effect started later plays.
    virtual void pauseAllEffects() {}
    virtual void resumeAllEffects() {}
    virtual void setEffectsVolume(float) {}

    virtual void playMusic(const std::string& file, bool loop = false);
    virtual void stopMusic() { musicStarted_ = false; }
    virtual void pauseMusic() {}
    virtual void resumeMusic() {}
    /// Also true while paused. A track that cannot be played is a silence that lasts until it is stopped.
    virtual bool isMusicPlaying() const { return musicStarted_; }
    virtual void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }

private:
    bool musicStarted_ = false;
    float musicVolume_ = 1;
};

}  // namespace engine
