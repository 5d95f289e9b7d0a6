/*
 * Plays taps, drags, back-key closes and clock steps against the game's windows, alerts, waiting
 * layer, help overlay, modal view and edit box, then checks what was reported and what is drawn. A
 * shared fixture puts a button beneath whatever a test opens, and the handlers it installs write
 * into its counters and lists, so an assertion mostly compares those fields after a gesture.
 * Opening, closing and removing are often followed by a one-frame advance before the next
 * measurement or gesture. Several tests open many alerts in one loop, so each round has to clear
 * its own before the next begins.
 */
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/input/ColorLayer.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/text/RichText.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "support/Gestures.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/badge/ResCreator.h"
#include "ui/widget/stubEditBoxDelegate.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/LoadingLayer.h"
#include "ui/widget/window/ModalView.h"
#include "ui/widget/window/SelectionTableWindow.h"
#include "ui/widget/window/TextureTabWindow.h"
#include "ui/widget/window/WindowHelpView.h"

namespace {

using engine::Point;
using testing::ElementsAre;
using testing::Pair;

// Fixture whose fields are the only record of what the handlers saw. They start at zero or empty
// and are not reset inside a test, so counts add up: a second window closed in the same test
// brings closes_ to 2.
class WindowTest : public ViewTest {
protected:
    // A spot that the window made by open() does not cover, with the button below_ on it. One tap
    // here therefore asks two questions: does the thing on top react to an outside tap, and does
    // the touch leak through to the button.
    static constexpr Point kCorner{40, 40};

    WindowTest() {
        below_ = show(engine::create<engine::Button>("below"));
        below_->setPosition(kCorner);
        // Counts touches that got past whatever lies on top. Tests expect 0 while something blocks
        // and 1 once the way is free.
        below_->addHandler([this] { ++touchesBelow_; });
    }

    // Builds a two-tab window and shows it. The order matters for later checks: tabs are added
    // before setTab(1) picks one, and the close handler is attached before the window is on
    // screen.
    AdvancedWindow* open(advancedWindow::TabType type) {
        auto* window = AdvancedWindow::createWithSize({700, 400}, kWindowTouchPriority);
        window->setTabType(type);
        window->addTab({}, 1, "Army", "icon_tab_army.png", true);
        // Only this second tab carries a callback, which receives its tab id as a boxed integer.
        // Tapping "Clans" therefore leaves tab_ at 2, while selecting tab 1 leaves the field
        // alone.
        window->addTab(
            {.callback = engine::EventHandler([this](engine::Object* id, int) { tab_ = engine::unbox<int>(id); }),
             .view = engine::create<engine::Label>("Second view"),
             .tabId = 2,
             .label = "Clans",
             .iconFile = "icon_tab_clans.png"});
        window->setTab(1);
        window->setCountFotTab(1, 3);
        window->setPosition({640, 150});
        // The one place where this window's closing is counted. An outside tap and
        // closeCurrentWindow() also raise closes_, so both end in this handler, and the handler
        // itself has to take the window off the scene.
        window->getCloseButton()->addHandler([this, window] {
            ++closes_;
            window->removeFromParent();
        });
        return show(window);
    }

    // Makes an alert handler that stores the answer's tag with its unboxed integer. An alert shown
    // with 3 and 25 whose "Collect" is tapped appends (3, 25), and the order of the entries is the
    // order of the answers.
    AlertHandler recorder() {
        return [this](int tag, engine::Object* object) { answers_.emplace_back(tag, engine::unbox<int>(object)); };
    }

    WindowManagerOld& windows_ = WindowManagerOld::current();
    engine::Button* below_ = nullptr;
    int touchesBelow_ = 0;
    int closes_ = 0;
    int tab_ = 0;
    std::vector<std::pair<int, int>> answers_;
};

TEST_F(WindowTest, TabbedWindowClosesOnceOnATapOutsideOrTheBackKeyAndLetsNoTouchThrough) {
    open(advancedWindow::TAB_TOP);
    shot("tabs-top");
    // Starts inside the window and ends on the outside spot. It must not count as an outside tap,
    // which the closes_ == 0 check after the tab switch confirms together with the plain tap
    // inside.
    driver_.drag({640, 300}, kCorner);
    driver_.tap(Point{640, 300});
    driver_.tap("Clans");
    EXPECT_TRUE(driver_.shows("Second view"));
    EXPECT_EQ(tab_, 2);
    EXPECT_EQ(closes_, 0);
    driver_.tap(kCorner);
    EXPECT_EQ(closes_, 1);

    // This second window is opened after the first was removed by its handler, so the back key has
    // just one window to close and closes_ goes from 1 to 2.
    open(advancedWindow::TAB_LEFT)->setHeaderIcon("icon_tab_castle.png");
    shot("tabs-left");
    EXPECT_TRUE(windows_.closeCurrentWindow());
    // Lets a frame pass after the close. The next closeCurrentWindow() must then find nothing and
    // return false, which shows that one back key closes one window once.
    driver_.advance(kFrameSeconds);
    EXPECT_FALSE(windows_.closeCurrentWindow());
    EXPECT_EQ(closes_, 2);
    EXPECT_EQ(touchesBelow_, 0);
    driver_.tap("below");
}

TEST_F(WindowTest, APressBegunBeforeAWindowOrAnAlertOpensDoesNotFireUnderItOnTheLift) {
    // Ahead of the frames' own blockers, as the buttons of the screens' bars are.
    below_->setTouchPriority(-1);
    // Pairs a label for the failure trace with the way to put something over the button. Both
    // cases run through the same press, open, lift sequence below.
    const std::pair<const char*, std::function<void()>> openers[] = {
        {"window", [&] { open(advancedWindow::TAB_TOP); }},
        {"alert", [] { AlertBoxView::showAlertDefault(AlertPreset::QuitGame); }},
    };
    for (const auto& [what, opener] : openers) {
        SCOPED_TRACE(what);
        // The press lands while the button is still uncovered, and the opener runs before the
        // finger lifts. The button has thus already taken the touch, and the cover has to cancel
        // it rather than merely block new ones.
        gestures::press(kCorner);
        opener();
        driver_.advance(kFrameSeconds);
        gestures::lift(kCorner);
        EXPECT_EQ(touchesBelow_, 0);
        // Doubles as cleanup: the left side closes the window in the first round, and in the
        // second an open alert satisfies the check and is then dismissed through "No". Without
        // this the next round would start with the button already covered.
        EXPECT_TRUE(windows_.closeCurrentWindow() || windows_.hasOpenAlert());
        if (windows_.hasOpenAlert()) {
            driver_.tap("No");
        }
        driver_.advance(kFrameSeconds);
    }
    // Control step: with both covers gone a full tap must count, which proves that the zeros above
    // came from the covers and not from a dead button.
    driver_.tap(kCorner);
    EXPECT_EQ(touchesBelow_, 1) << "a press begun with nothing over the button still fires";
}

TEST_F(WindowTest, FramedWindowReportsTabChangesAndClosesUnlessDisabled) {
    TextureTabWindow* window = TextureTabWindow::load();
    std::vector<unsigned> selected;
    // Connected before selectTab(9) so that the selection made in code is recorded as well as the
    // ones made by tapping.
    window->tabSelected.connect([&](unsigned id) { selected.push_back(id); });
    // This handler only counts and does not remove the window, so the pointer is still used after
    // the close button is tapped.
    window->getCloseSignal().connect([&] { ++closes_; });
    window->addTab(5, 10632, "icon_tab_army.png", TextureTabWindow::STYLE_SHOP);
    window->addTab(9, 34729, "icon_tab_adventures.png", TextureTabWindow::STYLE_BUILDING);
    show(window)->selectTab(9);
    shot("texture-tabs");
    driver_.tap("Scout");
    driver_.tap("Attack");
    // Three selections yield two reports. 9 comes from selectTab, one tap hits the tab that is
    // already selected and adds nothing, and the other moves to tab 5.
    EXPECT_THAT(selected, ElementsAre(9, 5));

    driver_.tap("closeButton");
    // From here neither the outside tap nor the back key may raise the signal, so closes_ stays at
    // the 1 that the close button gave.
    window->getTextureWindow()->disableCloseOnBackClick();
    driver_.tap(kCorner);
    windows_.closeCurrentWindow();
    EXPECT_EQ(closes_, 1);
}

TEST_F(WindowTest, AlertTakesTouchesAndTheBackKeyUntilAButtonAnswers) {
    open(advancedWindow::TAB_TOP);
    AlertBoxView::showAlertDefault(AlertPreset::StorageFull, recorder(), 3, 25);
    // With the alert above the window, the outside tap and the back key must both stop at the
    // alert. closes_ is still 0 afterwards, and the alert is still there to be answered by
    // "Collect".
    driver_.tap(kCorner);
    windows_.closeCurrentWindow();
    driver_.tap("Collect");
    EXPECT_THAT(answers_, ElementsAre(Pair(3, 25)));
    EXPECT_FALSE(windows_.hasOpenAlert());
    EXPECT_EQ(closes_, 0);

    AlertBox* alert = AlertBoxView::showAlertDefault(AlertPreset::QuitGame);
    // Removes the alert from inside its own signal, so the alert has to survive being taken down
    // while it is still reporting the press. The tap on the corner afterwards reaches the window
    // again and closes it.
    alert->buttonPressed.connect([alert] { alert->removeAlert(); });
    driver_.tap("No");
    driver_.tap(kCorner);
    EXPECT_EQ(closes_, 1);
}

TEST_F(WindowTest, AnAlertsCrossAnswersWithTheCloseTagAndItsButtonsStillAnswerTheirOwn) {
    AlertBoxView::showAlertDefault(AlertPreset::StorageFull, recorder(), 3, 25);
    ASSERT_TRUE(driver_.shows("AlertBox/closeButton"));
    shot("alert-cross");
    EXPECT_FALSE(driver_.shows("AlertBox/textureWindow/closeButton")) << "one cross, and it is the alert's";
    driver_.tap("AlertBox/closeButton");
    EXPECT_FALSE(windows_.hasOpenAlert());
    AlertBoxView::showAlertDefault(AlertPreset::StorageFull, recorder(), 3, 25);
    driver_.tap("Upgrade");
    // The first pair is the cross: it answers with the close tag and 0 instead of the 3 and 25
    // passed in. The second is "Upgrade", which answers with tag 0 but keeps the 25, so tag 0 is
    // an ordinary button here and must differ in meaning from the close tag.
    EXPECT_THAT(answers_, ElementsAre(Pair(AlertBox::kCloseTag, 0), Pair(0, 25)));
}

TEST_F(WindowTest, EveryPresetHasItsTextsAndPictures) {
    // Walks the preset numbers from 0 to 110 inclusive. Adding a preset or filling a gap means
    // changing this bound or the two exceptions below.
    for (int number = 0; number <= 110; ++number) {
        // Numbers divisible by four get the amount 50 and the rest get 0, so texts are built both
        // with and without an amount across the range.
        AlertBox* alert = AlertBoxView::showAlertDefault(AlertPreset{number}, {}, 1, number % 4 ? 0 : 50,
                                                         engine::box<std::string>("Aldric"));
        // Both directions are checked: numbers 88 and 110 must give no alert, and the others must
        // give one. Being an ASSERT, it ends the whole loop at the first number that breaks the
        // rule.
        ASSERT_EQ(alert == nullptr, number == 88 || number == 110) << number;
        if (alert) {
            // A percent sign left anywhere in the dumped scene means that a placeholder in some
            // text was not filled in. It also means that no preset text may show a literal percent
            // sign.
            EXPECT_EQ(driver_.dump().find('%'), std::string::npos) << number;
            if (number == 8 || number == 17 || number == 38) {
                shot("alert-" + std::to_string(number));
            }
            alert->removeAlert();
        }
    }
}

TEST_F(WindowTest, TheVideosDiamondsReadAsItsRewardNotItsPrice) {
    AlertBox* alert = AlertBoxView::showAlertDefault(AlertPreset::WatchAd, {}, 1, 5);
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(driver_.shows("AlertBox/5"));
    EXPECT_TRUE(driver_.shows(
        "AlertBox/A video earns you the diamonds shown below as a reward. It may use mobile data: watch it now?"));
    shot("alert-video");
}

TEST_F(WindowTest, ALostConnectionOffersToTryAgain) {
    AlertBox* alert = AlertBoxView::showAlertDefault(AlertPreset::ConnectionLost);
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(driver_.shows("AlertBox/Try again"))
        << "the finder's refresh shares the text; it offers no targets here";
    alert->removeAlert();
}

TEST_F(WindowTest, AnAlertEndsBelowItsTextWithItsButtonsUnderItAndKeepsWhatItShowsOnItsBoard) {
    const std::string story =
        "The caravan from the northern pass has not returned. Scouts report fresh tracks in the snow and a broken "
        "wheel by the river. The elders ask that no one leaves the walls after dark until the road is safe again.";
    // One alert to measure: how to open it, and whether its buttonNode is expected to have
    // children. That flag also selects which spacing rule applies at the end of the loop.
    struct Case {
        const char* name;
        std::function<AlertBox*()> open;
        bool buttons;
    };
    const Case cases[] = {
        {"text",
         [] {
             return AlertBoxView::showAlert(AlertBox::PIC_ALERT_04, "Attention", "Please do not write in capitals.");
         },
         false},
        {"no-picture", [] { return AlertBoxView::showAlertDefault(AlertPreset::ServerClosed); }, false},
        {"long", [&] { return AlertBoxView::showAlert(AlertBox::PIC_ALERT_01, "Attention", story); }, false},
        {"markup", [&] { return AlertBoxView::showAlertWithTags(AlertBox::PIC_ALERT_02, "Attention", story); }, false},
        {"content",
         [] {
             // Extra content passed to the alert. It comes back from getContent() and is measured
             // along with the words, so this case shows whether the board grows to hold it.
             ResCreator* reward = ResCreator::create(cm::DIAMOND, 25, engine::kWhite);
             reward->setAnchor({0.5f, 1});
             return AlertBoxView::showAlertDefault(AlertPreset::FacebookPage, {}, 0, 0, reward);
         },
         false},
        {"one-button",
         [] {
             return AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, "Attention", "The clan has no room for you.", {},
                                            {AlertBox::button("OK", AlertBox::GREEN, 1)});
         },
         true},
        {"priced-buttons",
         [this] { return AlertBoxView::showAlertDefault(AlertPreset::StorageFull, recorder(), 3, 25); }, true},
    };
    // Height of the alert as the layout file gives it, taken before any alert is fitted to its
    // text. Alerts with buttons must come out shorter than this.
    const float layoutHeight = loadLayout<AlertBox>("AlertBox")->contentSize().height;
    const engine::Rect screen{{}, engine::Director::instance().visibleSize()};
    // Containment with half a point of slack on each side, so that rounding in the world boxes
    // does not count as sticking out.
    const auto inside = [](const engine::Rect& outer, const engine::Rect& inner) {
        return inner.minX() >= outer.minX() - 0.5f && inner.maxX() <= outer.maxX() + 0.5f &&
               inner.minY() >= outer.minY() - 0.5f && inner.maxY() <= outer.maxY() + 0.5f;
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        AlertBox* alert = one.open();
        ASSERT_NE(alert, nullptr);
        driver_.advance(kFrameSeconds);
        shot(std::string("alert-board-") + one.name);
        const engine::Rect board = findNamed<engine::Node>(*alert, "frameSprite")->worldBoundingBox();
        EXPECT_NEAR(board.midX(), screen.midX(), 0.5f);
        EXPECT_NEAR(board.midY(), screen.midY(), 0.5f) << "the board is centred";

        // What the player reads or taps, and how far down it goes.
        std::vector<engine::Rect> parts{findNamed<engine::Node>(*alert, "messageLayerBackground")->worldBoundingBox()};
        // The picture stands over the board's left edge, on purpose.
        for (const engine::Node* picture : findNamed<engine::Node>(*alert, "picNode")->children()) {
            // Squeezes the picture to zero width at the board's middle, so the containment check
            // below judges only its vertical extent.
            engine::Rect place = picture->worldBoundingBox();
            place.origin.x = board.midX();
            place.size.width = 0;
            parts.push_back(place);
        }
        if (alert->getContent()) {
            parts.push_back(alert->getContent()->worldBoundingBox());
        }
        // Y grows upwards, so the smallest minY is the lowest edge. This value covers words,
        // picture and content together and has to be taken before the buttons join parts, or it
        // would measure the buttons themselves.
        float lowestAbove = board.maxY();
        for (const engine::Rect& part : parts) {
            lowestAbove = std::min(lowestAbove, part.minY());
        }
        // Foot of the words and the content without the picture, because the buttons must stay
        // clear of the text but may stand beside the picture.
        float wordsFoot = findNamed<engine::Node>(*alert, "messageLayerBackground")->worldBoundingBox().minY();
        if (alert->getContent()) {
            wordsFoot = std::min(wordsFoot, alert->getContent()->worldBoundingBox().minY());
        }
        // Starts at the board's top, so an alert without a picture cannot pass the spacing check
        // on the picture's account.
        float pictureFoot = board.maxY();
        for (const engine::Node* picture : findNamed<engine::Node>(*alert, "picNode")->children()) {
            pictureFoot = std::min(pictureFoot, picture->worldBoundingBox().minY());
        }
        const engine::Node* row = findNamed<engine::Node>(*alert, "buttonNode");
        // Highest point of the button row, prices included. It starts at the board's bottom edge,
        // which is where it stays when the row is empty.
        float rowTop = board.minY();
        for (const engine::Node* button : row->children()) {
            parts.push_back(button->worldBoundingBox());
            rowTop = std::max(rowTop, button->worldBoundingBox().maxY());
            // Its price floats over it.
            for (const engine::Node* price : button->children()) {
                rowTop = std::max(rowTop, price->worldBoundingBox().maxY());
            }
        }
        EXPECT_EQ(!row->children().empty(), one.buttons);
        float lowest = board.maxY();
        for (const engine::Rect& part : parts) {
            EXPECT_TRUE(inside(board, part))
                << part.minY() << "-" << part.maxY() << " off the board " << board.minY() << "-" << board.maxY();
            lowest = std::min(lowest, part.minY());
        }
        if (one.buttons) {
            // The row comes up under the words, as far as the picture beside them leaves room.
            EXPECT_LT(alert->contentSize().height, layoutHeight) << "a short message keeps the layout's tall board";
            EXPECT_LE(rowTop, wordsFoot + 0.5f) << "the buttons or their prices run into the words";
            // Limits the empty band over the row. With scaled(30) equal to 30, a row top of 160
            // under a lowest edge of 185 leaves 25 and passes, while an edge at 200 leaves 40 and
            // needs the picture to reach nearly to the board's foot.
            EXPECT_TRUE(lowestAbove - rowTop <= scaled(30) || pictureFoot - board.minY() <= scaled(30))
                << "an empty band from " << rowTop << " to " << lowestAbove << " over the buttons";
        } else {
            EXPECT_LE(lowest - board.minY(), scaled(30)) << "an empty band under the text";
        }
        // Goes through the cross in each case, with or without buttons, and so also clears the
        // alert for the next round.
        driver_.tap("AlertBox/closeButton");
        EXPECT_FALSE(windows_.hasOpenAlert()) << "its cross closes it";
        driver_.advance(kFrameSeconds);
    }
}

TEST_F(WindowTest, AMarkupAlertsBoxHoldsItsDrawnTextAndBreaksItsLinesWhereTheMessageDoes) {
    const std::string raid =
        "Mirela came with [img=mini_gold] 1200 [img=mini_gem] 8 on her carts and left with nothing. Brannoch held "
        "off the walls twice, then carried off [OT=17,spec=1,count=300] and [OT=17,spec=2,count=150].";
    const std::string told = raid + " " + raid + " " + raid;
    // Holds four line breaks but is listed with three: the empty line in the middle counts, and
    // the break at the very end opens no further line. The expected height is therefore 3 + 1 = 4
    // lines.
    const std::string lines = "The walls held.\nThe garrison is home again.\n\nNo one was lost.\n";
    struct Case {
        const char* name;
        std::string message;
        size_t breaks;  // line breaks that the message asks for
    };
    for (const Case& one : {Case{"long", told, 0}, Case{"lines", lines, 3}}) {
        SCOPED_TRACE(one.name);
        AlertBox* alert = AlertBoxView::showAlertWithTags(AlertBox::PIC_ALERT_05, "Garrison", one.message, {},
                                                          {AlertBox::button("OK", AlertBox::GREEN, 1)});
        driver_.advance(kFrameSeconds);
        shot(std::string("alert-markup-") + one.name);
        const engine::Node& layer = *findNamed<engine::Node>(*alert, "messageLayer");
        const engine::RichText* text = nullptr;
        // Keeps the first rich text found among the children and passes over other kinds of node.
        for (const engine::Node* child : layer.children()) {
            text = text ? text : dynamic_cast<const engine::RichText*>(child);
        }
        ASSERT_NE(text, nullptr);
        const engine::Rect box = findNamed<engine::Node>(*alert, "messageLayerBackground")->worldBoundingBox();
        const engine::Rect drawn = text->worldBoundingBox();
        const engine::Rect board = findNamed<engine::Node>(*alert, "frameSprite")->worldBoundingBox();
        EXPECT_GE(drawn.minY(), box.minY()) << "the text runs out of its box";
        EXPECT_LE(drawn.maxY(), box.maxY()) << "the text runs out of its box";
        // Upper bound that complements the two checks above. Those catch a box that is too small
        // for the drawn text, and this one catches a box sized for a longer string, such as the
        // markup before its tags become pictures.
        EXPECT_LE(box.size.height, drawn.size.height + scaled(64) + 1) << "the box follows another text";
        EXPECT_LE(box.maxY(), board.maxY()) << "the box runs off the board";
        EXPECT_GE(box.minY(), board.minY()) << "the box runs off the board";
        for (const engine::Node* button : findNamed<engine::Node>(*alert, "buttonNode")->children()) {
            EXPECT_LT(button->worldBoundingBox().maxY(), box.minY()) << "the button lies over the text";
            EXPECT_GE(button->worldBoundingBox().minY(), board.minY()) << "the button runs off the board";
        }
        if (one.breaks > 0) {
            // A second alert with a single line, opened only to learn the height of one line in
            // this style. It is removed before the alert under test, so the round ends with
            // neither left.
            AlertBox* flat = AlertBoxView::showAlertWithTags(AlertBox::PIC_ALERT_05, "Garrison", "The walls held.");
            driver_.advance(kFrameSeconds);
            const engine::Node& flatLayer = *findNamed<engine::Node>(*flat, "messageLayer");
            float oneLine = 0;
            for (const engine::Node* child : flatLayer.children()) {
                if (dynamic_cast<const engine::RichText*>(child)) {
                    oneLine = child->contentSize().height;
                }
            }
            EXPECT_NEAR(text->contentSize().height, oneLine * static_cast<float>(one.breaks + 1), 1)
                << "each break starts a line, and the last adds none";
            flat->removeAlert();
        }
        alert->removeAlert();
        driver_.advance(kFrameSeconds);
    }
}

TEST_F(WindowTest, AnAlertsButtonsAreGreenOrBlueByStyleAndTheRowEndsAtTheFirstGap) {
    const auto style = [](int value) { return static_cast<AlertBox::AButtons>(value); };
    // Styles 1 and 7 lie just outside the accepted range of 2 to 6 and must yield no button.
    EXPECT_EQ(AlertBox::button("None", style(1), 1), nullptr);
    EXPECT_EQ(AlertBox::button("None", style(7), 1), nullptr);
    // The null entry acts as the end of the row: five buttons come before it, and "After" must not
    // appear although it is a valid button itself.
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, "Attention", "Which?", {},
                            {AlertBox::button("Two", style(2), 2), AlertBox::button("Three", style(3), 3),
                             AlertBox::button("Four", style(4), 4), AlertBox::button("Five", style(5), 5),
                             AlertBox::button("Six", style(6), 6), nullptr, AlertBox::button("After", style(2), 7)});
    driver_.advance(kFrameSeconds);
    shot("alert-styles");
    engine::SpriteFrame* green = ContentManager::current().spriteFrame("button_texture_green_normal.png");
    engine::SpriteFrame* blue = ContentManager::current().spriteFrame("button_texture_blue_normal.png");
    for (const auto& [title, frame] : std::vector<std::pair<std::string, engine::SpriteFrame*>>{
             {"Two", green}, {"Three", green}, {"Four", blue}, {"Five", green}, {"Six", blue}}) {
        const engine::Node* button = driver_.find("AlertBox/" + title);
        // The search by title may end on a node inside the button, so this climbs through the
        // parents to the button that carries the background. Reaching the root leaves null, which
        // the assertion below reports with the title.
        while (button && !dynamic_cast<const engine::Button*>(button)) {
            button = button->parent();
        }
        ASSERT_NE(button, nullptr) << title;
        // Compares frame pointers, which works because the expected frames are fetched by name
        // from the same content manager.
        EXPECT_EQ(dynamic_cast<const engine::Button*>(button)->background()->frame(), frame) << title;
    }
    EXPECT_FALSE(driver_.shows("AlertBox/After")) << "nothing after the gap";
    driver_.tap("AlertBox/Three");
    EXPECT_FALSE(windows_.hasOpenAlert());
}

TEST_F(WindowTest, WaitingLayerBlocksAllButAlertsAndReportsItsEnd) {
    LoadingLayer* layer = LoadingLayer::create();
    layer->setCloseCallback([&] { ++closes_; });
    layer->activate(false);
    // Activated twice but ended once below. That single call must free the screen and report once,
    // so activations do not add up.
    layer->activate(true);
    shot("waiting");
    driver_.tap(kCorner);
    AlertBoxView::showAlertDefault(AlertPreset::Confirm);
    driver_.tap("Yes");
    layer->disactivate();
    driver_.tap(kCorner);
    // Of the two corner taps, the first is swallowed by the active layer and the second, after the
    // layer has ended, gets through.
    EXPECT_EQ(touchesBelow_, 1);
    EXPECT_EQ(closes_, 1);
}

TEST_F(WindowTest, SelectionWindowSortsItsItemsAndReportsThePickedOne) {
    // Smallest delegate the window needs. The item id travels in the cell's tag: tableCellAtIndex
    // writes it and getIdFromCell reads it back, so ids used here must fit an int.
    struct Numbers : SelectionTableDelegate {
        engine::Size cellSizeForTable() const override { return {150, 180}; }
        int64_t getIdFromCell(const engine::TableCell* cell) const override { return cell->tag(); }
        bool compareItems(int64_t a, int64_t b) override { return a < b; }
        engine::TableCell* tableCellAtIndex(engine::TableView*, int64_t id) const override {
            auto* cell = engine::create<engine::TableCell>();
            cell->setTag(static_cast<int>(id));
            return cell;
        }
    } numbers;
    SelectionTableWindow* window = SelectionTableWindow::load(&numbers);
    window->pushItemId(7);
    window->pushItemId(4);
    // The ids go in as 7, 4 and compareItems orders them ascending, so 4 has to be in the first
    // place before the table is shown.
    window->sortItems();
    window->itemSelected.connect([&](int64_t id) { tab_ = static_cast<int>(id); });
    show(window);
    // Cells measure 150 by 180, so the local point (40, 90) falls in the first one. A result of 7
    // would mean that the sort had no effect.
    driver_.tap(driver_.wait("selectionTableLayer").toWorld({40, 90}));
    EXPECT_EQ(tab_, 4);
    // Takes the window down while numbers, its delegate on this function's stack, is still alive.
    window->removeFromParent();
}

TEST_F(WindowTest, HelpComesUpByItselfOnlyUntilItWasClosedOnce) {
    auto* help = dynamic_cast<WindowHelpView*>(show(engine::LayoutReader::parse("help", R"(
        <WindowHelpView size="600,400" at="300,200">
            <Node><ColorLayer name="layerCurtain" color="#000000aa"/></Node>
            <Layer name="layerHoles"><ColorLayer size="200,100" at="50,50"/></Layer>
            <Layer name="layerFrames"/>
            <Label name="overHole" style="light" text="Over the hole" at="150,100"/>
            <Label name="onCurtain" style="light" text="On the curtain" at="450,300"/>
            <Button name="buttonHelpClose" style="close" at="100%" selector="onButtonHelpClosePress"/>
        </WindowHelpView>)")));
    // Ties the action to the help node. The same invocation is handed to both autoshow calls, so
    // the only difference between them is that the help was closed in between.
    const engine::Invocation showHelp(help, [help] { help->setVisible(true); });
    help->autoshow(pb::client::SHOP, showHelp);
    driver_.wait("buttonHelpClose", 1);
    shot("help");
    // The text over the hole gets a dark veil of its own; the one on the curtain needs none.
    std::vector<engine::Rect> veils;
    for (const engine::Node* child : help->children()) {
        if (child->name() == "helpVeil") {
            veils.push_back(child->worldBoundingBox());
        }
    }
    // The hole spans 50 to 250 by 50 to 150, so the label at (150, 100) sits over it and the one
    // at (450, 300) does not. Exactly one veil is expected.
    ASSERT_EQ(veils.size(), 1u);
    const engine::Rect over = driver_.wait("overHole").worldBoundingBox();
    EXPECT_TRUE(veils[0].contains(over.origin) && veils[0].contains({over.maxX(), over.maxY()}));
    // Showing the help again must reuse or replace the veil, because stacking a second one would
    // darken the text's background further.
    help->setVisible(true);
    EXPECT_EQ(std::count_if(help->children().begin(), help->children().end(),
                            [](const engine::Node* child) { return child->name() == "helpVeil"; }),
              1);
    driver_.tap("buttonHelpClose");
    // Closing has recorded SHOP in the client data, so this request must be ignored. The full
    // second matches the time allowed for the help to appear at first, which rules out a late
    // showing.
    help->autoshow(pb::client::SHOP, showHelp);
    driver_.advance(1);
    EXPECT_FALSE(help->isVisible());
    EXPECT_THAT(Client::sharedInstance()->getClientData().helpshaveshown(), ElementsAre(pb::client::SHOP));
}

TEST_F(WindowTest, ATapAnywhereClosesTheHelp) {
    int pressed = 0;
    auto* under = engine::create<engine::Button>();
    under->setContentSize({200, 200});
    under->setPosition({100, 100});
    under->setTouchPriority(kFirstTouchPriority + 89);
    under->addHandler(under, [&] { ++pressed; });
    show(under);
    auto* help = dynamic_cast<WindowHelpView*>(show(engine::LayoutReader::parse("help", R"(
        <WindowHelpView size="600,400" at="300,200">
            <Node><ColorLayer name="layerCurtain" color="#000000aa"/></Node>
            <Layer name="layerHoles"><ColorLayer size="200,100" at="50,50"/></Layer>
            <Layer name="layerFrames"/>
            <Button name="buttonHelpClose" style="close" at="100%" selector="onButtonHelpClosePress"/>
        </WindowHelpView>)")));
    help->autoshow(pb::client::SHOP, engine::Invocation(help, [help] { help->setVisible(true); }));
    driver_.wait("buttonHelpClose", 1);
    // As through a hole, the tap also presses what it falls on.
    driver_.tap(*under);
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(pressed, 1);
    EXPECT_THAT(Client::sharedInstance()->getClientData().helpshaveshown(), ElementsAre(pb::client::SHOP));

    // Shows the help directly, bypassing autoshow, and closes it a second time. The list must
    // still hold SHOP once, so closing again adds no duplicate.
    help->setVisible(true);
    driver_.tap("buttonHelpClose");
    EXPECT_FALSE(help->isVisible());
    EXPECT_THAT(Client::sharedInstance()->getClientData().helpshaveshown(), ElementsAre(pb::client::SHOP));
}

TEST_F(WindowTest, TheHelpsCurtainDarkensTheWholeScreenButItsHoles) {
    // The brightness checks need real pixels, so a headless window of the director's frame size is
    // created when the fixture has none yet.
    if (!window_) {
        const engine::Size frame = engine::Director::instance().frameSize();
        window_.emplace(engine::Window::Options{
            .width = static_cast<int>(frame.width), .height = static_cast<int>(frame.height), .headless = true});
    }
    // A white sheet behind everything gives each sampled pixel a known starting value: 255 where
    // nothing covers it and a computable grey under the curtain.
    show(engine::create<engine::ColorLayer>(engine::Rgba{255, 255, 255, 255},
                                            engine::Director::instance().visibleSize()))
        ->setZOrder(-1);
    auto* help = dynamic_cast<WindowHelpView*>(show(engine::LayoutReader::parse("help", R"(
        <WindowHelpView size="600,400" at="300,200">
            <Node><ColorLayer name="layerCurtain" color="#000000b4"/></Node>
            <Layer name="layerHoles"><ColorLayer size="200,100" at="50,50"/></Layer>
            <Layer name="layerFrames"/>
            <Button name="buttonHelpClose" style="close" at="100%" selector="onButtonHelpClosePress"/>
        </WindowHelpView>)")));
    help->setVisible(true);
    driver_.advance(0.1f);
    const engine::Image screen = window_->screenshot();
    // Turns a point into a pixel and reads its green channel, which is enough for greys. Image
    // rows run from the top while points run from the bottom: at 2 pixels per point, y = 10
    // becomes row height - 1 - 20.
    const auto brightness = [&](engine::Point point) {
        const float pixels = engine::Director::instance().pixelsPerPoint();
        return screen.at(static_cast<int>(point.x * pixels), screen.height - 1 - static_cast<int>(point.y * pixels)).g;
    };
    // The hole is where its frame stands.
    const engine::Rect hole = driver_.wait("layerFrames").children().front()->worldBoundingBox();
    const engine::Rect window = help->worldBoundingBox();
    EXPECT_EQ(brightness(hole.center()), 255);
    // 70 % black over white, in the window and around it.
    for (const engine::Point point : {window.origin + engine::Point{400, 300}, engine::Point{10, 10},
                                      engine::Point{window.maxX() + 100, window.minY() + 50}}) {
        // The curtain's alpha b4 is 180 of 255, which leaves 255 - 180 = 75 of the white.
        EXPECT_NEAR(brightness(point), 75, 3) << point.x << ", " << point.y;
    }
}

TEST_F(WindowTest, DueAutoShowsJoinTheQueueOneAtATimeAndTheEarlierTimeHolds) {
    windows_.pushAutoShowState(WindowManagerOld::NEWS, false);
    windows_.pushAutoShowStateAtTime(WindowManagerOld::EPIC_DROP, 50, false);
    // Same state again with a later time and the other flag. The earlier entry, 50 with false, has
    // to win, or the state would not be due at 100 at all.
    windows_.pushAutoShowStateAtTime(WindowManagerOld::EPIC_DROP, 900, true);
    windows_.pushAutoShowStateAtTime(WindowManagerOld::RARE_DROP, 60, true);
    windows_.onServerTime(100);
    // Two timed states are due at 100, yet just one joins per call. RARE_DROP, pushed with true,
    // lands ahead of NEWS, which was already waiting.
    EXPECT_THAT(windows_.getAutoShowQueue(), ElementsAre(WindowManagerOld::RARE_DROP, WindowManagerOld::NEWS));
    windows_.onServerTime(100);
    // The second call at the same time brings in the remaining one. It goes to the back, so it has
    // kept the false of its first push.
    EXPECT_EQ(windows_.getAutoShowQueue().back(), WindowManagerOld::EPIC_DROP);
}

TEST_F(WindowTest, ShortenedTextEndsOnAWholeCharacter) {
    auto* label = engine::create<engine::Label>();
    for (const float width : {90.f, 97.f, 104.f}) {
        alignStringOnMaxWidth(label, width, "Владычица морская");
        EXPECT_TRUE(label->text().ends_with("..."));
        // Each Cyrillic letter takes two bytes in UTF-8 and the dots take three, so five letters
        // give 13 bytes and half a letter more would give 14. The widths must cut inside the first
        // word, since the one-byte space would also make the size even.
        EXPECT_EQ(label->text().size() % 2, 1u) << label->text();
    }
}

TEST_F(WindowTest, AModalViewKnowsTheInsideOfAPlacedAndScaledBase) {
    auto* base = show(engine::create<engine::Node>());
    base->setContentSize({100, 100});
    base->setPosition({600, 300});
    base->setScale(2);
    const engine::Ref<GraphicUtils::ModalView> modal = GraphicUtils::ModalView::createWithTouchDelegate(base);
    std::string taps;
    modal->setOnIn(engine::EventHandler([&](engine::Object*, int) { taps += "in "; }));
    modal->setOnOut(engine::EventHandler([&](engine::Object*, int) { taps += "out "; }));

    // Two points inside the base and one 5 units past its right edge, given in its own
    // coordinates. toWorld applies position and scale, so a modal that ignored the scale of 2
    // would take the second point for an outside one.
    for (const Point local : {Point{5, 5}, Point{95, 95}, Point{105, 50}}) {
        driver_.tap(base->toWorld(local));
    }
    driver_.tap(kCorner);
    modal->resume();
    EXPECT_EQ(taps, "in in out out ");
    EXPECT_EQ(touchesBelow_, 0);
}

TEST_F(WindowTest, AnEditBoxForgetsItsProxyButNotTheProxysSuccessor) {
    auto* box = show(engine::create<engine::EditBox>(engine::Size{200, 40}));
    auto* first = stubEditBoxDelegate::createTS(nullptr, box);
    // Replaces the first proxy as the box's delegate. Deleting the first afterwards must leave
    // this one in place, so a proxy may clear the box's delegate only while it is still the
    // current one.
    auto* second = stubEditBoxDelegate::createTS(nullptr, box);
    first->safeDelete();
    EXPECT_EQ(box->delegate(), second);
    second->safeDelete();
    EXPECT_EQ(box->delegate(), nullptr);
}

}  // namespace
