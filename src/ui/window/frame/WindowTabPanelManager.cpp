/*
 * Keeps the selected index of a window's tabs and the selected mark on each tab in agreement. A
 * press marks the tab in select(), whose signal, connected by activate(), reaches selectTab();
 * that clears the old tab's mark, stores the new index and tells the listeners.
 */
#include "ui/window/frame/WindowTabPanelManager.h"

#include <algorithm>

WindowTabButtonManager::WindowTabButtonManager(std::string typeSpriteName, std::string itemSpriteName, TextId labelId,
                                               bool enabled)
    : data_(std::make_shared<WindowTabButtonData>(
          WindowTabButtonData{std::move(typeSpriteName), std::move(itemSpriteName), labelId, enabled})) {}

void WindowTabButtonManager::changeSelecting(bool selected) {
    if (std::exchange(data_->selected, selected) != selected) {
        selectingChangeSignal.emit();
    }
}

void WindowTabButtonManager::select() {
    if (data_->enabled) {
        changeSelecting(true);
        selectionSignal.emit(shared_from_this());
    }
}

void WindowTabPanelManager::addTab(std::string typeSpriteName, std::string itemSpriteName, TextId labelId,
                                   bool enabled) {
    tabs_.push_back(std::make_shared<WindowTabButtonManager>(std::move(typeSpriteName), std::move(itemSpriteName),
                                                             labelId, enabled));
}

void WindowTabPanelManager::clearTabs() {
    // Goes before the clearing, as a tab still held elsewhere would otherwise stay connected to
    // this manager.
    disconnectTabs();
    tabs_.clear();
}

void WindowTabPanelManager::selectTab(const std::shared_ptr<WindowTabButtonManager>& tab) {
    const auto index = static_cast<int>(std::find(tabs_.begin(), tabs_.end(), tab) - tabs_.begin());
    // The pressed tab is already marked by select(), so pressing the current one again must not
    // clear its mark. With tab 0 selected and tab 2 pressed, tab 0 loses its mark and the index
    // becomes 2.
    if (index != selectedIndex_) {
        markSelectedTab(false);
    }
    selectedIndex_ = index;
    tabChangeSignal.emit();
    notifyObservers(&WindowTabPanelManagerObserver::handleSelectedTabChanging);
}

void WindowTabPanelManager::resetSelectedTab() {
    // Uses the old index, so it has to run before the index returns to 0.
    markSelectedTab(false);
    selectedIndex_ = 0;
}

void WindowTabPanelManager::activate() {
    for (const auto& tab : tabs_) {
        tab->selectionSignal.connect(this, &WindowTabPanelManager::selectTab);
    }
}

void WindowTabPanelManager::deactivate() {
    disconnectTabs();
    resetSelectedTab();
}

void WindowTabPanelManager::markSelectedTab(bool selected) {
    // The index can lie past the end, as clearTabs() keeps it and there may be no tabs at all.
    if (selectedIndex_ < std::ssize(tabs_)) {
        tabs_[selectedIndex_]->changeSelecting(selected);
    }
}

void WindowTabPanelManager::disconnectTabs() {
    for (const auto& tab : tabs_) {
        tab->selectionSignal.disconnect(this, &WindowTabPanelManager::selectTab);
    }
}
