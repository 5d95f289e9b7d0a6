/*
 * Checks how tutorial hints break into lines: each listed hint is laid out on papers from 150 to
 * 960 wide, and its last line must hold more than one word wherever its last two words would fit a
 * line together. The label is looked up once for each loaded paper and read again after every
 * change of width. Failing widths are gathered for the hint, so one message covers them all.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/Label.h"
#include "logic/rules/LocString.h"
#include "screens/tutorial/TutorialPaperLayer.h"
#include "support/Drawn.h"
#include "support/ViewTest.h"

namespace {

/// The hints of the lesson line.
constexpr int64_t kHints[] = {43620001, 43620002, 43620003, 43620004, 43620005, 43620006, 43620007, 43620008, 43620009,
                              43620010, 43620011, 43620012, 43620013, 43620014, 43620015, 43620016, 43620017, 43620018,
                              43620019, 43620020, 43620021, 43617397, 43617400, 43617401, 43617402, 43617421};
/// The papers that a hint may take, from the narrowest to the widest, as its layout measures.
constexpr float kNarrowestPaper = 150;
constexpr float kWidestPaper = 960;
// Whole numbers of this size are exact in a float, so the loop lands on 960 itself and tries 163
// widths for a hint.
constexpr float kPaperStep = 5;

// Searches depth first in child order and returns the first visible label, or null when there is
// none; `node` itself is not considered.
const engine::Label* labelOf(const engine::Node& node) {
    for (const engine::Node* child : node.children()) {
        if (const auto* label = dynamic_cast<const engine::Label*>(child); label && child->isVisible()) {
            return label;
        }
        if (const engine::Label* inner = labelOf(*child)) {
            return inner;
        }
    }
    return nullptr;
}

int linesOf(const engine::Label& label) {
    std::vector<float> rows;
    for (const engine::TextLayout::Letter& letter : label.layout().letters) {
        // Letters count as one row only when their pen heights are exactly equal; a layout without
        // letters gives 0 rows.
        if (std::find(rows.begin(), rows.end(), letter.pen.y) == rows.end()) {
            rows.push_back(letter.pen.y);
        }
    }
    return static_cast<int>(rows.size());
}

using TutorialPaper = ViewTest;

TEST_F(TutorialPaper, AHintEndsOnTwoWordsAtEveryWidthThatItsPaperMayTakeWhereTheyFitALine) {
    for (const int64_t id : kHints) {
        const engine::Ref<TutorialPaperLayer> paper = TutorialPaperLayer::Load();
        ASSERT_TRUE(paper);
        paper->setLocId(TextId{id});
        const engine::Label* label = labelOf(*paper->getTextBox());
        ASSERT_TRUE(label) << id;
        std::map<int, std::string> lone;
        for (float width = kNarrowestPaper; width <= kWidestPaper; width += kPaperStep) {
            paper->setBoxWidth(width);
            const std::string last = lastLineOf(*label);
            const std::string text = label->text();
            // The search starts at the last character that is not a blank, so trailing blanks do
            // not count as a word break. In "tap the gold mine" `blank` is 12 and `before` is 7,
            // which makes the pair "gold mine"; a text of one or two words is taken whole.
            const size_t blank = text.find_last_of(' ', text.find_last_not_of(' '));
            const size_t before = blank == std::string::npos ? blank : text.find_last_of(' ', blank - 1);
            const std::string pair = text.substr(before == std::string::npos ? 0 : before + 1);
            const bool pairFits = engine::Label(pair, label->fontName(), label->fontSize()).contentSize().width <=
                                  label->wrapWidth() + 0.01f;
            if (paper->linesFit() && linesOf(*label) >= 2 && pairFits && last.find(' ') == std::string::npos) {
                lone.emplace(static_cast<int>(width), last);
            }
        }
        EXPECT_TRUE(lone.empty()) << "\"" << locString(TextId{id}) << "\" ends on the lone word \""
                                  << (lone.empty() ? "" : lone.begin()->second) << "\" on " << lone.size()
                                  << " papers, the first " << (lone.empty() ? 0 : lone.begin()->first) << " wide";
    }
}

}  // namespace
