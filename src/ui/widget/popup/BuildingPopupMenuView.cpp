/*
 * Fills, stacks and fades one context menu whose nodes come from a loaded layout. Its buttons live
 * in a map of rows keyed by index; the index getters and the role getters both draw on it, unless
 * a role was given its own button. Callers set texts, pictures and visibility first, then
 * updateView reads that visibility, walks upward from the bottom edge and sets the menu's size.
 * setPosition comes after it, because it needs the size to keep the menu in the window.
 */
#include "ui/widget/popup/BuildingPopupMenuView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/StringUtils.h"
#include "logic/model/tutorial/TutorialNodeFilter.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/ResCreator.h"
#include "ui/widget/popup/InvaderHealth.h"

using engine::Button;

namespace {

constexpr int kLayoutButtons = 6;
constexpr float kFadeSeconds = 0.1f;

constexpr TextId kPhaseText{43562934};
constexpr TextId kClaimTimeText{43603944};
constexpr TextId kRegenerationText{43562933};
constexpr TextId kPerHourText{43562940};

constexpr char kGreyGround[] = "bg_icon_context_grey.png";
/// By `IconColor`.
constexpr std::array<const char*, 4> kIconGrounds{nullptr, "bg_icon_context_green.png", "bg_icon_context_blue.png",
                                                  kGreyGround};

engine::SpriteFrame* findPicture(const std::string& name) {
    return name.empty() ? nullptr : ContentManager::current().spriteFrameInternal(name);
}

float heightOf(const engine::Node* node) {
    return node->contentSize().height;
}

int above(int y, double height) {
    return static_cast<int>(y + height);
}

// The label must already have a parent, since the wrap width is a share of the parent's width.
void setCentredText(engine::Label& label, const std::string& text, float shareOfParent) {
    label.setWrapWidth(shareOfParent * label.parent()->contentSize().width);
    label.setAlignment(engine::TextAlign::Center);
    label.setText(text);
}

/// The title stands left, beside the icon.
void styleTitle(Button& button) {
    button.setTitleFont(fonts::kLargeShadow);
    button.setTitleAnchor({0, 0.35f});
    button.setTitleRelativePosition({0.21f, 0.5f});
    // The limit comes from the button's present width, so a button needs its size before it is
    // styled.
    button.titleLabel()->setShrinkToFit({0.75f * button.contentSize().width, 0});
}

template <class Part>
Part* addBeside(const engine::Node& model, Part* part) {
    part->setAnchor(model.anchor());
    part->setPosition(model.position());
    part->setScale(model.scale());
    model.parent()->addChild(part);
    return part;
}

// Goes down into layers only; another kind of node is faded itself, but its children are not.
// Stopping the running actions keeps an earlier fade from working against the new one.
void fadeChildren(engine::Node& node, uint8_t opacity) {
    for (const auto& child : node.children()) {
        child->stopAllActions();
        child->runAction(engine::action::fadeTo(kFadeSeconds, opacity));
        if (dynamic_cast<engine::Layer*>(child.get())) {
            fadeChildren(*child, opacity);
        }
    }
}

/// Keeps a length centred near `centre` inside the band that leaves `share` of `extent` free at either end; one longer
/// than the band ends at the band's top end.
float keepBetween(float centre, float length, float extent, float share) {
    // The upper bound is applied last and wins when both cannot hold. With an extent of 1000 and a
    // share of 0.25 the band is 250 to 750: a length of 300 centred at 100 moves to 400, one of
    // 600 goes to 450 and spans 150 to 750, and one of 800 would begin at -50, so it is centred at
    // 500.
    const float placed = std::min(std::max(centre, share * extent + length / 2), (1 - share) * extent - length / 2);
    // Ending at the band's top would take away the foot of one that long, its buttons: it is centred on the screen.
    return placed - length / 2 < 0 ? extent / 2 : placed;
}

}  // namespace

BuildingPopupMenuView* BuildingPopupMenuView::Load() {
    return loadLayout<BuildingPopupMenuView>("BuildingPopupMenu");
}

BuildingPopupMenuView::BuildingPopupMenuView() : winSize_(engine::Director::instance().visibleSize()) {}

void BuildingPopupMenuView::bind(engine::Binder& layout) {
    for (int index = 1; index <= kLayoutButtons; ++index) {
        const std::string number = std::to_string(index);
        layout.member("button" + number, rows_[index].button);
        layout.member("icon" + number, rows_[index].iconGround);
        layout.member("iconHolder" + number, rows_[index].iconHolder);
    }
    layout.member("backGround", background_);
    layout.member("headerLayer", headerLayer_);
    layout.member("headerLabel", headerLabel_);
    layout.member("openInfoLayer", openInfoLayer_);
    layout.member("infoIcon", infoIcon_);
    layout.member("infoBtn", infoButton_);
    layout.member("infoNode", infoNode_);
    layout.member("textBackground", textBackground_);
    layout.member("levelLabel", levelLabel_);
    layout.member("textLayer", textLayer_);
    layout.member("labelInfo", labelInfo_);
    layout.member("layerMineProcess", mineLayer_);
    layout.member("spriteRes", spriteRes_);
    layout.member("labelCount", labelCount_);
    layout.member("invaderLayer", invaderLayer_);
    layout.member("invaderHealth", invaderHealth_);
    layout.member("invasionRegenerationLabel", regenerationLabel_);
    layout.member("invasionRegenerationValueLabel", regenerationValueLabel_);
    layout.member("invasionPhaseLabel", phaseLabel_);
    layout.member("invasionPhaseValueLabel", phaseValueLabel_);
}

void BuildingPopupMenuView::onLayoutLoaded() {
    mineLayer_->setVisible(false);
    invaderLayer_->setVisible(false);
    phaseLabel_->setText(locString(kPhaseText));
    for (const auto& [index, row] : rows_) {
        styleTitle(*row.button);
    }
    // Taken before any information text is set, as the baseline from which stackInfo measures
    // growth.
    infoNodeHeight_ = heightOf(infoNode_);
    labelInfoHeight_ = heightOf(labelInfo_);
    textLayerPosition_ = textLayer_->position();
}

// Must run before the menu is filled for another object, or old handlers would stay beside the new
// ones. Button titles, ground pictures, buttons set for roles, the next button index and the info
// node's visibility outlast it, so the caller sets those itself.
void BuildingPopupMenuView::resetClickHandlers() {
    for (const auto& [index, row] : rows_) {
        row.button->removeAllHandlers(Button::kTouchUpInside);
        row.button->setVisible(false);
        row.button->setEnabled(true);
        row.iconGround->setVisible(false);
        row.iconHolder->removeAllChildren();
    }
    infoButton_->removeAllHandlers(Button::kTouchUpInside);
    openInfoLayer_->setVisible(false);
    mineLayer_->setVisible(false);
    invaderLayer_->setVisible(false);
    labelInfo_->setText("");
    levelLabel_->setText("");
}

void BuildingPopupMenuView::setHeaderLabel(const std::string& text) {
    setCentredText(*headerLabel_, text, 1);
}

void BuildingPopupMenuView::setLabelInfo(const std::string& text) {
    setCentredText(*labelInfo_, text, 0.9f);
}

void BuildingPopupMenuView::setLevel(const std::string& text) {
    levelLabel_->setText(text);
}

void BuildingPopupMenuView::showInfoNode(bool shown) {
    infoNode_->setVisible(shown);
}

void BuildingPopupMenuView::showInfoIcon(bool shown) {
    openInfoLayer_->setVisible(shown);
}

void BuildingPopupMenuView::setBackground(const std::string& name, engine::NineSlice::Insets insets) {
    if (auto* frame = findPicture(name)) {
        background_->setFrame(frame);
        background_->setContentSize(contentSize());
        background_->setInsets(insets);
    }
}

void BuildingPopupMenuView::setMineLayerVisiable(bool shown) {
    mineLayer_->setVisible(shown);
}

void BuildingPopupMenuView::setMineRes(cm::Resource resource) {
    setMineFrame(ResCreator::getTexureNameForResource(resource));
}

void BuildingPopupMenuView::setMineFrame(const std::string& name) {
    if (auto* frame = findPicture(name)) {
        spriteRes_->setFrame(frame);
    }
}

void BuildingPopupMenuView::setMineProgress(int value, int maximum) {
    labelCount_->setText(maximum == kNoMaximum ? std::to_string(value) : stringFormat("%d/%d", value, maximum));
}

// Shares its label and sprite with the resource line, so the last one set shows.
void BuildingPopupMenuView::setCoordinates(int x, int y) {
    labelCount_->setText(stringFormat("X:%d       Y:%d", x, y));
    labelCount_->setColor(engine::kWhite);
    setMineFrame("ico_coordinate.png");
}

void BuildingPopupMenuView::showInvaderInfo() {
    invaderLayer_->setVisible(true);
}

void BuildingPopupMenuView::setInvaderPhaseName(const std::string& name) {
    phaseValueLabel_->setText(name);
}

void BuildingPopupMenuView::showInvaderClaimLeftTime(int milliseconds) {
    showInvaderRate(locString(kClaimTimeText), GraphicUtils::makeTimeFormatString(milliseconds, true, 2, false));
}

void BuildingPopupMenuView::setInvaderRegenerationValue(int value) {
    showInvaderRate(locString(kRegenerationText), formatText(locString(kPerHourText), std::to_string(value).c_str()));
}

// The claim time and the regeneration rate share this pair of labels, so the later call replaces
// the earlier.
void BuildingPopupMenuView::showInvaderRate(const std::string& caption, const std::string& value) {
    regenerationLabel_->setText(caption);
    regenerationValueLabel_->setText(value);
    // The menu is reused, and the last invader may have hidden them.
    regenerationLabel_->setVisible(true);
    regenerationValueLabel_->setVisible(true);
}

void BuildingPopupMenuView::hideInvaderClaimLeftTime() {
    regenerationLabel_->setVisible(false);
    regenerationValueLabel_->setVisible(false);
}

// A given icon replaces the old one, while buttonFor adds to it. After a reset the button is still
// hidden, and the caller must show it before updateView.
Button* BuildingPopupMenuView::getButtonByIndex(int index, const std::string& icon, IconColor color) {
    const Row& row = rowAt(index);
    if (!icon.empty()) {
        row.iconHolder->removeAllChildren();
        row.iconHolder->addChild(ContentManager::current().sprite(icon));
    }
    if (const auto ground = static_cast<size_t>(color); ground < kIconGrounds.size() && kIconGrounds[ground]) {
        row.iconGround->setFrame(ContentManager::current().spriteFrame(kIconGrounds[ground]));
    }
    return row.button;
}

// After resetButtonIndex, three calls give buttons 1, 2 and 3; without it the count goes on from
// the last call.
Button* BuildingPopupMenuView::getNextButton(const std::string& icon, IconColor color) {
    return getButtonByIndex(nextButtonIndex_++, icon, color);
}

// Makes the row when it has no button yet. It stays in the map, so a later reset hides it and a
// later call finds it again.
BuildingPopupMenuView::Row& BuildingPopupMenuView::rowAt(int index) {
    Row& row = rows_[index];
    if (row.button) {
        return row;
    }

    auto& content = ContentManager::current();
    // Row 1 must be bound by now. Inserting into a std::map keeps references to its elements
    // valid, so both rows can be held.
    const Row& model = rows_.at(1);
    row.button = addBeside(*model.button, engine::create<Button>(content.scale9Sprite("button_gold.png")));
    row.button->setBackgroundFrame(content.spriteFrame("button_gold.png"), engine::ControlState::Selected);
    row.button->setBackgroundFrame(content.spriteFrame("button_gold_over.png"), engine::ControlState::Highlighted);
    row.button->setZoomOnPress(false);
    row.button->setPreferredSize(model.button->preferredSize());
    styleTitle(*row.button);
    row.iconGround = addBeside(*model.iconGround, content.scale9Sprite(kGreyGround));
    row.iconHolder = addBeside(*model.iconHolder, engine::create<engine::Layer>());
    return row;
}

// The role's number is the row's index, so the action button is row 6. A button set for the role
// is returned as it is, and the icon is ignored.
Button* BuildingPopupMenuView::buttonFor(Role role, const std::string& icon) {
    if (Button* chosen = overrides_[role]) {
        return chosen;
    }
    const Row& row = rows_.at(role);
    if (auto* frame = findPicture(icon)) {
        row.iconHolder->addChild(engine::create<engine::Sprite>(frame));
    }
    return row.button;
}

void BuildingPopupMenuView::passNodeToSignal(TutorialNodeFilter filter, engine::Ref<engine::Node>& holder) {
    using enum TutorialGetNodeName;
    if (filter.name == CONTEXT_MENU_UPGRADE_BUTTON || filter.name == CONTEXT_MENU_SPEEDUP_BUTTON) {
        holder = getUpgareButton();
    } else if (filter.name == CONTEXT_MENU_RECRUIT_BUTTON || filter.name == CONTEXT_MENU_RESEARCH_BUTTON) {
        holder = getActionButton();
    }
}

// With a scaled gap of 6 and two plain buttons 40 high, the buttons stand at 18 and 64 and
// stacking ends at 110. With no invader, mine or info part, 6, 3 and 6 are added, which puts the
// header at 125; a header label 20 high makes the menu 151 high. No setter here calls this, so
// call it again after a change of text or visibility.
void BuildingPopupMenuView::updateView(int gapUnits) {
    const auto gap = static_cast<int>(scaled(gapUnits));
    int y = stackButtons(3 * gap, gap);
    if (invaderLayer_->isVisible()) {
        // The layer is placed after the step, not before it as the mine layer is: a height of 130
        // moves y up by 100.
        y = above(y, heightOf(invaderLayer_) / 1.3);
        invaderLayer_->setPositionY(y);
    }
    y += gap;
    if (mineLayer_->isVisible()) {
        mineLayer_->setPositionY(y);
        y = above(y, heightOf(mineLayer_));
    } else {
        y += gap / 2;
    }
    if (infoNode_->isVisible()) {
        y = stackInfo(y);
    }
    y += gap;
    headerLayer_->setPositionY(y);

    const auto top = static_cast<float>(above(y, heightOf(headerLabel_)) + gap);
    openInfoLayer_->setPositionY(top);
    background_->setContentSize({background_->contentSize().width, top});
    setContentSize(background_->contentSize());
}

// Follows the map's order, so the lowest index stands at the bottom, and hidden rows take no
// space.
int BuildingPopupMenuView::stackButtons(int y, int gap) {
    for (const auto& [index, row] : rows_) {
        if (!row.button->isVisible()) {
            continue;
        }
        // Compared by pointer, so a row's button chosen through setActionButton gets this spacing
        // too.
        const bool isAction = row.button == getActionButton();
        if (isAction) {
            y += gap / 2;
        }
        row.button->setPositionY(y);
        row.iconGround->setPositionY(y);
        // resetClickHandlers hid the ground, and nothing else here shows it again.
        row.iconGround->setVisible(true);
        row.iconHolder->setPositionY(
            y + (isAction ? row.iconGround->boundingBox().size.height / 2 : heightOf(row.button) / 2 + scaled(1)));
        y = above(y + gap, heightOf(row.button));
    }
    return y;
}

// Growth is measured from the layout's heights, so repeated calls do not add up. With a layout
// text height of 60, a text 80 high and a level label 20 high, 90 is needed and extra is 30: the
// node rises by 30 and its background grows by 30. Without a level the text takes the level's
// place.
int BuildingPopupMenuView::stackInfo(int y) {
    const bool hasLevel = levelLabel_->isVisible() && !levelLabel_->text().empty();
    textLayer_->setPosition(hasLevel ? textLayerPosition_ : levelLabel_->position());
    const float needed = heightOf(labelInfo_) + (hasLevel ? heightOf(levelLabel_) / 2 : scaled(5));
    const float extra = std::max(needed - labelInfoHeight_, 0.f);
    infoNode_->setPositionY(y + extra);
    textBackground_->setContentSize({textBackground_->contentSize().width, infoNodeHeight_ + extra});
    return above(y, infoNodeHeight_ + extra);
}

// A menu that fits stays within the middle 90 percent of the width and the middle half of the
// height.
void BuildingPopupMenuView::setPosition(engine::Point point) {
    const auto [width, height] = winSize_;
    setPositionA({keepBetween(point.x, contentSize().width, width, 0.05f),
                  std::trunc(keepBetween(point.y, contentSize().height, height, 0.25f))});
}

void BuildingPopupMenuView::setVisible(bool visible) {
    using namespace engine::action;
    // Also drops the pending callback of an earlier call, so quick showing and hiding leaves
    // shown_ at the last value asked for.
    stopAllActions();
    fadeChildren(*this, visible ? 255 : 0);
    // The delay equals the fade, so shown_ keeps its old value until the fade is over.
    runAction(sequence({delay(kFadeSeconds), call(Callback([this, visible] { shown_ = visible; }))}));
}
