#include <algorithm>
#include <limits>

#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/ports/TutorialHooks.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/Tutorial.h"
#include "screens/tutorial/TutorialView.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"
#include "ui/widget/Metrics.h"

namespace {

using engine::Point;

struct Step : Tutorial {
    Step(std::string& log, char name, bool instant) : log(log), name(name), instant(instant) {}

    void run() override {
        log += name;
        if (instant) {
            emitTutorialComplete();
        }
    }

    std::string& log;
    char name;
    bool instant;
};

TEST(TutorialTree, TheFirstBranchToFinishMovesTheSequenceOnAndClearingSilencesTheRest) {
    std::string log;
    const auto guided = std::make_shared<Step>(log, 'g', false), fallback = std::make_shared<Step>(log, 'f', false);
    const auto splitter = std::make_shared<TutorialSplitter>();
    splitter->addChild(guided);
    splitter->addChild(fallback);
    const auto root = std::make_shared<TutorialSequence>();
    root->addChild(std::make_shared<Step>(log, 'a', true));
    root->addChild(splitter);
    root->addChild(std::make_shared<Step>(log, 'z', true));
    root->completeSignal.connect([&] { log += '!'; });

    root->run();
    fallback->emitTutorialComplete();
    root->clear();
    guided->emitTutorialComplete();
    EXPECT_EQ(log, "agfz!");
}

class TutorialTest : public Online<ViewTest> {
protected:
    TutorialTest() {
        first_ = addButton("1", {200, 200});
        second_ = addButton("2", {600, 200});
        show(TutorialView::sharedInstance());
        show(GuideController::sharedInstance());
    }

    engine::Button* addButton(const std::string& name, Point at) {
        auto* button = show(engine::create<engine::Button>(name));
        button->setPreferredSize({120, 60});
        button->setPosition(at);
        button->addHandler([this, name] { pressed_ += name; });
        return button;
    }

    /// The names of the buttons that a tap reaches.
    std::string tapBoth() {
        driver_.tap(Point{200, 200});
        driver_.tap(Point{600, 200});
        return std::exchange(pressed_, {});
    }

    engine::Button* first_;
    engine::Button* second_;
    std::string pressed_;
};

TEST_F(TutorialTest, ALockedOverlayPassesOnlyItsTargetAndFollowsIt) {
    TutorialView* overlay = TutorialView::sharedInstance();
    overlay->lockAllTouch();
    EXPECT_EQ(tapBoth(), "");
    overlay->highlightArrow(second_, ARROW_TOP);
    EXPECT_EQ(tapBoth(), "2");
    shot("tutorial-arrow");
    second_->setPosition({200, 200});
    first_->setPosition({600, 200});
    EXPECT_EQ(tapBoth(), "2");
    TutorialHooks::get().reset();
    EXPECT_EQ(tapBoth(), "21");
    EXPECT_EQ(overlay->childCount(), 0u);
}

TEST_F(TutorialTest, AnArrowStandsWhereItHidesNoTextBesideItsTarget) {
    TutorialView* overlay = TutorialView::sharedInstance();
    overlay->lockAllTouch();
    // A price right above the button, as in a shop's cell: the arrow goes to the button's side instead.
    auto* price = show(engine::create<engine::Label>("300 gold"));
    price->setPosition({600, 250});
    overlay->highlightArrow(second_, ARROW_TOP);
    driver_.advance(0.1f);
    shot("tutorial-arrow-beside");
    ASSERT_TRUE(overlay->getArrow());
    // The arrow of the other side took the place of the first one, which was never shown.
    EXPECT_EQ(overlay->getArrow()->parent(), overlay);
    EXPECT_THAT(console(), testing::Not(testing::HasSubstr("Assertion failed")));
    const engine::Rect arrow = overlay->getArrow()->worldBoundingBox();
    EXPECT_FALSE(arrow.intersects(price->worldBoundingBox()));
    EXPECT_FALSE(arrow.intersects(second_->worldBoundingBox()));
    EXPECT_EQ(tapBoth(), "2");

    // With nothing above it the arrow stands where it was asked to, above the button.
    price->removeFromParent();
    // As every step does before it points again: the overlay outlives the test, and would keep the first arrow.
    overlay->takeArrowAway();
    overlay->highlightArrow(second_, ARROW_TOP);
    driver_.advance(0.1f);
    EXPECT_GE(overlay->getArrow()->worldBoundingBox().minY(), second_->worldBoundingBox().maxY() - 20);
    TutorialHooks::get().reset();
    EXPECT_EQ(overlay->childCount(), 0u);
}

TEST_F(TutorialTest, AnArrowGoesWithATargetThatMovesWhileItSways) {
    TutorialView* overlay = TutorialView::sharedInstance();
    overlay->lockAllTouch();
    overlay->highlightArrow(second_, ARROW_TOP);
    // The button slides up as a window's does when it opens, while the arrow sways.
    for (int frame = 0; frame < 20; ++frame) {
        second_->setPositionY(200 + 10.f * static_cast<float>(frame));
        driver_.advance(1.f / 30);
    }
    // Over a whole sway the tip comes back to its place just inside the button's top, and never sinks below it.
    const float rest = second_->worldBoundingBox().maxY() - scaled(8);
    float lowest = std::numeric_limits<float>::max();
    for (int frame = 0; frame < 60; ++frame) {
        driver_.advance(1.f / 30);
        lowest = std::min(lowest, overlay->getArrow()->position().y);
    }
    EXPECT_NEAR(lowest, rest, 2);
    TutorialHooks::get().reset();
}

TEST_F(TutorialTest, AnArrowBesideATargetThatGlidesComesOntoItInItsFirstSway) {
    TutorialView* overlay = TutorialView::sharedInstance();
    overlay->lockAllTouch();
    // The button glides across the screen with the town under a camera that moves to it, from the arrow's first frame
    // to well past its first sway; the arrow on its right sways into it all the while.
    overlay->highlightArrow(second_, ARROW_RIGHT);
    ASSERT_EQ(overlay->getArrowLocation(), ARROW_RIGHT);
    float nearest = std::numeric_limits<float>::max();
    for (int frame = 0; frame < 60; ++frame) {
        second_->setPositionX(600 - 3.f * static_cast<float>(frame));
        driver_.advance(1.f / 30);
        nearest = std::min(nearest, overlay->getArrow()->position().x - second_->worldBoundingBox().maxX());
    }
    EXPECT_LE(nearest, scaled(8) - scaled(30) + 2) << "the arrow stays off the button while it glides";
    TutorialHooks::get().reset();
}

TEST_F(TutorialTest, AHintKeepsClearOfItsTargetWhereverTheTargetGoes) {
    TutorialView* overlay = TutorialView::sharedInstance();
    const float height = overlay->contentSize().height;
    const auto hint = [&] { return overlay->getHintTextLayer()->worldBoundingBox(); };
    overlay->lockAllTouch();
    overlay->showHint(TextId{43620011}, HINT_BOTTOM);
    EXPECT_LT(hint().maxY(), height / 2);

    // The asked-for place would hide the target, so the box stands clear of it and of its arrow.
    second_->setPosition({600, 40});
    overlay->highlightArrow(second_, ARROW_TOP);
    EXPECT_FALSE(hint().intersects(second_->worldBoundingBox()));
    EXPECT_FALSE(hint().intersects(overlay->getArrow()->worldBoundingBox()));
    EXPECT_EQ(tapBoth(), "");
    driver_.tap(*second_);
    EXPECT_EQ(std::exchange(pressed_, {}), "2");
    // The player reads it a while.
    driver_.advance(1);
    const engine::Rect read = hint();

    // Where it was read it leaves the target clear still and stands within reach of it, so it stays there, under the
    // reader's eyes.
    second_->setPosition({640, 40});
    driver_.advance(0.1f);
    EXPECT_FALSE(hint().intersects(second_->worldBoundingBox()));
    EXPECT_FALSE(hint().intersects(overlay->getArrow()->worldBoundingBox()));
    EXPECT_EQ(hint().origin, read.origin);

    // Across the screen from its target it would seem to speak of something else: it follows the target there.
    second_->setPosition({600, height - 40});
    driver_.advance(0.1f);
    EXPECT_FALSE(hint().intersects(second_->worldBoundingBox()));
    EXPECT_FALSE(hint().intersects(overlay->getArrow()->worldBoundingBox()));
    EXPECT_GT(hint().midY(), height / 2) << "the hint stands by its target at the top";

    // Once the target comes where the hint stands, the hint makes way.
    second_->setPosition({read.midX(), read.midY()});
    driver_.advance(0.1f);
    EXPECT_FALSE(hint().intersects(second_->worldBoundingBox()));
    EXPECT_FALSE(hint().intersects(overlay->getArrow()->worldBoundingBox()));
    TutorialHooks::get().reset();
    EXPECT_FALSE(overlay->getHintTextLayer());
}

TEST_F(TutorialTest, GuideArrowsBlockExpireTogetherAndGoWithTheirNode) {
    GuideController* guide = GuideController::sharedInstance();
    guide->addArrow(90, first_, {}, 7, {}, false, true, false);
    EXPECT_EQ(tapBoth(), "1");
    guide->addArrow(180, second_, Point(), 8, true);
    EXPECT_EQ(tapBoth(), "12");
    EXPECT_EQ(guide->getLastTouchId(), 8);
    driver_.advance(3.2f);
    EXPECT_FALSE(driver_.shows("Sprite"));

    guide->addArrow(90, first_, {}, 7, {}, false, true, false);
    driver_.wait("Sprite", 1);
    first_->removeFromParent();
    driver_.advance(0.1f);
    EXPECT_FALSE(driver_.shows("Sprite"));
    EXPECT_EQ(tapBoth(), "2");
}

TEST_F(TutorialTest, TheChainWaitsLockedForAStartReplyAndBeginsAgainAfterARestart) {
    logIn();
    auto data = std::make_shared<go::VersionData>();
    for (const int id : {1, 2}) {
        pb::tutorial::TutorialDescription& tutorial = *data->add_tutorials();
        tutorial.set_id(id);
        tutorial.set_order(id);
        tutorial.set_is_checkpoint(id == 2);
    }
    data->mutable_tutorials(1)->add_actions();
    Client::sharedInstance()->getModelsFacade()->updateVersionData(data);
    const auto model = Client::sharedInstance()->getModelsFacade()->getTutorialModel();
    model->updateCreateUserTime(kStartTimeMs);

    server().hold();
    model->gameReadyForTutorialStart();
    settle();
    EXPECT_EQ(tapBoth(), "");
    TutorialHooks::get().reset();
    EXPECT_EQ(tapBoth(), "12");

    model->gameReadyForTutorialStart();
    EXPECT_EQ(tapBoth(), "");
    model->tutorialStartResponseProcessComplete(2);
    settle();
    EXPECT_TRUE(model->isAllTutorialsCompleted());
    EXPECT_EQ(tapBoth(), "12");
    EXPECT_THAT(server().receivedIds(), testing::Contains(proto::TutorialComplete).Times(1));
}

}  // namespace
