/*
 * Keeps the items of a drop-down list and moves a single selection among them. A new index has to
 * pass `checkValidIndexToChange` before `updateSelectedCell` takes the mark from the old cell and
 * gives it to the new one.
 */
#include "ui/window/input/DropDownPanelManager.h"

void DropDownPanelCellManager::changeSelecting(bool selected) {
    // `std::exchange` stores the new value and returns the old one, so a call that changes nothing
    // notifies nobody.
    if (std::exchange(selected_, selected) != selected) {
        notifyObservers(&DropDownPanelCellManagerObserver::selectingChangeHandle, shared_from_this(), selected);
    }
}

void DropDownPanelManager::refreshData(const std::vector<std::string>& items, int index) {
    // This also resets the index, so the old number passes the check again: with 2 selected, a
    // refresh with 2 selects the new item 2.
    clearData();
    for (const std::string& text : items) {
        cells_.push_back(std::make_shared<DropDownPanelCellManager>(text));
    }
    if (checkValidIndexToChange(index)) {
        updateSelectedCell(index);
    }
    setTableVisibility(false);
    notifyObservers(&DropDownPanelManagerObserver::refreshDropDownPanelManagerProcessing);
}

void DropDownPanelManager::clearData() {
    cells_.clear();
    selectedIndex_ = kNoSelection;
}

void DropDownPanelManager::changeSelectedCell(int index) {
    if (checkValidIndexToChange(index)) {
        updateSelectedCell(index);
        setTableVisibility(false);
        notifyObservers(&DropDownPanelManagerObserver::changeSelectedDropDownCellProcessing, index);
    }
}

std::string DropDownPanelManager::getSelectedItemText() const {
    return selectedIndex_ == kNoSelection ? std::string() : cells_[selectedIndex_]->getText();
}

void DropDownPanelManager::setTableVisibility(bool visible) {
    if (std::exchange(tableShowed_, visible) != visible) {
        notifyObservers(&DropDownPanelManagerObserver::changeTableShowingProcessing, visible);
    }
}

// With three items and 1 selected, 0 and 2 pass, while -1, 1 and 3 do not.
bool DropDownPanelManager::checkValidIndexToChange(int index) const {
    return index >= 0 && index != selectedIndex_ && index < std::ssize(cells_);
}

void DropDownPanelManager::updateSelectedCell(int index) {
    if (selectedIndex_ != kNoSelection) {
        cells_[selectedIndex_]->changeSelecting(false);
    }
    selectedIndex_ = index;
    cells_[index]->changeSelecting(true);
}
