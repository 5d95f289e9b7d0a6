/*
 * Searches the grid from start to goal in steps to the four neighbours, taking up the open cell
 * with the least cost so far plus estimate. `reach` records a cell or a cheaper way to it, and
 * once the goal comes first, `getPath` follows the `fromNode` links back to the start.
 */
#include "screens/city/walker/AStar.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "screens/city/walker/AnimationNetModel.h"

using engine::Point;

namespace {

constexpr int kMaxClosedNodes = 1000;
constexpr Point kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

struct starNode {
    Point point;
    const starNode* fromNode;
    float costFromStart;
    float estimateToGoal;
    bool closed = false;
};

bool sortStarNode(const starNode* a, const starNode* b) {
    return a->costFromStart + a->estimateToGoal < b->costFromStart + b->estimateToGoal;
}

WalkPath getPath(const starNode* node) {
    WalkPath path;
    for (; node; node = node->fromNode) {
        path.push_front(node->point);
    }
    return path;
}

}  // namespace

WalkPath AStar::find(const AnimationNetModel& grid, Point start, Point goal) {
    // `open` and `fromNode` hold pointers into this map, whose entries stay in place as others are
    // added; a vector could move them.
    std::map<std::pair<float, float>, starNode> nodes;
    std::vector<starNode*> open;
    const auto reach = [&](Point cell, const starNode* from, float cost) {
        const float estimate = std::abs(cell.x - goal.x) + std::abs(cell.y - goal.y);
        const auto [entry, isNew] = nodes.insert({{cell.x, cell.y}, {cell, from, cost, estimate}});
        starNode& node = entry->second;
        if (isNew) {
            open.push_back(&node);
        } else if (!node.closed && cost < node.costFromStart) {
            node.fromNode = from;
            node.costFromStart = cost;
        }
    };

    reach(start, nullptr, 0);
    for (int closed = 0; !open.empty() && closed <= kMaxClosedNodes; ++closed) {
        // Sorted anew in each round, since `reach` can lower the cost of a cell already in `open`.
        std::stable_sort(open.begin(), open.end(), sortStarNode);
        starNode* node = open.front();
        if (node->point == goal) {
            return getPath(node);
        }
        open.erase(open.begin());
        node->closed = true;
        for (const Point step : kSteps) {
            const Point cell = node->point + step;
            // The weight is the cost of entering the cell; 0 or less bars it.
            if (const float weight = grid.getWeight(static_cast<int>(cell.x), static_cast<int>(cell.y)); weight > 0) {
                reach(cell, node, node->costFromStart + weight);
            }
        }
    }
    return {};
}
