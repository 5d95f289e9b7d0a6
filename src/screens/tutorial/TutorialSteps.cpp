/*
 * Carries out the single lessons of a tutorial. Some act on the overlay or the city and report
 * completion within run(), others connect to a button or to the event stream and report it later.
 * Buildings and interface nodes are found by emitting a filter on the TutorialStream, whose
 * listeners fill in the result. Where a target or window is absent, the lesson still completes, so
 * that the chain does not stall.
 */
#include "screens/tutorial/TutorialSteps.h"

#include "engine/control/Button.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/model/window/MainView.h"
#include "logic/model/window/WindowModel.h"
#include "logic/net/Router.h"
#include "screens/city/CityStates.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/shop/CityStateShop.h"
#include "screens/tutorial/CityStateTutorial.h"
#include "screens/tutorial/TutorialPaperLayer.h"
#include "screens/tutorial/TutorialWindow.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/Metrics.h"

namespace {

// With this id, ShowHintTextTutorial only takes the old hint away.
constexpr int64_t kNoText = -1;
constexpr float kCameraRise = 25;

TutorialView& overlay() {
    return *TutorialView::sharedInstance();
}

// Null when the root view is not a city, so callers must check it.
CityView* rootCity() {
    return dynamic_cast<CityView*>(MainView::sharedInstance()->getRootView());
}

// The reference stays null if no listener answers. It is released on return, so the plain pointer
// is for immediate use and not for keeping.
CityBuildingView* askBuilding(TutorialNodeFilter filter) {
    engine::Ref<CityBuildingView> building;
    TutorialStream::getInstance()->buildingSignal.emit(filter, building);
    return building.get();
}

}  // namespace

void ShowHintTextTutorial::run() {
    overlay().hideHint();
    if (textId_ != kNoText) {
        overlay().showHint(textId_, location_);
    }
    emitTutorialComplete();
}

// The paper belongs to the overlay and can outlive the lesson, so its signal must not keep a
// pointer to this object.
ShowHintTextWithButtonTutorial::~ShowHintTextWithButtonTutorial() {
    if (TutorialPaperLayer* hint = hint_) {
        hint->pressSignal.disconnectAll(this);
    }
}

void ShowHintTextWithButtonTutorial::run() {
    overlay().hideHint();
    overlay().showHint(textId_, location_);
    TutorialPaperLayer* hint = overlay().getHintTextLayer();
    // Without a paper there is no button, and waiting for a press would stop the chain here.
    if (!hint) {
        complete();
        return;
    }
    hint_ = hint;
    // The overlay holds touches back, so the button has to be let through by name. complete()
    // takes this exception back.
    overlay().unlockTouchNode(hint->getButton());
    hint->setVisibleButton(true);
    hint->pressSignal.connect(this, &ShowHintTextWithButtonTutorial::processPressButton);
}

// The signal is cut before completion is reported, so a second press cannot complete the lesson
// twice.
void ShowHintTextWithButtonTutorial::processPressButton() {
    if (TutorialPaperLayer* hint = hint_) {
        hint->pressSignal.disconnectAll(this);
    }
    complete();
}

void ShowHintTextWithButtonTutorial::complete() {
    overlay().resetUnlockTouchNode();
    overlay().hideHint();
    emitTutorialComplete();
}

void HideHintTextTutorial::run() {
    overlay().hideHint();
    emitTutorialComplete();
}

void HighlightGuiNodeTutorial::run() {
    // A node of the building that the lesson pointed at before, as its menu's button, leaves the building's ore
    // hidden: the locked city would not let the player collect it.
    overlay().takeArrowAway();
    // Filled in during the emit, if a listener knows a node for the filter.
    engine::Ref<engine::Node> node;
    TutorialStream::getInstance()->nodeSignal.emit(filter_, node);
    if (node) {
        overlay().highlightArrow(node, location_);
    } else {
        // With nothing to point at, touches are let through, so that the player is not left before
        // a locked screen.
        overlay().passAllTouches();
    }
    emitTutorialComplete();
}

void UnhighlightGuiTutorial::run() {
    overlay().hideArrow();
    emitTutorialComplete();
}

// Works as the lesson for interface nodes does, but asks for a building and always sets the arrow
// on top of it.
void HighlightBuildingTutorial::run() {
    overlay().hideArrow();
    if (CityBuildingView* building = askBuilding(filter_)) {
        overlay().highlightArrowBuilding(building, ARROW_TOP, tap_);
    } else {
        overlay().passAllTouches();
    }
    emitTutorialComplete();
}

// The camera moves only if the root view is a city and a building answers the filter. Completion
// is reported in either case.
void MoveToBuildingTutorial::run() {
    if (CityView* city = rootCity()) {
        if (CityBuildingView* building = askBuilding(filter_)) {
            city->getZoomedLayer()->correctLookTo(calculateMoveFinishPoint(*building));
        }
    }
    emitTutorialComplete();
}

// Half the building's height above its position, less a scaled margin. At a scale of one, a
// building 80 high gives 40 - 25, so 15 above its position.
engine::Point MoveToBuildingTutorial::calculateMoveFinishPoint(const CityBuildingView& building) {
    return building.position() + engine::Point{0, building.getContentSize().height / 2 - scaled(kCameraRise)};
}

ShowWindowTutorial::ShowWindowTutorial(CityView* city, int64_t buttonTextId, int64_t descriptionId, std::string picture,
                                       int64_t dropId)
    : city_(city),
      buttonTextId_(buttonTextId),
      descriptionId_(descriptionId),
      picture_(std::move(picture)),
      dropId_(dropId) {}

ShowWindowTutorial::~ShowWindowTutorial() {
    if (TutorialWindow* window = window_) {
        window->pressSignal.disconnectAll(this);
    }
}

// The city enters the tutorial state first, and only then is the window taken from that state and
// filled. Completion waits for the window's button.
void ShowWindowTutorial::run() {
    CityView* city = city_;
    CityStateTutorial* state = city ? city->getStateTutorial() : nullptr;
    if (state) {
        city->setState(*state);
    }
    TutorialWindow* window = state ? state->getTutorialWindow() : nullptr;
    // Reached without a city, a tutorial state or a window. Nothing could be pressed then, so the
    // lesson ends at once.
    if (!window) {
        emitTutorialComplete();
        return;
    }
    window_ = window;
    window->setSprite(picture_);
    window->setButtonText(buttonTextId_);
    window->setDescription(descriptionId_);
    window->showDrop(dropId_);
    window->pressSignal.connect(this, &ShowWindowTutorial::complete);
}

// The city is back in the look state before completion is reported, so whoever handles that finds
// the window's state already left.
void ShowWindowTutorial::complete() {
    if (TutorialWindow* window = window_) {
        window->pressSignal.disconnectAll(this);
    }
    if (CityView* city = city_) {
        city->returnToLookState();
    }
    emitTutorialComplete();
}

void ClearAllWindowsTutorial::run() {
    if (CityView* city = rootCity()) {
        city->returnToLookState();
        // The windows of the newer kind (the barracks, say) stand over the look state, and would keep the next
        // lesson's target covered.
        Game::getModel()->getWindowModel()->removeAllStates();
    }
    emitTutorialComplete();
}

void ExpectEventTutorial::connectExpectedSignal() {
    TutorialStream::getInstance()->eventSignal.connect(this, &ExpectEventTutorial::checkEvent);
}

void ExpectEventTutorial::disconnectExpectedSignal() {
    TutorialStream::getInstance()->eventSignal.disconnectAll(this);
}

// Compares by content, since the event that arrives is a different object from the expected one.
void ExpectEventTutorial::checkEvent(std::shared_ptr<TutorialEvent> event) {
    if (event->equal(*event_)) {
        complete();
    }
}

void ExpectEventTutorial::complete() {
    // Disconnecting comes first, so that events raised while completion is handled cannot complete
    // the lesson again.
    disconnectExpectedSignal();
    emitTutorialComplete();
}

namespace {

// No router counts as nothing left to answer, which keeps the lesson from waiting without a
// connection.
bool everythingAnswered() {
    const Router* router = Router::sharedInstance();
    return !router || router->isIdle();
}

}  // namespace

// Checks before listening: if nothing is outstanding, there may be no further event to wake the
// lesson.
void ExpectAnsweredTutorial::run() {
    if (everythingAnswered()) {
        emitTutorialComplete();
        return;
    }
    TutorialStream::getInstance()->eventSignal.connect(this, &ExpectAnsweredTutorial::checkEvent);
}

void ExpectAnsweredTutorial::disconnectExpectedSignal() {
    TutorialStream::getInstance()->eventSignal.disconnectAll(this);
}

// What the event says does not matter. It only gives an occasion to ask the router again.
void ExpectAnsweredTutorial::checkEvent(std::shared_ptr<TutorialEvent>) {
    // Each message that the server delivers is told as an event.
    if (everythingAnswered()) {
        disconnectExpectedSignal();
        emitTutorialComplete();
    }
}

ExpectProcessEndTutorial::ExpectProcessEndTutorial(proto::MessageIds messageId, int64_t buildingTypeId,
                                                   pb::process::BuildingState buildingState)
    : ended_(TutorialEvent::create(TutorialEventType::SERVER_MESSAGE)->setMessageId(messageId)),
      buildingTypeId_(buildingTypeId),
      buildingState_(buildingState) {}

// Looks through the city's buildings of one type for a process in one of the given states. Without
// a city or such a building the answer is false.
bool ExpectProcessEndTutorial::processRuns(int64_t buildingTypeId, pb::process::BuildingState buildingState) {
    const City* city = Client::sharedInstance()->getCurCity();
    // Each lookup passes the ID of the building just seen to get the next one, and the loop ends
    // when the lookup gives null.
    for (const Building* building = city ? city->getBuildingByTypeID(buildingTypeId) : nullptr; building;
         building = city->getBuildingByTypeID(buildingTypeId, building->getID())) {
        for (const auto& [id, process] : building->getProcesses()) {
            // The states are bits, so one argument can name several: 6 matches a process in state
            // 2 or 4, but not in state 1.
            if (process.buildingstate() & buildingState) {
                return true;
            }
        }
    }
    return false;
}

// If no such process runs, its end may already have been announced, so the lesson completes
// instead of waiting for it.
void ExpectProcessEndTutorial::run() {
    if (!processRuns(buildingTypeId_, buildingState_)) {
        emitTutorialComplete();
        return;
    }
    connectExpectedSignal();
}

void ExpectProcessEndTutorial::connectExpectedSignal() {
    TutorialStream::getInstance()->eventSignal.connect(this, &ExpectProcessEndTutorial::checkEvent);
}

void ExpectProcessEndTutorial::disconnectExpectedSignal() {
    TutorialStream::getInstance()->eventSignal.disconnectAll(this);
}

void ExpectProcessEndTutorial::checkEvent(std::shared_ptr<TutorialEvent> event) {
    // Either the awaited message arrives, or some other event shows that the process is gone. The
    // second test covers an end that is told in another way.
    if (event->equal(*ended_) || !processRuns(buildingTypeId_, buildingState_)) {
        complete();
    }
}

void ExpectProcessEndTutorial::complete() {
    disconnectExpectedSignal();
    emitTutorialComplete();
}

ExpectUnitCreateByTimeTutorial::ExpectUnitCreateByTimeTutorial()
    : unitCreated_(TutorialEvent::create(TutorialEventType::SERVER_MESSAGE)->setMessageId(proto::UnitCreate)),
      speedupShown_(TutorialEvent::create(TutorialEventType::WINDOW_SHOWN)->setWindowName(tutorialWindow::kSpeedup)) {}

// Also accepts finished research as the end of the wait. With the default constructor
// researchChanged_ stays null and that test is skipped.
ExpectUnitCreateByTimeTutorial::ExpectUnitCreateByTimeTutorial(int64_t researchBuildingTypeId)
    : ExpectUnitCreateByTimeTutorial() {
    researchChanged_ = TutorialEvent::create(TutorialEventType::SERVER_MESSAGE)->setMessageId(proto::TechUpgrade);
    researchBuildingTypeId_ = researchBuildingTypeId;
}

void ExpectUnitCreateByTimeTutorial::connectExpectedSignal() {
    TutorialStream::getInstance()->eventSignal.connect(this, &ExpectUnitCreateByTimeTutorial::checkEvent);
}

void ExpectUnitCreateByTimeTutorial::disconnectExpectedSignal() {
    TutorialStream::getInstance()->eventSignal.disconnectAll(this);
}

void ExpectUnitCreateByTimeTutorial::checkEvent(std::shared_ptr<TutorialEvent> event) {
    if (event->equal(*speedupShown_)) {
        disconnectExpectedSignal();
    } else if (event->equal(*unitCreated_) ||
               (researchChanged_ && event->equal(*researchChanged_) &&
                !ExpectProcessEndTutorial::processRuns(researchBuildingTypeId_, pb::process::TECHUPGRADE))) {
        // A created unit is enough by itself. A research message counts only once no building of
        // the type has an upgrade running, since such a message can also come while research goes
        // on.
        emitTutorialComplete();
    }
}

// Turns the shop to the wanted building if the root view is a city with a shop state, and
// completes without waiting for a purchase.
void CallNavigateToBuildingShopItemTutorial::run() {
    if (CityView* city = rootCity()) {
        if (CityStateShop* shop = city->getStateShop()) {
            shop->navigateToBuilding(buildingTypeId_);
        }
    }
    emitTutorialComplete();
}
