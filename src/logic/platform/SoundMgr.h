#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/base/Ref.h"
#include "logic/platform/Sounds.h"

class MusicScheduleNode;

namespace pb::unit {
enum UnitRaces : int;
}

/// Plays one-shot effects, one looping ambience and the music, each under its switch in the settings.
class SoundMgr {
public:
    using Sounds = ::Sounds;

    /// How long before an attack lands the map's countdown warns of it.
    static constexpr float kAttackWarningSeconds = 36;

    static SoundMgr* sharedInstance();

    SoundMgr();
    ~SoundMgr();

    /// Does nothing when the same sound was started within the last one and a half seconds.
    void playEffect(Sounds id);
    bool isEffectPlay(Sounds id) const;

    /// The sound of a building type, or else of a unit type.
    void onIn(int64_t typeId);
    void onRemove(int64_t buildingTypeId);
    void unitEffect(int64_t unitTypeId);
    void raceEffect(pb::unit::UnitRaces race);
    void researchEffect(int64_t buildingTypeId);
    void campEffect(int64_t campTypeId);

    /// Makes `id` the ambience. One that is already current starts over only when forced.
    void playBgSound(Sounds id, bool force = false);
    /// Starts the playlist, which then goes on by itself.
    void playBgMusic();

    /// Stops the ambience and pauses the music.
    void pauseSounds();
    void unpauseSounds();
    void effectTurnOn(bool on);
    /// Stops the music and all effects, but only while music is playing.
    void stopAll();

    /// Applies the three switches of the settings. Returns the sound switch.
    bool changeMusicState();
    bool getSoundState() const { return soundOn_; }
    bool getMusicState() const { return musicOn_; }
    bool isMayPlayMusic() const { return musicOn_ && musicNode_.get() != nullptr; }
    /// These two only set the switch.
    void setBackgroundSound(bool on) { soundOn_ = on; }
    void setEffects(bool on) { effectsOn_ = on; }

    static std::string getFullName(const char* name);

private:
    void readSwitches();
    void playIfAny(std::optional<Sounds> id);
    void playSoundAmd(Sounds ambience);
    void stopAllSoundsAmd();
    std::size_t getNextMusicIdx();

    bool soundOn_ = false;
    bool effectsOn_ = false;
    bool musicOn_ = false;
    std::map<Sounds, int64_t> blockedUntilMs_;  ///< in server time
    std::optional<Sounds> ambience_;
    engine::Audio::Handle ambienceHandle_ = 0;
    std::size_t nextTrack_ = 0;
    engine::Ref<MusicScheduleNode> musicNode_;
};
