/*
 * Runs the attack window from opening to close. An init method stores the target before the state
 * is entered, and onIn finds the kind of target by testing which id differs from kNone, then fills
 * the window through the matching target method. The same ids decide in offInfo which map state
 * follows the close. Since each init method writes just its own fields, onLeave has to reset them
 * all, or the next attack would inherit an old target.
 */
#include "screens/army/attack/MapStateArmyAttack.h"

#include <cmath>

#include "engine/control/Control.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/fortress/MorwickModel.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/map/MapJar.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/InvaderModel.h"
#include "screens/cave/MapStateCave.h"
#include "screens/fortress/MapStateMorwick.h"
#include "screens/map/MapView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"

namespace {

// The width of one coordinate within a location id; kCellMask must cover the same number of bits.
constexpr int kCellBits = 16;
constexpr int64_t kCellMask = 0xffff;

std::string textOf(int64_t id) {
    // Id 0 stands for no text, so it gives an empty title without a lookup.
    return id != 0 ? locString(TextId{id}) : std::string();
}

}  // namespace

void MapStateArmyAttack::initCamp(armyAttack::ArmyAttackType type, mclient::Army* opponent, int64_t locationId,
                                  bool flag) {
    attackType_ = type;
    // May be null: targetCamp then builds the defenders from the camp's static type, if that type
    // has mobs.
    opponentArmy_ = opponent;
    targetLocationId_ = locationId;
    campFlag_ = flag;
}

void MapStateArmyAttack::initCave(mclient::Army* opponent, int64_t caveTypeId, int64_t roomId) {
    opponentArmy_ = opponent;
    // The type id selects the cave branch in onIn, and the room id then finds the room within that
    // type.
    caveTypeId_ = caveTypeId;
    caveRoomId_ = roomId;
}

void MapStateArmyAttack::initMorwick(mclient::Army* opponent, int64_t morwickTypeId, int64_t roomId) {
    opponentArmy_ = opponent;
    morwickTypeId_ = morwickTypeId;
    morwickRoomId_ = roomId;
}

void MapStateArmyAttack::initExpedition(mclient::Army* opponent, int64_t mark) {
    opponentArmy_ = opponent;
    // Any value but kNone sends onIn to targetExpedition, which takes the expedition's type from
    // the selected location's static type.
    expeditionMark_ = mark;
}

void MapStateArmyAttack::initInvader(mclient::Army* opponent, int64_t invaderId) {
    opponentArmy_ = opponent;
    invaderId_ = invaderId;
}

void MapStateArmyAttack::onIn() {
    attackView_ = ArmyAttackView::LOAD();
    if (!attackView_) {
        // Without a window there is nothing to show, so the map goes back to looking. onLeave
        // accepts the null view.
        mapView->setState(MapStateId::Look);
        return;
    }
    attackView_->setShopCallback({this, &MapStateArmyAttack::onShop});

    const auto& locations = Client::sharedInstance()->getMapJar()->getLocations();
    const auto found = locations.find(mapView->getSelectedObjectId());
    if (found != locations.end()) {
        const cm::Location& location = found->second;
        // The low 16 bits hold x and the next 16 hold y: id 327683 is 5 * 65536 + 3, which gives x
        // 3 and y 5.
        const int x = static_cast<int>(location.id() & kCellMask);
        const int y = static_cast<int>((location.id() >> kCellBits) & kCellMask);
        // The first id that is set wins, so the order matters only if more than one were set.
        if (targetLocationId_ != ArmyAttackView::kNone) {
            targetCamp(location, x, y);
        } else if (caveTypeId_ != ArmyAttackView::kNone) {
            targetCave(location, x, y);
        } else if (morwickTypeId_ != ArmyAttackView::kNone) {
            targetMorwick(location, x, y);
        } else if (expeditionMark_ != ArmyAttackView::kNone) {
            targetExpedition(location, x, y);
        }
    }
    // Stands outside the location lookup, because an invader brings its own coordinates and needs
    // no entry among the locations.
    if (invaderId_ != ArmyAttackView::kNone) {
        targetInvader();
    }
    attackView_->setCloseCallback({this, &MapStateArmyAttack::offInfo});

    // A fortress attack shows no gold from the city, and the two amount handlers below keep to the
    // same condition. A city without a hall gets a maximum of 0.
    if (morwickTypeId_ == ArmyAttackView::kNone) {
        const City& city = *Client::sharedInstance()->getCurCity();
        const Building* hall = city.getHall();
        // Bounded: a capacity from the static data outside the type's range would make the amount undefined.
        attackView_->setMaxResAmount(hall ? truncatedTo<int64_t>(hall->getStat(pb::statvalue::GOLD_CAPACITY)) : 0);
        attackView_->setCurrentResAmount(city.getCurrentAmount(cm::OT_RESOURCE, cm::GOLD));
    }
    attackView_->setIgnoresAnchor(false);
    attackView_->getCloseSignal().connect(this, &MapStateArmyAttack::clickClose);
    mapView->getNodeScreenCenter()->addChild(attackView_);
    // Under the counters and the plate, which say what the army may carry and whose it is, as every window of the map.
    mapView->placeWindow(*attackView_);

    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateArmyAttack, attackView_);
    TutorialLayer::sharedController()->playTutorial();
}

void MapStateArmyAttack::targetCamp(const cm::Location& location, int x, int y) {
    const StaticData& data = StaticData::current();
    if (const go::TowerType* type = StaticData::find(data.getCampTypeMap(), location.citytypeid())) {
        // An army handed to initCamp takes precedence; the static mobs fill in only when there is
        // none.
        if (type->has_mobs() && !opponentArmy_) {
            opponentArmy_ = mclient::Army::create(-1);
            for (const pb::army::Column& column : type->mobs().columns()) {
                mclient::Column* built = mclient::Column::create(column.id());
                // Just the first unit of a column is used. A column with no unit, or with an
                // unknown unit type, is still added but stays empty: of three columns with a bad
                // second one, the army keeps three, and the ids stay as the static data gives
                // them.
                if (column.unit_size() > 0) {
                    const pb::unit::Unit& unit = column.unit(0);
                    if (StaticData::find(data.getUnitTypes(), unit.unittypeid())) {
                        built->addChild(mclient::Unit::create(unit.count(), unit.unittypeid(), unit.level(), -1));
                    }
                }
                opponentArmy_->addChild(built);
            }
        }
        attackView_->setTargetPrefs(attackType_, x, y, textOf(type->title2id()), location.userid() > 0,
                                    location.cooldowntill() > 0, &location);
    }
    // Outside the type check, so the army reaches the window even when the location's type is not
    // among the camp types; just the preferences are skipped then.
    attackView_->setArmyForCamp(opponentArmy_, targetLocationId_, campFlag_);
}

void MapStateArmyAttack::targetCave(const cm::Location& location, int x, int y) {
    const go::CaveType* cave = StaticData::find(StaticData::current().getCaveTypeMap(), caveTypeId_);
    if (!cave) {
        return;
    }
    // An unknown cave type or a room id that matches nothing leaves the window without preferences
    // and army.
    for (const go::CaveRoom& room : cave->rooms()) {
        if (room.id() == caveRoomId_) {
            attackView_->setTargetPrefs(armyAttack::attack, x, y, textOf(room.titleid()), false, false, &location);
            attackView_->setArmyForCave(opponentArmy_, caveTypeId_, room);
            return;
        }
    }
}

void MapStateArmyAttack::targetMorwick(const cm::Location& location, int x, int y) {
    // The fortress is found by the selected object, not by its type. It must exist, for its
    // provision goes into the window, while a missing static type costs just the title.
    const MorwickModel* fortress =
        Client::sharedInstance()->getMorwickWorldModel()->getMorwickById(mapView->getSelectedObjectId());
    if (!fortress) {
        return;
    }
    attackView_->setMorwickTypeId(morwickTypeId_);
    attackView_->setArmyForMorwick(opponentArmy_, morwickTypeId_, morwickRoomId_, fortress->getProvision());
    const auto* type = StaticData::find(StaticData::current().getMorwickTypeMap(), morwickTypeId_);
    attackView_->setTargetPrefs(armyAttack::attack, x, y, type ? textOf(type->titleid()) : std::string(), false, false,
                                &location);
}

void MapStateArmyAttack::targetExpedition(const cm::Location& location, int x, int y) {
    if (const go::TowerType* type = StaticData::find(StaticData::current().getCampTypeMap(), location.citytypeid())) {
        attackView_->setArmyForExpedition(nullptr, type->expeditiontypeid());
        attackView_->setTargetPrefs(armyAttack::attack, x, y, textOf(type->title2id()), false, false, &location);
    }
}

void MapStateArmyAttack::targetInvader() {
    InvaderModel& model = *Client::sharedInstance()->getModelsFacade()->getInvaderModel();
    const auto instance = model.findJarData(invaderId_);
    if (!instance) {
        return;
    }
    attackView_->setArmyForInvader(opponentArmy_, invaderId_, model.getInvaderPhase(invaderId_), instance->hitpoints(),
                                   model.getMaxHealthInvader(instance->type_id(), instance->level()));
    // The place is stored as a zone and a cell within it, and the window wants map coordinates:
    // cell 7 of zone 2 becomes 2 * kSize + 7. No location goes along, hence the null.
    const cm::TowerLocation& place = instance->tower_location_();
    attackView_->setTargetPrefs(armyAttack::attack, place.inzonex() + place.zonex() * mclient::MapJar::kSize,
                                place.inzoney() + place.zoney() * mclient::MapJar::kSize, "", false, false, nullptr);
}

void MapStateArmyAttack::offInfo(engine::Object*, int) {
    // The close button reaches this through the close callback and the close signal both.
    if (!mapView->isInState(MapStateId::ArmyAttack)) {
        // The first call has already changed the state, and onLeave resets the ids. A second pass
        // after that would take a cave attack for one without a cave and send the player to Look.
        return;
    }
    if (caveTypeId_ != ArmyAttackView::kNone) {
        if (auto* cave = mapView->getState<MapStateCave>(MapStateId::Cave)) {
            // Set before the switch, so that the cave state already has it when it is entered.
            cave->setRestoreOffset(true);
        }
        mapView->setState(MapStateId::Cave);
        return;
    }
    // Camps, expeditions and invaders have no state of their own to return to here, so they end in
    // Look.
    if (morwickTypeId_ == ArmyAttackView::kNone) {
        mapView->setState(MapStateId::Look);
        return;
    }
    if (auto* fortress = mapView->getState<MapStateMorwick>(MapStateId::Morwick)) {
        // Read before setState, because onLeave drops the view and its army with it. An army sent
        // to room 4 makes the fortress state wait for room 4; closing without an army passes -1.
        const mclient::Army* sent = attackView_ ? attackView_->getAttackArmy() : nullptr;
        fortress->setWaitArmyToRoom(sent ? sent->getTarget().roomId : -1);
    }
    mapView->setState(MapStateId::Morwick);
}

void MapStateArmyAttack::onShop(engine::Object* sender, int) {
    mapView->onShopResClick(sender);
}

void MapStateArmyAttack::clickClose() {
    // The close signal carries no arguments, so this supplies the ones that offInfo takes as a
    // callback.
    offInfo(attackView_, engine::Control::kTouchUpInside);
}

void MapStateArmyAttack::onResAmountChange(cm::Resource resource, int64_t amount) {
    // Gold can change while no window is open, hence the check for the view.
    if (attackView_ && resource == cm::GOLD && morwickTypeId_ == ArmyAttackView::kNone) {
        attackView_->setCurrentResAmount(amount);
    }
}

void MapStateArmyAttack::onMaxResAmountChange(cm::Resource resource, int64_t amount) {
    if (attackView_ && resource == cm::GOLD && morwickTypeId_ == ArmyAttackView::kNone) {
        attackView_->setMaxResAmount(amount);
    }
}

void MapStateArmyAttack::onLeave() {
    if (attackView_) {
        // Disconnected before the teardown, so that a close signal raised during it cannot lead
        // back into offInfo.
        attackView_->getCloseSignal().disconnect(this, &MapStateArmyAttack::clickClose);
        attackView_->cleanUp();
        attackView_->removeFromParent(true);
    }
    attackView_ = nullptr;
    // A leftover army would keep targetCamp from building the next camp's own defenders, which it
    // does only when this is null.
    opponentArmy_ = nullptr;
    targetLocationId_ = ArmyAttackView::kNone;
    // Left set, this would outrank a fortress in onIn and send its close to the cave.
    caveTypeId_ = ArmyAttackView::kNone;
    caveRoomId_ = ArmyAttackView::kNone;
    morwickTypeId_ = ArmyAttackView::kNone;
    morwickRoomId_ = ArmyAttackView::kNone;
    expeditionMark_ = ArmyAttackView::kNone;
    invaderId_ = ArmyAttackView::kNone;
    campFlag_ = false;
}
