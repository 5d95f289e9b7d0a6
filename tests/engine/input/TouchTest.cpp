/*
 * Tests how touches, mouse, wheel and keys reach their listeners. Probes write a letter and a sign
 * for each callback into one string, so an expected string gives both who was called and in what
 * order. The dispatcher and the keyboard are shared by the whole process, so tests take their
 * listeners out again. The last test swaps the probes for a text receiver and pastes from the
 * clipboard.
 */
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/InputTranslator.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Layer.h"
#include "support/Gestures.h"
#include "support/SceneTest.h"

namespace engine {
namespace {

using namespace gestures;

/// Writes its letter and a sign for each phase into a shared log.
class Probe : public Layer {
public:
    Probe(std::string* log, char letter) : log_(*log), letter_(letter) {}

    bool touchBegan(Touch& touch) override {
        note('v');
        last = touch.location();
        // Runs inside the dispatch, before the claim is returned, so a test can change the
        // dispatcher halfway through a touch.
        if (onBegan) {
            onBegan();
        }
        return claims;
    }
    void touchMoved(Touch&) override { note('~'); }
    void touchEnded(Touch&) override { note('^'); }
    void touchCancelled(Touch&) override { note('x'); }
    // The list callbacks write one sign a call, however many touches the list holds.
    void touchesBegan(const TouchList&) override { note('v'); }
    void touchesMoved(const TouchList&) override { note('~'); }
    void touchesEnded(const TouchList&) override { note('^'); }
    void touchesCancelled(const TouchList&) override { note('x'); }
    void backKeyPressed() override { note('<'); }

    // What touchBegan returns: false refuses the touch, so its later phases go elsewhere.
    bool claims = true;
    std::function<void()> onBegan;
    Point last;

private:
    void note(char sign) { log_ += {letter_, sign}; }

    std::string& log_;
    char letter_;
};

class TouchTest : public SceneTest {
protected:
    // The dispatcher outlives the test, and its probes write into the test's log.
    ~TouchTest() override {
        for (const Weak<Probe>& made : made_) {
            // Held weakly, as a probe may have died during its test. One already taken out is
            // simply removed again.
            if (Probe* probe = made.get()) {
                dispatcher_.remove(probe);
            }
        }
    }

    Probe* probe(char letter) { return made_.emplace_back(create<Probe>(&log_, letter)).get(); }
    // Empties the log as it reads it, so each check sees only what came since the last.
    std::string taken() { return std::exchange(log_, {}); }

    TouchDispatcher& dispatcher_ = TouchDispatcher::instance();
    std::string log_;
    std::vector<Weak<Probe>> made_;
};

TEST_F(TouchTest, TargetedGoFirstBySmallerPriorityThenByLaterRegistration) {
    Probe* refuser = probe('r');
    refuser->claims = false;
    dispatcher_.addAllAtOnce(probe('s'), INT_MIN);
    dispatcher_.addTargeted(probe('a'), INT_MAX, false);
    dispatcher_.addTargeted(probe('b'), INT_MIN, false);
    dispatcher_.addTargeted(refuser, INT_MIN, true);
    // The second registration changes nothing: the refuser is called once, and still ahead of b,
    // not at 5 between b and a.
    dispatcher_.addTargeted(refuser, 5, true);
    step();

    drag({1, 1}, {9, 9});
    // One line for each phase. Even at INT_MIN the all-at-once probe comes after the targeted
    // ones, and the refuser's wish to swallow has no effect because it did not claim.
    EXPECT_EQ(taken(),
              "rvbvavsv"
              "b~a~s~"
              "b^a^s^");
}

TEST_F(TouchTest, ASwallowedTouchStaysHiddenWhenItsClaimantLeaves) {
    Probe* blocker = probe('b');
    dispatcher_.addAllAtOnce(probe('s'), 0);
    dispatcher_.addTargeted(probe('a'), 1, false);
    dispatcher_.addTargeted(blocker, 0, true);

    press({1, 1});
    dispatcher_.remove(blocker);
    moveTo({5, 5});
    lift({5, 5});
    // The touch is not handed on when its claimant goes: a and s see neither its move nor its
    // lift.
    EXPECT_EQ(taken(), "bv");
}

TEST_F(TouchTest, ChangesDuringADispatchTakeEffectAfterItInOrder) {
    Probe* first = probe('a');
    Probe* second = probe('b');
    // Held strongly because it is registered only during the tap, after a step has passed.
    const Ref<Probe> late = probe('c');
    const Weak<Probe> removed = second;
    dispatcher_.addTargeted(first, 0, false);
    dispatcher_.addTargeted(second, 1, false);
    step();
    first->onBegan = [&] {
        dispatcher_.removeAll();
        dispatcher_.addTargeted(late, 0, false);
    };

    tap({1, 1});
    // b still gets the press, as its removal waits for the dispatch to end, but no lift. The
    // newcomer gets no lift either, not having seen the press.
    EXPECT_EQ(taken(), "avbv");
    EXPECT_EQ(removed.get(), nullptr);
    tap({1, 1});
    EXPECT_EQ(taken(), "cvc^");
}

TEST_F(TouchTest, AHandlerThatTakesTheTouchesCancelsWhatItCameOverButNotThePressThatBringsIt) {
    Probe* earlier = probe('e');
    Probe* covered = probe('c');
    Probe* later = probe('a');
    dispatcher_.addTargeted(earlier, -100, false);
    dispatcher_.addTargeted(covered, -100, false);
    dispatcher_.addTargeted(later, 0, false);
    dispatcher_.addAllAtOnce(probe('s'), 0);
    scene_->addChild(covered);
    auto* cover = create<Layer>();
    cover->setContentSize({10, 10});
    add<Node>()->addChild(cover);

    // A window comes while the finger is down: what it lies over, by its place or by its cover, lets the touch go.
    press({1, 1});
    // Of two with equal priority, the one registered later is asked first, so c comes before e.
    EXPECT_EQ(taken(), "cvevavsv");
    Probe* window = probe('w');
    dispatcher_.addTargeted(window, -50, true);
    dispatcher_.addCover(cover);
    dispatcher_.takeTouches(window);
    lift({1, 1});
    // a and s come after the window's place at -50. c is asked before it but lies in the scene
    // under the cover, while e is in no scene and keeps its touch.
    EXPECT_EQ(taken(), "cxaxsxe^") << "the earlier handler lies outside the cover";
    dispatcher_.removeCover(cover);
    dispatcher_.remove(window);

    // A window that a press opens as it lands leaves that press to end where it began.
    Probe* popup = probe('p');
    later->onBegan = [&] {
        dispatcher_.addTargeted(popup, -50, true);
        dispatcher_.takeTouches(popup);
    };
    dispatcher_.remove(earlier);
    dispatcher_.remove(covered);
    tap({1, 1});
    // The popup asks for the touches in the middle of the press, yet a and s get their lifts and
    // the popup sees nothing.
    EXPECT_EQ(taken(), "avsva^s^");
}

TEST_F(TouchTest, ALayerListensOnlyWhileRunningAndFollowsItsSwitches) {
    Probe* lower = probe('a');
    Probe* upper = probe('b');
    for (Probe* layer : {lower, upper}) {
        layer->setTouchEnabled(true);
        layer->setBackKeyEnabled(true);
    }
    tap({1, 1});
    // Both layers are switched on but not yet in the scene, so neither listens.
    EXPECT_EQ(taken(), "");

    scene_->addChild(lower);
    scene_->addChild(upper);
    lower->setTouchMode(TouchMode::OneByOne);
    upper->setTouchMode(TouchMode::OneByOne);
    tap({1, 1});
    // The layer added later is asked first and keeps the touch to itself, until the other gets a
    // smaller priority.
    EXPECT_EQ(taken(), "bvb^");
    lower->setTouchPriority(-1);
    tap({1, 1});
    EXPECT_EQ(taken(), "ava^");

    lower->removeFromParent();
    upper->setTouchEnabled(false);
    tap({1, 1});
    SDL_Event escape{.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_ESCAPE}}};
    translateInput(escape);
    // The lower layer also has its back key on, but it has left the scene. Switching touches off
    // does not affect the upper layer's back key.
    EXPECT_EQ(taken(), "b<");
}

TEST_F(TouchTest, TheMouseIsAFingerAndTheWheelAPinchThatTapsNothing) {
    Probe* layer = probe('a');
    dispatcher_.addTargeted(layer, 0, true);
    const auto button = [](Uint32 type, int x) {
        translateInput({.button = {.type = type, .button = SDL_BUTTON_LEFT, .x = x, .y = 40}});
    };
    const auto motion = [](int x) { translateInput({.motion = {.type = SDL_MOUSEMOTION, .x = x, .y = 40}}); };

    motion(10);
    button(SDL_MOUSEBUTTONDOWN, 10);
    motion(10);
    motion(20);
    button(SDL_MOUSEBUTTONUP, 20);
    // Motion without a button down and motion to the same place write nothing.
    EXPECT_EQ(taken(), "ava~a^");
    // SDL counts y down from the window's top and the engine up from its bottom, so 40 becomes the
    // height less 40.
    EXPECT_EQ(layer->last, (Point{10, Director::instance().windowSize().height - 40}));

    translateInput({.wheel = {.type = SDL_MOUSEWHEEL, .y = 1}});
    // Two fingers come down, move and are cancelled; without a lift, nothing can take them for a
    // tap.
    EXPECT_EQ(taken(), "avava~a~axax");
}

/// Keeps what is typed into it.
class Typed : public Object, public TextReceiver {
public:
    void insertText(std::string_view utf8) override { text += utf8; }
    void deleteBackward() override {}
    // Written out, so that a line break pasted as a Return key would show in the text.
    void returnPressed() override { text += "<return>"; }
    void endEditing() override {}
    bool coversPoint(Point) const override { return false; }

    std::string text;
};

TEST_F(TouchTest, CtrlVAndShiftInsertTypeTheClipboardsTextAsOneLine) {
    // The clipboard needs SDL's video part, and the dummy driver provides it without a display.
    // The hint counts only if set before the start.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_SetClipboardText("TZ3N DATG\r\nnext\tline"), 0) << SDL_GetError();
    const Ref<Typed> held = makeRef<Typed>();
    Typed& box = *held;
    ASSERT_TRUE(Keyboard::instance().takeFocus(&box));
    const auto press = [](SDL_Keycode key, Uint16 modifiers, Uint8 repeat = 0) {
        translateInput({.key = {.type = SDL_KEYDOWN, .repeat = repeat, .keysym = {.sym = key, .mod = modifiers}}});
    };

    press(SDLK_v, KMOD_LCTRL);
    // The pair of carriage return and line feed becomes one space, and so does the tab.
    EXPECT_EQ(box.text, "TZ3N DATG next line");
    press(SDLK_v, KMOD_LCTRL, 1);
    press(SDLK_v, KMOD_NONE);
    press(SDLK_v, KMOD_LCTRL | KMOD_LALT);
    EXPECT_EQ(box.text, "TZ3N DATG next line") << "a held key, a plain v or AltGr+V pastes nothing";
    box.text.clear();
    press(SDLK_INSERT, KMOD_RSHIFT);
    EXPECT_EQ(box.text, "TZ3N DATG next line");

    // The keyboard outlives this test and must not be left pointing at the receiver.
    Keyboard::instance().dropFocus(&box);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine
