#include "support/JourneyTest.h"

#include <cstdlib>

#include "app/native/Natives.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/ArmyCenter.h"
#include "logic/model/chat/ChatModel.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/lookup/NickList.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/model/tournament/CTFModel.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/net/GameServer.h"
#include "logic/platform/Settings.h"
#include "logic/platform/social/Facebook.h"
#include "logic/ports/TutorialHooks.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/army/defence/RaidNews.h"
#include "screens/chat/ChatViewTable.h"
#include "screens/chat/ChatViewTableCell.h"
#include "screens/city/CityView.h"
#include "screens/post/NewLetterView.h"
#include "screens/tutorial/TutorialView.h"
#include "support/TestScreen.h"

namespace {

bool cityIsIdle() {
    const CityView* city = CityView::current();
    const WindowManagerOld& windows = WindowManagerOld::current();
    return city && city->isRunning() && city->isInState(CityStateId::Look) && !windows.hasOpenWindow() &&
           !windows.hasOpenAlert();
}

int journeysInThisProcess = 0;

}  // namespace

JourneyTest::JourneyTest() : JourneyTest(std::filesystem::path()) {}

JourneyTest::JourneyTest(const std::filesystem::path& saveFile)
    : JourneyTest(saveFile, testScreen::Drawing::ForShots) {}

JourneyTest::JourneyTest(const std::filesystem::path& saveFile, testScreen::Drawing drawing)
    : game_(drive::GameRun::Server::Own, testScreen::open(window_, drawing), saveFile) {
    // Unchanged nodes hand over what they drew, as on the desktop; each is walked all the same, and one that drew
    // otherwise without noting a change fails the journey.
    engine::Renderer::instance().setRepeatingUnchanged(true);
    engine::Renderer::instance().setCheckingRepeats(true);
    repeatFaults_ = engine::Renderer::instance().repeatFaults();
    // A run with its replies late shows the journeys that outrun the server.
    if (const char* frames = std::getenv("VORN_REPLY_DELAY")) {
        replyDelayFrames_ = std::atoi(frames);
        game_.delayReplies(replyDelayFrames_);
    }
    // The game keeps what lives as long as its process: a journey after another in the same process puts back what a
    // fresh one would have.
    if (++journeysInThisProcess > 1) {
        forgetTheProcess();
        // Every journey's clock starts at the same time, at which the first one's letter would still rest the button.
        NewLetterView::lastSent = 0;
    }
}

void JourneyTest::forgetTheProcess() {
    *Settings::sharedInstance() = Settings();
    // As a restart of the game forgets the windows, the daily events, the letters and the lessons under way; a new
    // account's login names no lesson done.
    Game::getModel()->resetModel();
    Client::sharedInstance()->getPostOffice()->clean();
    // Nor does a fresh process know anybody's nickname yet, or that it has invited the player to the flag event.
    *Client::sharedInstance()->getNickList() = NickList();
    Client::sharedInstance()->getCTFModel()->setJoinWindowShowed(false);
    // Nor has it asked a clan to help its armies: that request, which stands for every army, is kept for the life of
    // the game.
    Client::sharedInstance()->getArmyCenter()->delArmyForHelp(0);
    TutorialHooks::get().reset();
    // Nor has it read the rules of the game: the last game's would stand beside this one's, which are merged into them,
    // with what this world leaves out.
    *Client::sharedInstance()->getStaticData() = StaticData();
    // Nor does its clock tick before the login starts it: its tick would name the last game's camps by the rules that
    // are not read yet.
    Client::sharedInstance()->getProcessCenter()->stop();
    // Nor does it hold an account yet: the last game's records, to which a login only adds, its keys, its tasks'
    // cool-down, the windows that were to open for it and the targets that its finder found would be this one's.
    Client::sharedInstance()->forgetAccount();
    // Nor are the last game's banners on its screen.
    Client::sharedInstance()->getPopupMessageCenter()->clear();
    RaidNews::forgetBanners();
    // Nor has it heard the chat: the lines of the last game, kept by their ids, would take the place of the next
    // game's lines of the same ids, and their rows would stand among its rows.
    *Client::sharedInstance()->getChatModel() = ChatModel();
    ChatViewTable::getCellArray().clear();
    // Nor has it sent an army to a daily object: the last game's marches would stand as this one's, and its spots as
    // taken.
    *Client::sharedInstance()->getDailyQuest() = DailyQuest();
    // Nor is it signed in to a social account.
    if (FB::Facebook::getInstance()->isLogined()) {
        native::facebookLogout();
    }
    Client::sharedInstance()->getModelsFacade()->getTutorialModel()->updateCompletedTutorialId(
        TutorialModel::kNoTutorial);
    // Nor has it anything to send: what the last game's windows and lessons sent as they were put away above would
    // reach the new account's server, as the lesson that the last journey had under way, done.
    GameServer::sharedInstance()->reset();
}

JourneyTest::~JourneyTest() {
    EXPECT_EQ(engine::Renderer::instance().repeatFaults(), repeatFaults_) << "a node drew otherwise without noting it";
    if (onlyListsMissing_) {
        testScreen::listMissing();
    } else {
        testScreen::expectNothingMissing();
    }
}

void JourneyTest::enterCity(const std::function<bool()>& reached) {
    // Or the news would open by themselves.
    Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
    launch();
    awaitCity(reached);
}

void JourneyTest::launch() {
    game_.launch();
    // The lessons' overlay lives as long as the process and takes the size of the screen that it is made on, as a
    // fresh process would make it on this one.
    TutorialView::sharedInstance()->setContentSize(engine::Director::instance().windowSize());
}

void JourneyTest::awaitCity(const std::function<bool()>& reached) {
    driver_.wait("CityView");
    if (reached) {
        settleOrUntil(reached);
    } else {
        settle();
    }
}

void JourneyTest::dropAndAwaitCity() {
    server().drop();
    driver_.waitUntil([&] { return driver_.shows("buttonRestart") || server().connectionCount() > 0; });
    engine::TouchDispatcher::instance().cancelTouches();
    // A login that fails is first tried again without asking.
    driver_.waitUntil([&] { return driver_.shows("buttonRestart") || driver_.shows("CityView"); });
    if (driver_.shows("buttonRestart")) {
        driver_.tap("buttonRestart");
    }
    awaitCity();
}

void JourneyTest::reopenAt(engine::Size screen, const std::function<void()>& beforeLaunch) {
    game_.quit();
    relaunch([&] {
        testScreen::resize(window_, screen);
        if (beforeLaunch) {
            beforeLaunch();
        }
    });
}

void JourneyTest::playAgainAfter(std::chrono::seconds away, const std::function<void()>& beforeLaunch) {
    game_.quitWithServerFor(away);
    relaunch(beforeLaunch);
}

void JourneyTest::relaunch(const std::function<void()>& beforeLaunch) {
    engine::TouchDispatcher::instance().cancelTouches();
    // The settings, the account and the lessons done are read again from the data folder, which keeps what the game
    // wrote; the news were seen.
    reopenStores();
    forgetTheProcess();
    if (beforeLaunch) {
        beforeLaunch();
    }
    Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
    launch();
    awaitCity();
}

bool JourneyTest::cityTakesTouches() {
    const engine::Size screen = engine::Director::instance().windowSize();
    const engine::Point centre{screen.width / 2, screen.height / 2};
    // The camera may rest against an edge, and a bubble may lie under the finger.
    const auto pans = [&](engine::Point stroke) {
        if (!cityIsIdle()) {
            return false;
        }
        const engine::Ref<LayerPanZoom> camera = CityView::current()->getZoomedLayer();
        const engine::Point before = camera->position();
        driver_.drag(centre - stroke, centre + stroke);
        return camera->position() != before;
    };
    if (!pans({60, 40}) && !pans({-60, -40})) {
        return false;
    }
    try {
        driver_.tap("soundButton");
    } catch (const drive::Failure&) {
        return false;
    }
    return true;
}

void JourneyTest::shot(const std::string& name) {
    testScreen::shot(driver_, name);
}
