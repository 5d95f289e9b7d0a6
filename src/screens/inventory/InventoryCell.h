#pragma once

#include <limits>

#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/ProcessCenter.h"

namespace engine {
class Button;
class Label;
class NineSlice;
class Sprite;
}  // namespace engine

class InventoryModel;

/// A square that shows one item: its picture in the frame of its quality, its marks, and its count or the time it has
/// left.
class InventoryCell : public engine::TableCell, public engine::LayoutOwner, public ProcessCenter::ServerTimeListener {
public:
    enum CellState { STATE_NORMAL = 0, STATE_SELECTED = 1, STATE_UNSELECTED = 2, STATE_EMPTY = 3 };

    static InventoryCell* Load();

    /// With `arrow` the guide points at the cell.
    void setModel(InventoryModel* model, bool arrow);
    InventoryModel* getModel() const { return model_; }
    void updateView();
    void clearCell();

    void setState(CellState state);
    CellState getState() const { return state_; }
    /// A count below 1, or any for an item that does not stack, disables the cell for good.
    void setCount(int count);
    /// -1 while none is shown.
    int getCount() const { return count_; }
    void showCountLabel(bool show);
    /// Only for an item that does not stack.
    void setFinishTime(int64_t serverTimeMs);
    int64_t getFinishTime() const { return finishTime_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool getEnabled() const { return enabled_; }

    /// Takes effect with the next handler.
    void setTouchPriority(int priority) { touchPriority_ = priority; }
    void addTargetWithActionForControlEvents(const engine::EventHandler& handler, int events);

    void onEnter() override;
    void onExit() override;
    void onServerTime(int64_t serverTimeMs) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Ref<InventoryModel> model_;
    CellState state_ = STATE_NORMAL;
    int count_ = 0;
    int64_t finishTime_ = 0;
    bool enabled_ = true;
    int touchPriority_ = std::numeric_limits<int>::max();

    engine::Ref<engine::Node> backLayer_;
    engine::Ref<engine::Node> pictureLayer_;
    engine::Ref<engine::Node> hudLayer_;
    engine::Ref<engine::Node> borderLayer_;
    engine::Ref<engine::Label> timeCountLabel_;
    engine::Ref<engine::Node> partNode_;
    engine::Ref<engine::Node> tickNode_;
    engine::Ref<engine::Label> iconLabel_;
    engine::Ref<engine::Button> cellButton_;
    engine::Ref<engine::Sprite> newSprite_;
    engine::Ref<engine::NineSlice> selectStateLayer_;
    engine::Ref<engine::Node> unselectStateLayer_;
};
