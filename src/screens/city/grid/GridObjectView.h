#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/scene/Tintable.h"
#include "screens/city/grid/GridObjectTile.h"

namespace engine {
class SpriteFrame;
}

/// A set of tiles, each drawn by its state: the free ground of a terrain, or the footprint of a building.
///
/// In the operations on two grids a null `offset` counts as (0, 0).
class GridObjectView : public engine::TintedNode {
public:
    enum class SpriteTileType { None = 0, Bright = 1, Red = 3, Green = 4 };

    static constexpr int kNoTile = -1;
    static constexpr int kFree = 0;
    static constexpr int kOccupied = 1;

    static GridObjectView* create() { return engine::create<GridObjectView>(); }

    /// Looks up the tile pictures, once for all grids.
    static void initTilesSprites();
    /// The picture of a type; null, and reported, when it has none.
    static engine::SpriteFrame* getTextureName(SpriteTileType type);

    /// The grid draws nothing without it.
    bool drawFill() const { return drawFill_; }
    void setDrawFill(bool drawFill) {
        if (std::exchange(drawFill_, drawFill) != drawFill) {
            noteChange();
        }
    }

    /// A tile that is at the position already is reused.
    void addTile(int x, int y, int state);
    /// Replaces the tiles with a rectangle of free ones, both ends included.
    void autotile(int x0, int y0, int x1, int y1);
    void removeAllTiles();

    /// In the order they were added.
    const std::vector<engine::Ref<GridObjectTile>>& getTiles() const { return tiles_; }
    GridObjectTile* getTile(int x, int y) const;
    /// `kNoTile` where there is none.
    int getTileState(int x, int y) const;
    /// The number of different x positions.
    int getColumnCount() const { return static_cast<int>(index_.size()); }

    void updateTile(int x, int y, int state);
    /// Sets the tiles under `other` laid down at `offset`, or all tiles without an `other`.
    void updateTiles(int state, const GridObjectView* other, const GridObjectTile* offset);
    /// Each tile takes the state of the tile of `other` at its position minus `offset`, where there is one.
    void updateTilesStateFrom(const GridObjectView* other, const GridObjectTile* offset);
    /// Whether every tile is in the state.
    bool checkTilesState(int state) const;
    /// Whether, for every tile, `other` has one in the state at its position minus `offset`.
    bool checkTilesState(int state, const GridObjectView* other, const GridObjectTile* offset) const;

    void setSpriteType(int state, SpriteTileType type) {
        spriteTypes_[state] = type;
        noteChange();
    }
    SpriteTileType getSpriteType(int state) const;

    engine::Size getTileSize() const { return tileSize_; }
    /// Tiles that exist keep their geometry.
    void setTileSize(engine::Size size) { tileSize_ = size; }
    /// The bounds of all positions that ever had a tile, and of (0, 0).
    engine::Point getMin() const { return min_; }
    engine::Point getMax() const { return max_; }

    void draw(engine::Renderer& renderer) override;

private:
    void setTile(GridObjectTile* tile);

    bool drawFill_ = false;
    std::vector<engine::Ref<GridObjectTile>> tiles_;
    std::map<int, std::map<int, GridObjectTile*>> index_;
    std::map<int, SpriteTileType> spriteTypes_;
    engine::Size tileSize_{20, 20};
    engine::Point min_;
    engine::Point max_;
};
