/*
 * Builds the process-wide setup that a fuzzer runs on, in two depths. Logging, time, randomness
 * and the Java side are set up in either case; frame size, assets, screens and sample data follow
 * only when a screen is asked for. Clock and seed are fixed, so that an input meets the same
 * starting state in each process.
 */
#include "fuzz/support/FuzzDevice.h"

#include <google/protobuf/stubs/logging.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/rules/StaticData.h"
#include "sandbox/World.h"
#include "screens/Screens.h"
#include "ui/layout/LayoutHelper.h"

void FuzzDevice::open(bool screen) {
    // A function-local static is built by the first call alone, so a later call with another
    // `screen` changes nothing.
    static const FuzzDevice device(screen);
}

FuzzDevice::FuzzDevice(bool screen) {
    engine::setLogSink([](std::string_view) {});
    // The message library complains of every text that is not UTF-8, though it keeps such texts.
    google::protobuf::SetLogHandler(nullptr);
    engine::Clock::useManualTime(1'700'000'000'000);
    engine::Random::seed(1);
    javaSide_.emplace(desktop::JavaSideOptions{.dataDir = data_.path(), .language = "en", .debug = true});
    ApplicationMetrics::determineDebugMode();
    if (!screen) {
        return;
    }

    engine::Director::instance().setFrameSize({1024, 768});
    engine::Files::setSearchPaths({VORN_ASSETS});
    GraphicUtils::LayoutHelper::sharedInstance()->init();
    ContentManager::install();
    registerScreens();
    const sandbox::World world;
    StaticData::current().set(world.data);
    StaticData::current().set(world.language);
    engine::Director::instance().runScene(engine::makeRef<engine::Scene>());
    engine::Director::instance().step(0, false);
}
