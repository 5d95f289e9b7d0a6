#include <gtest/gtest.h>

#include "engine/action/ActionRunner.h"
#include "engine/action/Actions.h"
#include "engine/base/Scheduler.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

using namespace action;

class ActionTest : public testing::Test {
protected:
    ActionTest() {
        root->addChild(node);
        root->onEnter();
    }

    static void run(float seconds, int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            Scheduler::instance().update(seconds);
            drainAutoreleasePool();
        }
    }

    Ref<Node> root = makeRef<Node>();
    Ref<Sprite> node = makeRef<Sprite>();
};

TEST_F(ActionTest, MovesStackWithEachOtherAndWithCode) {
    node->runAction(moveBy(2, {10, 0}));
    node->runAction(moveTo(2, {0, 20}));
    run(1);
    EXPECT_EQ(node->position(), (Point{5, 10}));
    node->setPositionX(105);
    run(5);
    EXPECT_EQ(node->position(), (Point{110, 20}));
    EXPECT_EQ(node->actionCount(), 0u);
}

TEST_F(ActionTest, RotationTakesTheShortestWay) {
    node->setRotation(10);
    node->runAction(rotateTo(2, 350));
    run(1);
    EXPECT_FLOAT_EQ(node->rotation(), 0);
}

TEST_F(ActionTest, ALongFrameRunsEveryStepOfASequenceInOrder) {
    std::string order;
    node->runAction(repeat(sequence({call([&] { order += 'a'; }), scaleBy(1, 2), call([&] { order += 'b'; })}), 2));
    EXPECT_EQ(order, "");
    run(10);
    EXPECT_EQ(order, "abab");
    EXPECT_EQ(node->scale(), 4);
}

TEST_F(ActionTest, EasingIsContinuousEndsExactlyAndReverses) {
    for (const auto ease : {sineIn, sineOut, sineInOut, backIn, backOut, backInOut, bounceIn, bounceOut}) {
        IntervalAction* forth = ease(moveBy(1, {100, 0}));
        node->runAction(sequence({forth, forth->reverse()})->copy());
        for (int frame = 1; frame <= 256; ++frame) {
            const float before = node->position().x;
            run(1.f / 128);
            ASSERT_NEAR(node->position().x, before, 5);
            ASSERT_TRUE(frame != 128 || node->position().x == 100);
        }
        EXPECT_EQ(node->position().x, 0);
    }
}

TEST_F(ActionTest, WaitsForTheSceneAndCanRunAgainAfterAStop) {
    const Ref<IntervalAction> fade = fadeOut(2);
    fade->setTag(3);
    node->removeFromParent();
    node->runAction(fade);
    run(1);
    EXPECT_EQ(node->opacity(), 255);
    root->addChild(node);
    run(1);
    node->stopActionByTag(3);
    run(1);
    EXPECT_EQ(node->opacity(), 127);
    node->runAction(fade);
    run(1, 2);
    EXPECT_EQ(node->opacity(), 0);
}

TEST_F(ActionTest, APulseWaitsWhileHiddenAndShowsWhatItWouldHaveWhenSeenAgain) {
    const auto loop = [] {
        return sequence({parallel({sineIn(moveBy(0.5f, {5, 0})), sineIn(scaleTo(0.5f, 0.9f))}),
                         parallel({sineOut(moveBy(0.5f, {-5, 0})), sineOut(scaleTo(0.5f, 1.1f))})});
    };
    node->runAction(repeatForever(loop()));
    auto* holder = create<Node>();
    root->addChild(holder);
    auto* pulsed = create<Sprite>();
    holder->addChild(pulsed);
    pulsed->runAction(pulse(loop()));
    const auto frames = [&](int count) {
        // Uneven frames, whose sums round otherwise than one long step.
        for (int frame = 0; frame < count; ++frame) {
            run(frame % 3 == 0 ? 0.031f : 1.f / 30);
        }
    };
    const auto expectSame = [&] {
        EXPECT_EQ(pulsed->position(), node->position());
        EXPECT_EQ(pulsed->scaleX(), node->scaleX());
    };
    frames(7);
    expectSame();
    holder->setVisible(false);
    const Point hidden = pulsed->position();
    frames(5);
    EXPECT_EQ(pulsed->position(), hidden);
    // Shown between two frames, it catches up before the draw.
    holder->setVisible(true);
    ActionRunner::catchUpShown();
    expectSame();
    // Hidden for longer, it catches up now and then by itself, and in its own update once it shows.
    holder->setVisible(false);
    frames(200);
    holder->setVisible(true);
    frames(1);
    expectSame();
    // Shown by a move from its hidden parent to a shown one, and by a hidden grandparent's showing again.
    holder->setVisible(false);
    frames(9);
    const Ref<Node> moved(pulsed);
    holder->removeChild(pulsed, false);
    root->addChild(pulsed);
    ActionRunner::catchUpShown();
    expectSame();
    pulsed->removeFromParent(false);
    holder->addChild(pulsed);
    holder->setVisible(true);
    root->setVisible(false);
    frames(6);
    EXPECT_NE(pulsed->position(), node->position());
    root->setVisible(true);
    ActionRunner::catchUpShown();
    expectSame();
    // Stopped while hidden, it stands where it would have.
    holder->setVisible(false);
    frames(11);
    pulsed->stopAllActions();
    node->stopAllActions();
    expectSame();
}

/// Notes the length of every step that it takes, and waits while its node is hidden, as a pulse does.
class Recording : public Action {
public:
    explicit Recording(std::vector<float>& steps) : steps_(steps) {}

    void step(float seconds) override { steps_.push_back(seconds); }
    bool isDone() const override { return false; }
    bool waitsWhileHidden() const override { return true; }

private:
    std::vector<float>& steps_;
};

TEST_F(ActionTest, HiddenPulsesTakeNoStepWhileHiddenAndThenEveryFrameThatTheyOweInOrder) {
    std::vector<float> firstSteps, secondSteps, goneSteps, firstOwed, secondOwed, goneOwed;
    auto* first = create<Node>();
    auto* second = create<Node>();
    auto* gone = create<Node>();
    for (Node* each : {first, second, gone}) {
        root->addChild(each);
    }
    first->runAction(create<Recording>(firstSteps));
    second->runAction(create<Recording>(secondSteps));
    gone->runAction(create<Recording>(goneSteps));
    int frame = 0;
    const auto frames = [&](int count, const std::vector<std::vector<float>*>& owing) {
        for (int i = 0; i < count; ++i, ++frame) {
            const float seconds = 1.f / 30 + static_cast<float>(frame % 7) * 1e-3f;
            run(seconds);
            for (std::vector<float>* owed : owing) {
                owed->push_back(seconds);
            }
        }
    };
    first->setVisible(false);
    gone->setVisible(false);
    frames(100, {&firstOwed, &goneOwed});
    EXPECT_TRUE(firstSteps.empty());
    EXPECT_TRUE(goneSteps.empty());
    EXPECT_EQ(secondSteps.size(), 100u);
    secondSteps.clear();
    // One whose node goes while it waits stops where it would have stood.
    gone->removeFromParent();
    EXPECT_EQ(goneSteps, goneOwed);
    second->setVisible(false);
    frames(30, {&firstOwed, &secondOwed});
    // A paused node's pulse owes nothing for the frames that it is paused.
    first->pause();
    frames(10, {&secondOwed});
    first->resume();
    frames(20, {&firstOwed, &secondOwed});
    first->setVisible(true);
    frames(1, {&firstOwed, &secondOwed});
    EXPECT_EQ(firstSteps, firstOwed);
    // An action that does not wait keeps its node's pulse in the frames, and a stop catches up at once.
    second->runAction(moveBy(10, {100, 0}));
    frames(5, {&secondOwed});
    EXPECT_GT(second->position().x, 0);
    second->stopAllActions();
    EXPECT_EQ(secondSteps, secondOwed);
}

TEST_F(ActionTest, AnAnimationShowsItsPicturesFrameByFrameThroughLoopsPausesAndRestarts) {
    // Pictures one game frame long or a little shorter, as the sleeping bubbles' are, on uneven frames.
    std::vector<Ref<SpriteFrame>> pictures;
    for (int i = 0; i < 5; ++i) {
        pictures.push_back(makeRef<SpriteFrame>(nullptr, Rect{{float(i), 0}, {1, 1}}));
    }
    auto* other = create<Sprite>();
    root->addChild(other);
    node->runAction(repeatForever(animate(pictures, 0.03f)));
    other->runAction(sequence({animate(pictures, 0.05f), animate(pictures, 0.05f)->reverse()})->copy());
    std::string shown;
    const auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            run(frame % 4 == 3 ? 0.036f : 1.f / 30);
            for (const Sprite* sprite : {node.get(), other}) {
                shown += char('0' + sprite->textureRect().origin.x);
            }
            shown += ' ';
        }
    };
    frames(9);
    node->pause();
    frames(2);
    node->resume();
    frames(4);
    node->stopAllActions();
    node->runAction(repeatForever(animate(pictures, 0.03f)));
    frames(3);
    EXPECT_EQ(shown, "10 21 32 42 03 14 24 44 03 03 02 11 21 30 40 10 20 30 ");
}

TEST_F(ActionTest, RemovingTheNodeEndsItsSequenceAndFreesEverything) {
    run(1);
    const size_t objects = Object::liveCount();
    int calls = 0;
    auto* child = create<Node>();
    root->addChild(child);
    child->runAction(repeatForever(sequence({delay(1), call([&] { ++calls; }), removeSelf(), call([&] { ++calls; })})));
    create<Node>()->runAction(delay(1));
    run(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Object::liveCount(), objects);
}

}  // namespace
}  // namespace engine
