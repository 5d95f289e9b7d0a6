#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "screens/barracks/BarracksCellManager.h"

class WindowBasisManager;

/// The barracks window: one row for each unit type that the building trains and the player has researched, the
/// greatest `sorter` first, and never more than one row choosing a count.
class BarracksWindowManager : public ViewManager,
                              public BarracksCellManagerObserver,
                              public std::enable_shared_from_this<BarracksWindowManager> {
public:
    using CellManagers = std::vector<std::shared_ptr<BarracksCellManager>>;

    static constexpr TextId kTitleText{1000036972};  // "Barracks"

    explicit BarracksWindowManager(std::shared_ptr<Model> model);

    /// The rows follow with the next `refresh`.
    void setBuildingId(int64_t id) { buildingId_ = id; }
    int64_t getBuildingId() const { return buildingId_; }

    /// Builds new rows.
    void refresh() override;

    const std::shared_ptr<WindowBasisManager>& getBasisManager() const { return basisManager_; }
    const CellManagers& getCellManagerVector() const { return cellManagerVector_; }

    void changeState(std::shared_ptr<BarracksCellManager> row, BarracksCellManager::State state) override;
    void updateCurrentState() override {}
    void updateRecruitingTime() override {}
    void updateReservedUnitCount() override {}

private:
    std::shared_ptr<Model> model_;
    std::shared_ptr<WindowBasisManager> basisManager_;
    CellManagers cellManagerVector_;
    int64_t buildingId_ = 0;
};
