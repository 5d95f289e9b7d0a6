/*
 * Keeps a tile layer per terrain type and shows the chosen ones over the ground node. Placing or
 * moving a building changes the tiles of a layer, whether or not it is visible; showGrid then
 * attaches the layers in the mask, either directly or as a drawn snapshot. Settings decide which
 * way is used and whether the lattice of edges is visible.
 */
#include "screens/city/CityTerrain.h"

#include "static.pb.h"

#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "logic/platform/Settings.h"
#include "screens/city/grid/GridObjectTile.h"
#include "screens/city/grid/GridObjectView.h"
#include "screens/city/grid/GridView.h"
#include "screens/city/grid/MapObjectView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr int kLatticeZOrder = 2;
constexpr int kShownLayerZOrder = 5;
// Shared by all shown layers, which is how showGrid finds them again.
constexpr int kShownLayerTag = 100;
constexpr float kTextureSide = 1024;

engine::Size tileSize() {
    return GraphicUtils::LayoutHelper::sharedInstance()->getTileSize();
}

GridView* createLattice() {
    GridView* lattice = GridView::create();
    lattice->setTileSize(tileSize());
    lattice->setLineColor({255, 255, 255, 0});
    lattice->autotile(-200, 0, 400, 200);
    lattice->setVisible(Settings::sharedInstance()->getGridCity());
    return lattice;
}

/// One sprite that looks like the whole layer, which keeps the scale that it was drawn at.
engine::Sprite* createSnapshot(GridObjectView& layer) {
    const float renderScale = Settings::sharedInstance()->getGridRenderScale();
    // A larger render scale gives a smaller texture. If scaled leaves 1024 unchanged and the scale
    // is 2, the side is 512, the layer is drawn at 0.5 and the sprite is enlarged by 2, back to
    // the size of the city.
    const int side = static_cast<int>(scaled(kTextureSide) / renderScale);
    layer.setScale(1 / renderScale);
    auto* sprite = engine::create<engine::Sprite>(engine::renderToTexture(layer, side, side, {128, 128, 128, 0}));
    sprite->setScale(renderScale);
    sprite->setAnchor({});
    return sprite;
}

}  // namespace

CityTerrain::CityTerrain(engine::Node& ground) : ground_(ground) {
    ground_.addChild(createLattice(), kLatticeZOrder);
    GridObjectView::initTilesSprites();
    // These values serve both as map keys and as the bits that a mask is tested against.
    for (const int terrain : {go::TT_COMMON, go::TT_DEFENCE, go::TT_ROAD, go::TT_GIANT, go::TT_FLY}) {
        GridObjectView* layer = GridObjectView::create();
        layer->setTileSize(tileSize());
        layer->setDrawFill(Settings::sharedInstance()->getGridCityZone());
        layer->setSpriteType(GridObjectView::kFree, GridObjectView::SpriteTileType::Bright);
        layers_[terrain] = layer;
    }
}

// Defined here, where the class of the layers is complete; the header only declares it.
CityTerrain::~CityTerrain() = default;

// Looks for an exact key, so a combination of terrains finds no layer.
GridObjectView* CityTerrain::getLayer(int terrain) const {
    const auto found = layers_.find(terrain);
    return found == layers_.end() ? nullptr : found->second.get();
}

void CityTerrain::showGrid(int mask) {
    // Repeated until none is left, because every shown layer carries the same tag and one lookup
    // returns a single child.
    while (engine::Node* shown = ground_.childByTag(kShownLayerTag)) {
        ground_.removeChild(shown);
    }
    for (const auto& [terrain, layer] : layers_) {
        if (!(mask & terrain)) {
            continue;
        }
        if (Settings::sharedInstance()->getGridRenderingToTexture()) {
            // The snapshot is a still picture: tiles changed afterwards appear only after another
            // showGrid.
            ground_.addChild(createSnapshot(*layer), kShownLayerZOrder, kShownLayerTag);
        } else {
            // A layer drawn into a texture before keeps that drawing's scale, which would show it smaller than the
            // city.
            layer->setScale(1);
            ground_.addChild(layer, kShownLayerZOrder, kShownLayerTag);
        }
    }
}

// Adds the tile as free in each layer of the mask, unlike the two functions below, which take a
// single terrain.
void CityTerrain::addGridTile(int mask, int x, int y) {
    for (const auto& [terrain, layer] : layers_) {
        if (mask & terrain) {
            layer->addTile(x, y, GridObjectView::kFree);
        }
    }
}

void CityTerrain::addGridTiles(int terrain, const MapObjectView* view) {
    markFootprint(terrain, view, GridObjectView::kFree);
}

void CityTerrain::removeGridTiles(int terrain, const MapObjectView* view) {
    markFootprint(terrain, view, GridObjectView::kOccupied);
}

// Changes every tile of the view's base, counted from its base point. A null view is ignored, and
// a terrain without a layer is only logged.
void CityTerrain::markFootprint(int terrain, const MapObjectView* view, int state) {
    if (!view) {
        return;
    }
    if (GridObjectView* layer = getLayer(terrain)) {
        layer->updateTiles(state, view->getBase(), view->getBasePoint());
    } else {
        engine::log("WWWarging inited gridTileView for %d", terrain);
    }
}
