/*
 * Drives the stack of windows through real taps and checks which window takes them, what closes,
 * and what the scene underneath notices. The fixture shows a Root that counts what reaches it,
 * makes it the root view and registers a tabbed window for the ARMY state. Cases then push states
 * or dialogs onto windows_, tap through driver_, and read Root's counters, the managers' flags or
 * the console.
 */
#include <gmock/gmock.h>

#include "engine/scene/Director.h"
#include "logic/model/BillConverter.h"
#include "logic/model/Client.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/RootView.h"
#include "support/ViewTest.h"
#include "ui/window/bill/PricePanel.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/dialog/DialogWindowManager.h"
#include "ui/window/frame/WindowBasisLayer.h"
#include "ui/window/root/WindowRegistration.h"

using testing::HasSubstr;

namespace {

// Tabs and buttons are tapped by the text these ids stand for, so tap("Sawmill") presses whatever
// was given kSawmill.
constexpr TextId kTownHall{900000101};
constexpr TextId kTownHallStory{900000102};
constexpr TextId kSawmill{900000105};
constexpr TextId kBarracks{900000123};
// A point near the corner that the windows leave uncovered but Root still receives.
constexpr engine::Point kOutside{10, 10};

/// A scene that counts the taps and the returns to its look state.
struct Root : engine::Layer, RootView {
    Root() {
        setTouchMode(engine::TouchMode::OneByOne);
        setTouchEnabled(true);
        const engine::Size screen = engine::Director::instance().windowSize();
        center->setPosition({screen.width / 2, screen.height / 2});
        addChild(center);
    }
    // The new count is never zero here, so it converts to true and Root claims the touch.
    bool touchBegan(engine::Touch&) override { return ++taps; }
    engine::Node* getNodeScreenCenter() const override { return center; }
    void returnToLookState() override { ++looks; }

    engine::Node* center = engine::create<engine::Node>();
    int taps = 0;
    int looks = 0;
};

struct TabbedManager : WindowBasisManager {
    explicit TabbedManager(const std::shared_ptr<Model>& model)
        : WindowBasisManager(model->getWindowModel(), WindowState::ARMY) {
        setTitleId(kTownHall);
        // Barracks is tab 0, the one a window starts on, and Sawmill is tab 1.
        getTabPanelManager()->addTab("bg_shop.png", "icon_tab_army.png", kBarracks);
        getTabPanelManager()->addTab("bg_shop.png", "icon_tab_castle.png", kSawmill);
    }
    void activate() override { active = true; }
    void deactivate() override { active = false; }

    bool active = false;
};

class WindowFramework : public ViewTest {
protected:
    // The members are initialised before this body runs, so root_ is already on the scene when it
    // becomes the root view.
    WindowFramework() {
        MainView::sharedInstance()->setRootView(root_);
        registerWindow<WindowBasisLayer, TabbedManager>(WindowState::ARMY, "WindowBasisLayer");
    }

    static std::shared_ptr<DialogWindowManager> dialog() {
        auto dialog = std::make_shared<DialogWindowManager>(Game::getModel());
        dialog->setTitle(kTownHall);
        dialog->setDescription(kTownHallStory);
        // This button has no action and leaves the dialog open; the next one closes it. That
        // callback holds the dialog weakly, since a dialog that owned itself through its button
        // would never be freed.
        dialog->addLabelButton(LabelButtonColor::GREEN, kSawmill, nullptr);
        dialog->addLabelButton(LabelButtonColor::BLUE, kBarracks,
                               WeakFunction::create(dialog, &DialogWindowManager::closeWindow));
        return dialog;
    }

    // Taken once for each case and still used after resetModel, so a reset has to keep this same
    // object.
    std::shared_ptr<WindowModel> windows_ = Game::getModel()->getWindowModel();
    Root* root_ = show(engine::create<Root>());
};

}  // namespace

TEST_F(WindowFramework, OnlyTheTopWindowTakesTouchesAndATapOutsideClosesIt) {
    windows_->pushState(WindowState::ARMY);
    auto& frame = driver_.wait<WindowBasisLayer>("WindowBasisLayer");
    // The position is taken while the window is on top, so that the later tap lands exactly on a
    // button the dialog must shield.
    const engine::Point closeButton = frame.getCloseButton()->toWorld({24, 24});
    windows_->pushState(dialog());

    driver_.tap(closeButton);
    EXPECT_FALSE(driver_.shows("DialogWindow"));
    EXPECT_TRUE(driver_.shows("WindowBasisLayer"));
    EXPECT_TRUE(frame.getCloseButton()->isTouchEnabled());
    // A window is still open, so the scene has not yet returned to its look state; closing the
    // last one does that.
    EXPECT_EQ(root_->looks, 0);

    driver_.tap(kOutside);
    EXPECT_FALSE(driver_.shows("WindowBasisLayer"));
    EXPECT_EQ(root_->looks, 1);
    // The tap that closed the window was used up by it and did not reach the scene.
    EXPECT_EQ(root_->taps, 0);
    driver_.tap(kOutside);
    EXPECT_EQ(root_->taps, 1);
}

TEST_F(WindowFramework, ADialogShowsInRedWhatThePlayerLacksAndClosesFromItsOwnButton) {
    Client::sharedInstance()->getUser().set_diamonds(5);
    {
        const auto priced = dialog();
        const auto bill = BillConverter().convertBill(cm::DIAMOND, 50);
        bill->add(BillItemType::RESOURCE, cm::GOLD, 0);
        bill->add(BillItemType::UNIT, 987654321, 1);
        priced->setBill(bill);
        windows_->pushState(priced);
        EXPECT_FALSE(priced->getPricePanelManager()->isPriceEnough());
    }
    // The player has 5 diamonds of the 50 asked, so that price is red. A price of 0 is always met
    // and stays white.
    EXPECT_EQ(driver_.wait<engine::SystemLabel>("50").color(), (engine::Color{255, 0, 0}));
    EXPECT_EQ(driver_.wait<engine::SystemLabel>("0").color(), engine::kWhite);
    // The bill has three items, but the unit with the made-up id gets no cell.
    EXPECT_EQ(driver_.wait("pricePanel").childCount(), 2u);
    shot("dialog");

    driver_.tap("Sawmill");
    EXPECT_TRUE(windows_->getTopState());
    driver_.tap("Barracks");
    EXPECT_FALSE(windows_->getTopState());
}

TEST_F(WindowFramework, AWindowThatReplacesItselfStartsOnItsFirstTabAndStaysActive) {
    const auto manager = Game::getViewModel()->get<TabbedManager>();
    int changes = 0;
    manager->getTabPanelManager()->tabChangeSignal.connect([&] { ++changes; });
    windows_->pushState(WindowState::ARMY);
    driver_.tap("Sawmill");
    EXPECT_EQ(manager->getTabPanelManager()->getSelectedTabIndex(), 1);
    shot("tabs");

    windows_->replaceState(WindowState::ARMY);
    // The old and the new window share one manager, so a late deactivate from the old one would
    // clear the flag the new one set. This gives it time to happen.
    driver_.advance(0.2f);
    EXPECT_TRUE(manager->active);
    EXPECT_EQ(manager->getTabPanelManager()->getSelectedTabIndex(), 0);
    driver_.tap("Sawmill");
    // Two taps gave two signals, so the return to the first tab in between sent none.
    EXPECT_EQ(changes, 2);

    driver_.tap("closeButton");
    EXPECT_FALSE(manager->active);
}

TEST_F(WindowFramework, OpeningAndClosingLeavesNoObjectsBehind) {
    const auto cycle = [&] {
        windows_->pushState(WindowState::ARMY);
        windows_->pushState(dialog());
        driver_.advance(kFrameSeconds);
        windows_->removeAllStates();
        // The frames after the removal let the closed windows be released before objects are
        // counted.
        driver_.advance(2 * kFrameSeconds);
    };
    // One cycle runs before the count, so that objects made once and kept are not taken for leaks.
    cycle();
    const size_t before = engine::Object::liveCount();
    for (int i = 0; i < 100; ++i) {
        cycle();
    }
    EXPECT_EQ(engine::Object::liveCount(), before);
}

TEST_F(WindowFramework, AResetClosesTheWindowsOfTheOldScene) {
    windows_->pushState(WindowState::ARMY);
    root_->removeFromParent();
    // The root view is cleared before the reset, so that the reset cannot reach the removed Root
    // through it.
    MainView::sharedInstance()->setRootView(nullptr);
    Game::getModel()->resetModel();

    Root* next = show(engine::create<Root>());
    MainView::sharedInstance()->setRootView(next);
    windows_->pushState(dialog());
    driver_.tap(kOutside);
    // The first tap closes the dialog and this one reaches the scene. Had the old window stayed on
    // the stack, it would have taken this tap and left the count at 0.
    driver_.tap(kOutside);
    EXPECT_EQ(next->taps, 1);
}

TEST_F(WindowFramework, AStateWithoutAWindowLeavesTheSceneAlone) {
    // No window is registered for this state, yet the state is still pushed, which is why removing
    // it reports a second error. Nothing invisible may be left to catch the tap between the two.
    windows_->pushState(WindowState::DIALOG);
    driver_.tap(kOutside);
    windows_->removeLastState();
    EXPECT_EQ(root_->taps, 1);
    EXPECT_THAT(console(), HasSubstr("Can't build window dialog"));
    EXPECT_THAT(console(), HasSubstr("Can't hide window dialog"));
}
