#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Signal.h"
#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "screens/general/GeneralPerk.h"
#include "screens/inventory/InventoryCell.h"
#include "ui/widget/window/TextureWindow.h"

class BackgroundAlphaColorLayer;
class GeneralChangePerkCell;
class GeneralPortrait;
class GridGroupLayer;
class InventoryModel;
class MultiColumnTableView;

namespace engine {
class Button;
class Label;
}  // namespace engine

/// Lets the player replace one perk of a general by a rune: the player picks a slot, then one of the runes that fit
/// it, and applies. The window only reports the choice; its opener uses the rune.
class GeneralChangePerkWindow : public engine::Layer,
                                public engine::LayoutOwner,
                                public TextureWindowLayer,
                                public engine::TableDataSource,
                                public engine::TableDelegate {
public:
    static constexpr size_t kNoRune = std::numeric_limits<size_t>::max();

    struct RuneEntry {
        InventoryCell::CellState state;
        engine::Ref<InventoryModel> rune;
    };

    static GeneralChangePerkWindow* load();

    ~GeneralChangePerkWindow() override;

    bool init() override { return true; }

    void setGeneralId(int64_t generalId);
    void setPerks(const std::vector<GeneralPerkData>& perks);
    void selectPerkCell(GeneralChangePerkCell* row);
    /// None clears the choice.
    void selectRune(InventoryCell* cell);
    void showAvailableRune();
    void addRunes();
    void reloadTable(engine::Point offset);
    /// Grows the frame over the window that it is opened from, once shown.
    void coverWindowsUnder() { textureWindow_->coverWindowsUnder(); }
    /// The perk that a rune's use command names, or 0.
    static int64_t getPerkIdFromModel(const InventoryModel* rune);

    const std::vector<RuneEntry>& getRuneEntries() const { return runes_; }
    /// The chosen rune follows its entry, whichever cell shows it.
    InventoryModel* getSelectedRune() const;
    GeneralChangePerkCell* getSelectedPerk() const { return selectedPerk_; }
    engine::TableView* getRuneTable() const;
    std::vector<GeneralChangePerkCell*> getPerkRows() const;
    engine::Button* getApplyButton() const { return applyButton_; }

    size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableCell* cell) override;

    /// The general, the slot and the rune.
    engine::Signal<int64_t, int64_t, InventoryModel*> applyPerkSignal;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onApplyButtonPress();
    /// Why the chosen slot does not take `rune`.
    std::string refusalOf(const InventoryModel& rune) const;

    engine::Ref<TextureWindow> textureWindow_;
    engine::Ref<GeneralPortrait> selectGeneral_;
    engine::Ref<engine::Label> titleSkillLabel_;
    engine::Ref<engine::Label> titleRuneLabel_;
    engine::Ref<engine::Layer> runeTableLayer_;
    engine::Ref<engine::Label> runeLabel_;
    engine::Ref<engine::Button> applyButton_;
    engine::Ref<BackgroundAlphaColorLayer> perkBakground_;
    engine::Ref<GridGroupLayer> perkGrid_;

    std::vector<RuneEntry> runes_;
    size_t selectedRune_ = kNoRune;
    engine::Ref<MultiColumnTableView> runeTable_;
    engine::Weak<GeneralChangePerkCell> selectedPerk_;
};
