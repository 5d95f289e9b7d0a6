#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "support/Census.h"

namespace engine {
class Node;
}  // namespace engine

/// What the wandering player reads off the screen.
namespace wandering {

/// The amounts that a text shows, as a player reads them: "1 500", "x20", "+800", "-400", "5/5", "12.5K", "15k".
std::vector<int64_t> figuresIn(const std::string& text);
/// Every amount that the screen shows now, its floating messages included.
std::set<int64_t> figuresShown();
/// The amounts of gold, ore and wood that the screen says now the stores have no room for: a card's "No room in
/// storage, lost:" line, and the store alert's "Room for 150 of 400" (250).
std::set<int64_t> lossesShown();
/// The amounts that a floating message says were lost for want of room.
std::vector<int64_t> lossesIn(const std::string& toast);
/// A figure shown, or two shown side by side that add up to it: a lot's base and its bonus.
bool amongOrSumOfTwo(const std::set<int64_t>& figures, int64_t amount);

/// Whether the city shows with nothing open over it and nothing under way in it.
bool cityIsIdle();

/// The texts of a node and everything under it, one a line unless told otherwise.
std::string textsUnder(const engine::Node& node, const std::string& between = "\n");
/// A row that its list shows, rather than one scrolled out of it.
bool inItsTable(const engine::Node& row);
/// The layout name, else the class and the text of its first label.
std::string nameOf(const engine::Node& node);
/// The classes of the views that hold a node, the nearest first.
std::string ownerOf(const engine::Node& node);
std::string describe(engine::Point point);

using census::Toasts;

}  // namespace wandering
