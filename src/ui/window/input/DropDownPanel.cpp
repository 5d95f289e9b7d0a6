/*
 * Draws a drop-down panel from its `DropDownPanelManager` and sends the player's clicks back to
 * it. A click on the head or on a row changes nothing here directly: the manager decides, and its
 * notices bring the redraw. The same goes for the colour of a row, which follows the notices of
 * that row's own cell manager.
 */
#include "ui/window/input/DropDownPanel.h"

#include "ui/widget/Metrics.h"

namespace {

constexpr engine::Color kSelectedColor{255, 178, 43};
constexpr float kOpenArrowDegrees = 180;

}  // namespace

void DropDownPanelButton::bind(engine::Binder& layout) {
    IconButton::bind(layout);
    layout.member("label", label_);
}

void DropDownPanelButton::onLayoutLoaded() {
    IconButton::onLayoutLoaded();
    // Read before any selection recolours the label, so that deselecting can bring this colour
    // back.
    normalColor_ = label_->color();
}

void DropDownPanelButton::setSelectedFromList(bool selected) {
    label_->setColor(selected ? kSelectedColor : normalColor_);
}

void DropDownPanelCell::processManagerAssignment() {
    button_->setText(manager_->getText());
    button_->setSelectedFromList(manager_->isSelected());
    observeManager();
}

void DropDownPanelCell::selectingChangeHandle(std::shared_ptr<DropDownPanelCellManager> manager, bool selected) {
    // A notice from a manager that this row no longer shows is ignored.
    if (manager == manager_) {
        button_->setSelectedFromList(selected);
    }
}

DropDownPanel::~DropDownPanel() {
    // The table is made in the same step that registers both observers, so without it there is
    // nothing to undo.
    if (table_) {
        table_->removeObserver(this);
        selectButton_->removeObserver(this);
    }
}

void DropDownPanel::bind(engine::Binder& layout) {
    layout.member("selectButton", selectButton_);
    layout.member("stateIndicatorSprite", stateIndicatorSprite_);
    layout.member("tableLayer", tableLayer_);
}

void DropDownPanel::onLayoutLoaded() {
    table_ = Table::create({});
    table_->setFillOrder(engine::FillOrder::TopDown);
    // The table must hear a touch before the buttons of its cells swallow it.
    table_->setTouchPriority(kFirstTouchPriority);
    table_->addObserver(this);
    tableLayer_->addChild(table_);
    selectButton_->addObserver(this);
}

void DropDownPanel::processManagerAssignment() {
    observeManager();
    refreshDropDownPanelManagerProcessing();
}

void DropDownPanel::refreshDropDownPanelManagerProcessing() {
    refreshSelectedItem();
    refreshTableVisibility();
    refreshTableContent();
}

void DropDownPanel::handleClick(SkinnableButton*) {
    if (manager_) {
        manager_->clickSelectedItemProcessing();
    }
}

void DropDownPanel::selectCell(int index) {
    if (manager_) {
        manager_->changeSelectedCell(index);
    }
}

void DropDownPanel::refreshTableVisibility() {
    const bool open = manager_->isTableShowed();
    tableLayer_->setVisible(open);
    // Touch follows visibility, so that a closed list does not take touches.
    table_->setTouchEnabled(open);
    stateIndicatorSprite_->setRotation(open ? kOpenArrowDegrees : 0);
}

void DropDownPanel::refreshTableContent() {
    const auto& cells = manager_->getCellManagerVector();
    // Room for all rows at once, so nothing is left to scroll: five cells 30 high give 150, and an
    // empty list gives a height of 0.
    const engine::Size size{Table::getCellSize().width, Table::getCellSize().height * cells.size()};
    tableLayer_->setContentSize(size);
    table_->setCellManagers(cells);
    table_->setViewSize(size);
    table_->reloadData();
    table_->setBounces(false);  // Every reload switches it on.
    table_->setContentOffset({});
}
