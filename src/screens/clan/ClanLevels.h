#pragma once

#include "guild.pb.h"

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class Layer;
class NineSlice;
}  // namespace engine
class AdvancedWindow;
class TimeLayer;

/// The clan's levels: its own level and season score, the time left, a bar across the ten levels and the table of
/// what each level asks and gives. Its button raises the clan a level for purple crystals.
class ClanLevels : public engine::TableCell,
                   public engine::LayoutOwner,
                   public engine::TableDataSource,
                   public engine::TableDelegate {
public:
    static constexpr int64_t kPurpleCrystalItemType = 20;
    static constexpr int kLevels = 10;

    static ClanLevels* load();
    /// Loads the panel and shows it in a frame of its own.
    static AdvancedWindow* openWindow();

    ~ClanLevels() override;

    void onButtonUpgradePress();
    void onButtonExitPress();
    void alertHandler(int tag);
    /// The share of the way from level 1 to level 10.
    void setProgress(float fraction);
    engine::NineSlice* getProgressFill() const { return scaleProgressFill_; }
    engine::NineSlice* getProgressEdge() const { return scaleProgressEdge_; }
    engine::TableView* getTableView() const { return table_; }

    size_t numberOfCellsInTableView(engine::TableView*) override;
    engine::Size cellSizeForTable(engine::TableView*) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    void tableCellTouched(engine::TableView*, engine::TableCell*) override {}

private:
    static constexpr int kConfirmTag = 100;

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    /// Takes the room of a frame grown larger than the panel: the parchment fills it, the list grows down the room
    /// under the heads and shows its rows whole, and the rest keeps its place in the middle, at the top.
    void fillRoom(engine::Size room);

    engine::Weak<AdvancedWindow> window_;
    engine::Ref<engine::TableView> table_;
    float fullFillWidth_ = 0;

    engine::Label* labelLevelHead_ = nullptr;
    engine::Label* labelLevel_ = nullptr;
    engine::Label* labelActivityHead_ = nullptr;
    engine::Label* labelActivityValue_ = nullptr;
    TimeLayer* timeLayerRemain_ = nullptr;
    engine::NineSlice* scaleProgressFill_ = nullptr;
    engine::NineSlice* scaleProgressEdge_ = nullptr;
    engine::Button* buttonUpgrade_ = nullptr;
    engine::Layer* layerTable_ = nullptr;
};

/// One clan level in the levels table.
class ClanLevelCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static ClanLevelCell* load();

    void reinitWithClanLevel(const pb::guild::GuildLevel& level);
    bool isHighlighted() const;

private:
    void bind(engine::Binder& layout) override;

    engine::Label* labelLevel_ = nullptr;
    engine::Label* labelActivity_ = nullptr;
    engine::Label* labelClanMembers_ = nullptr;
    engine::Label* labelHelpCount_ = nullptr;
    engine::Label* labelHelpValue_ = nullptr;
    engine::NineSlice* spriteHightlight_ = nullptr;
};
