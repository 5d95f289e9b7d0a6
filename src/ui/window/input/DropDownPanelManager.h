#pragma once

#include <memory>
#include <string>
#include <vector>

#include "logic/core/ObservableSubject.h"
#include "ui/window/ManageableView.h"

class DropDownPanelCellManager;

class DropDownPanelCellManagerObserver {
public:
    virtual ~DropDownPanelCellManagerObserver() = default;

    virtual void selectingChangeHandle(std::shared_ptr<DropDownPanelCellManager> manager, bool selected) = 0;
};

/// One item of a drop-down panel.
class DropDownPanelCellManager : public ViewManager,
                                 public ObservableSubject<DropDownPanelCellManagerObserver>,
                                 public std::enable_shared_from_this<DropDownPanelCellManager> {
public:
    explicit DropDownPanelCellManager(std::string text) : text_(std::move(text)) {}

    const std::string& getText() const { return text_; }
    bool isSelected() const { return selected_; }
    void changeSelecting(bool selected);

private:
    std::string text_;
    bool selected_ = false;
};

class DropDownPanelManagerObserver {
public:
    virtual ~DropDownPanelManagerObserver() = default;

    virtual void refreshDropDownPanelManagerProcessing() {}
    virtual void changeSelectedDropDownCellProcessing(int selectedIndex) = 0;
    virtual void changeTableShowingProcessing(bool /*showed*/) {}
};

/// The items of a drop-down panel, the selected one, and whether the list is open.
class DropDownPanelManager : public ViewManager, public ObservableSubject<DropDownPanelManagerObserver> {
public:
    static constexpr int kNoSelection = -1;

    /// Replaces the items and closes the list. An index that names no item selects nothing.
    void refreshData(const std::vector<std::string>& items, int index);
    /// Tells nobody.
    void clearData();
    const std::vector<std::shared_ptr<DropDownPanelCellManager>>& getCellManagerVector() const { return cells_; }

    /// Closes the list, unless the index is the selected one or names no item.
    void changeSelectedCell(int index);
    std::string getSelectedItemText() const;

    bool isTableShowed() const { return tableShowed_; }
    void setTableVisibility(bool visible);
    void clickSelectedItemProcessing() { setTableVisibility(!tableShowed_); }

private:
    bool checkValidIndexToChange(int index) const;
    void updateSelectedCell(int index);

    std::vector<std::shared_ptr<DropDownPanelCellManager>> cells_;
    int selectedIndex_ = kNoSelection;
    bool tableShowed_ = false;
};
