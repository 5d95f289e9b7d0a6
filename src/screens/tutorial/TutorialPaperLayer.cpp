#include "screens/tutorial/TutorialPaperLayer.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/control/Button.h"
#include "engine/input/Layer.h"
#include "engine/render/NineSlice.h"
#include "engine/text/FontTable.h"
#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/LocString.h"
#include "screens/tutorial/TutorialTexts.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/TaggedText.h"

namespace {

/// How far the text box stands from the middle for each alignment of an act.
constexpr float kAlignmentShifts[] = {36, -36, 24};
/// Tagged text knows only the first two.
constexpr int kComplexAlignments = 2;
constexpr float kComplexWidthShare = 0.9f;
/// Of the width that the text leaves, so that it stands in the middle of its ground.
constexpr float kComplexLeftShare = (1 - kComplexWidthShare) / 2;
constexpr float kComplexTopShare = 1 / 6.9f;
constexpr engine::Color kComplexColor{246, 215, 93};
constexpr char kComplexGround[] = "panel_dark.png";
constexpr float kComplexInset = 5;
/// Above and below the text of a paper cut to its text, as its layout measures: the paper's rim and some air.
constexpr float kSnugMargin = 22;
/// The least room between the text and the paper's edge, as its layout measures: the paper's rim and a little air.
constexpr float kRimRoom = 12;

/// The lines in which a text of one paragraph stands where it wraps at `width`; a word too long for a line stands alone
/// on it.
std::vector<std::string_view> linesAt(std::string_view text, const engine::Font& font, float size, float width) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t length = engine::bytesThatFit(text, font, size, width, false);
        if (length == 0) {
            length = std::min(text.size(), text.find_first_not_of(' ', std::min(text.size(), text.find(' '))));
        }
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

bool isOneWord(std::string_view line) {
    const size_t end = line.find_last_not_of(' ');
    return end != std::string_view::npos && line.substr(0, end).find(' ') == std::string_view::npos;
}

void alignTextBox(engine::Layer& textBox, float width, int alignment, int alignments) {
    if (alignment >= 0 && alignment < alignments) {
        textBox.setPosition({width / 2 + scaled(kAlignmentShifts[alignment]), 0});
    }
}

}  // namespace

TutorialPaperLayer* TutorialPaperLayer::Load() {
    return loadLayout<TutorialPaperLayer>("TutorialPaperLayer");
}

void TutorialPaperLayer::bind(engine::Binder& layout) {
    ButtonHud::bind(layout);
    layout.member("textBox", textBox_);
    layout.member("textLabel", textLabel_);
    layout.member("buttonLayer", buttonLayer_);
    layout.member("beginButton", beginButton_);
    layout.member("paper", paper_);
    layout.member("textArea", textArea_);
}

void TutorialPaperLayer::onLayoutLoaded() {
    GraphicUtils::initButton(beginButton_, tutorialText::kUse, kFirstTouchPriority);
    setVisible(false);
    textLabel_->setWrapWidth(textLabel_->parent()->contentSize().width);
    textLabel_->setAlignment(engine::TextAlign::Center);
    textLabel_->setKeepLastWordsTogether(true);
    fullSize_ = contentSize();
    rim_ = fullSize_.width - textArea_->contentSize().width;
}

void TutorialPaperLayer::setLocId(TextId id) {
    locId_ = id;
    textLabel_->setText(id ? locString(id) : "");
    textLabel_->setWrapWidth(wrapWidthFor(textLabel_->parent()->contentSize().width));
    setVisible(true);
}

void TutorialPaperLayer::setLocId(TextId id, int alignment) {
    setLocId(id);
    alignTextBox(*textBox_, contentSize().width, alignment, static_cast<int>(std::size(kAlignmentShifts)));
}

void TutorialPaperLayer::setLocIdComplex(TextId id, int alignment) {
    locId_ = id;
    textLabel_->setVisible(false);
    const engine::Size box = textBox_->contentSize();
    // The light text stands on a dark inset of the paper.
    if (!complexGround_) {
        complexGround_ = ContentManager::current().scale9Sprite(kComplexGround);
        if (complexGround_) {
            complexGround_->setPreferredSize(
                {box.width - 2 * scaled(kComplexInset), box.height - 2 * scaled(kComplexInset)});
            complexGround_->setPosition(box.center());
            textBox_->addChild(complexGround_);
        }
    }
    engine::Layer* text =
        TaggedText::renderMessage(id ? locString(id) : "", "", {box.width * kComplexWidthShare, box.height},
                                  kComplexColor, fonts::kLarge, true, true, false);
    // The text runs down from its top left corner, which stands as far below the top as the share says.
    const engine::Size size = contentSize();
    text->setPosition({size.width * kComplexLeftShare, size.height * (1 - kComplexTopShare)});
    textBox_->addChild(text);
    alignTextBox(*textBox_, size.width, alignment, kComplexAlignments);
    setVisible(true);
}

void TutorialPaperLayer::setBoxWidth(float width) {
    setBoxSize({width, fullSize_.height});
}

void TutorialPaperLayer::setBoxSize(engine::Size size) {
    setContentSize(size);
    textBox_->setContentSize(size);
    textBox_->setPositionX(size.width / 2);
    paper_->setPreferredSize(size);
    paper_->setPosition(size.center());
    const float text = std::max(0.f, size.width - rim_);
    textArea_->setContentSize({text, size.height});
    textArea_->setPositionX(size.width / 2);
    textLabel_->setWrapWidth(wrapWidthFor(text));
    textLabel_->setPositionX(text / 2);
    buttonLayer_->setContentSize({size.width, buttonLayer_->contentSize().height});
    beginButton_->setPositionX(size.width / 2);
    setVisibleButton(buttonLayer_->isVisible());
}

float TutorialPaperLayer::wrapWidthFor(float width) const {
    // A last line of one word reads as a word left over: the lines are set narrower, in as many lines, as far as that
    // gives the last one a word more. Where even the narrowest leaves it one, the label brings the word before it down
    // to it, which balances the lines less.
    const std::string& text = textLabel_->text();
    if (text.find('\n') != std::string::npos) {
        return width;
    }
    const engine::Font& font = engine::FontTable::instance().find(textLabel_->fontName());
    const float size = textLabel_->fontSize();
    const std::vector<std::string_view> lines = linesAt(text, font, size, width);
    if (lines.size() < 2 || !isOneWord(lines.back())) {
        return width;
    }
    float low = 0;
    float high = width;
    while (high - low > 1) {
        const float middle = (low + high) / 2;
        (linesAt(text, font, size, middle).size() == lines.size() ? high : low) = middle;
    }
    return isOneWord(linesAt(text, font, size, high).back()) ? width : high;
}

float TutorialPaperLayer::snugHeight() const {
    return textLabel_->contentSize().height + 2 * kSnugMargin;
}

float TutorialPaperLayer::snugWidth() const {
    return textLabel_->contentSize().width + rim_ + 2 * kSnugMargin;
}

bool TutorialPaperLayer::textFits() const {
    // Where the text stands in the paper: in its middle, or above the button.
    const engine::Rect text = textLabel_->boundingBox();
    const float floor = buttonLayer_->isVisible() ? buttonLayer_->boundingBox().maxY() : kRimRoom;
    return linesFit() && text.minY() >= floor && text.maxY() <= textBox_->contentSize().height - kRimRoom;
}

int TutorialPaperLayer::lineCount() const {
    return static_cast<int>(std::lround(textLabel_->contentSize().height / textLabel_->lineHeight()));
}

bool TutorialPaperLayer::linesFit() const {
    const engine::Font& font = engine::FontTable::instance().find(textLabel_->fontName());
    const float width = textArea_->contentSize().width;
    std::istringstream words(textLabel_->text());
    for (std::string word; words >> word;) {
        if (engine::bytesThatFit(word, font, textLabel_->fontSize(), width, false) < word.size()) {
            return false;
        }
    }
    return true;
}

void TutorialPaperLayer::setVisibleButton(bool visible) {
    buttonLayer_->setVisible(visible);
    const float height = textBox_->contentSize().height / 2;
    textLabel_->setPositionY(visible ? height + textLabel_->contentSize().height / 2 : height);
}
