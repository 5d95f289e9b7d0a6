#include <filesystem>
#include <optional>

#include <gmock/gmock.h>

#include "journeys/LessonJourney.h"
#include "logic/content/FileDelivery.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/platform/Settings.h"

namespace {

/// A lesson journey that a test runs by hand, as the test program runs one journey after another on a pattern.
class Journey final : public LessonJourney {
public:
    void TestBody() override {}

    using JourneyTest::data;
    using JourneyTest::settle;
    using LessonJourney::enterAfter;
    using LessonJourney::enterAs;
    using LessonJourney::kStartTimeMs;
    using LessonJourney::kWelcomeLesson;
    using LessonJourney::lessonUnderWay;
    using LessonJourney::started;
};

TEST(JourneysInOneProcess, TheSecondStartsFromWhatAFreshProcessWouldHave) {
    std::optional<Journey> journey;
    journey.emplace();
    journey->enterAfter(8);
    ASSERT_NE(Journey::lessonUnderWay(), Journey::kWelcomeLesson);
    Settings::sharedInstance()->setSoundEnable(false);
    Settings::sharedInstance()->saveSettings();
    journey.reset();

    journey.emplace();
    // A new account, which the lessons lead from the first.
    journey->enterAs(Journey::kStartTimeMs);
    const std::string folder = journey->data().path();
    EXPECT_EQ(Settings::sharedInstance()->getWritablePath(), folder);
    EXPECT_TRUE(Settings::sharedInstance()->getSoundEnable());
    EXPECT_TRUE(std::filesystem::exists(folder + "static.bin")) << "the downloads are kept in the new data folder";
    EXPECT_EQ(Game::getExternalService()->getFileDelivery()->getFileStorage()->getFilePath("picture.png"),
              folder + "picture.png");
    EXPECT_THAT(journey->started(), testing::ElementsAre(Journey::kWelcomeLesson));
}

}  // namespace
