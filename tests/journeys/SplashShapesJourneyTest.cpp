#include <string>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "logic/platform/Settings.h"
#include "screens/startup/LoadingView.h"
#include "support/JourneyTest.h"
#include "support/Shape.h"

namespace {

/// The start screen and the transition screen, which every way between the city and the map passes, at the shapes
/// of screen that their picture does not fit as it is drawn: it fills the screen, with no bands beside it.
class SplashShapes : public JourneyTest, public testing::WithParamInterface<Shape> {
protected:
    SplashShapes() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    testing::AssertionResult fillsTheScreen(std::string_view name) {
        const engine::Node* picture = driver_.find(name);
        if (!picture) {
            return testing::AssertionFailure() << "no " << name << " in\n" << driver_.dump();
        }
        const engine::Rect box = picture->worldBoundingBox();
        const engine::Size screen = engine::Director::instance().windowSize();
        if (box.minX() <= 0 && box.minY() <= 0 && box.maxX() >= screen.width && box.maxY() >= screen.height) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << name << " covers " << box.minX() << ".." << box.maxX() << " x " << box.minY() << ".." << box.maxY()
               << " of " << screen.width << "x" << screen.height;
    }
};

TEST_P(SplashShapes, TheStartAndTheTransitionScreensFillTheScreen) {
    // Or the news would open by themselves.
    Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
    game_.launch();
    driver_.wait("spriteSplashScreen");
    shot("splash-start");
    EXPECT_TRUE(fillsTheScreen("spriteSplashScreen"));

    awaitCity();
    LoadingView::showLoading(loadingScreen::CITY);
    driver_.wait("LoadingView");
    shot("splash-transition");
    EXPECT_TRUE(fillsTheScreen("LoadingView/spriteSplash"));
    awaitCity();
}

// The common shape, which the picture overfills, and a tablet's and a wide phone's, which are taller than it.
INSTANTIATE_TEST_SUITE_P(Shapes, SplashShapes, testing::Values(Shape{1280, 720}, Shape{1024, 768}, Shape{2340, 1080}),
                         shapeName);

}  // namespace
