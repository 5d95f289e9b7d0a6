/*
 * Turns game events into calls on the engine's shared `Audio`. An event method looks its type up
 * in `soundTables`, and a match ends in `playEffect`, which picks a file and blocks the sound for
 * a while. The ambience is a looping effect whose handle is kept, so that it can be stopped alone.
 * `playBgMusic` creates a node that calls it again every 0.1 seconds, which is how the end of a
 * track is noticed and the next one started.
 */
#include "logic/platform/SoundMgr.h"

#include "unit.pb.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "logic/core/Logger.h"
#include "logic/platform/Settings.h"
#include "logic/platform/SoundTables.h"
#include "logic/ports/GameState.h"

using engine::Audio;

namespace {

constexpr float kEffectsVolume = 0.1f;
constexpr float kMusicVolume = 0.01f;
constexpr float kMusicStartVolume = 0.001f;
constexpr float kMusicFadeSeconds = 3;
constexpr float kMusicPollSeconds = 0.1f;
constexpr int64_t kEffectGuardMs = 1500;
// Needs an entry in the ambience table, because `unpauseSounds` passes it on unchecked.
constexpr Sounds kDefaultAmbience = Sounds::CityAmbience2;

/// Takes the music's volume from wherever it is to a target.
class MusicFadeAction final : public engine::IntervalAction {
public:
    static MusicFadeAction* create(float duration, float target) {
        return engine::create<MusicFadeAction>(duration, target);
    }

    MusicFadeAction(float duration, float target) : IntervalAction(duration), targetVolume_(target) {}

    // Reads the volume when the fade begins, not when it is created: the fade-out is built
    // together with the fade-in, long before its own turn comes.
    void start(engine::Node* node) override {
        IntervalAction::start(node);
        startVolume_ = Audio::instance().musicVolume();
    }

    void update(float progress) override {
        // From 0.001 to 0.01, half the progress gives 0.0055.
        Audio::instance().setMusicVolume(startVolume_ + (targetVolume_ - startVolume_) * progress);
    }

private:
    float startVolume_ = 0;
    float targetVolume_;
};

}  // namespace

/// Runs the fades and asks for the next track, outside any scene, so that the music outlasts them all.
class MusicScheduleNode final : public engine::Node {
public:
    MusicScheduleNode(SoundMgr& owner, float interval) : owner_(owner) {
        // No scene holds this node, so it is entered by hand. `~SoundMgr` undoes this with
        // `onExit` and `cleanUp`.
        onEnter();
        schedule(&MusicScheduleNode::schedulePlay, interval);
    }

private:
    void schedulePlay() { owner_.playBgMusic(); }

    SoundMgr& owner_;
};

SoundMgr* SoundMgr::sharedInstance() {
    // Never destroyed: its node would outlive the scheduler.
    static auto* instance = new SoundMgr;
    return instance;
}

SoundMgr::SoundMgr() {
    readSwitches();
    Audio::instance().setEffectsVolume(kEffectsVolume);
}

SoundMgr::~SoundMgr() {
    if (musicNode_) {
        musicNode_->onExit();
        musicNode_->cleanUp();
    }
}

void SoundMgr::playEffect(Sounds id) {
    const auto files = soundTables::effectFiles(id);
    if (!effectsOn_ || files.empty() || isEffectPlay(id)) {
        return;
    }
    Audio::instance().playEffect(getFullName(files[engine::Random::integer(0, static_cast<int>(files.size()) - 1)]));
    // Set only when a sound really starts, so refused calls do not prolong the block. Started at
    // 10000, it is blocked up to and including 11500.
    blockedUntilMs_[id] = GameState::get().serverTime() + kEffectGuardMs;
}

bool SoundMgr::isEffectPlay(Sounds id) const {
    const auto guard = blockedUntilMs_.find(id);
    return guard != blockedUntilMs_.end() && GameState::get().serverTime() <= guard->second;
}

void SoundMgr::onIn(int64_t typeId) {
    // Buildings come first: an id in both tables would sound as a building.
    const std::optional<Sounds> building = soundTables::ofBuilding(typeId);
    playIfAny(building ? building : soundTables::ofUnit(typeId));
}

void SoundMgr::onRemove(int64_t buildingTypeId) {
    playIfAny(soundTables::ofRemoval(buildingTypeId));
}

void SoundMgr::unitEffect(int64_t unitTypeId) {
    playIfAny(soundTables::ofUnit(unitTypeId));
}

void SoundMgr::raceEffect(pb::unit::UnitRaces race) {
    playIfAny(soundTables::ofRace(race));
}

void SoundMgr::researchEffect(int64_t buildingTypeId) {
    playIfAny(soundTables::ofResearch(buildingTypeId));
}

void SoundMgr::campEffect(int64_t campTypeId) {
    playEffect(soundTables::ofCamp(campTypeId).value_or(Sounds::CampClick));
}

void SoundMgr::playBgSound(Sounds id, bool force) {
    if (!soundOn_) {
        return;
    }
    // An id without an ambience file silences the current one but leaves `ambience_` as it was, so
    // `unpauseSounds` brings the former back.
    if (!soundTables::ambienceFile(id)) {
        engine::trace("Sound not found %d", static_cast<int>(id));
        stopAllSoundsAmd();
    } else if (force || id != ambience_) {
        ambience_ = id;
        playSoundAmd(id);
    }
}

void SoundMgr::playBgMusic() {
    Audio& audio = Audio::instance();
    // The node calls this ten times a second, so it has to return early while a track plays.
    if (audio.isMusicPlaying() || !musicOn_) {
        return;
    }
    if (!musicNode_) {
        musicNode_ = engine::makeRef<MusicScheduleNode>(*this, kMusicPollSeconds);
    }
    const soundTables::Track& track = soundTables::playlist()[getNextMusicIdx()];
    audio.setMusicVolume(kMusicStartVolume);
    audio.playMusic(getFullName(track.file));

    // The fade-out of a track that was stopped early would silence this one.
    musicNode_->stopAllActions();
    // A track of 123 seconds gets 3 of fade-in, 114 of waiting and 3 of fade-out, so it is silent
    // 3 seconds before its end. Tracks need at least 9 seconds, or the delay turns negative.
    musicNode_->runAction(engine::action::sequence({
        MusicFadeAction::create(kMusicFadeSeconds, kMusicVolume),
        engine::action::delay(track.seconds - 3 * kMusicFadeSeconds),
        MusicFadeAction::create(kMusicFadeSeconds, 0),
    }));
}

void SoundMgr::pauseSounds() {
    stopAllSoundsAmd();
    Audio::instance().pauseMusic();
}

void SoundMgr::unpauseSounds() {
    if (musicOn_) {
        Audio::instance().resumeMusic();
    }
    if (soundOn_) {
        playSoundAmd(ambience_.value_or(kDefaultAmbience));
    }
}

void SoundMgr::effectTurnOn(bool on) {
    if (on) {
        Audio::instance().resumeAllEffects();
    } else {
        // To the engine the ambience is an effect too, so it has to start again.
        Audio::instance().pauseAllEffects();
        unpauseSounds();
    }
}

void SoundMgr::stopAll() {
    if (Audio& audio = Audio::instance(); audio.isMusicPlaying()) {
        audio.stopMusic();
        audio.stopAllEffects();
    }
}

bool SoundMgr::changeMusicState() {
    readSwitches();
    if (soundOn_) {
        unpauseSounds();
    } else {
        pauseSounds();
    }
    effectTurnOn(effectsOn_);
    // Comes last because `pauseSounds` and `unpauseSounds` touch the music too; here its own
    // switch has the final word.
    if (musicOn_) {
        Audio::instance().resumeMusic();
        playBgMusic();
    } else {
        Audio::instance().pauseMusic();
    }
    return soundOn_;
}

std::string SoundMgr::getFullName(const char* name) {
    return std::string("SoundOGG/") + name + ".ogg";
}

void SoundMgr::readSwitches() {
    const Settings* settings = Settings::sharedInstance();
    soundOn_ = settings->getSoundEnable();
    effectsOn_ = settings->getEffectEnable();
    musicOn_ = settings->getMusicEnable();
}

void SoundMgr::playIfAny(std::optional<Sounds> id) {
    if (id) {
        playEffect(*id);
    }
}

void SoundMgr::playSoundAmd(Sounds ambience) {
    stopAllSoundsAmd();
    // `ambience` must be in the ambience table: a null name cannot be made into a string.
    const std::string file = getFullName(soundTables::ambienceFile(ambience));
    if (isSoundDebugLogEnabled()) {
        LOG_INFO("Play sound %s", file.c_str());
    }
    ambienceHandle_ = Audio::instance().playEffect(file, true);
}

void SoundMgr::stopAllSoundsAmd() {
    if (ambienceHandle_ != 0) {
        // Clears the handle in the same step, so a second call does nothing.
        Audio::instance().stopEffect(std::exchange(ambienceHandle_, 0));
    }
}

std::size_t SoundMgr::getNextMusicIdx() {
    // The counter only grows and the remainder wraps it: with one track the result is always 0. An
    // empty playlist would divide by zero.
    return nextTrack_++ % soundTables::playlist().size();
}
