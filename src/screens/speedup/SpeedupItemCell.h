#pragma once

#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class InventoryCell;
class InventoryModel;

/// A row of the speed-up window: an item, what it does, and the button that uses one. A lesson finds the button through
/// the window, which knows which item the work needs.
class SpeedupItemCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static SpeedupItemCell* Load();

    /// `used` of the item are spent already, although the inventory still holds them.
    void setModel(InventoryModel* item, int used);
    InventoryModel* getModel() const { return item_; }
    engine::Button* getButtonUse() const { return buttonUse_; }
    /// The callback gets the row as its sender.
    void setUseCallback(engine::Invocation callback) { onUse_ = std::move(callback); }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onButtonUsePress() { onUse_.invoke(this); }

    engine::Ref<engine::Node> layerItem_;
    engine::Ref<engine::Label> labelDescription_;
    engine::Ref<engine::Button> buttonUse_;
    engine::Ref<InventoryModel> item_;
    engine::Invocation onUse_;
};
