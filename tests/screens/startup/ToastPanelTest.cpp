/*
 * Checks the panel of short messages at the foot of the screen: how rows stack and fade, how a
 * picture sits beside its text, how the panel gives way to a lesson, and how an item's name is
 * coloured. Each test starts the message center, shows a plain scene through LoadingView and adds
 * messages. It then measures the nodes in world coordinates, and the last test also counts pixels
 * in a screenshot.
 */
#include <string>

#include "engine/host/Window.h"
#include "engine/input/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "screens/startup/LoadingView.h"
#include "screens/tutorial/TutorialView.h"
#include "support/ViewTest.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/ScreenPopupLines.h"

namespace {

using ToastPanelTest = ViewTest;

TEST_F(ToastPanelTest, StacksTheMessagesOfANewSceneAndShrinksAsTheyFade) {
    PopupMessageCenter& center = *Client::sharedInstance()->getPopupMessageCenter();
    center.start();
    // Added before the new scene is shown, so the message has to be carried over into it.
    center.addMessage({.text = "Old news", .picture = "star.png", .life = 1});
    LoadingView::setNextScene(engine::create<engine::ColorLayer>(engine::Rgba{114, 165, 68, 255}));
    LoadingView::showNext();
    center.addMessage({.text = "Fresh news", .life = 6});

    // wait finds the label; its parent is the whole row.
    const engine::Node& older = *driver_.wait("Old news").parent();
    const engine::Node& newer = *driver_.wait("Fresh news").parent();
    const engine::Node& background = driver_.wait("PopupMessagePanelView/NineSlice");
    shot("toasts");
    const float rowHeight = newer.contentSize().height;
    EXPECT_EQ(newer.position().y, 0);
    // The newest row rests at the bottom and pushes the older one up by its height.
    EXPECT_EQ(older.position().y, rowHeight);
    EXPECT_FLOAT_EQ(background.contentSize().height, older.contentSize().height + rowHeight + scaled(5));

    // Past the life of 1 of the old message, but short of the 6 of the fresh one.
    driver_.advance(5.5f);
    EXPECT_FALSE(driver_.shows("Old news"));
    // The background shrinks with the rows, but not below scaled(22).
    EXPECT_FLOAT_EQ(background.contentSize().height, std::max(rowHeight + scaled(5), scaled(22)));
    driver_.advance(5);
    EXPECT_FALSE(driver_.shows("Fresh news"));
    // With no rows left the background stays in the tree and is merely transparent.
    EXPECT_EQ(background.tintable()->opacity(), 0);
}

// A row's parts stand side by side as drawn, a picture shown larger than its own size included.
TEST_F(ToastPanelTest, ARowsPictureAtAnyScaleStandsClearOfItsText) {
    PopupMessageCenter& center = *Client::sharedInstance()->getPopupMessageCenter();
    center.start();
    LoadingView::setNextScene(engine::create<engine::ColorLayer>(engine::Rgba{114, 165, 68, 255}));
    LoadingView::showNext();
    for (const float scale : {0.5f, 1.0f, 1.5f, 2.0f}) {
        // A different text for each scale, so that wait finds the new row and not one still on
        // screen.
        const std::string text = "Scale " + std::to_string(scale);
        center.addMessage({.text = text, .picture = "ico_defense.png", .iconScale = scale, .life = 6});
        const engine::Node& label = driver_.wait(text);
        const engine::Node& row = *label.parent();
        ASSERT_EQ(row.children().size(), 2u);
        // The picture is the first child and the text the second. World boxes include the scale,
        // so they give the sizes as drawn.
        const engine::Rect picture = row.children()[0]->worldBoundingBox();
        EXPECT_LT(picture.maxX(), label.worldBoundingBox().minX()) << "at scale " << scale;
        // Half a unit of tolerance absorbs rounding at the row's edge.
        EXPECT_LE(label.worldBoundingBox().maxX(), row.worldBoundingBox().maxX() + 0.5f) << "at scale " << scale;
    }
    shot("toasts-pictures");
}

TEST_F(ToastPanelTest, LeavesWhatALessonPointsAtInSightAndComesBackWhenItLetsGo) {
    PopupMessageCenter& center = *Client::sharedInstance()->getPopupMessageCenter();
    center.start();
    const engine::Size screen = engine::Director::instance().windowSize();
    auto* city = engine::create<engine::ColorLayer>(engine::Rgba{114, 165, 68, 255});
    // A control just above where the messages rest, low in the middle of the screen.
    auto* control = engine::create<engine::ColorLayer>(engine::Rgba{200, 60, 40, 255});
    control->setContentSize({scaled(120), scaled(40)});
    control->setAnchor({0.5f, 0.5f});
    // Makes the position below refer to the control's centre. With a height of scaled(40) the
    // control then reaches from scaled(10) to scaled(50) above the line where the panel rests.
    control->setIgnoresAnchor(false);
    control->setPosition({0.47f * screen.width, screen.height / 6 + scaled(30)});
    city->addChild(control);
    LoadingView::setNextScene(city);
    LoadingView::showNext();
    center.addMessage({.text = "Received: 300", .life = 6});
    center.addMessage({.text = "Received: 200", .life = 6});
    const engine::Node& panel = driver_.wait("PopupMessagePanelView");
    driver_.wait("Received: 300");
    // Adds up the area that the panel's parts share with the control. Parts are measured one by
    // one, since the panel's own box need not match what is drawn.
    const auto covered = [&] {
        float area = 0;
        for (const auto& part : panel.children()) {
            const engine::Rect common = part->worldBoundingBox().intersection(control->worldBoundingBox());
            area += common.size.width * common.size.height;
        }
        return area;
    };
    // Without an overlap at the start, the zero expected later would prove nothing.
    ASSERT_GT(covered(), 0) << "the messages rest over the control";

    // Names the control as what the lesson points at; the panel has 0.1 s to move out of its way.
    TutorialView::sharedInstance()->unlockTouchNode(control);
    driver_.advance(0.1f);
    shot("toasts-clear-of-lesson");
    EXPECT_EQ(covered(), 0);
    for (const auto& part : panel.children()) {
        // Clearing the control must not push a row past either edge of the screen.
        EXPECT_GE(part->worldBoundingBox().minY(), 0) << "off the screen's foot";
        EXPECT_LE(part->worldBoundingBox().maxY(), screen.height);
    }

    TutorialView::sharedInstance()->resetUnlockTouchNode();
    driver_.advance(0.1f);
    // Released, the panel returns to its resting height, a sixth of the screen.
    EXPECT_FLOAT_EQ(panel.position().y, screen.height / 6);

    // The first row after the others have gone is clear of what the lesson points at as soon as it shows.
    driver_.advance(10);
    ASSERT_FALSE(driver_.shows("Received: 300"));
    TutorialView::sharedInstance()->unlockTouchNode(control);
    driver_.advance(0.1f);
    center.addMessage({.text = "Received: 100", .life = 6});
    driver_.wait("Received: 100");
    // Measured as soon as the row is found, with no time allowed for the panel to move aside.
    EXPECT_EQ(covered(), 0);
}

// An item's name stands in the colour of its quality, which is dark on the band: a lighter tone of that colour reads,
// its dark rim round it.
TEST_F(ToastPanelTest, TheNameOfASpentItemInItsQualitysColourReadsOnTheBand) {
    constexpr int64_t kSergeantsGreatHourglass = 404;
    constexpr engine::Color kQualityThree{57, 75, 254};
    // The screenshot below needs a window. If the fixture has none yet, a headless one is made
    // with the director's frame size.
    if (!window_) {
        const engine::Size frame = engine::Director::instance().frameSize();
        window_.emplace(engine::Window::Options{
            .width = static_cast<int>(frame.width), .height = static_cast<int>(frame.height), .headless = true});
    }
    // Installed before the message is sent, so that the row is built from these lines.
    PopupLines::install<ScreenPopupLines>();
    PopupMessageCenter& center = *Client::sharedInstance()->getPopupMessageCenter();
    center.start();
    LoadingView::setNextScene(engine::create<engine::ColorLayer>(engine::Rgba{114, 165, 68, 255}));
    LoadingView::showNext();
    // A count of -1 announces one item spent.
    center.showPopupItem(kSergeantsGreatHourglass, -1);
    const auto& name = dynamic_cast<const engine::Label&>(driver_.wait("Sergeant's Great Hourglass"));
    const engine::Color tone = name.color();
    // The same hue: each channel the same share of the way from the quality's colour to white.
    const auto share = [](uint8_t from, uint8_t to) { return (to - from) / (255.f - from); };
    EXPECT_GT(share(kQualityThree.r, tone.r), 0.3f) << "lighter than the quality's own colour";
    EXPECT_NEAR(share(kQualityThree.r, tone.r), share(kQualityThree.g, tone.g), 0.02f);
    // Blue starts at 254, one step from white, where a share would be all rounding, so the value
    // itself is compared.
    EXPECT_EQ(tone.b, kQualityThree.b);
    // Weighted brightness of the tone. At a share of 0.5 it is about 0.67 and passes; at 0.3 it
    // would be about 0.54, so this asks for more than the check on red.
    EXPECT_GE((0.36f * tone.r + 0.53f * tone.g + 0.11f * tone.b) / 255, 0.6f);
    driver_.advance(0.5f);
    shot("toast-spent-item");

    const engine::Image screen = window_->screenshot();
    const float pixels = engine::Director::instance().pixelsPerPoint();
    const engine::Rect box = name.worldBoundingBox();
    int letters = 0;
    // The box is in points and the image in pixels, so its edges are scaled first.
    for (int y = static_cast<int>(box.minY() * pixels); y < static_cast<int>(box.maxY() * pixels); ++y) {
        for (int x = static_cast<int>(box.minX() * pixels); x < static_cast<int>(box.maxX() * pixels); ++x) {
            // The scene counts y from the bottom and the image counts rows from the top, hence the
            // flip. Only an exact match counts, which leaves out the rim and blended edges.
            letters += screen.at(x, screen.height - 1 - y).color() == tone;
        }
    }
    EXPECT_GT(letters, 200) << "the name's letters, drawn in that tone";
}

}  // namespace
