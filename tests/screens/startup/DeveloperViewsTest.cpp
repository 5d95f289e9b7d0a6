/*
 * Checks the developers' aids: the averages of request times, the overlay that shows them, and a
 * button that counts down after a click. Time is moved by hand, so the expected figures follow
 * from the steps taken.
 */
#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/net/StatCollector.h"
#include "screens/startup/debug/HelloWorld.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

using DeveloperViewsTest = Online<ViewTest>;

TEST_F(DeveloperViewsTest, RequestTimesAreAveragedByKind) {
    StatCollector times;
    // Request 100 ends after 0.1 s and request 101 after 0.3 s, so the normal average is 200 ms.
    // Request 102 has a delay of 250 and is averaged apart: not late at 100 ms, late at 300 ms.
    times.startCollect(100, 0);
    times.startCollect(101, 0);
    times.startCollect(102, 250);
    step(0.1f);
    times.finishCollect(100);
    // An id that was never started must leave the averages alone.
    times.finishCollect(7);
    EXPECT_FALSE(times.checkDelay(102));
    step(0.2f);
    EXPECT_TRUE(times.checkDelay(102));
    times.finishCollect(101);
    times.finishCollect(102);
    EXPECT_NEAR(times.getNormalAverageTime(), 200, 1);
    EXPECT_NEAR(times.getDelaysAverageTime(), 300, 1);
}

TEST_F(DeveloperViewsTest, TheOverlayFollowsTheConnection) {
    show(loadLayout<engine::Node>("widgetStatisticServer"));
    step();
    const engine::Label& normal = driver_.wait<engine::Label>("labelAvgNormValue");
    EXPECT_EQ(normal.text(), "    0 ms");
    logIn();
    EXPECT_NE(normal.text(), "    0 ms");
    EXPECT_TRUE(driver_.shows("0 [0]"));
}

TEST_F(DeveloperViewsTest, ACoolDownCountsInTheTitleAndLastsUntilTheReply) {
    engine::Director::instance().runScene(HelloWorld::scene());
    auto* button = dynamic_cast<engine::Button*>(driver_.wait("cheap").parent());
    const auto controller = TimeController::create(button, 5);
    // At -0.5 the timer runs at half speed: after 3 s it has used 1.5 of its 5, and the 3.5 left
    // show as 00:00:03.
    controller->getTimer()->setAccelerateFactor(-0.5f);
    controller->onClick();
    driver_.advance(3);
    EXPECT_TRUE(driver_.shows("00:00:03"));
    // The 13 s so far count as 6.5, so the countdown is over, yet the button waits for the reply.
    driver_.advance(10);
    EXPECT_FALSE(button->isEnabled());
    controller->onMessageRecived();
    EXPECT_TRUE(button->isEnabled());
}

}  // namespace
