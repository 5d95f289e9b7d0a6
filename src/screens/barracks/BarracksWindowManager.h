#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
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

    /// Where the player left the list of this barracks, as the table's offset, so that it opens there again.
    void rememberOffset(float offset) { offsets_[buildingId_] = offset; }
    std::optional<float> rememberedOffset() const {
        const auto found = offsets_.find(buildingId_);
        return found != offsets_.end() ? std::optional(found->second) : std::nullopt;
    }

    const std::shared_ptr<WindowBasisManager>& getBasisManager() const { return basisManager_; }
    const CellManagers& getCellManagerVector() const { return cellManagerVector_; }

    void changeState(std::shared_ptr<BarracksCellManager> row, BarracksCellManager::State state) override;
    void updateCurrentState() override {}
    void updateRecruitingTime() override {}
    void updateReservedUnitCount() override {}
    void trainingEnded(const BarracksCellManager& row, const pb::process::Process& training, int64_t spec) override;

private:
    std::shared_ptr<Model> model_;
    std::shared_ptr<WindowBasisManager> basisManager_;
    CellManagers cellManagerVector_;
    int64_t buildingId_ = 0;
    std::map<int64_t, float> offsets_;
};
