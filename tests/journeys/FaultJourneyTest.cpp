#include <filesystem>

#include <gmock/gmock.h>

#include "engine/input/TouchDispatcher.h"
#include "journeys/Openings.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/JavaClasses.h"
#include "sandbox/features/Features.h"
#include "screens/city/CityView.h"
#include "screens/startup/LoadingView.h"
#include "support/JourneyTest.h"
#include "ui/window/dialog/DialogWindowManager.h"

namespace {

class FaultJourney : public JourneyTest {
protected:
    struct Moment {
        std::string name;
        std::function<void()> reach;
        /// A reward that was waiting when the connection dropped, and that the next login offers again.
        bool offeredAgain = false;
    };

    FaultJourney() {
        // Walkers come and go at random.
        server().with([](sandbox::Realm& realm) { realm.city().clear_walkers(); });
    }

    /// Drops the connection at each moment in turn, and restarts as the player is asked to.
    void expectRecoveryFrom(const std::vector<Moment>& moments) {
        for (const Moment& moment : moments) {
            SCOPED_TRACE(moment.name);
            moment.reach();
            const engine::Weak<CityView> abandoned = CityView::current();
            dropAndAwaitCity();
            EXPECT_FALSE(abandoned);
            if (moment.offeredAgain) {
                takeTheReward();
            }
            ASSERT_TRUE(cityTakesTouches()) << driver_.dump();
            EXPECT_EQ(server().connectionCount(), 1);
        }
    }

    void takeTheReward() {
        driver_.tap(driver_.wait("NewBuildingLevelView/confirmButton"));
        settle();
        // A higher hall may ask for a rating.
        driver_.advance(3);
        if (driver_.shows("RateWindow")) {
            driver_.tap("RateWindow/closeButton");
            driver_.advance(1);
        }
    }

    void restart() {
        server().forgetRequests();
        game_.app().onRestart();
        driver_.wait("LoadingScene");
    }
};

TEST_F(FaultJourney, TheCityComesBackFromADropAtEachStepOfTheStart) {
    java().define(javaClass::kAppUtil, "isDebugMode", [] { return false; });
    // The steps before the login are downloads, each of which breaks off once.
    sandbox::Handlers downloads;
    sandbox::addFeatures(downloads);
    const auto cut = std::make_shared<std::set<std::string>>();
    server().onHttp(".*/gdata/.*", [=](sandbox::Realm& realm, const sandbox::HttpRequest& request) {
        sandbox::HttpReply reply = downloads.serve(realm, request);
        if (cut->insert(std::filesystem::path(request.path).filename()).second) {
            reply.cutAfter = reply.body.size() / 2;
        }
        return reply;
    });
    enterCity();
    ASSERT_TRUE(cityTakesTouches());

    std::vector<Moment> moments{{"connected", [&] {
                                     restart();
                                     driver_.waitUntil([&] { return server().connectionCount() > 0; });
                                 }}};
    for (const int id : server().receivedIds()) {
        const auto request = static_cast<proto::MessageIds>(id);
        const auto sent = [=, this] {
            restart();
            driver_.waitUntil([&] { return std::ranges::count(server().receivedIds(), id) > 0; });
        };
        moments.push_back({proto::MessageIds_Name(request) + " answered", sent});
        moments.push_back({proto::MessageIds_Name(request) + " unanswered", [=, this] {
                               server().withhold(request);
                               sent();
                           }});
    }
    for (const char* step : {"Counting the treasury", "Raising the city"}) {
        moments.push_back({step, [=, this] {
                               restart();
                               driver_.wait(step);
                           }});
    }
    expectRecoveryFrom(moments);
}

TEST_F(FaultJourney, TheCityComesBackFromADropWithEachKindOfWindowOpen) {
    std::vector<Moment> moments{
        {"a dialog over a window that is being typed into",
         [&] {
             driver_.tap("supportButton");
             driver_.tap("messageInputLayer/EditBox");
             driver_.type("x");
             Game::getModel()->getWindowModel()->pushState(std::make_shared<DialogWindowManager>(Game::getModel()));
             driver_.wait("DialogWindow");
         }},
        {"the waiting screen",
         [&] {
             server().withhold(proto::Echo);
             Router::sharedInstance()->send(proto::Echo, proto::Echo_in());
             driver_.advance(6);
         }},
        {"a finger on the city",
         [&] {
             engine::TouchDispatcher::instance().dispatch(engine::TouchPhase::Began, {600, 400});
         }},
        {"the transition screen",
         [&] {
             LoadingView::showLoading(loadingScreen::CITY);
             driver_.wait("LoadingView");
         }},
    };
    for (const Opening& opening : openings()) {
        moments.push_back({opening.shows,
                           [=, this] {
                               opening.open();
                               driver_.wait(opening.shows);
                           },
                           std::string_view(opening.shows) == "NewBuildingLevelView"});
    }
    enterCity();
    expectRecoveryFrom(moments);
}

TEST_F(FaultJourney, TwentyReloginsLeaveNoObjectsBehind) {
    const auto objectsAfterRelogin = [&] {
        dropAndAwaitCity();
        // A new city takes a few frames to come to rest.
        driver_.advance(1);
        return engine::Object::liveCount();
    };
    enterCity();
    const size_t afterFirst = objectsAfterRelogin();
    for (int relogin = 2; relogin <= 20; ++relogin) {
        ASSERT_EQ(objectsAfterRelogin(), afterFirst) << "after relogin " << relogin;
    }
}

TEST_F(FaultJourney, AWayToASceneThatDoesNotExistLeavesTheCityUsable) {
    enterCity();
    LoadingView::showLoading(static_cast<loadingScreen::NextScene>(loadingScreen::DISCONNECT + 1));
    settle();
    EXPECT_TRUE(cityTakesTouches());
}

}  // namespace
