/*
 * Fills and refreshes one row of the academy's research list, which is built from a layout and
 * shows what its owner passes in through the setters. The owner can refill a row at any time:
 * bars, price icons and the level line are updated in place rather than added again. The price
 * layer and the countdown layer exclude each other, and switching between them also stops or
 * starts the timer. While a research runs, the timer's ticks travel through a small listener back
 * to the row, which rewrites the remaining time and hides the speed-up and cancel buttons at zero.
 * The row also answers the tutorial's requests for its buttons.
 */
#include "screens/knowledge/KnoweledgeTableCell.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/content/ShaderCollection.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/ResCreator.h"
#include "ui/widget/progress/InfoProgressBarView.h"

namespace {

constexpr TextId kLevelWord{11045};
constexpr engine::Color kLackingColor{255, 0, 0};
/// The saturation shader reads its settings from the colour: this one greys the picture, and the other is neutral.
constexpr engine::Color kRestrictedColor{0, 0, 127};
constexpr engine::Color kSaturationNeutral{127, 127, 255};
constexpr engine::Color kPlainColor{255, 255, 255};
constexpr float kBarOverlap = 5;

std::string levelText(int level) {
    return formatText("%i %s", level, locString(kLevelWord));
}

}  // namespace

// The listener holds the row by a plain pointer and does not keep it alive, which is why the row's
// destructor stops the countdown.
void KnoweledgeCellTimeProtocol::onTimeChange(float time) {
    if (cell_) {
        cell_->onTimeChange(time);
    }
}

KnoweledgeTableCell* KnoweledgeTableCell::Load() {
    auto* cell = loadLayout<KnoweledgeTableCell>("KnoweledgeTableCell");
    for (engine::Button* button : {cell->speedUpButton_, cell->cancelButton_, cell->learnButton_}) {
        button->setTouchPriority(kButtonTouchPriority);
    }
    return cell;
}

KnoweledgeTableCell::KnoweledgeTableCell() {
    TutorialStream::getInstance()->nodeSignal.connect(this, &KnoweledgeTableCell::getKnoweledgeCell);
}

KnoweledgeTableCell::~KnoweledgeTableCell() {
    // The stream is reached through a singleton and does not belong to the row, so the connection
    // made in the constructor has to be undone here with the same method.
    TutorialStream::getInstance()->nodeSignal.disconnect(this, &KnoweledgeTableCell::getKnoweledgeCell);
    stopCountdown();
}

// The members filled here are plain pointers that the setters use without a null test, so the
// names must match the layout's. Only the learn button's press is handled by the row; the other
// two buttons are handed out through getters.
void KnoweledgeTableCell::bind(engine::Binder& layout) {
    layout.member("labelName", labelName_);
    layout.member("labelDescription", labelDescription_);
    layout.member("labelUpdateTime", labelUpdateTime_);
    layout.member("labelUpTime", labelUpTime_);
    layout.member("labelRestrict", labelRestrict_);
    layout.member("priceLabel1", priceLabel1_);
    layout.member("priceLabel2", priceLabel2_);
    layout.member("labelLevelFrom", labelLevelFrom_);
    layout.member("labelLevelTo", labelLevelTo_);
    layout.member("statsLayer", statsLayer_);
    layout.member("pictureLayer", pictureLayer_);
    layout.member("costLayerEnabled", costLayerEnabled_);
    layout.member("costLayer", costLayer_);
    layout.member("learnButton", learnButton_);
    layout.member("speedUpButton", speedUpButton_);
    layout.member("cancelButton", cancelButton_);
    layout.member("pricePic1", pricePic1_);
    layout.member("pricePic2", pricePic2_);
    layout.member("maxIcon", maxIcon_);
    layout.member("spriteBackLevelFrom", spriteBackLevelFrom_);
    layout.member("spriteBackLevelTo", spriteBackLevelTo_);
    layout.member("spriteArrow", spriteArrow_);
    layout.selector("learnButtonPress", &KnoweledgeTableCell::learnButtonPress);
}

void KnoweledgeTableCell::onLayoutLoaded() {
    labelRestrict_->setWrapWidth(labelRestrict_->parent()->contentSize().width);
    labelRestrict_->setAlignment(engine::TextAlign::Center);
    labelDescription_->setWrapWidth(labelDescription_->parent()->contentSize().width);
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{spriteBackLevelFrom_, spriteBackLevelTo_, labelLevelTo_, spriteArrow_}) {
        node->setVisible(false);
    }
    // The layout's own colour of the first price label is kept, because a shortage paints over it.
    // Both slots return to this one colour.
    priceColor_ = priceLabel1_->color();
}

void KnoweledgeTableCell::setLabelName(const std::string& text) {
    labelName_->setText(text);
}

void KnoweledgeTableCell::setLabelDescription(const std::string& text) {
    labelDescription_->setText(text);
}

// This is the owner's text for the research time, and differs from `labelUpTime_`, which the
// countdown writes.
void KnoweledgeTableCell::setLabelUpdateTime(const std::string& text) {
    labelUpdateTime_->setText(text);
}

void KnoweledgeTableCell::setLevelLabel(const std::string& text) {
    labelLevelFrom_->setText(text);
}

// Acts on the level label alone; the badge behind it is switched by setLevel().
void KnoweledgeTableCell::flagIsVisible(bool visible) {
    labelLevelFrom_->setVisible(visible);
}

void KnoweledgeTableCell::setMaxIconVisible(bool visible) {
    maxIcon_->setVisible(visible);
}

void KnoweledgeTableCell::setLevel(int level, int from) {
    labelLevelFrom_->setText(levelText(level));
    spriteBackLevelFrom_->setVisible(from > 0);
    spriteBackLevelTo_->setVisible(false);
}

// Lays the line out from left to right, starting at the first badge, which is never moved, so
// repeated calls do not drift. With the badge at 10 and 20 wide, a label 50 wide and a scale of 2,
// the label goes to 30 and the arrow to 30 + 50 - 6 = 74. Without the badge, both stand 20 further
// left.
void KnoweledgeTableCell::setLevel(int level, int from, int to) {
    const float s = GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
    float x = spriteBackLevelFrom_->position().x;
    spriteBackLevelFrom_->setVisible(from > 0);
    if (from > 0) {
        x += spriteBackLevelFrom_->contentSize().width;
    }
    // The text must be set before the label's width is read below, since the arrow's place depends
    // on it.
    labelLevelFrom_->setText(levelText(level));
    labelLevelFrom_->setPosition({x, labelLevelFrom_->position().y});
    spriteArrow_->setVisible(true);
    x += labelLevelFrom_->contentSize().width - 3 * s;
    spriteArrow_->setPosition({x, spriteArrow_->position().y});
    x += spriteArrow_->contentSize().width;
    spriteBackLevelTo_->setVisible(to > 0);
    if (to > 0) {
        spriteBackLevelTo_->setPosition({x, spriteBackLevelTo_->position().y});
        x += spriteBackLevelTo_->contentSize().width;
    }
    // The text shows `level + 1`; `to` only decides whether the badge appears.
    labelLevelTo_->setText(levelText(level + 1));
    labelLevelTo_->setVisible(true);
    labelLevelTo_->setPosition({x, labelLevelTo_->position().y});
}

void KnoweledgeTableCell::setPicture(const std::string& name) {
    if (picture_) {
        return;
    }
    picture_ = ContentManager::current().sprite(name);
    if (!picture_) {
        return;
    }
    const float room = pictureLayer_->contentSize().width;
    // Pictures are only ever shrunk, and by width alone: one 200 wide in a layer of 150 is scaled
    // to 0.75, while a narrower one keeps its size.
    if (picture_->contentSize().width > room) {
        picture_->setScale(room / picture_->contentSize().width);
    }
    picture_->setPosition(pictureLayer_->contentSize().center());
    pictureLayer_->addChild(picture_);
}

void KnoweledgeTableCell::addPrice(cm::Resource resource, int64_t amount, bool lacking, int slot) {
    engine::Label* label = slot == 2 ? priceLabel2_ : priceLabel1_;
    engine::Node* icon = slot == 2 ? pricePic2_ : pricePic1_;
    // The shortage adds up over both slots: a lacking first price keeps it true even when the
    // second is affordable. Nothing here clears it, so it lasts until setPriceShortage(false).
    priceShortage_ = priceShortage_ || lacking;
    if (amount <= 0) {
        return;
    }
    label->setVisible(true);
    label->setText(GraphicUtils::makeMoneyFormatString(amount, " ", 3));
    // A refill comes with every change of the stores: the slot shows one icon, and a price that became affordable
    // loses its red.
    icon->removeAllChildren();
    if (engine::Sprite* sprite = ContentManager::current().sprite(ResCreator::getTexureNameForResource(resource))) {
        sprite->setPosition(icon->contentSize().center());
        icon->addChild(sprite);
    }
    label->setColor(lacking ? kLackingColor : priceColor_);
}

void KnoweledgeTableCell::setStat(engine::Sprite* picture, const std::string& name, int64_t current, int64_t next,
                                  int64_t maximum, int index, bool relative) {
    // The index serves as the child's tag, which is how a later call finds the same bar again.
    auto* bar = dynamic_cast<InfoProgressBarView*>(statsLayer_->childByTag(index));
    if (!bar) {
        bar = InfoProgressBarView::Load();
        bar->setTag(index);
        statsLayer_->addChild(bar);
    }
    bar->setIsRelative(relative);
    if (picture) {
        bar->setPicture(picture);
    }
    // A float holds whole numbers exactly only up to 16,777,216, so larger values reach the bar
    // rounded.
    bar->setMaximum(static_cast<float>(maximum));
    bar->setNextValue(static_cast<float>(next));
    bar->setCurValue(static_cast<float>(current));
    bar->setText(name);
    // Each index moves the bar down by its height less the overlap. With a layer 100 high, bars 30
    // high and a scaled overlap of 5, index 1 lies at 75 and index 2 at 50.
    bar->setPosition({0, statsLayer_->contentSize().height -
                             static_cast<float>(index) * (bar->contentSize().height - scaled(kBarOverlap))});
    bar->setIsRelative(relative);
}

// The stopped timer stays in `timer_`, so getTimer() keeps returning it until the next countdown
// replaces it.
void KnoweledgeTableCell::stopCountdown() {
    if (timer_ && timerListener_) {
        // Off first: it drops the listener too, and a timer without listeners could not be switched off.
        timer_->off();
    }
}

void KnoweledgeTableCell::setCostLayer() {
    stopCountdown();
    costLayerEnabled_->setVisible(false);
    costLayer_->setVisible(true);
}

void KnoweledgeTableCell::hideCostsLayers() {
    stopCountdown();
    costLayerEnabled_->setVisible(false);
    costLayer_->setVisible(false);
}

void KnoweledgeTableCell::setCostLayerEnabled(float seconds) {
    costLayerEnabled_->setVisible(true);
    costLayer_->setVisible(false);
    // The old timer has to be stopped before `timer_` is overwritten, as the row would then have
    // no reference left to switch it off.
    stopCountdown();
    timer_ = engine::makeRef<Timer>();
    timerListener_ = engine::makeRef<KnoweledgeCellTimeProtocol>(this);
    timer_->addListener(timerListener_);
    timer_->setTime(seconds);
    timer_->on();
    // Fills in the label and the buttons at once instead of waiting for the first tick. The
    // argument is ignored, as the time is read from the timer.
    onTimeChange(0);
}

void KnoweledgeTableCell::onTimeChange(float) {
    if (!timer_) {
        return;
    }
    // A research whose time has run out, by itself or by an hourglass, only waits for the server to raise its level:
    // nothing is left to speed up or to cancel.
    const bool timeLeft = timer_->getTime() > 0;
    speedUpButton_->setVisible(timeLeft);
    cancelButton_->setVisible(timeLeft);
    // At exactly 0 the label is still written; below 0 the countdown stops and the label keeps its
    // last text. This may run inside the timer's own tick, and `timerListener_` still holds the
    // listener after it is dropped.
    if (timer_->getTime() < 0) {
        stopCountdown();
        return;
    }
    // The cast cuts off the fraction: 59.9 seconds left are shown as 59.
    labelUpTime_->setText(GraphicUtils::makeTimeFormatString(static_cast<int64_t>(timer_->getTime()), false, 2, false));
}

// The picture is recoloured on every call, before the test for an unchanged state, so a picture
// that arrived after the row was restricted is greyed by the next call.
void KnoweledgeTableCell::setRestrict(bool restricted, const std::string& text) {
    if (picture_) {
        if (restricted) {
            engine::ShaderProgram* shader = ShaderCollection::current().getProgramm(ShaderCollection::SATURATION);
            picture_->setShader(shader);
            // Without the shader this colour would act as an ordinary tint and turn the picture
            // dark blue.
            if (shader) {
                picture_->setColor(kRestrictedColor);
            }
        } else {
            // Lifting the restriction leaves the shader on the picture, so the colour must be the
            // shader's neutral setting; plain white suits only a picture without it.
            const bool saturated = picture_->shader() && picture_->shader() == ShaderCollection::current().getProgramm(
                                                                                   ShaderCollection::SATURATION);
            picture_->setColor(saturated ? kSaturationNeutral : kPlainColor);
        }
    }
    // `restricted_` starts as false, so a first call with false leaves the label and the learn
    // button as the layout has them.
    if (restricted == restricted_) {
        return;
    }
    restricted_ = restricted;
    labelRestrict_->setText(text);
    labelRestrict_->setVisible(restricted);
    learnButton_->setVisible(!restricted);
}

void KnoweledgeTableCell::setLocStrButtons(const std::string& learn, const std::string& speedUp,
                                           const std::string& cancel) {
    const std::pair<engine::Button*, const std::string*> titles[] = {
        {learnButton_, &learn}, {speedUpButton_, &speedUp}, {cancelButton_, &cancel}};
    for (const auto& [button, title] : titles) {
        button->setTitleFont(fonts::kLargeShadow);
        button->setTitle(*title);
    }
}

void KnoweledgeTableCell::learnButtonPress() {
    // The row passes itself, so that one handler can serve many rows and tell them apart by their
    // knowledge id.
    learnDelegate_(this);
}

void KnoweledgeTableCell::getKnoweledgeCell(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
    // The signal reaches every connected row, and those with another id must leave `node`
    // untouched so as not to overwrite the answer of the matching one.
    if (filter.id != knowledgeId_) {
        return;
    }
    if (filter.name == TutorialGetNodeName::KNOWLEDGE_LEARN_BUTTON) {
        node = learnButton_;
    } else if (filter.name == TutorialGetNodeName::KNOWLEDGE_SPEEDUP_BUTTON) {
        node = speedUpButton_;
    }
}
