/*
 * Keeps the building views, the free tiles of the terrain and the cells open to walkers in step
 * with the city's model, and finds what lies under a tap. The model's events arrive here; each one
 * changes the view in the object layer, then the footprint in `terrain_` and `walkModel_`, has the
 * walkers' paths corrected where cells changed, and at last goes on to the current state. Views
 * are found again by their tag, which is the building's id. A footprint has to be freed with the
 * old position and type and occupied with the new ones, which sets the order of the steps in an
 * update.
 */
#include <algorithm>
#include <vector>

#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityTerrain.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/GridObjectTile.h"
#include "screens/city/grid/GridObjectView.h"
#include "screens/city/walker/AnimationMovingCenter.h"
#include "screens/city/walker/AnimationMovingView.h"
#include "screens/city/walker/AnimationNetModel.h"
#include "screens/fortress/CityStateMorwickClanView.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/UserPanel.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kBuiltText{501035};
constexpr TextId kUpgradedText{501026};
constexpr engine::Color kInstantStepColor{0, 255, 0};
// Tags a child of a building's view, not of the object layer, so it does not compete with the
// building ids used as tags there.
constexpr int kProcessMarkTag = 300000;
/// What a building brought into view keeps clear to the screen's edges and the HUD, in the artwork's points.
constexpr float kIntoViewGap = 6;

// Null when the static data lacks the type. The callers then still keep a view for the building,
// but it takes no tiles and blocks no walkers.
const go::BuildingType* typeOf(int64_t typeId) {
    return StaticData::find(StaticData::current().getBuildingTypes(), typeId);
}

const go::BuildingType* typeOf(const Building& building) {
    return typeOf(building.getTypeID());
}

const go::CityType* cityType() {
    return StaticData::find(StaticData::current().getCityTypes(), Client::sharedInstance()->getCurCity()->getTypeID());
}

bool animatesBuildings() {
    return Settings::sharedInstance()->getAnimatedBuildingCity();
}

}  // namespace

void CityView::showGrid(int mask) {
    terrain_->showGrid(mask);
}

void CityView::addGridTiles(int terrain, const MapObjectView* view) {
    terrain_->addGridTiles(terrain, view);
}

void CityView::removeGridTiles(int terrain, const MapObjectView* view) {
    terrain_->removeGridTiles(terrain, view);
}

CityBuildingView* CityView::getBuildingView(int64_t typeId) const {
    const Building* building = Client::sharedInstance()->getCurCity()->getBuildingByTypeID(typeId);
    return building ? building->getBuildingView() : nullptr;
}

CityBuildingView* CityView::findBuildingView(int buildingId) const {
    // Walkers carry tag -1, which is also a predicted building's id.
    for (engine::Node* child : objectLayer_->children()) {
        if (child->tag() == buildingId) {
            if (auto* view = dynamic_cast<CityBuildingView*>(child)) {
                return view;
            }
        }
    }
    return nullptr;
}

// The point is in the zoomed layer's coordinates, while the views test a touch, which is given in
// world coordinates.
engine::Ref<engine::Touch> CityView::touchAt(engine::Point point) const {
    return engine::makeRef<engine::Touch>(zoomedLayer_->toWorldFromAnchor(point));
}

// A tall picture rises over the footprints of what stands behind it, and a picture in front may leave some of its own
// footprint uncovered: what the player sees on top under the finger is chosen first, and the footprints only where no
// picture is drawn.
CityBuildingView* CityView::getBuildingViewAt(engine::Point point) const {
    const auto touch = touchAt(point);
    const auto frontMost = [&](auto hits) {
        CityBuildingView* front = nullptr;
        for (engine::Node* child : objectLayer_->children()) {
            auto* view = dynamic_cast<CityBuildingView*>(child);
            // The order is compared before the costlier hit test. A view at `kBottomZOrder` can
            // never be chosen, and of equal ones the earlier child stays: with orders 5, 9 and 9
            // all hit, the second is returned.
            if (view && view->zOrder() > (front ? front->zOrder() : kBottomZOrder) && hits(*view)) {
                front = view;
            }
        }
        return front;
    };
    if (CityBuildingView* seen =
            frontMost([&](const CityBuildingView& view) { return view.isTouchOnPicture(*touch); })) {
        return seen;
    }
    return frontMost([&](const CityBuildingView& view) { return view.isTouchInside(*touch); });
}

// Returns true when the tap has been used up by opening a window. Views are tried in child order
// and not by depth, and a finished craft in any other kind of building is passed over.
bool CityView::openFinishedCraftAt(engine::Point point) {
    if (!isInState(CityStateId::Look)) {
        return false;
    }
    const auto touch = touchAt(point);
    for (engine::Node* child : objectLayer_->children()) {
        auto* view = dynamic_cast<CityBuildingView*>(child);
        if (!view || !view->getModel() || !view->isTouchOnFinishedCraft(*touch)) {
            continue;
        }
        // The "Done" leads to the window where the craft is collected: an altar's own, or the clan house's Rewards.
        Building* crafter = view->getModel();
        if (crafter->getFunctionType() == go::ALTAR) {
            openAltarOf(crafter, 0, -1);
            return true;
        }
        if (crafter->getFunctionType() == go::GUILD_BUILDING) {
            CityStateMorwickClanView* house = getStateMorwickClanView();
            // The state needs its building before `setState` runs its `onIn`, and the tab is
            // chosen once the state has been entered.
            house->init(crafter);
            setState(*house);
            house->setTab(CityStateMorwickClanView::kCraft);
            return true;
        }
    }
    return false;
}

// At most one walker is collected from per tap, the first hit in child order. A walker at
// `kBottomZOrder` does not count.
bool CityView::collectFromWalkerAt(engine::Point point) {
    const auto touch = touchAt(point);
    for (engine::Node* child : objectLayer_->children()) {
        auto* view = dynamic_cast<AnimationMovingView*>(child);
        if (view && view->getModel() && view->getModel()->isClickable() && view->zOrder() != kBottomZOrder &&
            view->isTouchInside(*touch)) {
            view->setIsClickable(false);
            AnimationMovingCenter::current().doPass(view->getModel()->getWalkerId(),
                                                    Client::sharedInstance()->getUser().id());
            return true;
        }
    }
    return false;
}

void CityView::scrollToBuilding(const Building& building) {
    if (const CityBuildingView* view = building.getBuildingView()) {
        // Aims above the view's base point, near the middle of its picture: with a height of 200
        // and a scale of 1 that is 100 - 25 = 75 points up.
        zoomedLayer_->correctLookTo(view->position() +
                                    engine::Point{0, view->getContentSize().height / 2 - scaled(25)});
    }
}

void CityView::bringIntoView(const CityBuildingView& view) {
    std::vector<engine::Rect> hud;
    // Parts that are absent or hidden take no room on the screen, so they must not push the
    // building aside.
    const auto add = [&hud](const engine::Node* part) {
        if (part && part->isVisible()) {
            hud.push_back(hudClearance::drawnBox(*part));
        }
    };
    add(hud_->getResourcePanel());
    add(hud_->getShieldBar());
    add(hud_->getUserPanel());
    std::ranges::for_each(hud_->sideButtons(), add);
    std::ranges::for_each(hudClearance::buttonsAlongFoot(*hud_), add);
    hudClearance::bringIntoView(*zoomedLayer_, hudClearance::drawnBox(view), hud, scaled(kIntoViewGap));
}

void CityView::onBuildingsList(const BuildingList& buildings) {
    // The views in `walkerViews_` are children of this layer, so both are emptied together. With
    // an id left in the map, `onAnimationUpdate` would take that walker as shown and not add it
    // again.
    objectLayer_->removeAllChildren();
    walkerViews_.clear();
    walkModel_->clear();
    // The whole ground is laid first, because `onBuildingAdd` then takes each footprint off it.
    // The other way round, tiles under buildings would end up free.
    if (const go::CityType* type = cityType()) {
        for (const go::Tile& tile : type->tiles()) {
            terrain_->addGridTile(tile.mask(), tile.x(), tile.y());
            walkModel_->addTile(tile);
        }
    }
    const City& city = *Client::sharedInstance()->getCurCity();
    for (Building* building : buildings) {
        // A camp's altar is a building of the city for its crafts, but it stands out on the map.
        if (!city.isCampAltar(*building)) {
            onBuildingAdd(building);
        }
    }
    // The walkers get the model only when ground and buildings are complete, and their views are
    // made before the movement starts.
    AnimationMovingCenter::current().setNetModel(AMCS_OWN, walkModel_);
    onAnimationUpdate();
    AnimationMovingCenter::current().start(AMCS_OWN);
    currentState_->onBuildingsList(buildings);
}

// The view is created even for a building of unknown type. The tag given here is what
// `findBuildingView` searches for, and the state hears of the building before `onChangeProcesses`
// tells it about the processes.
void CityView::onBuildingAdd(Building* building) {
    CityBuildingView* view = CityBuildingView::create(building, this);
    objectLayer_->addChild(view, view->zOrder(), building->getID());
    view->setAnimation(animatesBuildings());
    if (const go::BuildingType* type = typeOf(*building)) {
        walkModel_->addBuilding(*type, building->getX(), building->getY());
        // Follows the change of the walk model, so that walkers are corrected against the cells as
        // they are now.
        AnimationMovingCenter::current().correct(AMCS_OWN);
        removeGridTiles(type->terrantype(), view);
    }
    currentState_->onBuildingAdd(building);
    onChangeProcesses(building);
}

void CityView::onBuildingUpdate(Building* building) {
    if (CityBuildingView* view = findBuildingView(building->getID())) {
        const go::BuildingType* type = typeOf(*building);
        // Until it is initialised again the view still has the footprint of the type that the building had.
        const bool retyped = view->getObjectType() != building->getTypeID();
        // Frees the old footprint while the view still has its old base point and type. A building
        // that changes from a type on terrain 1 to one on terrain 2 is freed on 1 here and
        // occupied on 2 at the end.
        if (const go::BuildingType* was = retyped ? typeOf(view->getObjectType()) : type) {
            addGridTiles(was->terrantype(), view);
        }
        // Holds on to the old tile, since `setBasePoint` replaces it and the walk model needs the
        // old coordinates below.
        const engine::Ref<GridObjectTile> before = view->getBasePoint();
        GridObjectTile* tile = GridObjectTile::create(building->getX(), building->getY());
        view->setBasePoint(tile);
        view->init(building->getTypeID(), building->getLevel());
        view->setAnimation(animatesBuildings());
        view->getBase()->setDrawFill(Settings::sharedInstance()->getGridBuilding());
        // An upgrade in place, say from level 3 to 4, has neither moved nor changed type, so the
        // walk model is left alone and no walker is corrected.
        const bool moved = view->position() != tile->bottom();
        if (moved) {
            view->setPosition(tile->bottom());
        }
        if (retyped) {
            // Taking the old footprint off would leave the cells that it blocked blocked.
            rebuildWalkModel();
            AnimationMovingCenter::current().correct(AMCS_OWN);
        } else if (type && moved) {
            walkModel_->removeBuilding(*type, before->x(), before->y());
            walkModel_->addBuilding(*type, tile->x(), tile->y());
            AnimationMovingCenter::current().correct(AMCS_OWN);
        }
        if (type) {
            removeGridTiles(type->terrantype(), view);
        }
    }
    currentState_->onBuildingUpdate(building);
}

// Refills the same object that `onBuildingsList` handed to the moving centre, so it need not be
// set there again. The caller has the walkers corrected afterwards. Types and positions come from
// the model, which already holds the new ones.
void CityView::rebuildWalkModel() {
    walkModel_->clear();
    if (const go::CityType* type = cityType()) {
        for (const go::Tile& tile : type->tiles()) {
            walkModel_->addTile(tile);
        }
    }
    // In the order of the building list, as it was filled.
    for (const Building* building : Client::sharedInstance()->getCurCity()->getBuildings()) {
        const go::BuildingType* type = typeOf(*building);
        // Asking for a view leaves out the camp altars, which are in the city's list but get no
        // view in `onBuildingsList`.
        if (type && findBuildingView(building->getID())) {
            walkModel_->addBuilding(*type, building->getX(), building->getY());
        }
    }
}

void CityView::onBuildingRemove(Building* building) {
    const go::BuildingType* type = typeOf(*building);
    removeProcessMark(*building);
    // Takes away every view with this id, so two views tagged -1 both go. Each frees the cells at
    // its own base point, which must happen while the view is still there to be read.
    // `removeChild` is what lets the loop end.
    while (CityBuildingView* view = findBuildingView(building->getID())) {
        if (type) {
            addGridTiles(type->terrantype(), view);
            walkModel_->removeBuilding(*type, view->getBasePoint()->x(), view->getBasePoint()->y());
        }
        objectLayer_->removeChild(view);
    }
    AnimationMovingCenter::current().correct(AMCS_OWN);
    currentState_->onBuildingRemove(building);
}

void CityView::removeProcessMark(const Building& building) {
    if (CityBuildingView* view = findBuildingView(building.getID())) {
        if (engine::Node* mark = view->childByTag(kProcessMarkTag)) {
            view->removeChild(mark);
        }
    }
}

// Also called at the end of `onBuildingAdd`, so it runs once for each building of the replay as
// well as for later changes.
void CityView::onChangeProcesses(Building* building) {
    removeProcessMark(*building);
    if (!initialInform_) {
        TutorialLayer::sharedController()->playTutorial();
    }
    currentState_->onChangeProcesses(building);
}

// The HUD's figures are refreshed after a refusal too; only the message over the building depends
// on success.
void CityView::onRequestBuildingUpdate(int cityId, int buildingId, cm::ErrorCodes code, bool) {
    if (code == cm::OK) {
        announceInstantStep(cityId, buildingId);
    }
    hud_->updateUserStats();
}

// Tells the player of a building step that took no time. A step with a running process is no such
// case, and neither is a building without a view; both end here silently.
void CityView::announceInstantStep(int cityId, int buildingId) {
    Client* client = Client::sharedInstance();
    const CityBuildingView* view = findBuildingView(buildingId);
    const Building* building = client->getCurCity()->getBuildingByID(buildingId);
    if (!view || !building || !client->getProcessCenter()->getCustromProcessForBuilding(buildingId, cityId).empty()) {
        return;
    }
    // A throwaway building of the next level is put under the current city to read its
    // `UPGRADE_TIME`. Anything but 0 means that the step takes time, and nothing is shown.
    Building* next = Building::create(building->getLevel() + 1, building->getTypeID());
    if (!next) {
        return;
    }
    next->previewUnder(client->getCurCity());
    if (next->getStat(pb::statvalue::UPGRADE_TIME) != 0) {
        return;
    }
    if (building->getTypeID() == buildingType::kWorkerHouse) {
        client->getPopupMessageCenter()->showPopupAddWorker();
    }
    // The text depends on the level after the step: from -1 to 0 the building counts as built,
    // from 0 to 1 as upgraded.
    GraphicUtils::showMessage(zoomedLayer_, view->position() + engine::Point{0, scaled(50)},
                              locString(next->getLevel() < 1 ? kBuiltText : kUpgradedText), kInstantStepColor);
}

// May be called at any time, as a walker whose id is already in `walkerViews_` is skipped. It only
// adds views; the map is emptied in `onBuildingsList`.
void CityView::onAnimationUpdate() {
    for (const auto& [id, model] : AnimationMovingCenter::current().getModels(AMCS_OWN)) {
        if (!walkerViews_.contains(id)) {
            AnimationMovingView* view = AnimationMovingView::create();
            view->setModel(model);
            walkerViews_[id] = view;
            // Walkers share the object layer with the buildings but carry no id as a tag, so
            // searches in that layer tell the two apart by a cast.
            objectLayer_->addChild(view, MapObjectView::MAX_ZORDER_POSITION, kNoTag);
        }
    }
}
