/*
 * Replaces the audio engine with a recorder and checks which effects, ambience loops and music the
 * sound manager asks for. Tests move the server clock to get past the repeat limit, or advance
 * time to let the music fades run. The manager takes its switches from the shared settings, and
 * the recorder shows what remains audible.
 */
#include <filesystem>

#include <gmock/gmock.h>

#include "unit.pb.h"

#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/platform/Settings.h"
#include "logic/platform/SoundMgr.h"
#include "support/LogicTest.h"

using testing::AnyOf;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Keeps track of what a listener would hear, by bare name.
struct Speaker : engine::Audio {
    static std::string bare(const std::string& file) { return std::filesystem::path(file).stem(); }

    Handle playEffect(const std::string& file, bool loop) override {
        // The base class supplies the handle, which keys the loop; starting the same file again
        // therefore gives a distinguishable entry.
        const Handle handle = Audio::playEffect(file, loop);
        if (loop) {
            loops[handle] = {bare(file), true};
        } else {
            effects.push_back(bare(file));
        }
        return handle;
    }
    void stopEffect(Handle handle) override { loops.erase(handle); }
    // One-shot effects stay listed, since that list is a history of what was played and not of
    // what is sounding.
    void stopAllEffects() override { loops.clear(); }
    void pauseAllEffects() override { setLoopsAudible(false); }
    void resumeAllEffects() override { setLoopsAudible(true); }
    void playMusic(const std::string& file, bool loop) override {
        Audio::playMusic(file, loop);
        tracks.push_back(file);
        musicPaused = false;
    }
    void pauseMusic() override { musicPaused = true; }
    void resumeMusic() override { musicPaused = false; }

    void setLoopsAudible(bool audible) {
        for (auto& [handle, loop] : loops) {
            loop.second = audible;
        }
    }
    // Joins the names of all audible loops, so comparing with a single name also proves that no
    // second loop is running.
    std::string ambience() const {
        std::string heard;
        for (const auto& [handle, loop] : loops) {
            heard += loop.second ? loop.first : "";
        }
        return heard;
    }

    std::vector<std::string> effects;
    std::map<Handle, std::pair<std::string, bool>> loops;
    std::vector<std::string> tracks;
    bool musicPaused = false;
};

class SoundMgrTest : public LogicTest {
protected:
    // Members are built before this body runs, so the recorder catches what the manager does after
    // its construction, not during it.
    SoundMgrTest() { engine::Audio::install(std::make_unique<Speaker>()); }

    // The cast holds only because the constructor installed a Speaker.
    Speaker& speaker() { return static_cast<Speaker&>(engine::Audio::instance()); }
    void setServerTime(int64_t ms) { Client::sharedInstance()->getProcessCenter()->setServerTime(ms); }

    SoundMgr sounds_;
};

}  // namespace

TEST_F(SoundMgrTest, AnEffectDoesNotRestartWithinOneAndAHalfSeconds) {
    setServerTime(1000);
    sounds_.setEffects(false);
    // A click made while effects are off is neither heard nor counted, so the next one at the same
    // time still plays.
    sounds_.playEffect(Sounds::Click);
    sounds_.setEffects(true);
    sounds_.playEffect(Sounds::Click);
    // Exactly 1500 ms after the last click is still too early; 1501 ms is enough. The limit is
    // kept per effect, so Win gets through.
    setServerTime(2500);
    sounds_.playEffect(Sounds::Click);
    sounds_.playEffect(Sounds::Win);
    setServerTime(2501);
    sounds_.playEffect(Sounds::Click);
    EXPECT_THAT(speaker().effects, ElementsAre("click", "win", "click"));
}

TEST_F(SoundMgrTest, TypesMapToTheirSounds) {
    sounds_.onIn(1702);
    sounds_.onIn(42187811);
    sounds_.onIn(1);
    sounds_.onRemove(14082);
    sounds_.onRemove(1702);
    sounds_.researchEffect(2171);
    sounds_.raceEffect(pb::unit::FELLIDS);
    sounds_.raceEffect(pb::unit::HUMAN);
    sounds_.campEffect(42067639);
    sounds_.campEffect(1);
    sounds_.playEffect(Sounds::CaveAmbience);
    // Eleven calls leave seven effects: ids and races without a sound are silent, and so is an
    // ambience asked for as an effect. An unknown camp still clicks, in either of two variants.
    EXPECT_THAT(speaker().effects, ElementsAre("city_hall", "John_Snow", "garbage", "unit_level", "catmans", "cemetery",
                                               AnyOf("camp_click", "camp_click_2")));
}

TEST_F(SoundMgrTest, EveryVariantOfAnEffectIsHeard) {
    for (int round = 1; round <= 30; ++round) {
        // Rounds lie 2000 ms apart to clear the repeat limit, and thirty of them give each variant
        // ample chance to turn up.
        setServerTime(round * 2000);
        sounds_.playEffect(Sounds::Knight);
        sounds_.playEffect(Sounds::Pikeman);
    }
    // The set sorts the names, so the expected order is alphabetical.
    EXPECT_THAT(std::set(speaker().effects.begin(), speaker().effects.end()),
                ElementsAre("knight", "pikeman", "riders"));
}

TEST_F(SoundMgrTest, OneAmbienceLoopsAndComesBackAfterAPause) {
    // With nothing played yet, unpausing starts the city ambience.
    sounds_.unpauseSounds();
    EXPECT_EQ(speaker().ambience(), "city_amb_2");

    sounds_.playBgSound(Sounds::MapAmbience);
    const auto running = speaker().loops;
    // Asking for the running ambience keeps its handle; passing true forces a restart under a new
    // one.
    sounds_.playBgSound(Sounds::MapAmbience);
    EXPECT_EQ(speaker().loops, running);
    sounds_.playBgSound(Sounds::MapAmbience, true);
    EXPECT_NE(speaker().loops, running);

    // A sound that is no ambience stops the loop but is not remembered, so unpausing brings back
    // the map.
    sounds_.playBgSound(Sounds::Click);
    EXPECT_THAT(speaker().loops, IsEmpty());
    sounds_.unpauseSounds();
    EXPECT_EQ(speaker().ambience(), "map_amb");
    sounds_.pauseSounds();
    EXPECT_THAT(speaker().loops, IsEmpty());
}

TEST_F(SoundMgrTest, TheThreeSwitchesAreIndependent) {
    Settings* settings = Settings::sharedInstance();
    sounds_.playBgMusic();
    for (int switches = 0; switches < 8; ++switches) {
        // Each bit drives one switch. For example, 5 means sound and music on with effects off,
        // which must leave the ambience audible and the music playing.
        settings->setSoundEnable(switches & 1);
        settings->setEffectEnable(switches & 2);
        settings->setMusicEnable(switches & 4);
        sounds_.changeMusicState();
        EXPECT_EQ(speaker().ambience(), settings->getSoundEnable() ? "city_amb_2" : "") << switches;
        EXPECT_EQ(speaker().musicPaused, !settings->getMusicEnable()) << switches;
    }
}

TEST_F(SoundMgrTest, MusicFadesInAndOutAndStartsAgain) {
    sounds_.playBgMusic();
    EXPECT_FLOAT_EQ(speaker().musicVolume(), 0.001f);
    advance(60);
    EXPECT_FLOAT_EQ(speaker().musicVolume(), 0.01f);

    sounds_.stopAll();
    advance(0.2);
    EXPECT_THAT(speaker().tracks, ElementsAre("SoundOGG/game_music_1.ogg", "SoundOGG/game_music_1.ogg"));
    // The first track had a 60-second head start, so its fade-out would fall due within this wait
    // and silence the second.
    advance(116);
    EXPECT_FLOAT_EQ(speaker().musicVolume(), 0.01f) << "the first track's fade-out must not reach the second";
    // By now the second track has run about 121 seconds and its own fade-out has finished.
    advance(5);
    EXPECT_EQ(speaker().musicVolume(), 0);
}
