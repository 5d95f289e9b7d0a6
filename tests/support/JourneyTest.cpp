#include "support/JourneyTest.h"

#include "support/TestScreen.h"

JourneyTest::JourneyTest() : game_(drive::GameRun::Server::Own, testScreen::open(window_)) {}

JourneyTest::~JourneyTest() {
    testScreen::expectNothingMissing();
}

void JourneyTest::enterCity() {
    game_.launch();
    awaitCity();
}

void JourneyTest::awaitCity() {
    driver_.wait("CityView");
    settle();
}

void JourneyTest::shot(const std::string& name) {
    testScreen::shot(driver_, name);
}
