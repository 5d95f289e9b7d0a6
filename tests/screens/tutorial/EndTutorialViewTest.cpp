/*
 * Shows the end-of-tutorial window and the hint box in a scene and checks their content, their
 * layout and, for the window, how it closes and what it asks of the server. The window's tests log
 * in first, show and centre the view, and let time pass before they read or tap it. They call
 * settle() before counting the requests that the server received. The hint tests need no server
 * and compare the box's children and position before and after each text is set.
 */
#include <gmock/gmock.h>

#include "tutorial_command.pb.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/model/window/WindowManagerOld.h"
#include "screens/tutorial/EndTutorialView.h"
#include "screens/tutorial/TutorialPaperLayer.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"
#include "ui/widget/control/CheckBox.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

using EndTutorialWindow = Online<ViewTest>;

// Searches depth first, a node before its children, and returns the first label whose whole text
// matches, or null. A label with another text is still searched below. The tree keeps ownership,
// so the pointer is good only while the label stays in it.
const engine::Label* findLabel(const engine::Node& node, const std::string& text) {
    if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && label->text() == text) {
        return label;
    }
    for (const auto& child : node.children()) {
        if (const engine::Label* found = findLabel(*child, text)) {
            return found;
        }
    }
    return nullptr;
}

TEST_F(EndTutorialWindow, ShowsTheRewardAndTheShareOfferOnItsFrame) {
    logIn();
    EndTutorialView* view = show(EndTutorialView::Load());
    ASSERT_TRUE(view);
    view->setPosition(scene_->contentSize().center());
    driver_.advance(0.2f);
    shot("end-tutorial-view");
    // The flag lives in WindowManagerOld and not in the view, so showing must set it and closing
    // must clear it; the end of the test checks the second half.
    EXPECT_TRUE(WindowManagerOld::current().getConfirmWindowOpened());
    EXPECT_TRUE(driver_.shows("EndTutorialView/Training complete"));
    EXPECT_TRUE(driver_.shows("EndTutorialView/Congratulations!"));
    EXPECT_TRUE(driver_.shows("EndTutorialView/unitCell/300"));
    EXPECT_TRUE(driver_.shows("EndTutorialView/Tell my friends"));
    EXPECT_TRUE(driver_.shows("EndTutorialView/for sharing"));
    EXPECT_TRUE(view->getShareCheckBox()->getChecked());
    // The share line is written in white, on a dark plate of its own.
    const auto* line = findLabel(*view, "for sharing");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->color(), engine::kWhite);
    size_t words = 0;
    // Walks the siblings on the same plate, the found line among them. Nodes that are not labels
    // fail the cast and are passed over.
    for (const auto& part : line->parent()->children()) {
        if (const auto* label = dynamic_cast<const engine::Label*>(part.get())) {
            EXPECT_EQ(label->color(), engine::kWhite) << label->text();
            ++words;
        }
    }
    EXPECT_GE(words, 1u);
    ASSERT_TRUE(view->getWindow());
    EXPECT_EQ(view->getWindow()->parent()->parent(), view) << "the frame lies behind the content";
    EXPECT_FALSE(view->getWindow()->getCloseButton()->isVisible()) << "only the confirm button closes it";

    // Closes the view directly, without the button, to show that closing alone sends no request.
    view->close();
    driver_.advance(0.1f);
    EXPECT_FALSE(driver_.shows("EndTutorialView"));
    EXPECT_FALSE(WindowManagerOld::current().getConfirmWindowOpened());
    // Gives a request sent during the close time to arrive; without this, an empty list would
    // prove nothing.
    settle();
    EXPECT_TRUE(server().received<proto::GetPostingPrise_in>().empty()) << "only the button asks for the prize";
}

TEST_F(EndTutorialWindow, ConfirmingRunsTheLastCloseHandlerBeforeLeavingAndThenAsksForThePrize) {
    logIn();
    EndTutorialView* view = show(EndTutorialView::Load());
    ASSERT_TRUE(view);
    view->setPosition(scene_->contentSize().center());
    std::string log;
    view->setCloseCallback(engine::EventHandler([&] { log += "first;"; }));
    // Setting a handler replaces the one before it, so "first;" must never reach the log. This one
    // records whether the view still has a parent and how many requests the server has at that
    // moment.
    view->setCloseCallback(engine::EventHandler([&] {
        log += view->parent() ? "second in the scene;" : "second after leaving;";
        log += std::to_string(server().received<proto::GetPostingPrise_in>().size());
    }));
    driver_.advance(0.2f);
    driver_.tap("EndTutorialView/confirmButton");
    settle();
    // The zero shows that no request had arrived when the handler ran; the single one counted
    // below came after it.
    EXPECT_EQ(log, "second in the scene;0");
    EXPECT_FALSE(driver_.shows("EndTutorialView"));
    EXPECT_EQ(server().received<proto::GetPostingPrise_in>().size(), 1u);
}

TEST_F(EndTutorialWindow, WithoutACloseHandlerTheButtonStillCloses) {
    logIn();
    EndTutorialView* view = show(EndTutorialView::Load());
    ASSERT_TRUE(view);
    view->setPosition(scene_->contentSize().center());
    // An empty handler must be skipped and not called, while the closing and the request for the
    // prize go on as usual.
    view->setCloseCallback(nullptr);
    driver_.advance(0.2f);
    driver_.tap("EndTutorialView/confirmButton");
    settle();
    EXPECT_FALSE(driver_.shows("EndTutorialView"));
    EXPECT_EQ(server().received<proto::GetPostingPrise_in>().size(), 1u);
}

using HintBox = ViewTest;

TEST_F(HintBox, TaggedTextGoesBesideTheLastAndOnlyTwoAlignmentsMoveTheBox) {
    TutorialPaperLayer* hint = show(TutorialPaperLayer::Load());
    ASSERT_TRUE(hint);
    hint->setPosition(scene_->contentSize().center());
    engine::Layer* box = hint->getTextBox();
    // Taken before any text is set, since the box already has children of its own; the later
    // counts are relative to this one.
    const size_t children = box->childCount();
    const float x = box->position().x;

    hint->setLocIdComplex(TextId{40333579}, 2);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->getLocId(), TextId{40333579});
    EXPECT_EQ(box->childCount(), children + 2) << "the text and its ground";
    EXPECT_EQ(box->position().x, x) << "alignment 2 leaves the box";
    EXPECT_FALSE(driver_.shows("TutorialPaperLayer/textLabel"));
    shot("hint-box-tagged");

    hint->setLocIdComplex(TextId{40119618}, 0);
    // The second text adds one child only, because it shares the ground that came with the first:
    // two plus one makes three.
    EXPECT_EQ(box->childCount(), children + 3) << "both texts on one ground";
    const float right = box->position().x;
    // The same text again, so that the alignment is the only thing that differs: 1 must put the
    // box to the left of where 0 put it.
    hint->setLocIdComplex(TextId{40119618}, 1);
    EXPECT_LT(box->position().x, right);
}

TEST_F(HintBox, ALongHintWrapsClearOfThePapersRim) {
    TutorialPaperLayer* hint = show(TutorialPaperLayer::Load());
    ASSERT_TRUE(hint);
    hint->setPosition(scene_->contentSize().center());
    driver_.advance(0.1f);
    // A hint of two lines.
    hint->setLocId(TextId{43620010});
    hint->setVisibleButton(false);
    shot("hint-box-long");
    engine::Node* label = driver_.find("TutorialPaperLayer/textLabel");
    ASSERT_TRUE(label);
    // Both boxes are taken in world coordinates, so their edges compare directly however deep the
    // label lies in the paper.
    const engine::Rect text = label->worldBoundingBox();
    const engine::Rect paper = hint->getTextBox()->worldBoundingBox();
    // An empty label could pass the two margin checks below without showing a word.
    EXPECT_GT(text.size.height, 0);
    EXPECT_GE(text.minX() - paper.minX(), 12) << "the text reaches the paper's left rim";
    EXPECT_GE(paper.maxX() - text.maxX(), 12) << "the text reaches the paper's right rim";
}

}  // namespace
