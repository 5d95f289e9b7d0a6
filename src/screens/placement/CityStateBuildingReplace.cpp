/*
 * Lets the player drag one standing building to another tile, then confirm or cancel. init names
 * the view, and the next onIn takes it, notes its start tile, starts the pulse and puts up the
 * buttons. While a captured touch is followed, checkAccept shows on the confirm button whether the
 * place fits. onLeave undoes the lifted look through putBack whatever the outcome, so okReplace
 * sends the move as a command that runs once the view is back.
 */
#include "screens/placement/CityStateBuildingReplace.h"

#include "engine/action/Actions.h"
#include "engine/control/Menu.h"
#include "logic/command/BuildingCommands.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/platform/Settings.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/AnimationLayer.h"
#include "screens/city/grid/GridObjectView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"

namespace action = engine::action;

namespace {

constexpr int kPulseTag = 101;
constexpr int kProcessMarkTag = 300000;
constexpr uint8_t kMisfitOpacity = 80;
constexpr engine::Color kMisfitColor{166, 166, 166};

const Settings& settings() {
    return *Settings::sharedInstance();
}

}  // namespace

CityStateBuildingReplace::CityStateBuildingReplace(CityView* cityView) : CityPlacementState(cityView) {}

CityStateBuildingReplace::~CityStateBuildingReplace() = default;

void CityStateBuildingReplace::init(CityBuildingView* view) {
    chosen_ = view;
}

GridObjectTile* CityStateBuildingReplace::getStartTile() const {
    return startTile_;
}

GridObjectTile* CityStateBuildingReplace::getCaptureTile() const {
    return capturedTile_;
}

void CityStateBuildingReplace::onIn() {
    // Registered ahead of the null check, because onLeave unregisters in either case.
    WindowManagerOld::current().registerWindow(this);
    // Taking the choice also clears it, so a later entry without a fresh init finds null and ends
    // at once.
    view_ = std::exchange(chosen_, nullptr).get();
    if (!view_) {
        offReplace();
        return;
    }
    removed_ = false;
    lift();
    cityView_->setTouchEnabled(true);

    if (const auto* type = StaticData::find(StaticData::current().getBuildingTypes(), view_->getObjectType())) {
        type_ = *type;
    } else {
        LOG_ERROR("Bad building type");
    }
    // Start and captured tile begin as the same one, so confirming without a drag counts as no
    // move in okReplace.
    startTile_ = GridObjectTile::create(view_->getBasePoint()->x(), view_->getBasePoint()->y());
    capturedTile_ = startTile_;
    // Paired with removeGridTiles in putBack, which passes the same type_ and view.
    cityView_->addGridTiles(type_.terrantype(), view_);
    if (settings().getGridCityZone()) {
        cityView_->showGrid(type_.terrantype());
    }
    addButtons({this, &CityStateBuildingReplace::okReplace}, {this, &CityStateBuildingReplace::offReplace}, true);
    // Mends the buttons' fixed place, which covers a low building such as the clan house whole while it is moved.
    raiseButtonsAbovePicture();
    view_->setZOrder(MapObjectView::MAX_ZORDER_POSITION);

    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateBuildingReplace);
    TutorialLayer::sharedController()->playTutorial();
}

// The pulse darkens the view to grey 130 in 1.5 s and returns it to white in 1 s, a cycle of 2.5 s
// that repeats until putBack stops it by its tag.
void CityStateBuildingReplace::lift() {
    styleFootprint();
    view_->getBase()->setDrawFill(settings().getGridBuildingFillBuild() || settings().getGridBuilding());
    view_->getBase()->updateTiles(GridObjectView::kFree, nullptr, nullptr);
    engine::Action* pulse = action::repeatForever(
        action::sequence({action::tintTo(1.5f, {130, 130, 130}), action::tintTo(1, engine::kWhite)}));
    pulse->setTag(kPulseTag);
    view_->runAction(pulse);
}

// view_ is null here when onIn had nothing to move, and then there is nothing to undo. Otherwise
// putBack must run before view_ is dropped, since it works on it.
void CityStateBuildingReplace::onLeave() {
    if (view_) {
        putBack();
        removeButtons();
        view_ = nullptr;
        cityView_->setTouchEnabled(false);
        releaseCapturedTouch();
        if (settings().getGridCityZone()) {
            cityView_->showGrid(0);
        }
    }
    WindowManagerOld::current().unregisterWindow(this);
}

void CityStateBuildingReplace::putBack() {
    view_->setColor(engine::kWhite);
    view_->setPosition(startTile_->bottom());
    // Skipped when onBuildingRemove has ended the move.
    if (!removed_) {
        cityView_->removeGridTiles(type_.terrantype(), view_);
    }
    view_->getBase()->setDrawFill(settings().getGridBuilding());
    if (engine::Node* mark = view_->childByTag(kProcessMarkTag)) {
        mark->setVisible(true);
    }
    view_->stopActionByTag(kPulseTag);
    view_->getAnimationLayer()->stopAllActions();
}

// okReplace does not test the fit itself: it relies on the button being disabled here.
bool CityStateBuildingReplace::checkAccept() {
    const bool fits = testFit();
    engine::MenuItem* button = getConfirmButton();
    button->setEnabled(fits);
    button->setOpacity(fits ? 255 : kMisfitOpacity);
    button->setColor(fits ? engine::kWhite : kMisfitColor);
    return fits;
}

// Compares coordinates: from (12, 7) to (12, 7) is a cancel and sends nothing, while (13, 7) sends
// the command.
void CityStateBuildingReplace::okReplace() {
    if (!view_ || (capturedTile_->x() == startTile_->x() && capturedTile_->y() == startTile_->y())) {
        offReplace();
        return;
    }
    // Built before the state changes, because onLeave clears view_, which supplies the type and
    // id.
    auto* move = gameCommand::CBPlaceBuilding::create(Client::sharedInstance()->getCurCityID(), view_->getObjectType(),
                                                      view_->getID(), capturedTile_->x(), capturedTile_->y(), 0);
    // Leaving puts the view back, so the predicted move must come after it.
    cityView_->setState(CityStateId::Look);
    move->execute(Client::isFakeMode());
}

void CityStateBuildingReplace::touchesMoved(const engine::TouchList&) {
    if (getCapturedTouch()) {
        followCapturedTouch();
    }
}

void CityStateBuildingReplace::touchesEnded(const engine::TouchList&) {
    if (getCapturedTouch()) {
        releaseCapturedTouch();
    }
}

void CityStateBuildingReplace::onClicked(LayerPanZoom*, engine::Point point, int) {
    // Looked up before the cancel, while the moved view is still where the player sees it. A hit
    // on that view or on the buttons keeps the move going.
    CityBuildingView* hit = cityView_->getBuildingViewAt(point);
    if (hit == view_.get() || isOnButtons(point)) {
        return;
    }
    offReplace();
    if (hit) {
        cityView_->onSelectBuilding(hit);
    }
}

void CityStateBuildingReplace::onBuildingRemove(Building* building) {
    if (view_ && building->getID() == view_->getID()) {
        // Set before leaving, as putBack reads it.
        removed_ = true;
        offReplace();
    }
}
