#include "support/ViewTest.h"

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/rules/StaticData.h"
#include "sandbox/World.h"
#include "screens/Screens.h"
#include "support/TestScreen.h"
#include "ui/layout/LayoutHelper.h"

using engine::Director;

ViewTest::ViewTest()
    // Through the fixture's own step, so that a server added to it is settled in each of the driver's frames too.
    : driver_({.step = [this](float seconds) { step(seconds); },
               .shot = [this](const std::string& file) { return window_ && window_->screenshot().savePng(file); }}) {
    testScreen::open(window_);
    GraphicUtils::LayoutHelper::sharedInstance()->init();
    ContentManager::install();
    registerScreens();

    // A fresh process's clocks do not tick before a login starts them: the last game's would move the models on under
    // what this test shows, as the invaders, whose update closes the popup of one, and light up the notices that are
    // due, which the owl then shows before this test's login has told when they are.
    Client::sharedInstance()->getProcessCenter()->stop();
    Client::sharedInstance()->getGameNotificationCenter()->stop();
    // Nor does it hold the last game's account, whose notices the owl and the notices' window would show beside this
    // test's, and whose finder's data would stand as this player's; nor its city, whose town hall below the fifth level
    // would close the finder's later tabs. Before the rules are read, which raise the notices that they open.
    Client::sharedInstance()->forgetAccount();
    Client::sharedInstance()->setCurCityID(-1);
    const sandbox::World world;
    Client::sharedInstance()->getStaticData()->set(world.data);
    Client::sharedInstance()->getStaticData()->set(world.language);
    // The player's client data comes from the server at the login, and a test before this one in the same process may
    // have filled it, as with the helps already seen.
    Client::sharedInstance()->getClientData().Clear();
    // Nor has a fresh process a banner to show yet: those that a test before this one left would reach the listeners
    // that this one adds, as they are told of every banner that stands.
    Client::sharedInstance()->getPopupMessageCenter()->clear();

    scene_ = engine::makeRef<engine::Scene>();
    Director::instance().runScene(scene_);
    driver_.advance(kFrameSeconds);
}

void ViewTest::step(float seconds) {
    engine::Clock::advance(seconds);
    Director::instance().step(seconds, false);
}

ViewTest::~ViewTest() {
    presses_.finish();
    testScreen::expectNothingMissing();
    scene_.reset();
    Director::instance().shutDown();
}

void ViewTest::shot(const std::string& name) {
    testScreen::shot(driver_, name);
}
