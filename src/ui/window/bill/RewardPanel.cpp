/*
 * Shows the entries of a reward in a horizontal table, or a text when there are none. The table is
 * created once, when the layout has loaded, so a manager can be bound only after that. Binding
 * empties the table, then either fills it or shows the text, and fits the panel to the result.
 */
#include "ui/window/bill/RewardPanel.h"

#include <algorithm>

#include "ui/window/TouchPriorities.h"

void RewardPanelManager::setData(const std::shared_ptr<RewardPanelData>& data) {
    // Null data leaves the list empty, so the panel shows its empty text at the next binding.
    cells_.clear();
    if (data) {
        for (const auto& cell : data->cells) {
            cells_.push_back(std::make_shared<RewardPanelCellManager>(cell));
        }
    }
}

void RewardPanelCell::bind(engine::Binder& layout) {
    layout.member("iconSprite", iconSprite_);
    layout.member("countLabel", countLabel_);
    layout.member("iconRectNode", iconRectNode_);
}

void RewardPanelCell::processManagerAssignment() {
    graphics_.showFitted(*iconSprite_, manager_->getData()->iconName, iconRectNode_->contentSize());
    countLabel_->setText(manager_->getData()->countText);
}

void RewardPanel::bind(engine::Binder& layout) {
    layout.member("tableLayer", tableLayer_);
    layout.member("blackoutLayerColor", blackoutLayer_);
    layout.member("emptyLabel", emptyLabel_);
}

void RewardPanel::onLayoutLoaded() {
    // Taken once, before any resizing, as the upper limit: a short reward must not lower it for
    // the next one.
    maxSize_ = tableLayer_->contentSize();
    table_ = Table::create(maxSize_);
    table_->setDirection(engine::ScrollDirection::Horizontal);
    table_->setTouchPriority(kWindowContentTouchPriority);
    tableLayer_->addChild(table_);
}

void RewardPanel::processManagerAssignment() {
    // The empty state sets no cell managers, so without this the previous reward would stay in the
    // table.
    clearPanel();
    if (manager_->getCellManagerVector().empty()) {
        renderEmptyState();
    } else {
        renderFilledState();
    }
}

void RewardPanel::clearPanel() {
    table_->setCellManagers({});
    table_->reloadData();
}

void RewardPanel::renderEmptyState() {
    resizePanel(maxSize_);
    emptyLabel_->setText(graphics_.getLocalizedString(manager_->getEmptyTextId()));
    emptyLabel_->setVisible(true);
}

void RewardPanel::renderFilledState() {
    emptyLabel_->setVisible(false);
    table_->setCellManagers(manager_->getCellManagerVector());
    resizePanel(calculateContentSize());
}

engine::Size RewardPanel::calculateContentSize() const {
    const engine::Size cell = Table::getCellSize();
    // With cells 50 wide and a layout 120 wide, two entries give 100 and three give 120, where the
    // table has to scroll.
    return {std::min(manager_->getCellManagerVector().size() * cell.width, maxSize_.width),
            std::min(cell.height, maxSize_.height)};
}

void RewardPanel::resizePanel(engine::Size size) {
    table_->setViewSize(size);
    table_->reloadData();
    table_->setBounces(false);  // Every reload switches it on.
    table_->setContentOffset({});
    if (parent()) {
        parent()->setContentSize(size);
    }
    blackoutLayer_->setContentSize(size);
}
