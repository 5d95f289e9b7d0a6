/*
 * Builds a tab from one of two layouts and switches it between its selected and its plain look.
 * The type given to Load decides the layout, and later whether setSelected also resizes and shifts
 * the tab.
 */
#include "ui/widget/window/AdvancedWindowTab.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/CountIndicator.h"

AdvancedWindowTab* AdvancedWindowTab::Load(advancedWindow::TabType type) {
    auto* tab =
        loadLayout<AdvancedWindowTab>(type == advancedWindow::TAB_LEFT ? "AdvancedWindowTabLeft" : "AdvancedWindowTab");
    // Set only once loading has returned, so code that runs during it sees the default TAB_TOP and
    // skips the sizing of left tabs.
    tab->type_ = type;
    return tab;
}

void AdvancedWindowTab::bind(engine::Binder& layout) {
    layout.member("imageNode", imageNode_);
    layout.member("nameLabel", nameLabel_);
    layout.member("tabButton", tabButton_);
    layout.member("countIndicator", countIndicator_);
    layout.member("countIndicatorOrange", countIndicatorOrange_);
    layout.selector("onTabButtonPress", &AdvancedWindowTab::onTabButtonPress);
}

void AdvancedWindowTab::onLayoutLoaded() {
    constexpr int kTouchPriority = kFirstTouchPriority + 79;
    countIndicatorOrange_->setBackgroundType(CountIndicator::BackgroundType::Orange);
    tabButton_->setTouchPriority(kTouchPriority);
    setSelected(false);
}

void AdvancedWindowTab::setLabelText(const std::string& text) {
    nameLabel_->setText(text);
}

void AdvancedWindowTab::setIconFile(const std::string& name) {
    // The old icon goes first, so a name without a sprite frame leaves the tab with none.
    imageNode_->removeAllChildren();
    if (engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(name)) {
        imageNode_->addChild(engine::create<engine::Sprite>(frame));
    }
}

void AdvancedWindowTab::setSelected(bool selected) {
    selected_ = selected;
    tabButton_->setEnabled(!selected);
    if (type_ == advancedWindow::TAB_LEFT) {
        // A selected left tab is scaled(10) wider and stands at x = -scaled(10). Deselecting puts
        // it back to x = 0, so an x set from outside does not last.
        const float standOut = selected ? scaled(10) : 0;
        tabButton_->setPreferredSize({scaled(90) + standOut, scaled(26)});
        setPositionX(-standOut);
    }
}
