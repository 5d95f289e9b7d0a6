#include "support/ViewTest.h"

#include <cstdio>
#include <cstdlib>

#include <gmock/gmock.h>

#include "engine/base/Clock.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "sandbox/World.h"
#include "screens/Screens.h"
#include "ui/layout/LayoutHelper.h"

using engine::Director;

ViewTest::ViewTest()
    : driver_({.step =
                   [](float seconds) {
                       engine::Clock::advance(seconds);
                       Director::instance().step(seconds, false);
                   },
               .shot = [this](const std::string& file) { return window_ && window_->screenshot().savePng(file); }}) {
    engine::Window::Options screen{.headless = true};
    if (const char* size = std::getenv("VORN_SIZE")) {
        std::sscanf(size, "%dx%d", &screen.width, &screen.height);
    }
    Director::instance().setFrameSize({static_cast<float>(screen.width), static_cast<float>(screen.height)});
    if (std::getenv("VORN_SHOTS")) {
        window_.emplace(screen);
    }

    engine::Files::setSearchPaths({VORN_ASSETS});
    GraphicUtils::LayoutHelper::sharedInstance()->init();
    ContentManager::install();
    registerScreens();

    const sandbox::World world;
    Client::sharedInstance()->getStaticData()->set(world.data);
    Client::sharedInstance()->getStaticData()->set(world.language);

    scene_ = engine::makeRef<engine::Scene>();
    Director::instance().runScene(scene_);
    driver_.advance(kFrameSeconds);
}

ViewTest::~ViewTest() {
    EXPECT_THAT(engine::LayoutReader::problems(), testing::IsEmpty());
    EXPECT_THAT(ContentManager::current().missingPictures(), testing::IsEmpty());
    EXPECT_THAT(missingTexts(), testing::IsEmpty());
    scene_.reset();
    Director::instance().shutDown();
}

void ViewTest::shot(const std::string& name) {
    if (const char* folder = std::getenv("VORN_SHOTS")) {
        driver_.shot(std::string(folder) + "/" + name + ".png");
    }
}
