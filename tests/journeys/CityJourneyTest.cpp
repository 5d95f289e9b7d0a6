#include "screens/city/CityView.h"
#include "support/JourneyTest.h"

namespace {

using CityJourney = JourneyTest;

TEST_F(CityJourney, TheCityOpensInTheLookStateAndPans) {
    enterCity();
    driver_.advance(2);
    shot("city");
    CityView* scene = CityView::current();
    EXPECT_EQ(scene->getCurrentState()->toString(), "LOOK MODE");
    const engine::Point before = scene->getZoomedLayer()->position();
    driver_.drag({600, 400}, {500, 340});
    EXPECT_NE(scene->getZoomedLayer()->position(), before);
}

}  // namespace
