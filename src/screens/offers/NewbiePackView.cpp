/*
 * Builds one of four offer designs from the layout whose name ends in the design's number, then
 * fills in its fixed texts. The number picks a row of kDesigns and also decides which labels bind
 * asks the layout for, so the branches of bind and onLayoutLoaded have to agree: a label may be
 * touched only in a design that bound it. Touch priorities, texts and alignment are set once, when
 * the layout is loaded. The price comes separately through setPrice, which has an effect only in
 * the design that owns the two line layers.
 */
#include "screens/offers/NewbiePackView.h"

#include <array>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"

namespace {

/// What sets the four designs apart.
struct Design {
    /// Counted from the first touch priority: the close button, the active background, the buy button.
    int closePriority;
    int backPriority;
    int buyPriority;
    // Filled in for designs 1 and 3, the ones that bind a title label. Designs 2 and 4 have a
    // babble text instead.
    TextId title;
    TextId babble;
    TextId buyCaption;
};

// The order of the rows matters: design n reads row n - 1, so design 3 gets the third row. The
// number of rows is also the upper limit that load accepts.
constexpr std::array<Design, 4> kDesigns{{
    {87, 88, 89, TextId{40175110}, TextId{}, TextId{31054527}},
    {57, 58, 59, TextId{}, TextId{40511606}, TextId{40511658}},
    {87, 88, 89, TextId{40512363}, TextId{}, TextId{31054527}},
    {87, 88, 87, TextId{}, TextId{40514256}, TextId{40514265}},
}};

constexpr TextId kTroopsName{40175114};
constexpr TextId kResourceName{40175117};
constexpr TextId kCrystalName{40038035};
constexpr TextId kOfferText{10019542};
constexpr TextId kHeaderText{40511609};
constexpr TextId kItemsText{40511612};
constexpr TextId kDiamondsText{40514259};
constexpr TextId kForText{41963734};
// A count label 100 wide lets the name beside it wrap at 120.
constexpr float kNameWidthShare = 1.2f;
// The point 40% up the label lies on the button's centre, so a caption 50 high has its middle 5
// above the middle of the button.
constexpr engine::Point kCaptionAnchor{0.5f, 0.4f};

}  // namespace

NewbiePackView* NewbiePackView::load(int number) {
    // The upper bound follows the table, so a fifth row would let number 5 through; that number
    // would then need its own layout class and its own registration as well.
    if (number < 1 || number > static_cast<int>(kDesigns.size())) {
        return nullptr;
    }
    return loadLayout<NewbiePackView>("NewbiePackView" + std::to_string(number));
}

void NewbiePackView::bind(engine::Binder& layout) {
    layout.member("closeButton", closeButton_);
    layout.member("buyButton", buyButton_);
    layout.member("buttonActiveBack", buttonActiveBack_);
    // These labels stay null in designs 2 and 4, so code that uses them has to test the number
    // first, as onLayoutLoaded does.
    if (number_ == 1 || number_ == 3) {
        layout.member("labelTitle", labelTitle_);
        layout.member("labelUniqueTroopsCount", labelUniqueTroopsCount_);
        layout.member("labelUniqueTroopsName", labelUniqueTroopsName_);
        layout.member("labelCrystallCount", labelCrystallCount_);
        layout.member("labelCrystallName", labelCrystallName_);
        layout.member("labelResourceCount", labelResourceCount_);
        layout.member("labelResourceName", labelResourceName_);
        layout.member("labelOffer", labelOffer_);
    } else {
        layout.member("labelBabble", labelBabble_);
    }
    if (number_ == 2) {
        layout.member("labelHeader", labelHeader_);
        layout.member("labelItems", labelItems_);
    } else {
        layout.member("bg", bg_);
    }
    // Only design 4 gets the two lines. In the others they stay null, which is how setPrice knows
    // that it has nothing to fill.
    if (number_ == 4) {
        layout.member("textContainer", textContainer_);
        layout.member("firstLine", firstLine_);
        layout.member("secondLine", secondLine_);
    }
}

void NewbiePackView::onLayoutLoaded() {
    const Design& design = kDesigns.at(number_ - 1);
    closeButton_->setTouchPriority(kFirstTouchPriority + design.closePriority);
    buttonActiveBack_->setTouchPriority(kFirstTouchPriority + design.backPriority);
    buyButton_->setTouchPriority(kFirstTouchPriority + design.buyPriority);

    // Design 2 shows its caption as the button's own title, set further down. The others get a
    // label laid over the button, which wraps at the button's width.
    if (number_ != 2) {
        addBuyCaption(locString(design.buyCaption));
    }
    if (number_ == 1 || number_ == 3) {
        labelTitle_->setText(locString(design.title));
        for (auto [name, count] : {std::pair{labelUniqueTroopsName_.get(), labelUniqueTroopsCount_.get()},
                                   std::pair{labelResourceName_.get(), labelResourceCount_.get()}}) {
            // No count text is set in this method, so this is the width that the count label has
            // when its layout is loaded.
            const float width = kNameWidthShare * count->contentSize().width;
            name->setContentSize({width, 0});
            name->setWrapWidth(width);
            name->setAlignment(engine::TextAlign::Center);
        }
        labelUniqueTroopsName_->setText(locString(kTroopsName));
        labelResourceName_->setText(locString(kResourceName));
        labelCrystallName_->setText(locString(kCrystalName));
        labelOffer_->setText(locString(kOfferText));
    } else {
        labelBabble_->setText(locString(design.babble));
        labelBabble_->setAlignment(engine::TextAlign::Center);
    }
    if (number_ == 2) {
        labelHeader_->setText(locString(kHeaderText));
        labelItems_->setText(locString(kItemsText));
        // Starts the items label at the header's left edge, taking the header's x as its middle: x
        // 200, scale 0.5 and width 120 give 200 - 30 = 170. The header's text has to be set first,
        // so that the width belongs to the text shown.
        labelItems_->setPositionX(labelHeader_->position().x -
                                  labelHeader_->scaleX() * labelHeader_->contentSize().width * 0.5f);
        buyButton_->setTitleFont(fonts::kLargeShadow);
        buyButton_->setTitle(locString(design.buyCaption));
    }
}

// Each call adds another label to the button, so it must run once per view. An empty caption adds
// nothing.
void NewbiePackView::addBuyCaption(const std::string& caption) {
    if (caption.empty()) {
        return;
    }
    auto* label = engine::create<engine::Label>(caption, fonts::kLargeShadow);
    label->setWrapWidth(buyButton_->contentSize().width);
    label->setAlignment(engine::TextAlign::Center);
    label->setAnchor(kCaptionAnchor);
    label->setPosition(buyButton_->contentSize().center());
    buyButton_->addChild(label);
}

void NewbiePackView::setPrice(int amount, const std::string& priceText, const std::string&) {
    if (!firstLine_ || !secondLine_) {
        return;
    }
    // The first line puts the large amount before the smaller word, the second the smaller word
    // before the large price; the last argument tells fillLine which side is the large one. The
    // third parameter of setPrice is ignored.
    fillLine(*firstLine_, GraphicUtils::makeMoneyFormatString(amount, " ", 3), fonts::kHugeShadow,
             locString(kDiamondsText), fonts::kLargeShadow, true);
    fillLine(*secondLine_, locString(kForText), fonts::kLargeShadow, priceText, fonts::kHugeShadow, false);
}

// Sets two labels side by side and raises the one in the smaller font by one scale factor. The old
// labels are removed first, so a line can be filled again with a new price.
void NewbiePackView::fillLine(engine::Layer& line, const std::string& first, const char* firstFont,
                              const std::string& second, const char* secondFont, bool largeFirst) {
    line.removeAllChildren();
    const float lift = GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
    auto* left = engine::create<engine::Label>(first, firstFont);
    left->setAnchor({0, 0});
    left->setPosition({0, largeFirst ? 0 : lift});
    line.addChild(left);
    auto* right = engine::create<engine::Label>(second, secondFont);
    right->setAnchor({0, 0});
    right->setPosition({left->contentSize().width, largeFirst ? lift : 0});
    line.addChild(right);
    // The line takes the joint width of its labels, 80 and 50 making 130, and keeps its height.
    line.setContentSize({left->contentSize().width + right->contentSize().width, line.contentSize().height});
}
