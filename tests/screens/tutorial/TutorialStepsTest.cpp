/*
 * Runs single tutorial steps and counts how often each one completes, first against events posted
 * to the tutorial stream and then against taps on a real button under the touch overlay. Steps
 * that wait for an event must be run before it is posted. Highlight steps ask the stream for a
 * node, and the fixture answers with its own button for one name alone. The stream and the overlay
 * are shared instances, so the fixture undoes what it did to them when a test ends.
 */
#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/tutorial/Tutorial.h"
#include "screens/tutorial/TutorialBuilder.h"
#include "screens/tutorial/TutorialPaperLayer.h"
#include "screens/tutorial/TutorialSteps.h"
#include "screens/tutorial/TutorialView.h"
#include "support/ViewTest.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

using engine::Point;
using Helper = TutorialBuilderHelper;

/// Counts the completions of a step.
struct Completions {
    explicit Completions(const std::shared_ptr<Tutorial>& step) : step(step) {
        // The handler captures `this`, so the counter has to stay where it was built: a copy would
        // keep its own count, which the signal never raises.
        step->completeSignal.connect([this] { ++count; });
    }
    std::shared_ptr<Tutorial> step;
    int count = 0;
};

// An empty `window` or `state` leaves that field of the event unset, so a caller names only what
// its event is about.
void post(TutorialEventType type, const std::string& window = {}, const std::string& state = {}) {
    auto event = TutorialEvent::create(type);
    if (!window.empty()) {
        event->setWindowName(window);
    }
    if (!state.empty()) {
        event->setCityState(state);
    }
    TutorialStream::post(event);
}

void postMessage(proto::MessageIds id) {
    TutorialStream::post(TutorialEvent::create(TutorialEventType::SERVER_MESSAGE)->setMessageId(id));
}

TEST(TutorialDirector, KindsWithoutABuilderAndAnInfoOffTheCityGiveATreeThatEndsAtOnce) {
    const TutorialBuilderDirector director;
    // 99 is cast to the enum without a check, so the director has to cope with a number it does
    // not know as well as with 17.
    for (const int type : {17, 99}) {
        EXPECT_TRUE(std::dynamic_pointer_cast<DummyTutorialBuilder>(
            director.createBuilder(static_cast<pb::tutorial::TutorialType>(type))));
    }
    for (const int type : {0, 1, 2, 3, 14, 15, 22, 25}) {
        pb::tutorial::TutorialDescription description;
        description.set_type(static_cast<pb::tutorial::TutorialType>(type));
        const std::shared_ptr<Tutorial> tree = director.buildTutorial(description);
        const Completions done(tree);
        tree->run();
        // No event is posted between `run` and this check, so the tree must complete within `run`
        // itself.
        EXPECT_EQ(done.count, 1) << type;
        // `tree` is still held while the second one is built, so equal pointers could only mean
        // that the director handed out the same tree twice.
        EXPECT_NE(tree, director.buildTutorial(description)) << type;
    }
}

TEST(TutorialExpectations, AnExpectationIsMetOnlyByItsOwnKindAndFieldAndOnlyOnce) {
    const Completions shown(Helper::createExpectOpenWindowTutorial(tutorialWindow::kQuestInfo));
    const Completions state(Helper::createExpectCityStateChangeTutorial("CityStateShop"));
    const Completions reply(Helper::createExpectServerResponseTutorial(proto::TechUpgrade));
    for (const auto* step : {&shown, &state, &reply}) {
        step->step->run();
    }
    post(TutorialEventType::WINDOW_HIDDEN, tutorialWindow::kQuestInfo);
    post(TutorialEventType::WINDOW_SHOWN, tutorialWindow::kQuestInfo, "CityStateShop");
    post(TutorialEventType::STATE_CHANGED, {}, "CityStateLook");
    postMessage(proto::UnitCreate);
    EXPECT_EQ(shown.count + state.count + reply.count, 0);

    // The second round posts the same three events again, and the counts below must stay at one:
    // an expectation that has been met does not complete a second time.
    for (int round = 0; round < 2; ++round) {
        post(TutorialEventType::WINDOW_SHOWN, tutorialWindow::kQuestInfo);
        post(TutorialEventType::STATE_CHANGED, {}, "CityStateShop");
        postMessage(proto::TechUpgrade);
    }
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(state.count, 1);
    EXPECT_EQ(reply.count, 1);
}

TEST(TutorialExpectations, TheUnitWaitEndsOnEveryCreatedUnitUntilTheSpeedUpWindowOpens) {
    const Completions early(std::make_shared<ExpectUnitCreateByTimeTutorial>());
    early.step->run();
    // The speed-up window disarms the wait, so the unit created after it must not count.
    post(TutorialEventType::WINDOW_SHOWN, tutorialWindow::kSpeedup);
    postMessage(proto::UnitCreate);
    EXPECT_EQ(early.count, 0);

    const Completions late(std::make_shared<ExpectUnitCreateByTimeTutorial>());
    late.step->run();
    postMessage(proto::TechUpgrade);
    postMessage(proto::UnitCreate);
    postMessage(proto::UnitCreate);
    // One completion for each of the two units: unlike the plain expectations, this step goes on
    // listening after it completes. The research message adds nothing, since the step was made
    // without an id.
    EXPECT_EQ(late.count, 2);
}

TEST(TutorialExpectations, TheResearchWaitAlsoEndsOnAResearchMessageOnceNoResearchRuns) {
    constexpr int64_t kAcademy = 2171;
    const Completions research(std::make_shared<ExpectUnitCreateByTimeTutorial>(kAcademy));
    research.step->run();
    postMessage(proto::TechUpgrade);
    EXPECT_EQ(research.count, 1);

    const Completions disarmed(std::make_shared<ExpectUnitCreateByTimeTutorial>(kAcademy));
    disarmed.step->run();
    // Given an id, the step also listens for the research message, so both messages are posted to
    // show that the window disarms both.
    post(TutorialEventType::WINDOW_SHOWN, tutorialWindow::kSpeedup);
    postMessage(proto::TechUpgrade);
    postMessage(proto::UnitCreate);
    EXPECT_EQ(disarmed.count, 0);
}

// Puts a button under the locked tutorial overlay and counts its presses, which shows which taps
// the overlay lets through.
class TutorialStepsTest : public ViewTest {
protected:
    TutorialStepsTest() {
        button_ = show(engine::create<engine::Button>("target"));
        button_->setPreferredSize({120, 60});
        button_->setPosition({600, 200});
        button_->addHandler([this] { ++pressed_; });
        // Shown after the button, so that the overlay lies over it and can hold back its touches.
        show(TutorialView::sharedInstance());
        TutorialStream::getInstance()->nodeSignal.connect(this, &TutorialStepsTest::answer);
        overlay_->lockAllTouch();
    }
    // The stream and the overlay outlive the fixture: a connection left behind would call into a
    // destroyed object, and a hint, an arrow or a lock would carry over into the next test.
    ~TutorialStepsTest() override {
        TutorialStream::getInstance()->nodeSignal.disconnectAll(this);
        overlay_->hideHint();
        overlay_->hideArrow();
        overlay_->unlockAllTouch();
    }

    // The answer goes back through `node`; for any other name it is left untouched, which is how a
    // test gets a highlight that finds nothing.
    void answer(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
        if (filter.name == TutorialGetNodeName::SHOP_ITEM_BUY_BUTTON) {
            node = button_;
        }
    }

    /// Whether a tap on the target, and one beside it, reach it.
    std::pair<bool, bool> tapTargetAndBeside() {
        const int before = pressed_;
        driver_.tap(Point{600, 200});
        const bool target = pressed_ > before;
        button_->setPosition({200, 500});
        driver_.tap(Point{200, 500});
        const bool beside = pressed_ > before + (target ? 1 : 0);
        button_->setPosition({600, 200});
        return {target, beside};
    }

    // Set before the constructor's body runs, which already uses it to lock the touches.
    TutorialView* overlay_ = TutorialView::sharedInstance();
    engine::Button* button_ = nullptr;
    int pressed_ = 0;
};

TEST_F(TutorialStepsTest, AHighlightThatFindsNothingLetsTouchesPassUntilATargetIsUnlocked) {
    const Completions missing(Helper::createHighlightGuiNodeTutorial({TutorialGetNodeName::QUEST_CELL, 5}, ARROW_TOP));
    missing.step->run();
    // A step whose target is missing still completes, so a tutorial does not hang on it, and the
    // tap below gets through although the fixture locked the overlay.
    EXPECT_EQ(missing.count, 1);
    driver_.tap(Point{600, 200});
    EXPECT_EQ(pressed_, 1);

    const Completions found(
        Helper::createHighlightGuiNodeTutorial({TutorialGetNodeName::SHOP_ITEM_BUY_BUTTON, 1}, ARROW_BOTTOM));
    found.step->run();
    EXPECT_EQ(found.count, 1);
    driver_.tap(Point{600, 200});
    driver_.tap(Point{100, 100});
    EXPECT_EQ(pressed_, 2);
    // The tap at the new place must count as well, from 2 to 3: the overlay lets touches through
    // to the node, wherever it moves, and not to the spot where it was found.
    button_->setPosition({200, 500});
    step(2);
    driver_.tap(Point{200, 500});
    EXPECT_EQ(pressed_, 3);
    shot("tutorial-highlight");
}

TEST_F(TutorialStepsTest, AnOpenAlertTakesTapsThroughTheLockAndTheLockHoldsOnceItIsGone) {
    Helper::createHighlightGuiNodeTutorial({TutorialGetNodeName::SHOP_ITEM_BUY_BUTTON, 1}, ARROW_TOP)->run();
    AlertBox* alert = AlertBoxView::showAlert(AlertBox::PIC_NONE, "Not enough gold", "You need more gold.");
    driver_.wait("AlertBox");
    // The close button is not the highlighted target, so this tap arrives only because an open
    // alert is let through the lock.
    driver_.tap("closeButton");
    step(2);
    EXPECT_FALSE(driver_.shows("AlertBox")) << alert;
    driver_.tap(Point{100, 100});
    driver_.tap(Point{600, 200});
    EXPECT_EQ(pressed_, 1);
}

TEST_F(TutorialStepsTest, AHintWithAButtonTakesOnlyItsButtonAndGoesWithThePress) {
    const Completions hint(std::make_shared<ShowHintTextWithButtonTutorial>(40008974, HINT_BOTTOM));
    hint.step->run();
    ASSERT_TRUE(overlay_->getHintTextLayer());
    shot("tutorial-hint");
    driver_.tap(Point{600, 200});
    // Neither number can fall below zero, so a sum of 0 means that the tap pressed nothing and did
    // not complete the hint either.
    EXPECT_EQ(pressed_ + hint.count, 0);
    driver_.tap("beginButton");
    EXPECT_EQ(hint.count, 1);
    EXPECT_FALSE(overlay_->getHintTextLayer());
    EXPECT_FALSE(driver_.shows("TutorialPaperLayer"));

    Helper::createShowHintTutorial(40008974, HINT_RIGHT)->run();
    TutorialPaperLayer* shown = overlay_->getHintTextLayer();
    ASSERT_TRUE(shown);
    // At the right side, a few points off the screen's edge so that its rim shows whole.
    EXPECT_LE(shown->boundingBox().maxX(), overlay_->contentSize().width);
    // Together with the check above this leaves a strip of 24 points: on an overlay 1000 wide the
    // hint's right edge must lie above 976 and at most at 1000.
    EXPECT_GT(shown->boundingBox().maxX(), overlay_->contentSize().width - 24);
    // A hint step without a text takes away the hint that is showing.
    Helper::createShowHintTutorial(TutorialModel::kNoText, HINT_TOP)->run();
    EXPECT_FALSE(overlay_->getHintTextLayer());
}

}  // namespace
