#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "static.pb.h"
#include "unit.pb.h"

#include "engine/base/Invocation.h"
#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "ui/widget/Metrics.h"

class AdvancedWindow;

/// One group of the help's encyclopedia: the unit or item types whose `tabId` is the group's id, listed by their
/// `sorter` in a window of their own. A unit's row opens the unit's description over the list.
class FaqGroup : public engine::Object, public engine::TableDataSource, public engine::TableDelegate {
public:
    static constexpr int kWindowPriority = kFirstTouchPriority + 100;
    static constexpr int kTablePriority = kFirstTouchPriority + 80;
    static constexpr int kClosePriority = kFirstTouchPriority + 69;

    FaqGroup() = default;
    FaqGroup(int64_t groupId, int64_t titleId, std::string icon, std::string iconWin);
    /// Copies the ids and the icons; the copy has no window.
    FaqGroup(const FaqGroup& other);
    FaqGroup& operator=(const FaqGroup&) = delete;
    ~FaqGroup() override;

    /// Builds the lists afresh and shows them; `onClose` is called, with the group as sender, when the window closes.
    /// Nothing happens while the window is open.
    void openWindow(engine::Invocation onClose = {});
    /// The window's close button.
    void offInfo();
    /// The unit's description has closed: the list comes back.
    void onClosePopup();

    static bool sortItems(const go::ItemType& a, const go::ItemType& b) { return a.sorter() < b.sorter(); }
    static bool sortUnits(const pb::unit::UnitType& a, const pb::unit::UnitType& b) { return a.sorter() < b.sorter(); }

    size_t numberOfCellsInTableView(engine::TableView*) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView*) override;
    void tableCellTouched(engine::TableView* table, engine::TableCell* cell) override;

    int64_t getGroupID() const { return groupId_; }
    void setGroupID(int64_t id) { groupId_ = id; }
    int64_t getLocID() const { return titleId_; }
    void setLocID(int64_t id) { titleId_ = id; }
    const std::string& getIcon() const { return icon_; }
    void setIcon(std::string icon) { icon_ = std::move(icon); }
    const std::string& getIconWin() const { return iconWin_; }
    void setIconWin(std::string icon) { iconWin_ = std::move(icon); }
    const std::vector<go::ItemType>& getItems() const { return items_; }
    const std::vector<pb::unit::UnitType>& getUnits() const { return units_; }
    AdvancedWindow* getWindow() const;
    engine::TableView* getTable() const { return table_; }

private:
    /// Fewer item types than unit types: the rows are units.
    bool listsUnits() const { return items_.size() < units_.size(); }
    void onCloseButton(engine::Object*, int) { offInfo(); }
    void onUnitInfoClosed(engine::Object*, int) { onClosePopup(); }

    int64_t groupId_ = 0;
    int64_t titleId_ = 0;
    std::string icon_;
    std::string iconWin_;
    std::vector<go::ItemType> items_;
    std::vector<pb::unit::UnitType> units_;
    engine::Weak<AdvancedWindow> window_;
    engine::Invocation onClose_;
    engine::Ref<engine::TableView> table_;
    engine::Size rowSize_;
};
