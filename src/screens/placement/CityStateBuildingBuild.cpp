/*
 * Takes a building from preview to command. Without a building id it is a new one that has to be
 * paid for; with an id it goes out as CraftCollect if a process id is set, else as CBRestore. init
 * stores which case it is before onIn shows the preview at a proposed tile. From then on each move
 * runs checkAccept, which keeps accepted_ current, and confirmBuild acts on capturedTile_. Types
 * marked redo enter the state again after each placement, one step further on, and onLeave keeps
 * the count and the tile that such a series needs.
 */
#include "screens/placement/CityStateBuildingBuild.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/control/Menu.h"
#include "engine/scene/Director.h"
#include "logic/command/BuildingCommands.h"
#include "logic/command/CityCommands.h"
#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityTerrain.h"
#include "screens/city/CityView.h"
#include "screens/city/TutorialStatus.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/GridObjectView.h"
#include "screens/shop/CityStateShop.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace action = engine::action;
namespace stat = pb::statvalue;

namespace {

constexpr TextId kNoRoomTitle{40334363};
constexpr TextId kNoRoomText{40334360};
constexpr TextId kNoRoomButton{40175125};
constexpr TextId kStorageTooSmallTitle{10892};

// The tag that means yes in the alerts of this state. confirmNewBuilding also passes it directly
// when there is nothing to pay.
constexpr int kConfirmTag = 1;
constexpr int kNewBuildingId = -1;
/// The building that the alert about a full defence terrain leads to.
constexpr int64_t kFortificationType = 21677;

constexpr double kArrowFromAbove = 90;
constexpr int kPreviewZOrder = 5;
constexpr uint8_t kMisfitOpacity = 120;
constexpr float kGlidePointsPerSecond = 1000;
/// How far the search for a place reaches, in extents of the terrain.
constexpr int kSearchReach = 10;
/// The share of a new building's picture that buildings drawn in front of it may hide where a lesson proposes it.
constexpr float kHiddenShare = 0.2f;

// Pairs a price with the capacity that has to hold it: a price above the capacity could not be
// saved up for.
struct StoredPrice {
    stat::StatName price;
    stat::StatName capacity;
    TextId tooSmallText;
};

// The order decides which alert appears when several stores are too small: ore, then gold, then
// wood.
constexpr StoredPrice kStoredPrices[] = {
    {stat::UPGRADE_PRICE_ORE, stat::ORE_CAPACITY, 262837},
    {stat::UPGRADE_PRICE_GOLD, stat::GOLD_CAPACITY, 262834},
    {stat::UPGRADE_PRICE_WOOD, stat::WOOD_CAPACITY, 262840},
};

// Counts a negative stat as 0, so that it cannot lower a total.
float positiveStat(const Building& building, stat::StatName name) {
    return std::max(static_cast<float>(building.getStat(name)), 0.f);
}

}  // namespace

CityStateBuildingBuild::CityStateBuildingBuild(CityView* cityView) : CityPlacementState(cityView) {
    TutorialStream::getInstance()->nodeSignal.connect(this, &CityStateBuildingBuild::passBuildingViewToTutorial);
}

// Neither init touches the field that belongs to the other, processId_ here and level_ in the one
// below. Both rely on onLeave having cleared them.
void CityStateBuildingBuild::init(int64_t typeId, int level, int buildingId) {
    typeId_ = typeId;
    level_ = level;
    buildingId_ = buildingId;
}

void CityStateBuildingBuild::init(int64_t typeId, const std::string& processId, int buildingId) {
    typeId_ = typeId;
    processId_ = processId;
    buildingId_ = buildingId;
}

GridObjectTile* CityStateBuildingBuild::getCapTile() const {
    return capturedTile_;
}

void CityStateBuildingBuild::setCapTile(GridObjectTile* tile) {
    capturedTile_ = tile;
}

void CityStateBuildingBuild::onIn() {
    WindowManagerOld::current().registerWindow(this);
    const go::BuildingType* type = StaticData::find(StaticData::current().getBuildingTypes(), typeId_);
    if (!type) {
        LOG_FATAL("Bad building type: no in static data (type = %d)", static_cast<int>(typeId_));
        rejectBuild();
    } else if (!showPreview(*type)) {
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_06, locString(kNoRoomTitle), locString(kNoRoomText),
                                {this, &CityStateBuildingBuild::alertCannon},
                                {AlertBox::button(locString(kNoRoomButton), AlertBox::GREEN, kConfirmTag)});
        // The alert stays up after the state is left, so alertCannon must not count on the preview
        // or the captured tile.
        rejectBuild();
        return;
    }
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateBuildingBuild);
    TutorialLayer::sharedController()->playTutorial();
}

bool CityStateBuildingBuild::showPreview(const go::BuildingType& type) {
    type_ = type;
    // level_ is 0 when init was given none, and again after onLeave; the preview then shows level
    // 1.
    view_ = CityBuildingView::create(typeId_, cityView_, std::max(level_, 1));
    bool found = true;
    // Only the first placement searches for a place. In a series found stays true, so the next
    // preview opens even where it does not fit.
    GridObjectTile* start = placementCount_ == 0 ? generateBestPosition(found) : nextTileOfSeries();
    // On other terrains the preview opens all the same, at the tile in the middle of the screen,
    // and the player can look for a place himself.
    if (!found && type_.terrantype() == go::TT_DEFENCE) {
        return false;
    }

    correctLookTo(start->bottom());
    view_->setPosition(start->bottom());
    view_->setBasePoint(start);
    // Replaces the middle tile that generateBestPosition left here. It has to be set before
    // checkAccept below, which tests the captured tile.
    setCapTile(GridObjectTile::create(start->x(), start->y()));
    styleFootprint();
    // Comes before checkAccept, which dims the confirm button on a misfit.
    showButtons();
    // This order holds only until checkAccept, where testFit raises the view to the highest one.
    cityView_->getObjectLayer()->addChild(view_, kPreviewZOrder);
    cityView_->setTouchEnabled(true);
    // The shop leaves the whole scene deaf, the camera included.
    cityView_->getZoomedLayer()->setTouchEnabled(true);
    cityView_->showGrid(type_.terrantype());
    // Mends a warning on every normal placement, which error tracking took for a fault: a trace for the crash log.
    LOG_INFO("Prepare object for build (type = %d)", static_cast<int>(view_->getObjectType()));
    checkAccept();
    view_->setAnimation(Settings::sharedInstance()->getAnimatedBuildingCityBuild());
    return true;
}

void CityStateBuildingBuild::showButtons() {
    // Fixed when the preview opens, so a lesson that starts or ends later does not change what a
    // click does. The cancel button asks for more: all lessons have to be completed as well.
    cancelsOnClick_ = !TutorialStatus::isStepTutorialPlaying();
    addButtons({this, &CityStateBuildingBuild::confirmBuild}, {this, &CityStateBuildingBuild::rejectBuild},
               cancelsOnClick_ && TutorialStatus::areAllCompleted());
    // One pulse takes 2.7 seconds, 2 to grey and 0.7 back to white. It changes the colour only, so
    // the opacity that checkAccept sets still shows.
    getConfirmButton()->runAction(
        action::repeatForever(action::sequence({action::easeIn(action::tintTo(2, {150, 150, 150}), 0.5f),
                                                action::easeOut(action::tintTo(0.7f, engine::kWhite), 0.5f)})));
}

void CityStateBuildingBuild::onLeave() {
    WindowManagerOld::current().unregisterWindow(this);
    removeButtons();
    // view_ becomes null before the preview leaves the map, because null is the sign for late
    // callers such as confirmBuildForMoney that the state is over.
    if (const engine::Ref<CityBuildingView> preview = std::exchange(view_, nullptr)) {
        preview->removeFromParent();
    }
    cityView_->setTouchEnabled(false);
    releaseCapturedTouch();
    cityView_->showGrid(0);
    level_ = 0;
    buildingId_ = 0;
    processId_.clear();
    // Reads and clears the flag in one go, so it covers a single exit. A series keeps its count
    // and last tile for the next onIn; any other exit starts over.
    if (!std::exchange(continuesSeries_, false)) {
        placementCount_ = 0;
        setCapTile(nullptr);
    }
}

GridObjectTile* CityStateBuildingBuild::generateBestPosition(bool& found) {
    const LayerPanZoom* camera = cityView_->getZoomedLayer();
    const engine::Point centre = engine::Director::instance().windowSize().center();
    // Undoes the camera's shift and scale for the middle of the window: centre 480, camera at -200
    // and scale 2 give x = 680 / 2 = 340.
    GridObjectTile* start = tileAt((centre - camera->position()) / camera->scale());
    // checkAccept tests the captured tile, so the candidate has to be put there first.
    setCapTile(start);
    GridObjectTile* best = start;
    if (!checkAccept() || isHiddenAt(start->x(), start->y())) {
        const GridObjectView* ground = cityView_->getTerrain().getLayer(type_.terrantype());
        best = ground ? searchAround(*ground, *start) : nullptr;
    }
    found = best != nullptr;
    // The caller gets a tile even when the search fails, so that it can still open the preview;
    // found tells the two cases apart.
    return found ? best : start;
}

// Walks square rings outwards from the start, so the first tile that passes lies on the nearest
// ring that has one. Each ring is two rows and then two columns, with the corners tested twice:
// radius 1 makes 12 tests for 8 tiles. The start itself is left out, as the caller has already
// turned it down.
GridObjectTile* CityStateBuildingBuild::searchAround(const GridObjectView& ground, const GridObjectTile& start) {
    const engine::Point extent = ground.getMax() - ground.getMin();
    const int reach = kSearchReach * static_cast<int>(std::max(extent.x, extent.y));
    // A ring beyond the terrain's farthest edge has no tile to offer.
    const engine::Point at{static_cast<float>(start.x()), static_cast<float>(start.y())};
    const engine::Point below = at - ground.getMin();
    const engine::Point above = ground.getMax() - at;
    // On a terrain from 0 to 40 both ways, reach is 400 and allows 199 rings. From (10, 10) the
    // farthest edge is 30 away, so the search ends after 30. For a start outside the terrain one
    // distance is negative and the opposite one decides.
    const int lastRadius = std::min(reach / 2 - 1, static_cast<int>(std::max({below.x, below.y, above.x, above.y})));

    for (int radius = 1; radius <= lastRadius; ++radius) {
        for (const bool row : {true, false}) {
            for (const int across : {-radius, radius}) {
                for (int along = -radius; along <= radius; ++along) {
                    if (GridObjectTile* tile = testPosition(ground, start.x() + (row ? along : across),
                                                            start.y() + (row ? across : along))) {
                        return tile;
                    }
                }
            }
        }
    }
    return nullptr;
}

GridObjectTile* CityStateBuildingBuild::testPosition(const GridObjectView& ground, int x, int y) {
    // Compares the footprint with the ground at the given tile directly, so the search moves
    // neither the view nor the captured tile. The hidden test comes last because it walks through
    // all the objects on the map.
    const bool fits = ground.getTile(x, y) &&
                      view_->getBase()->checkTilesState(GridObjectView::kFree, &ground, GridObjectTile::create(-x, -y));
    return fits && !isHiddenAt(x, y) ? GridObjectTile::create(x, y) : nullptr;
}

bool CityStateBuildingBuild::isHiddenAt(int x, int y) const {
    // Only a place that a lesson proposes: the player, who moves the building where he likes, sees where it stands.
    if (TutorialStatus::areAllCompleted() || !view_ || !view_->getBase()) {
        return false;
    }
    const GridObjectView& base = *view_->getBase();
    const engine::Point at = GridObjectTile::create(x, y)->bottom();
    // The depth that the building would have at the tile asked about, not its present one. It is
    // taken half a tile's height per column above the bottom: 4 columns of tiles 50 high give 100.
    const int depth =
        MapObjectView::zOrderAt(at.y + static_cast<float>(base.getColumnCount()) * base.getTileSize().height / 2);
    const engine::Size picture = view_->getContentSize();
    // Pictures are treated as boxes that stand on their position and reach equally far to both
    // sides, here and for the other buildings.
    const engine::Rect own{{at.x - picture.width / 2, at.y}, picture};
    float hidden = 0;
    for (const engine::Node* child : cityView_->getObjectLayer()->children()) {
        const auto* other = dynamic_cast<const CityBuildingView*>(child);
        // A building at the same depth or behind cannot cover this one, and the preview must not
        // count against itself.
        if (!other || other == view_.get() || !other->isVisible() || other->zOrder() <= depth) {
            continue;
        }
        const engine::Size size = other->getContentSize();
        const engine::Rect front{{other->position().x - size.width / 2, other->position().y}, size};
        const engine::Rect common = own.intersection(front);
        // Boxes that do not meet can give negative sides, and two of those would multiply to a
        // positive area.
        hidden += std::max(common.size.width, 0.f) * std::max(common.size.height, 0.f);
    }
    // Overlaps are added up, so a spot covered twice counts twice. For a picture of 100 by 100 the
    // limit is 2000: two buildings over the same 1100 make 2200, and the place counts as hidden.
    return hidden > picture.width * picture.height * kHiddenShare;
}

// After one placement there is no direction yet, so the step is the building's own size: from (10,
// 10) a 3 by 2 building goes to (13, 12). Later the step between the last two placements is
// repeated. It starts from the captured tile, which onLeave keeps during a series.
GridObjectTile* CityStateBuildingBuild::nextTileOfSeries() const {
    const GridStep step = placementCount_ == 1 ? GridStep{type_.width(), type_.height()} : placementStep_;
    return GridObjectTile::create(capturedTile_->x() + step.x, capturedTile_->y() + step.y);
}

// Jumps to the point to learn where the camera really ends up, goes back, and then glides there at
// an even speed: 500 points take half a second.
void CityStateBuildingBuild::correctLookTo(engine::Point point) {
    LayerPanZoom* camera = cityView_->getZoomedLayer();
    const engine::Point start = camera->position();
    camera->fastLookTo(point);
    const engine::Point reachable = camera->position();
    camera->setPosition(start);
    camera->runAction(action::moveTo(start.distanceTo(reachable) / kGlidePointsPerSecond, reachable));
}

bool CityStateBuildingBuild::checkAccept() {
    accepted_ = testFit();
    // There is no button yet while generateBestPosition tries the middle tile. The opacity is only
    // a sign; what stops a misfit is the test of accepted_ in confirmBuild.
    if (engine::MenuItem* button = getConfirmButton()) {
        button->setOpacity(accepted_ ? 255 : kMisfitOpacity);
    }
    return accepted_;
}

void CityStateBuildingBuild::touchesMoved(const engine::TouchList&) {
    // Until all lessons are completed the building stays where it was proposed, even with a finger
    // on it.
    if (getCapturedTouch() && TutorialStatus::areAllCompleted()) {
        followCapturedTouch();
    }
}

void CityStateBuildingBuild::touchesEnded(const engine::TouchList& touches) {
    const engine::Touch* captured = getCapturedTouch();
    if (captured && TutorialStatus::areAllCompleted() &&
        std::any_of(touches.begin(), touches.end(),
                    [&](const auto& touch) { return touch->finger() == captured->finger(); })) {
        releaseCapturedTouch();
    }
}

void CityStateBuildingBuild::onClicked(LayerPanZoom*, engine::Point point, int) {
    if (!cancelsOnClick_ || isOnButtons(point)) {
        return;
    }
    // Looked up before rejectBuild, because the comparison needs view_, which leaving the state
    // empties. The other building is selected only afterwards, when the Look state has been set.
    CityBuildingView* hit = cityView_->getBuildingViewAt(point);
    const bool onOther = hit && hit != view_.get();
    rejectBuild();
    if (onOther) {
        cityView_->onSelectBuilding(hit);
    }
}

void CityStateBuildingBuild::rejectBuild() {
    placementCount_ = 0;
    cityView_->setState(CityStateId::Look);
}

void CityStateBuildingBuild::confirmBuild() {
    if (!accepted_ || !view_) {
        return;
    }
    // Id 0 marks a new building, which is also what onLeave resets the id to.
    if (buildingId_ == 0) {
        confirmNewBuilding();
        return;
    }
    const int cityId = Client::sharedInstance()->getCurCityID();
    const int x = capturedTile_->x();
    const int y = capturedTile_->y();
    if (processId_.empty()) {
        gameCommand::CBRestore::create(cityId, buildingId_, x, y)->execute(false);
    } else {
        gameCommand::CraftCollect::create(cityId, buildingId_, processId_, x, y, 0)->execute(false);
    }
    // Comes after the command, because leaving the state clears the ids and the tile that the
    // command is made from.
    rejectBuild();
}

// Checks storage, then workers, then diamonds. A check that fails returns with the preview still
// in place, so the player can confirm again later.
void CityStateBuildingBuild::confirmNewBuilding() {
    Client* client = Client::sharedInstance();
    City* city = client->getCurCity();
    Building* building = Building::create(1, typeId_);
    building->previewUnder(city);

    for (const StoredPrice& resource : kStoredPrices) {
        const float price = positiveStat(*building, resource.price);
        // A resource that the building does not cost raises no alert. With a capacity of 5000, a
        // price of 5000 passes and 5001 does not.
        if (price > 0 && price > city->getHall()->getStat(resource.capacity)) {
            AlertBoxView::showAlert(AlertBox::PIC_ALERT_01, locString(kStorageTooSmallTitle),
                                    locString(resource.tooSmallText));
            return;
        }
    }
    // A build time below 1 needs no free worker.
    if (positiveStat(*building, stat::UPGRADE_TIME) >= 1 && city->getFreeWorkersCount() < 1) {
        cityView_->onReleaseWorker();
        return;
    }

    const auto ownPrice = truncatedTo<int>(positiveStat(*building, stat::UPGRADE_PRICE_DIAMOND));
    // The sum is what the player is asked for, but the building's own price alone picks the alert:
    // 50 and 30 ask for 80 with PayDiamonds, 0 and 30 ask for 30 with BuyMissingResources.
    const int total =
        truncatedTo<int>(ownPrice + static_cast<double>(StaticData::current().getDiamondsPrice(building, city)));
    if (total == 0) {
        // Nothing to pay, so no question is asked. The null price is read as 0 diamonds and skips
        // the check of the balance.
        confirmBuildForMoney(kConfirmTag, nullptr);
    } else if (!cityView_->noMoneyNoHoney(total)) {
        AlertBoxView::showAlertDefault(ownPrice > 0 ? AlertPreset::PayDiamonds : AlertPreset::BuyMissingResources,
                                       {this, &CityStateBuildingBuild::confirmBuildForMoney}, kConfirmTag, total);
    }
}

void CityStateBuildingBuild::confirmBuildForMoney(int tag, engine::Object* price) {
    // An alert can outlast the state that opened it.
    if (!view_) {
        return;
    }
    if (tag != kConfirmTag) {
        rejectBuild();
        return;
    }
    const int diamonds = engine::unbox<int>(price, 0);
    // A price from an alert is checked again, since the balance can have changed while the alert
    // was open.
    if (!price || !cityView_->noMoneyNoHoney(diamonds)) {
        gameCommand::CBPlaceBuilding::create(Client::sharedInstance()->getCurCityID(), view_->getObjectType(),
                                             kNewBuildingId, capturedTile_->x(), capturedTile_->y(), diamonds)
            ->execute(Client::isFakeMode());
    }
    // Mends a warning on every normal placement, which error tracking took for a fault: a trace for the crash log.
    LOG_INFO("Confirm build object (type = %d)", static_cast<int>(typeId_));
    // view_ is tested again because the calls above may have left the state.
    if (type_.redo() && view_) {
        continueSeries();
    } else {
        rejectBuild();
    }
}

void CityStateBuildingBuild::continueSeries() {
    const GridStep placed{capturedTile_->x(), capturedTile_->y()};
    // The first placement only notes its tile. From the second on the step is the difference
    // between the last two: (10, 10) and then (13, 10) give (3, 0), so the next preview opens at
    // (16, 10). The count stops at 2, as only none, one and more are told apart.
    if (++placementCount_ > 1) {
        placementCount_ = 2;
        placementStep_ = {placed.x - lastPlaced_.x, placed.y - lastPlaced_.y};
    }
    lastPlaced_ = placed;
    // Has to be set before the state is entered again, because onLeave reads it to decide whether
    // to keep the count and the tile.
    continuesSeries_ = true;
    cityView_->setState(*this);
}

void CityStateBuildingBuild::alertCannon(int tag) {
    if (tag != kConfirmTag) {
        return;
    }
    // Points an arrow at the building of that type if the city has one; otherwise it leads to the
    // shop, which is told what to point at before it opens.
    if (const Building* building = Client::sharedInstance()->getCurCity()->getBuildingByTypeID(kFortificationType)) {
        cityView_->setState(CityStateId::Look);
        GuideController::sharedInstance()->addArrowBuilding(kArrowFromAbove, building->getBuildingView(), 0, {}, false,
                                                            true, false);
    } else {
        cityView_->getStateShop()->setArrowToBuilding(kFortificationType);
        cityView_->setState(CityStateId::Shop);
    }
}

void CityStateBuildingBuild::passBuildingViewToTutorial(TutorialNodeFilter filter,
                                                        engine::Ref<engine::Node>& node) const {
    // Leaves the node as it is for any other name, and also while there is no confirm button,
    // since the signal stays connected when the state is not current.
    if (filter.name == TutorialGetNodeName::BUILD_CONFIRM_BUTTON && getConfirmButton()) {
        node = getConfirmButton();
    }
}
