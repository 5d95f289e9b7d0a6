#pragma once

#include <array>
#include <optional>
#include <utility>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace go {
class BuildingType;
class Tile;
}  // namespace go

/// Where walkers may go: the cost of stepping onto each cell of the city grid. A weight of 0 or less blocks the cell.
class AnimationNetModel : public engine::Object {
public:
    static constexpr float kGroundWeight = 1;
    static constexpr float kRoadWeight = 0.5f;
    /// The building that has a passage along its middle row.
    static constexpr int64_t kBridgeType = 31005198;

    /// With `onlyWalkable` a blocked cell stays blocked.
    void setPoint(int x, int y, float weight, bool onlyWalkable);
    void removePoint(int x, int y);
    float getWeight(int x, int y) const;
    bool isWalkable(engine::Point cell) const;
    void clear();
    /// A tile of the city type: roads are cheaper to walk than common ground, other tiles stay blocked.
    void addTile(const go::Tile& tile);

    void addBuilding(const go::BuildingType& type, int x, int y);
    /// The cells that the building blocked stay blocked until the grid is filled again.
    void removeBuilding(const go::BuildingType& type, int x, int y);

    /// These draw walkable cells, 3 to `maxDistance` apart, and give up after a number of tries.
    std::optional<engine::Point> randomPoint() const;
    std::optional<std::pair<engine::Point, engine::Point>> randomPointPair(float maxDistance) const;
    std::optional<engine::Point> randomPointFrom(engine::Point from, float maxDistance) const;

private:
    static constexpr int kMinX = -50;
    static constexpr int kMaxX = 200;
    static constexpr int kMinY = -100;
    static constexpr int kMaxY = 100;

    struct Column {
        std::array<float, kMaxY - kMinY + 1> cells{};
        int walkableCount = 0;
    };

    static bool contains(int x, int y) { return x >= kMinX && x <= kMaxX && y >= kMinY && y <= kMaxY; }
    void store(int x, int y, float weight);

    std::array<Column, kMaxX - kMinX + 1> columns_{};
};
