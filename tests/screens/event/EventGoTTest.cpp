/*
 * Checks when the seasonal event is announced and that its role buttons open unit windows. The
 * announcement depends on the server time, which the tests set by hand, and on when it was last
 * shown, so the order of the checks matters.
 */
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "screens/event/EventGoT.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

using SeasonalEvent = ViewTest;

constexpr int64_t kEndMs = 1461229200000;
constexpr int64_t kDayMs = 86400000;

bool isDueAt(int64_t serverTimeMs) {
    Client::sharedInstance()->getProcessCenter()->setServerTime(serverTimeMs);
    return EventGoT::isNeedShow();
}

TEST_F(SeasonalEvent, IsAnnouncedOnceADayUntilItEnds) {
    // Shifting right and left by 20 clears the low bits, which rounds the time down to a multiple
    // of 1,048,576 ms, about 17.5 minutes.
    constexpr int64_t kShownMs = (kEndMs - 3 * kDayMs) >> 20 << 20;
    EXPECT_TRUE(isDueAt(kShownMs));
    show(EventGoT::load())->setPosition({640, 370});
    shot("seasonal-event");

    // Exactly one day later is still too soon; one millisecond more makes it due.
    EXPECT_FALSE(isDueAt(kShownMs + kDayMs));
    EXPECT_TRUE(isDueAt(kShownMs + kDayMs + 1));
    EXPECT_TRUE(isDueAt(kEndMs - 1));
    // The end itself no longer counts as part of the event.
    EXPECT_FALSE(isDueAt(kEndMs));
}

TEST_F(SeasonalEvent, EachRolesInfoButtonOpensThatRolesUnit) {
    show(loadLayout<EventGoTInfo>("EventGoTInfo"))->setPosition({640, 370});
    shot("seasonal-event-roles");
    // The event's troops are not of the sample world, so each info window stands bare; each role opens one.
    for (const char* role : {"1", "2", "3"}) {
        driver_.tap(std::string("buttonRoleInfo") + role);
        ASSERT_TRUE(driver_.shows("UnitInfoView")) << role;
        driver_.tap("AdvancedWindow/closeButton");
        advance(0.5f);
        EXPECT_FALSE(driver_.shows("UnitInfoView")) << role;
    }
}

}  // namespace
