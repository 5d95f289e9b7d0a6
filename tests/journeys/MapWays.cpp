/*
 * Helpers that drive the world map as a player would, and others that prepare the sandbox's data
 * for it. Ways to the map end in awaitMap, which waits until the current map holds objects; nodeAt
 * and tapNode then work on that current map. A typed cell must therefore be gone to before its
 * node is looked up, as tapNodeAt does. The attack helpers fill columns in the open attack window,
 * and the Realm helpers write straight into the server's records.
 */
#include "journeys/MapWays.h"

#include <algorithm>
#include <cmath>

#include "drive/GameRun.h"
#include "engine/control/TableView.h"
#include "engine/scene/Director.h"
#include "logic/model/map/MapCell.h"
#include "sandbox/Realm.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/map/MapView.h"
#include "screens/map/coordinates/CoordInputView.h"
#include "screens/map/location/MapLocationView.h"
#include "support/Messages.h"
#include "ui/widget/LayerPanZoom.h"

namespace mapWays {

// Polled by awaitMap, so it copes with there being no map yet. A map that is running but has no
// objects does not count as ready, hence a jar with nothing in it would keep awaitMap waiting.
bool mapShowsItsJar() {
    const MapView* map = MapView::current();
    return map && map->isRunning() && map->getObjectLayer() != nullptr && !map->getObjectList().empty();
}

MapView& awaitMap(drive::GameRun& game) {
    game.driver().waitUntil(mapShowsItsJar);
    // The objects can be there before the screen has come to rest, so the wait is followed by
    // settling and half a second more.
    game.settle();
    game.driver().advance(0.5f);
    return *MapView::current();
}

MapView& openMap(drive::GameRun& game) {
    game.driver().tap("mapButton");
    return awaitMap(game);
}

void typeCell(drive::Driver& driver, const std::string& x, const std::string& y) {
    driver.tap("coordButton");
    auto& window = driver.wait<CoordInputView>("CoordInputView");
    // Each field is tapped before typing, so that the text goes into that field.
    driver.tap(*window.getXinput());
    driver.type(x);
    driver.tap(*window.getYinput());
    driver.type(y);
    driver.tap("goButton");
}

MapView& goTo(drive::GameRun& game, int x, int y) {
    typeCell(game.driver(), std::to_string(x), std::to_string(y));
    return awaitMap(game);
}

void tapNode(drive::Driver& driver, MapLocationView& node) {
    // The camera is moved to the node first, so that the tap lands on the screen. The tap then
    // goes to the middle of the back node when there is one, and otherwise to the middle of the
    // node itself.
    MapView::current()->getPanZoomLayer()->fastLookTo(node.position());
    driver.advance(0.2f);
    const engine::Node& target = node.getBackNode() ? *node.getBackNode() : node;
    driver.tap(target.toWorld(target.contentSize().center()));
    driver.advance(0.5f);
}

engine::Point pictureMiddle(const MapLocationView& node) {
    const engine::Node* back = node.getBackNode();
    const engine::Node& target = back ? *back : static_cast<const engine::Node&>(node);
    return target.toWorld(target.contentSize().center());
}

// Drags the map until the middle of the node's picture is within 4 units of the spot on both axes,
// giving up quietly after ten drags. The way is measured afresh each time, so a drag that falls
// short is made up by the next.
void dragTo(drive::Driver& driver, const MapLocationView& node, engine::Point spot) {
    const engine::Size screen = engine::Director::instance().visibleSize();
    const engine::Point middle = screen.center();
    // A drag shorter than a click's reach would be a tap: a short way goes out and back.
    const engine::Point detour{0, 0.2f * screen.height};
    for (int stretch = 0; stretch < 10; ++stretch) {
        engine::Point way = spot - pictureMiddle(node);
        if (std::abs(way.x) < 4 && std::abs(way.y) < 4) {
            break;
        }
        // On a screen 1000 by 500 the detour is 100 high. A way of (30,0) is too short and becomes
        // (30,100); if the map follows fully, what remains is (0,-100), long enough to be dragged
        // straight back.
        if (way.length() < detour.y) {
            way = way + detour;
        }
        way.x = std::clamp(way.x, -0.3f * screen.width, 0.3f * screen.width);
        way.y = std::clamp(way.y, -0.3f * screen.height, 0.3f * screen.height);
        // The stroke is centred on the screen and, by the limits above, reaches at most 15% of the
        // screen to either side of the middle; longer ways take several drags.
        driver.drag(middle - way * 0.5f, middle + way * 0.5f);
        driver.advance(0.2f);
    }
}

std::vector<const engine::Node*> shownBy(const MapLocationView& node) {
    std::vector<const engine::Node*> parts{&node};
    // Labels live in a layer of their own and are matched to the node by an equal position, so a
    // label placed at an offset would not be found.
    for (const engine::Node* label : MapView::current()->getLabelLayer()->children()) {
        if (label->isVisible() && label->position() == node.position()) {
            parts.push_back(label);
        }
    }
    return parts;
}

MapLocationView* nodeAt(int x, int y) {
    for (const auto& [pixel, node] : MapView::current()->getObjectList()) {
        // Entries without a node are skipped. Null comes back when the current map shows nothing
        // at the cell.
        if (node && node->getLocationId() == cellId(x, y)) {
            return node.get();
        }
    }
    return nullptr;
}

// Returns false, without a tap, when the cell is empty, and leaves it to the caller to fail.
bool tapNodeAt(drive::GameRun& game, int x, int y) {
    goTo(game, x, y);
    MapLocationView* node = nodeAt(x, y);
    if (node) {
        tapNode(game.driver(), *node);
    }
    return node != nullptr;
}

void holdCampWithAltar(sandbox::Realm& realm, int64_t releaseAtMs) {
    constexpr int64_t kAltarType = 12584;
    go::Building& altar = *realm.city().add_building();
    altar.set_id(kHeldCampAltar);
    altar.set_cityid(0);
    altar.set_buildingtypeid(kAltarType);
    altar.set_level(1);
    altar.set_x(140);
    altar.set_y(28);
    // The camp carries a copy of the altar, so the altar's fields must be filled in before this
    // point; later changes to the building would not reach the camp.
    go::Tower& camp = *realm.city().add_owned();
    camp.set_id(kHeldCamp);
    *camp.mutable_altar() = altar;
    camp.set_releaseatms(releaseAtMs);
}

void guardCampsWithOnePikeman(sandbox::Realm& realm) {
    constexpr int64_t kPikeman = 4993;
    for (go::TowerType& camp : *realm.world().data.mutable_towertype()) {
        // A camp type without guards stays as it is. The others lose their columns and get a
        // single one holding one unit.
        if (!camp.has_mobs()) {
            continue;
        }
        camp.mutable_mobs()->clear_columns();
        pb::army::Column& column = *camp.mutable_mobs()->add_columns();
        // A column without its id spoils the whole of the world's data, should the game download it again.
        column.set_id(0);
        pb::unit::Unit& guard = *column.add_unit();
        guard.set_unittypeid(kPikeman);
        guard.set_count(1);
        guard.set_level(1);
    }
}

void armiesAtHome(sandbox::Realm& realm, int count, const std::string& whence, int64_t backSinceMs) {
    for (int id = 1; id <= count; ++id) {
        // The caller's text is appended to the same message, so it can add fields to the army. Id,
        // city and start time are set afterwards and win over the same fields in that text.
        auto army = message<pb::army::Army>(
            "back: true columns { id: 1 unit { unitTypeId: 4993 count: 5 level: 1 columnId: 1 } } " + whence);
        army.set_id(id);
        army.set_cityid(realm.city().id());
        army.set_starttime(backSinceMs);
        *realm.city().add_attackarmies() = army;
    }
}

void fillColumn(drive::Driver& driver, ArmyAttackView& window, int column, int count) {
    driver.tap(*window.getAttackColumn(column));
    // Neighbouring columns take different table cells: column 1 takes cell 1, column 2 cell 0 and
    // column 3 cell 1 again.
    driver.tap(*window.getTable()->getTableView()->cellAtIndex(static_cast<size_t>(column % 2)));
    driver.tap(*window.getAttackColumn(column));
    // The count applies to the selected cell, so it is set after the second tap on the column and
    // before the button that goes back.
    window.setCountForSelectedCell(count);
    driver.advance(0.1f);
    driver.tap("ArmyAttackView/buttonBack");
}

// Fills the columns from firstColumn through 3, presses send and tells whether the expected alert
// shows. With firstColumn above 3 nothing is filled and the send is tried as the window stands.
bool sendIsRefusedWith(drive::Driver& driver, ArmyAttackView& window, int firstColumn, int count,
                       const std::string& words) {
    for (int column = firstColumn; column <= 3; ++column) {
        fillColumn(driver, window, column, count);
    }
    driver.tap("actionButton");
    driver.advance(0.2f);
    return driver.shows("AlertBox/" + words);
}

// Starts where the map button is in sight and ends with the distance warning accepted; the caller
// waits for the attack window itself. A missing camp throws here, so the failure names the cell
// and not a later tap.
void openCampAttack(drive::GameRun& game) {
    openMap(game);
    if (!tapNodeAt(game, 45, 15)) {
        throw drive::Failure("the map shows no camp at 45:15");
    }
    game.driver().tap("buildingMenu/Capture");
    // It lies far from the city.
    game.driver().tap("AlertBox/Yes");
}

}  // namespace mapWays
