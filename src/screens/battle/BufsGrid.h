#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/stat/Bufs.h"

class BufCell;

/// A grid of up to sixteen buffs, four to a row from the top left. Once loaded it follows the player's buffs; the
/// replay detaches it (`clearBufs`) and fills it with the buffs of one side of a fight.
class BufsGrid : public engine::Layer, public engine::LayoutOwner, public BufUpdateProtocol {
public:
    static constexpr size_t kMostCells = 16;
    static constexpr size_t kPerRow = 4;

    static BufsGrid* Load();
    ~BufsGrid() override;

    bool init() override { return true; }

    void onAddBuf(mclient::BufModel* buff) override;
    void onRemoveBuf(mclient::BufModel* buff) override;
    /// A buff of a static type; an unknown type adds nothing.
    void onAddBuf(int64_t buffTypeId);

    /// In a fight only the buffs that act in fights are taken.
    void setInFight(bool inFight);
    bool isInFight() const { return inFight_; }
    /// Stops following the player's buffs and empties the grid.
    void clearBufs();
    bool isShow(const mclient::BufModel& buff) const;
    void updateView();
    void loadDetails();
    static bool modelsSort(const mclient::BufModel* a, const mclient::BufModel* b);

    const std::vector<engine::Ref<mclient::BufModel>>& models() const { return models_; }
    const std::map<size_t, engine::Ref<BufCell>>& cells() const { return cells_; }

private:
    void onLayoutLoaded() override;
    void detach();

    std::vector<engine::Ref<mclient::BufModel>> models_;
    std::map<size_t, engine::Ref<BufCell>> cells_;
    engine::Ref<engine::Layer> container_;
    bool inFight_ = false;
    bool listening_ = false;
};
