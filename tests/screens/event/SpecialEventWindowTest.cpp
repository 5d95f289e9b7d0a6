/*
 * Checks the special event window's countdown, its single close signal and its detail panel. The
 * fixture signs in, makes the window on first use and counts its close signals, so a test can tell
 * one close from several.
 */
#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/model/ProcessCenter.h"
#include "screens/event/SpecialEventWindow.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"

namespace {

class SpecialEventWindowTest : public Online<ViewTest> {
protected:
    SpecialEventWindowTest() { logIn(); }

    // Later calls return the same window, so closes_ counts the signals of one window through the
    // whole test.
    SpecialEventWindow& window() {
        if (!window_) {
            window_ = show(SpecialEventWindow::load());
            window_->setPosition({640, 370});
            window_->getCloseSignal().connect(window_, [this] { ++closes_; });
        }
        return *window_;
    }

    SpecialEventWindow* window_ = nullptr;
    int closes_ = 0;
};

TEST_F(SpecialEventWindowTest, CountsDownAndClosesOnceWhenTheEventEnds) {
    EXPECT_FALSE(driver_.shows("timeLayer"));
    window().setFinishTime(ProcessCenter::now() + 90'000);
    driver_.advance(0.5f);
    EXPECT_TRUE(driver_.shows("timeLayer"));
    // After half a second 89.5 s are left, and the label drops the fraction: 1m 29s.
    EXPECT_EQ(driver_.wait<engine::Label>("timeLabel").text(), "1m 29s");
    driver_.advance(91);
    EXPECT_EQ(closes_, 1);
    // Further ticks past the end must not send the signal again.
    driver_.advance(5);
    EXPECT_EQ(closes_, 1);
}

TEST_F(SpecialEventWindowTest, AFinishTimeAlreadyReachedClosesOnTheNextTickNotDuringTheCall) {
    window().setFinishTime(ProcessCenter::now() - 1);
    // Closing inside setFinishTime() would take the window away from a caller still at work on it,
    // so the signal waits for a tick.
    EXPECT_EQ(closes_, 0);
    driver_.advance(0.5f);
    EXPECT_EQ(closes_, 1);
}

TEST_F(SpecialEventWindowTest, TheDetailButtonTogglesThePanelAndItsTitle) {
    EXPECT_FALSE(driver_.shows("detailButton"));
    window().setDetailText("Lanterns everywhere");
    driver_.tap("detailButton");
    EXPECT_TRUE(driver_.shows("Lanterns everywhere"));
    EXPECT_TRUE(driver_.shows("detailButton/Hide details"));
    driver_.tap("detailButton");
    EXPECT_FALSE(driver_.shows("Lanterns everywhere"));
    EXPECT_TRUE(driver_.shows("detailButton/Details"));
}

}  // namespace
