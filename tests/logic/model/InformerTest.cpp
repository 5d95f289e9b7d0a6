/*
 * Sends events through the city and camp informers to listeners that count their calls. One
 * listener type implements both interfaces, so a camp event passed on by the city informer would
 * show up in the same counter.
 */
#include <gtest/gtest.h>

#include "logic/model/informer/CampChangeInformer.h"
#include "logic/model/informer/CityChangeInformer.h"

namespace {

struct Listener final : CityChangeInterface, CampChangeInterface {
    bool onArmyBack(int, cm::ErrorCodes) override { return ++calls > 0; }
    void onCampAdd(const go::Tower&) override { ++calls; }
    int calls = 0;
};

TEST(InformerTest, TheCityInformerCallsEveryListenerOnceAndKeepsCampsToItself) {
    CityChangeInformer informer;
    Listener first, second;
    // The first listener is offered twice, yet its count must end at 1, so this informer drops a
    // repeated registration.
    for (Listener* listener : {&first, &first, &second}) {
        informer.addListner(listener);
    }
    // The result is false although both listeners answer true.
    EXPECT_FALSE(informer.onArmyBack(1, cm::OK));
    informer.onCampAdd({});

    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
}

TEST(InformerTest, CampListenersCountAsOftenAsTheyWereAdded) {
    CampChangeInformer informer;
    Listener listener;
    informer.addListener(&listener);
    informer.addListener(&listener);
    informer.onCampAdd({});
    informer.removeListener(&listener);
    informer.onCampAdd({});

    // Two registrations give two calls for the first event, and one removal takes away one
    // registration, so the second event adds one more: 2 + 1 = 3.
    EXPECT_EQ(listener.calls, 3);
}

}  // namespace
