#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/audio/MixerAudio.h"
#include "support/Environment.h"
#include "support/TempFolder.h"

namespace {

/// A second of 8-bit mono sound.
std::string waveFile() {
    using namespace std::string_literals;
    return "RIFF\x64\x1f\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x40\x1f\0\0\x40\x1f\0\0\1\0\x08\0data\x40\x1f\0\0"s +
           std::string(8000, '\x80');
}

class MixerAudioTest : public testing::Test {
protected:
    void SetUp() override {
        audio_ = engine::openMixerAudio();
        ASSERT_TRUE(audio_);
    }

    EnvironmentVariable driver_{"SDL_AUDIODRIVER", "dummy"};
    TempFolder folder_;
    std::string sound_ = folder_.write("sound.wav", waveFile());
    std::unique_ptr<engine::Audio> audio_;
};

}  // namespace

TEST_F(MixerAudioTest, AnOldHandleDoesNotStopTheNextEffectOfItsChannel) {
    const auto first = audio_->playEffect(sound_, true);
    audio_->stopEffect(first);
    const auto second = audio_->playEffect(sound_, true);
    const auto broken = audio_->playEffect(folder_.write("broken.ogg", "not a sound"), true);
    audio_->stopEffect(first);
    audio_->stopEffect(broken);
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio_->stopEffect(second);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerAudioTest, AnEffectStartedAfterPauseAllPlays) {
    audio_->playEffect(sound_, true);
    audio_->pauseAllEffects();
    audio_->playEffect(sound_, true);
    EXPECT_EQ(Mix_Playing(-1) - Mix_Paused(-1), 1);
}

TEST_F(MixerAudioTest, MusicCountsAsPlayingWhilePausedOrMissing) {
    for (const std::string& file : {sound_, std::string("missing.ogg")}) {
        audio_->playMusic(file, true);
        audio_->pauseMusic();
        EXPECT_TRUE(audio_->isMusicPlaying());
        audio_->stopMusic();
        EXPECT_FALSE(audio_->isMusicPlaying());
    }
}

TEST(MixerAudio, IsNullWithoutADevice) {
    const EnvironmentVariable driver("SDL_AUDIODRIVER", "none-such");
    EXPECT_FALSE(engine::openMixerAudio());
}
