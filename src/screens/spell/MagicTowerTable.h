#pragma once

#include <cstdint>
#include <vector>

#include "spell.pb.h"

#include "engine/base/Color.h"
#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/ProcessCenter.h"
#include "logic/net/Router.h"
#include "ui/widget/window/TextureWindow.h"

class MultiColumnTableView;
class SpellChecker;

namespace engine {
class Button;
class Label;
class NineSlice;
class Sprite;
}  // namespace engine

/// The segments of the lines between a spell and its parent that cross one grid place.
namespace spellLine {
inline constexpr unsigned kTop = 1;
inline constexpr unsigned kLeft = 2;
inline constexpr unsigned kBottom = 4;
inline constexpr unsigned kRight = 8;
inline constexpr unsigned kVertical = 16;
inline constexpr unsigned kHorizontal = 32;
}  // namespace spellLine

/// A spell's picture, greyed while its next level is blocked, with the player's level and a glow while it is learned.
class MagicTowerSpellIcon : public engine::Layer, public engine::LayoutOwner {
public:
    static MagicTowerSpellIcon* load();

    MagicTowerSpellIcon();

    int64_t getSpellTypeID() const { return spellTypeId_; }
    void initWithSpellTypeID(int64_t spellTypeId);
    void startProcess();
    void stopProcess();
    void checkProcesses();

protected:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Layer* layerHolder_ = nullptr;
    engine::Layer* layerIcon_ = nullptr;
    engine::Sprite* spriteGlow_ = nullptr;
    engine::Label* labelLevel_ = nullptr;
    int64_t spellTypeId_ = 0;
    engine::Ref<SpellChecker> checker_;
};

/// One place of the magic tower's grid: a spell, or nothing, and the lines that cross it.
class MagicTowerTableCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static constexpr engine::Color stateColors[2] = {{255, 255, 255}, {0, 255, 0}};

    static MagicTowerTableCell* load();

    MagicTowerTableCell();

    int64_t getSpellTypeID() const { return spellTypeId_; }
    unsigned getLineTypes() const { return lineTypes_; }
    unsigned getLineStates() const { return lineStates_; }
    engine::Sprite* getSpriteGlow() const { return spriteGlow_; }
    engine::Label* getLabelLevel() const { return labelLevel_; }
    /// The picture, when the spell has one.
    engine::Sprite* getPicture() const;
    void setLines(unsigned lineTypes, unsigned lineStates);
    void reinit(int64_t spellTypeId, unsigned lineTypes, unsigned lineStates);
    void startProcess();
    void stopProcess();
    void checkProcesses();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Layer* layerHolder_ = nullptr;
    engine::Layer* layerSpell_ = nullptr;
    engine::Layer* layerIcon_ = nullptr;
    engine::Sprite* spriteGlow_ = nullptr;
    engine::NineSlice* spriteLineLeft_ = nullptr;
    engine::NineSlice* spriteLineRight_ = nullptr;
    engine::NineSlice* spriteLineTop_ = nullptr;
    engine::NineSlice* spriteLineBottom_ = nullptr;
    engine::NineSlice* spriteLineVertical_ = nullptr;
    engine::NineSlice* spriteLineHorizontal_ = nullptr;
    engine::Label* labelLevel_ = nullptr;
    int64_t spellTypeId_ = 0;
    unsigned lineTypes_ = 0;
    unsigned lineStates_ = 0;
    engine::Ref<SpellChecker> checker_;
};

/// The magic tower: every spell on a grid of three columns, joined to its parent, and the player's magic stones.
class MagicTowerTable : public Router::RouterListener,
                        public engine::LayoutOwner,
                        public engine::TableDataSource,
                        public engine::TableDelegate,
                        public ProcessCenter::ServerTimeListener,
                        public TextureWindowLayer {
public:
    struct CellInfo {
        int64_t spellTypeId = 0;
        unsigned lineTypes = 0;
        unsigned lineStates = 0;

        static int getLevel(int64_t spellId);
        /// Whether the parent lets the spell's next level be learned. A spell without a next level counts as allowed.
        static bool isAvailableByParent(int64_t spellId);
    };

    static constexpr int kColumns = 3;

    static MagicTowerTable* load();

    ~MagicTowerTable() override;

    engine::Button* getButtonShop() const { return buttonShop_; }
    void setButtonShop(engine::Button* button) { buttonShop_ = button; }
    /// `keepOffset` leaves the player's scroll position as it is.
    void refreshTable(bool keepOffset);
    void updateHeader();
    const std::vector<CellInfo>& getGrid() const { return grid_; }
    MultiColumnTableView* getTableView() const;

    void onServerTime(int64_t serverTimeMs) override;

    size_t numberOfCellsInTableView(engine::TableView*) override { return grid_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableCell* cell) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onButtonShopPress() {}
    /// Sets the segments of the line from a spell to its parent.
    void link(const pb::spell::SpellType& child, const pb::spell::SpellType& parent);

    TextureWindow* textureWindow_ = nullptr;
    engine::Layer* layerHolder_ = nullptr;
    engine::Layer* layerTable_ = nullptr;
    engine::Layer* layerEmpty_ = nullptr;
    engine::Label* labelTableEmpty_ = nullptr;
    engine::Label* labelAmount_ = nullptr;
    engine::Label* labelText_ = nullptr;
    engine::Sprite* spriteIcon_ = nullptr;
    engine::Button* buttonShop_ = nullptr;
    engine::Ref<MultiColumnTableView> table_;
    std::vector<CellInfo> grid_;
};
