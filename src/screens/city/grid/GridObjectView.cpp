/*
 * Keeps a sparse grid of tiles, changes their states, compares them with another grid and draws
 * each tile with the picture chosen for its state. tiles_ owns the tiles in order of adding, while
 * index_ finds them by x and then y through plain pointers, so both must change together. The
 * pictures sit in a cache shared by all grids; until initTilesSprites has filled it, draw finds
 * none and paints nothing.
 */
#include "screens/city/grid/GridObjectView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "logic/content/ContentManager.h"

namespace {

using SpriteTileType = GridObjectView::SpriteTileType;

// Left undestroyed at exit, so no frame is released while other static objects are going away.
[[clang::no_destroy]] std::map<SpriteTileType, engine::Ref<engine::SpriteFrame>> tilesCache;

int offsetX(const GridObjectTile* offset) {
    return offset ? offset->x() : 0;
}

int offsetY(const GridObjectTile* offset) {
    return offset ? offset->y() : 0;
}

}  // namespace

void GridObjectView::initTilesSprites() {
    if (tilesCache.empty()) {
        ContentManager& content = ContentManager::current();
        tilesCache = {{SpriteTileType::Bright, content.spriteFrame("grid_bright.png")},
                      {SpriteTileType::Red, content.spriteFrame("grid_red.png")},
                      {SpriteTileType::Green, content.spriteFrame("grid_green.png")}};
    }
}

engine::SpriteFrame* GridObjectView::getTextureName(SpriteTileType type) {
    const auto found = tilesCache.find(type);
    if (found == tilesCache.end()) {
        engine::trace("[GridObjectView] no texture");
        return nullptr;
    }
    return found->second;
}

void GridObjectView::addTile(int x, int y, int state) {
    GridObjectTile* tile = getTile(x, y);
    if (tile) {
        // Placing it anew gives an existing tile the current tile size, which setTileSize alone
        // does not do.
        tile->place(x, y, tileSize_);
    } else {
        tile = tiles_.emplace_back(engine::makeRef<GridObjectTile>(x, y, tileSize_));
    }
    tile->setState(state);
    setTile(tile);
}

void GridObjectView::setTile(GridObjectTile* tile) {
    noteChange();
    index_[tile->x()][tile->y()] = tile;
    const engine::Point at{static_cast<float>(tile->x()), static_cast<float>(tile->y())};
    // The bounds start at (0, 0) and only widen: tiles from (3, 2) to (5, 4) give a minimum of (0,
    // 0) and a maximum of (5, 4). removeAllTiles leaves them as they are.
    min_ = {std::min(min_.x, at.x), std::min(min_.y, at.y)};
    max_ = {std::max(max_.x, at.x), std::max(max_.y, at.y)};
}

void GridObjectView::autotile(int x0, int y0, int x1, int y1) {
    // The old tiles go even when the range is empty, such as x1 below x0, which leaves a grid
    // without tiles.
    removeAllTiles();
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            addTile(x, y, kFree);
        }
    }
}

void GridObjectView::removeAllTiles() {
    noteChange();
    // The index goes first, since its pointers are valid only as long as tiles_ holds the tiles.
    index_.clear();
    tiles_.clear();
}

GridObjectTile* GridObjectView::getTile(int x, int y) const {
    const auto column = index_.find(x);
    if (column == index_.end()) {
        return nullptr;
    }
    const auto tile = column->second.find(y);
    return tile == column->second.end() ? nullptr : tile->second;
}

int GridObjectView::getTileState(int x, int y) const {
    const GridObjectTile* tile = getTile(x, y);
    return tile ? tile->getState() : kNoTile;
}

void GridObjectView::updateTile(int x, int y, int state) {
    // A position without a tile is skipped, and a state that is already set reports no change.
    if (GridObjectTile* tile = getTile(x, y); tile && tile->getState() != state) {
        tile->setState(state);
        noteChange();
    }
}

void GridObjectView::updateTiles(int state, const GridObjectView* other, const GridObjectTile* offset) {
    for (const GridObjectTile* tile : (other ? other : this)->tiles_) {
        // Only the positions of the other grid count, not its states. Its tile (1, 0) at offset
        // (4, 7) sets tile (5, 7) here. Without another grid the offset is ignored.
        updateTile(tile->x() + (other ? offsetX(offset) : 0), tile->y() + (other ? offsetY(offset) : 0), state);
    }
}

void GridObjectView::updateTilesStateFrom(const GridObjectView* other, const GridObjectTile* offset) {
    for (GridObjectTile* tile : tiles_) {
        // The offset is subtracted here because the walk is over this grid's own tiles: tile (5,
        // 7) at offset (4, 7) reads (1, 0) of the other grid, which must not be null.
        const GridObjectTile* source = other->getTile(tile->x() - offsetX(offset), tile->y() - offsetY(offset));
        if (source && source->getState() != tile->getState()) {
            tile->setState(source->getState());
            noteChange();
        }
    }
}

bool GridObjectView::checkTilesState(int state) const {
    return checkTilesState(state, this, nullptr);
}

bool GridObjectView::checkTilesState(int state, const GridObjectView* other, const GridObjectTile* offset) const {
    // A tile missing from the other grid reads as kNoTile and so fails the check for any real
    // state, which keeps a footprint from reaching over the edge of the ground. A grid without
    // tiles passes.
    return std::all_of(tiles_.begin(), tiles_.end(), [&](const GridObjectTile* tile) {
        return other->getTileState(tile->x() - offsetX(offset), tile->y() - offsetY(offset)) == state;
    });
}

SpriteTileType GridObjectView::getSpriteType(int state) const {
    const auto found = spriteTypes_.find(state);
    return found == spriteTypes_.end() ? SpriteTileType::None : found->second;
}

void GridObjectView::draw(engine::Renderer& renderer) {
    if (!drawFill_ || !renderer.isDrawing()) {
        return;
    }
    for (const GridObjectTile* tile : tiles_) {
        const SpriteTileType type = getSpriteType(tile->getState());
        // States with no picture are sorted out before the lookup, which would otherwise write a
        // trace for each such tile on every draw.
        const engine::SpriteFrame* frame = type == SpriteTileType::None ? nullptr : getTextureName(type);
        if (frame && frame->texture()) {
            renderer.drawRect({frame->texture()}, frame->placedIn(tile->quad()), frame->uv(), {});
        }
    }
}
