#include <filesystem>
#include <optional>
#include <set>

#include <gmock/gmock.h>

#include "daily_event_command.pb.h"
#include "postoffice_command.pb.h"

#include "engine/scene/Director.h"
#include "journeys/LessonJourney.h"
#include "logic/content/FileDelivery.h"
#include "logic/model/event/DailyEventModel.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/lookup/NickList.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/platform/Settings.h"
#include "sandbox/features/Mail.h"
#include "screens/post/NewLetterView.h"
#include "screens/tutorial/TutorialView.h"
#include "support/Messages.h"
#include "support/ScreenOf.h"

namespace {

/// A lesson journey that a test runs by hand, as the test program runs one journey after another on a pattern.
class Journey final : public LessonJourney {
public:
    void TestBody() override {}

    using JourneyTest::data;
    using JourneyTest::driver_;
    using JourneyTest::enterCity;
    using JourneyTest::server;
    using JourneyTest::settle;
    using LessonJourney::enterAfter;
    using LessonJourney::enterAs;
    using LessonJourney::kStartTimeMs;
    using LessonJourney::kWelcomeLesson;
    using LessonJourney::started;
};

size_t dailyEvents() {
    return Game::getModel()->getDailyEventModel()->getDailyEventDynamicVector().size();
}

std::set<int64_t> letters() {
    std::set<int64_t> ids;
    for (const auto& [id, letter] : Client::sharedInstance()->getPostOffice()->getLetters()) {
        ids.insert(id);
    }
    return ids;
}

TEST(JourneysInOneProcess, TheSecondStartsFromWhatAFreshProcessWouldHave) {
    std::optional<Journey> journey;
    // A player past the lessons, whose town hall has turned up two daily events, and who has letters and writes one.
    journey.emplace();
    journey->server().with([](sandbox::Realm& realm) {
        realm.record<proto::GetDailyEvents_out>("dailyEvents") = message<proto::GetDailyEvents_out>(R"(
            daily_events { id: 71 quest_object_id: 916001 attack_time_milliseconds: 900000
                           target_coordinates { x: 123 y: 457 } }
            daily_events { id: 72 quest_object_id: 916002 attack_time_milliseconds: 1200000
                           target_coordinates { x: 14 y: 15 } })");
    });
    journey->enterCity();
    journey->driver_.waitUntil([] { return dailyEvents() == 2; });
    ASSERT_FALSE(letters().empty());
    // The player writes to a neighbour.
    journey->driver_.tap("postButton");
    journey->driver_.wait("PostView");
    journey->settle();
    journey->driver_.tap("AdvancedWindow/Letters");
    journey->settle();
    journey->driver_.tap("newLetterButton");
    journey->driver_.wait("NewLetterView");
    journey->driver_.tap("inputID/EditBox");
    journey->driver_.type("brannoch");
    journey->driver_.tap("openKeyboardButton");
    journey->driver_.type("hi");
    journey->driver_.tap("sendLetterButton");
    journey->settle();
    ASSERT_EQ(journey->server().received<proto::POSend_in>().size(), 1u);
    Settings::sharedInstance()->setSoundEnable(false);
    Settings::sharedInstance()->saveSettings();
    journey.reset();

    // An account that is half way through the lessons, and has no daily events yet.
    journey.emplace();
    journey->enterAfter(8);
    const std::string folder = journey->data().path();
    EXPECT_EQ(Settings::sharedInstance()->getWritablePath(), folder);
    EXPECT_TRUE(Settings::sharedInstance()->getSoundEnable());
    EXPECT_TRUE(std::filesystem::exists(folder + "static.bin")) << "the downloads are kept in the new data folder";
    EXPECT_EQ(Game::getExternalService()->getFileDelivery()->getFileStorage()->getFilePath("picture.png"),
              folder + "picture.png");
    EXPECT_EQ(dailyEvents(), 0u);
    EXPECT_EQ(NewLetterView::lastSent, 0) << "the send button rests after the letter of the journey before";
    bool answered = false;
    Client::sharedInstance()->getNickList()->getId("brannoch", [&](int64_t, const std::string&) { answered = true; });
    EXPECT_FALSE(answered) << "the nickname that the journey before asked for is known";
    journey->settle();
    EXPECT_TRUE(answered) << "the server names it";
    EXPECT_EQ(letters(), journey->server().with([](sandbox::Realm& realm) {
        std::set<int64_t> ids;
        for (const go::Letter& letter : sandbox::inbox(realm)) {
            ids.insert(letter.id());
        }
        return ids;
    }));
    journey.reset();

    // A new account, which the lessons lead from the first.
    journey.emplace();
    journey->enterAs(Journey::kStartTimeMs);
    EXPECT_THAT(journey->started(), testing::ElementsAre(Journey::kWelcomeLesson));
}

// The lessons' overlay lives as long as the process: a journey after one at another shape finds it made for that one.
TEST(JourneysInOneProcess, TheSecondsLessonsOverlayCoversItsOwnScreen) {
    for (const engine::Size screen : {engine::Size{2400, 1080}, engine::Size{1680, 720}}) {
        Journey journey;
        engine::Director::instance().setFrameSize(screen);
        journey.enterAfter(9);
        EXPECT_EQ(TutorialView::sharedInstance()->contentSize(), engine::Director::instance().windowSize());
    }
}

constexpr char kTablet[] = "2224x1668";

/// A journey at a shape of its own, as the fixtures of the shapes that players met faults at are made.
struct TabletJourney : ScreenOf<kTablet> {
    Journey journey;
};

TEST(JourneysInOneProcess, AJourneyAfterOneAtAShapeOfItsOwnTakesTheSizeThatTheRunGives) {
    const ScreenSize run("1280x720");
    std::optional<TabletJourney> tablet(std::in_place);
    EXPECT_EQ(engine::Director::instance().frameSize(), (engine::Size{2224, 1668}));
    tablet.reset();
    Journey next;
    EXPECT_EQ(engine::Director::instance().frameSize(), (engine::Size{1280, 720}));
}

}  // namespace
