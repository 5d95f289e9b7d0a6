/*
 * Builds a table of two text columns that grows downwards from a header picture. Heads, texts and
 * stripes hang on `rows_`, whose origin is the point on the top edge where the columns meet, so
 * their y is negative. The content height doubles as the place for the next row: `addRow` reads
 * it, then enlarges it, and `setContentSize` moves `rows_` and the picture to the new top.
 */
#include "ui/widget/description/TableGameView.h"

#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/TextColors.h"

namespace {

constexpr char kStripe[] = "line_whitegradient.png";

}  // namespace

TableGameView::TableGameView()
    : rows_(engine::create<engine::Node>()), background_(ContentManager::current().sprite("scroll_big.png")) {
    background_->setAnchor({0.5f, 1});
    // Both parents share the top edge, so a picture 200 high puts the heads at -80, within it.
    const float headY = -0.4f * background_->contentSize().height;
    leftHead_ = addLabel("1", fonts::kLargeShadow, {1, 0.5f}, {-scaled(12), headY});
    rightHead_ = addLabel("2", fonts::kLargeShadow, {0, 0.5f}, {scaled(12), headY});
    addChild(background_, 0);
    addChild(rows_, 1);
    // Starting at the picture's height makes the first row begin right below it.
    TableGameView::setContentSize(background_->contentSize());
}

void TableGameView::setHeader(const std::string& left, const std::string& right) {
    leftHead_->setText(left);
    rightHead_->setText(right);
}

void TableGameView::addRow(const std::string& left, const std::string& right) {
    engine::SpriteFrame* stripe = ContentManager::current().spriteFrame(kStripe);
    const float rowHeight = stripe->originalSize().height + scaled(3);
    // With a height of 200 and rows of 30, this row is centred at -215 and the next at -245.
    const float y = -(rowHeight / 2 + contentSize().height);
    // The flag starts unset and flips with each row, so the second, fourth and so on get a stripe.
    if (striped_) {
        for (const float side : {1.f, -1.f}) {
            auto* half = engine::create<engine::Sprite>(stripe);
            // One picture serves both halves. The scale of -1 mirrors it around its right edge, so
            // the second half extends to the right from the middle.
            half->setScaleX(side);
            half->setAnchor({1, 0.5f});
            half->setPosition({-side * scaled(3), y});
            rows_->addChild(half, 0);
        }
    }
    addLabel(left, fonts::kBody, {1, 0.4f}, {-scaled(10), y})->setColor(kBrownText);
    addLabel(right, fonts::kBody, {0, 0.4f}, {scaled(10), y})->setColor(kBrownText);
    striped_ = !striped_;
    setContentSize({contentSize().width, contentSize().height + rowHeight});
}

void TableGameView::setTableOffsetY(float split) {
    split_ = split;
    // Setting the same size again moves `rows_` to the new split.
    setContentSize(contentSize());
}

void TableGameView::setContentSize(engine::Size size) {
    Node::setContentSize(size);
    rows_->setPosition({size.width * split_, size.height});
    background_->setPosition({size.width / 2, size.height});
}

engine::Label* TableGameView::addLabel(const std::string& text, const char* font, engine::Point anchor,
                                       engine::Point position) {
    auto* label = engine::create<engine::Label>(text, font);
    label->setAnchor(anchor);
    label->setPosition(position);
    rows_->addChild(label, 1);
    return label;
}
