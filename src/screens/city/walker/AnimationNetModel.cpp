/*
 * Keeps the walking cost of each cell and draws random walkable cells for the walkers' ways.
 * Changes to single cells go through store(), which also keeps each column's count of walkable
 * cells, and randomPoint() relies on that count to find a cell. Tiles open cells first and
 * buildings then block or reprice them, so a refill has to add the tiles before the buildings.
 */
#include "screens/city/walker/AnimationNetModel.h"

#include <vector>

#include "static.pb.h"

#include "engine/base/Random.h"
#include "logic/core/Logger.h"

using engine::Point;

namespace {

// Twice the cost of ground and four times that of a road, so a building's edge can be walked but
// is a dear way to go.
constexpr float kFootpathWeight = 2;
constexpr float kMinDistance = 3;
constexpr int kMaxDraws = 200;

// The lower bound also rejects a draw of the same cell twice, and a maxDistance below 3 accepts
// nothing.
bool isInReach(Point from, Point to, float maxDistance) {
    const float distance = from.distanceTo(to);
    return distance >= kMinDistance && distance <= maxDistance;
}

}  // namespace

// The caller has checked the range. The count moves by the difference of two tests: going from 1
// to 0 gives -1, from 0 to 1 gives +1, and from 1 to 2 changes nothing.
void AnimationNetModel::store(int x, int y, float weight) {
    Column& column = columns_[x - kMinX];
    float& cell = column.cells[y - kMinY];
    column.walkableCount += (weight > 0) - (cell > 0);
    cell = weight;
}

void AnimationNetModel::setPoint(int x, int y, float weight, bool onlyWalkable) {
    if (!contains(x, y)) {
        LOG_ERROR("[AnimationNetModel] out of range (%d,%d) [%d-%d,%d-%d] - add", x, y, kMinX, kMaxX, kMinY, kMaxY);
    } else if (!onlyWalkable || getWeight(x, y) > 0) {
        store(x, y, weight);
    }
}

void AnimationNetModel::removePoint(int x, int y) {
    if (!contains(x, y)) {
        LOG_ERROR("[AnimationNetModel]  out of range (%d,%d) [%d-%d,%d-%d] - remove", x, y, kMinX, kMaxX, kMinY, kMaxY);
        return;
    }
    store(x, y, 0);
}

float AnimationNetModel::getWeight(int x, int y) const {
    if (!contains(x, y)) {
        LOG_ERROR("[AnimationNetModel] out of range (%d,%d) [%d-%d,%d-%d] - getWeight", x, y, kMinX, kMaxX, kMinY,
                  kMaxY);
        // Outside the grid counts as blocked, so isWalkable() is false there.
        return 0;
    }
    return columns_[x - kMinX].cells[y - kMinY];
}

// Fractions are cut toward zero: 3.7 reads cell 3, and -3.7 reads cell -3.
bool AnimationNetModel::isWalkable(Point cell) const {
    return getWeight(static_cast<int>(cell.x), static_cast<int>(cell.y)) > 0;
}

void AnimationNetModel::addTile(const go::Tile& tile) {
    // Road is tested first, so a tile with both bits gets the cheaper weight.
    if (tile.mask() & go::TT_ROAD) {
        setPoint(tile.x(), tile.y(), kRoadWeight, false);
    } else if (tile.mask() & go::TT_COMMON) {
        setPoint(tile.x(), tile.y(), kGroundWeight, false);
    }
}

void AnimationNetModel::clear() {
    columns_.fill({});
}

void AnimationNetModel::addBuilding(const go::BuildingType& type, int x, int y) {
    const int width = type.width();
    const int height = type.height();
    if (type.terrantype() == go::TT_COMMON) {
        // The field's default does not count.
        const bool footpath = type.has_footpath() && type.footpath();
        // With a footpath a building of 3 by 3 keeps its eight outer cells at weight 2 and blocks
        // the middle one. Outer cells that were already blocked remain so.
        for (int i = 0; i < width; ++i) {
            for (int j = 0; j < height; ++j) {
                if (footpath && (i == 0 || j == 0 || i == width - 1 || j == height - 1)) {
                    setPoint(x + i, y + j, kFootpathWeight, true);
                } else {
                    removePoint(x + i, y + j);
                }
            }
        }
    }
    // Must follow the blocking above, which would close the passage again. It runs one cell beyond
    // the width, and with a height of 5 it lies on row y + 2.
    if (type.id() == kBridgeType) {
        for (int i = 0; i <= width; ++i) {
            setPoint(x + i, y + height / 2, kGroundWeight, false);
        }
    }
}

void AnimationNetModel::removeBuilding(const go::BuildingType& type, int x, int y) {
    if (type.terrantype() != go::TT_COMMON) {
        return;
    }
    for (int i = 0; i < type.width(); ++i) {
        for (int j = 0; j < type.height(); ++j) {
            // Footpath cells go from 2 back to 1, while blocked cells are left alone.
            setPoint(x + i, y + j, kGroundWeight, true);
        }
    }
}

// Draws a column first and then a cell in it, so a cell in a sparsely walkable column comes up
// more often than one in a full column.
std::optional<Point> AnimationNetModel::randomPoint() const {
    std::vector<int> usedColumns;
    for (int x = kMinX; x <= kMaxX; ++x) {
        if (columns_[x - kMinX].walkableCount > 0) {
            usedColumns.push_back(x);
        }
    }
    if (usedColumns.empty()) {
        return std::nullopt;
    }
    const int x = usedColumns[engine::Random::integer(0, kMaxX - kMinX) % usedColumns.size()];
    const Column& column = columns_[x - kMinX];
    int y = kMinY - 1;
    // Walks up the column until the drawn number of walkable cells has been passed. Nothing else
    // stops the loop at the column's end, so the count must match the cells.
    for (int left = engine::Random::integer(1, column.walkableCount); left > 0;) {
        left -= column.cells[++y - kMinY] > 0;
    }
    return Point{static_cast<float>(x), static_cast<float>(y)};
}

std::optional<std::pair<Point, Point>> AnimationNetModel::randomPointPair(float maxDistance) const {
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const auto first = randomPoint();
        if (!first) {
            break;
        }
        // The second draw needs no check: the grid has not changed since the first one found a
        // cell.
        if (const Point second = *randomPoint(); isInReach(*first, second, maxDistance)) {
            return std::pair(*first, second);
        }
    }
    return std::nullopt;
}

std::optional<Point> AnimationNetModel::randomPointFrom(Point from, float maxDistance) const {
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const auto cell = randomPoint();
        // An empty result means that nothing is walkable, so it is returned at once instead of
        // being drawn again.
        if (!cell || isInReach(from, *cell, maxDistance)) {
            return cell;
        }
    }
    return std::nullopt;
}
