#pragma once

#include <map>

#include "engine/base/Ref.h"

class GridObjectView;
class MapObjectView;

namespace engine {
class Node;
}

/// Where buildings may stand: a layer of free and occupied tiles for each `go::TerranType`, and the lattice of tile
/// edges. A mask is any combination of terrain types.
class CityTerrain {
public:
    /// The layers are shown as children of `ground`, which must outlive this.
    explicit CityTerrain(engine::Node& ground);
    ~CityTerrain();

    /// Null for a value that is not exactly one terrain type.
    GridObjectView* getLayer(int terrain) const;

    /// Shows the free tiles of the terrains in the mask, as they are now, and hides the others.
    void showGrid(int mask);
    void addGridTile(int mask, int x, int y);
    /// These two free and occupy the view's footprint.
    void addGridTiles(int terrain, const MapObjectView* view);
    void removeGridTiles(int terrain, const MapObjectView* view);

private:
    void markFootprint(int terrain, const MapObjectView* view, int state);

    engine::Node& ground_;
    std::map<int, engine::Ref<GridObjectView>> layers_;
};
