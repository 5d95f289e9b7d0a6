#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace drive {
class GameRun;
class Driver;
}  // namespace drive
namespace sandbox {
class Realm;
}  // namespace sandbox
class ArmyAttackView;
class MapView;
class MapLocationView;
namespace engine {
class Node;
}  // namespace engine

/// The ways about the world map that the map's journeys share, as a player goes them.
namespace mapWays {

/// Whether the map runs and shows the objects of its jar.
bool mapShowsItsJar();
/// Waits until the map shows the objects of its jar, and lets it come to rest.
MapView& awaitMap(drive::GameRun& game);
/// From the idle city, by its map button.
MapView& openMap(drive::GameRun& game);
/// Types the cell into the coordinates window, as a player does.
void typeCell(drive::Driver& driver, const std::string& x, const std::string& y);
/// Takes the map to the cell by its coordinates window.
MapView& goTo(drive::GameRun& game, int x, int y);
/// Brings the node to the middle of the screen, and taps it.
void tapNode(drive::Driver& driver, MapLocationView& node);
/// Where a player taps the node: the middle of its picture.
engine::Point pictureMiddle(const MapLocationView& node);
/// Drags the map, a stretch at a time, until the middle of the node's picture comes to `spot` of the screen, as far as
/// the map goes.
void dragTo(drive::Driver& driver, const MapLocationView& node, engine::Point spot);
/// What the node shows on the map: itself, and the label that stands at its point.
std::vector<const engine::Node*> shownBy(const MapLocationView& node);
/// The node of the jar on screen at that cell, or null.
MapLocationView* nodeAt(int x, int y);
/// Goes to the cell and taps its node; false when the map shows none there.
bool tapNodeAt(drive::GameRun& game, int x, int y);
/// The camp that `holdCampWithAltar` gives the player, and its altar.
constexpr int64_t kHeldCamp = 777;
constexpr int kHeldCampAltar = 200;
/// Before the login: the player holds a camp with an altar, which it gives up at that time.
void holdCampWithAltar(sandbox::Realm& realm, int64_t releaseAtMs);

/// Before a fight: every camp's guard is a single pikeman, so that any army takes it.
void guardCampsWithOnePikeman(sandbox::Realm& realm);
/// Before the login: `count` armies of five pikemen, back from the target and with the loot of `whence` (an army's
/// fields as text), which have waited at home for their release since `backSinceMs` and hold every slot they take.
void armiesAtHome(sandbox::Realm& realm, int count, const std::string& whence, int64_t backSinceMs);
/// Through the column's editor, as a player does: `count` of the first kind in the list for an even column, of the
/// second for an odd one.
void fillColumn(drive::Driver& driver, ArmyAttackView& window, int column, int count);
/// Fills the columns from `firstColumn` to the third with `count` each and presses Send, whose refusal the player then
/// reads: true when the alert shows `words`.
bool sendIsRefusedWith(drive::Driver& driver, ArmyAttackView& window, int firstColumn, int count,
                       const std::string& words);

/// From the idle city to the attack on the capturable camp three jars east of the city, by the camp's menu.
void openCampAttack(drive::GameRun& game);

}  // namespace mapWays
