#pragma once

#include <cstdint>
#include <set>

#include "engine/base/Signal.h"
#include "engine/layout/Binder.h"
#include "screens/hud/HudButtons.h"
#include "ui/widget/SpriteHud.h"
#include "ui/widget/window/SelectionTableWindow.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

class Inventory;
class InventoryModel;

/// One booster slot of an army window: the chosen item's picture, which opens a window of the player's boosters, and
/// the count to take with plus and minus buttons. Items of the other slot's conflict group are not offered.
class BoostAddToArmy : public ButtonHud, public SpriteHud, public SelectionTableDelegate {
public:
    static BoostAddToArmy* load();

    BoostAddToArmy();
    ~BoostAddToArmy() override;

    /// 0 while the slot is empty or the chosen item has left the inventory, unless the army carries it already.
    int64_t getBoostTypeId() const;
    /// 0 for a slot that counts as empty.
    int getBoostCount() const { return getBoostTypeId() != 0 ? boostCount_ : 0; }
    int getMaxBoostCount() const { return maxBoostCount_; }
    int64_t getSelectedItemId() const { return selectedItemId_; }
    int64_t getBoostConflictGroupId() const { return conflictGroupId_; }
    void setBoostConflictGroupId(int64_t groupId) { conflictGroupId_ = groupId; }

    /// Chooses the first held item of the type, and keeps the count as given. Without one in the inventory, the slot
    /// shows the type as the army's own: spent as it went in, it is carried and counted though the bag holds none.
    void setBooster(int64_t itemTypeId, int count);
    void selectBoost(int64_t itemId);
    void clearSelectedBoost();
    void plusBoost();
    void minusBoost();
    void updateBoostCount();

    /// The item types that the group links to become choosable.
    void addAllowedGroupId(int64_t groupId);
    void clearAllowedGroupIds() { allowedItemTypeIds_.clear(); }
    bool isAllowedItem(const InventoryModel& item) const;

    void showSelectWindow();
    void closeSelectWindow();
    SelectionTableWindow* getSelectWindow() const { return selectWindow_; }

    engine::Sprite* getSprite() override { return boostSprite_; }

    engine::Size cellSizeForTable() const override;
    int64_t getIdFromCell(const engine::TableCell* cell) const override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, int64_t itemId) const override;
    /// The entry for none first, then the allowed items, each by sorter and then by id.
    bool compareItems(int64_t a, int64_t b) override;

    /// The conflict group of the item just chosen, or 0 for none.
    engine::Signal<int64_t> conflictGroupChangedSignal;
    /// After every choice in the selection window.
    engine::Signal<> boostChangedSignal;

private:
    std::string getButtonHudSelectorName() const override { return "onSelectButtonPress"; }
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    InventoryModel* findItem(int64_t itemId) const;

    int maxBoostCount_ = 0;
    int boostCount_ = 0;
    int64_t selectedItemId_ = 0;
    /// The item type that the army carries already while no inventory item stands for it; 0 for none.
    int64_t carriedTypeId_ = 0;
    int64_t conflictGroupId_ = 0;
    engine::Ref<Inventory> inventory_;
    std::set<int64_t> allowedItemTypeIds_;
    engine::Ref<SelectionTableWindow> selectWindow_;

    engine::Ref<engine::Sprite> boostSprite_;
    /// What an empty slot holds: the picture of a booster to choose.
    engine::Ref<engine::Sprite> hintSprite_;
    engine::Ref<engine::Button> selectButton_;
    engine::Ref<engine::Layer> countLayer_;
    engine::Ref<engine::Label> countLabel_;
    engine::Ref<SettingButtonHud> plusButton_;
    engine::Ref<SettingButtonHud> minusButton_;
};
