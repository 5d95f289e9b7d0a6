/*
 * Carries out the presses on the building menu, with one `visit` overload for each kind of button.
 * Many overloads fetch the current city scene, hand the target state its building through `init`,
 * and then switch to it, in that order. Others open a window through the window model, run a game
 * command or ask first with an alert. Several look the building up again by id in the current
 * city, because the button refers to the building that the menu was made for. Alert and window
 * handlers run later, so they find the scene and the city anew.
 */
#include "screens/building/menu/ContextMenuButtonController.h"

#include "logic/command/BuildingCommands.h"
#include "logic/command/CityCommands.h"
#include "logic/command/MapCommands.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/game/Model.h"
#include "logic/model/stat/StatModifier.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/model/window/ContextMenuModel.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/StaticData.h"
#include "screens/altar/CityStateAltar.h"
#include "screens/building/CityStateBuildingIn.h"
#include "screens/building/CityStateBuildingInfo.h"
#include "screens/building/menu/BuildingContextMenuState.h"
#include "screens/building/menu/WorkQuestion.h"
#include "screens/building/upgrade/BuildingUpgradeWindowManager.h"
#include "screens/city/CityView.h"
#include "screens/debris/GarbageWindow.h"
#include "screens/fortress/CityStateMorwickClanView.h"
#include "screens/knowledge/CityStateKnowledge.h"
#include "screens/map/teleport/TeleportTerms.h"
#include "screens/placement/CityStateBuildingReplace.h"
#include "screens/speedup/SpeedupView.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

using pb::constants::GlobalConstants;

constexpr TextId kAttentionText{1694298};
constexpr TextId kGeneralsOnlyText{40515357};
constexpr TextId kAskLeaderText{40515360};
constexpr TextId kWarehouseFullText{10058258};
constexpr TextId kAreYouSureText{528962};
constexpr TextId kYesText{12407};

// Tags given to the alerts or their buttons. The cancel question compares the pressed tag with its
// own to recognize a Yes; the other handlers connected here don't look at it.
enum AlertTag { kCancelTag = 1, kWarehouseTag = 4, kTeleportTag = 5, kShopTag = 6, kArmyTag = 7 };

// Dereferences the current city unchecked, so it may be called only while there is one.
City& currentCity() {
    return *Client::sharedInstance()->getCurCity();
}

int currentCityId() {
    return Client::sharedInstance()->getCurCityID();
}

// Callers take a null result to mean that there is no city scene, and skip the work that needs
// one.
CityView* getCityView() {
    CityView* scene = CityView::current();
    if (!scene) {
        LOG_FATAL("Could't find city view");
    }
    return scene;
}

/// False without a city scene.
bool enterState(CityStateId state) {
    CityView* scene = getCityView();
    if (scene) {
        scene->setState(state);
    }
    return scene != nullptr;
}

// Gives the first usable id in the order of the processes: for active ones with the ids "", "b",
// "c" it returns "b". An empty result means that no active process has an id.
std::string findSpeedupId(const Building& building) {
    for (const auto& [key, process] : building.getProcesses()) {
        if (BuildingContextMenuState::isActive(process) && !process.ftid().empty()) {
            return process.ftid();
        }
    }
    return {};
}

// Looks at the building state alone, not at the process type, so it accepts more than `isActive`
// does. The last match wins. The pointer leads to the entry itself, so use it before the processes
// change.
const pb::process::Process* findLastWork(const Building& building) {
    const pb::process::Process* last = nullptr;
    for (const auto& [key, process] : building.getProcesses()) {
        if (Building::isBusy(process.buildingstate())) {
            last = &process;
        }
    }
    return last;
}

/// The first level, or for a type that has none, such as debris, the level that it stands at.
int previewLevel(const go::BuildingType& type) {
    // The `||` binds tighter than the `?:`. Steps 1 to 10 give 1, a lone step 5 gives 5, and no
    // steps give 1, which also keeps `rbegin` off an empty list.
    return findLevelStep(type, 1) || type.levelsteps().empty() ? 1 : type.levelsteps().rbegin()->level();
}

// Removing the window comes last, because its parent may hold the last reference to it. Callers
// mustn't touch the window afterwards.
void closeRemoveBuildingWindow(GarbageWindow& window) {
    enterState(CityStateId::Look);
    window.removeFromParent();
}

void openShop() {
    if (CityView* scene = getCityView()) {
        scene->onShopResClick(nullptr);
    }
}

// Compares the balance at the moment of the press with the price from the question. Having exactly
// the price is enough: 500 of 500 teleports, 499 leads to the alert that opens the shop.
void teleportConfirm(int price) {
    if (Client::sharedInstance()->getUser().diamonds() >= price) {
        gameCommand::RandomTeleport::create(currentCityId())->execute(false);
    } else if (AlertBox* alert = AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds, {}, kShopTag)) {
        alert->buttonPressed.connect([] { openShop(); });
    }
}

}  // namespace

void ContextMenuButtonController::closeMenu() {
    model_->getContextMenuModel()->removeCurrentState();
}

// The button is held by value, so it outlives the closing of the menu, and its building can still
// be read below.
void ContextMenuButtonController::visit(std::shared_ptr<ContextMenuInfoButtonState> button) {
    closeMenu();
    if (!enterState(CityStateId::Look)) {
        return;
    }
    const int64_t typeId = button->getBuilding()->getTypeID();
    const Building* built = currentCity().getBuildingByID(button->getBuilding()->getID());
    // A building that stands in the city above level 0 opens its own info window. One at level 0,
    // or one the city doesn't have, is shown through a preview made from its type.
    if (built && built->getLevel() != 0) {
        model_->getWindowModel()->replaceState(
            std::make_shared<WindowState>(WindowState::BUILDING_INFO, built->getID()));
    } else if (Building* preview = Building::create(previewLevel(button->getBuilding()->getBuildingType()), typeId)) {
        // The preview is tied to the current city before the window state receives it.
        preview->previewUnder(&currentCity());
        model_->getWindowModel()->replaceState(std::make_shared<BuildingPreviewWindowState>(preview));
    }
    SoundMgr::sharedInstance()->onIn(typeId);
}

// `init` has to come before `setState`, so that the state already knows its city and building when
// it is entered.
void ContextMenuButtonController::visit(std::shared_ptr<UpgradeBuildingButtonState> button) {
    if (CityView* scene = getCityView()) {
        scene->getStateBuildingInfo()->init(currentCityId(), button->getBuilding()->getID());
        scene->setState(CityStateId::BuildingInfo);
    }
}

// This state is given the building's view rather than its id, again before it is entered.
void ContextMenuButtonController::visit(std::shared_ptr<MoveBuildingButtonState> button) {
    if (CityView* scene = getCityView()) {
        scene->getStateBuildingReplace()->init(button->getBuilding()->getBuildingView());
        scene->setState(CityStateId::BuildingReplace);
    }
}

void ContextMenuButtonController::visit(std::shared_ptr<RemoveBuildingButtonState> button) {
    CityView* scene = getCityView();
    if (!scene) {
        return;
    }
    // Without a free worker the scene takes over and the menu stays open, because `closeMenu`
    // hasn't been reached yet.
    if (currentCity().getFreeWorkersCount() < 1) {
        scene->onReleaseWorker();
        return;
    }
    closeMenu();
    GarbageWindow* window = GarbageWindow::load();
    if (!window) {
        return;
    }
    window->setIgnoresAnchor(false);
    window->setPosition(scene->getScreenCenterPoint());
    window->getCloseSignal().connect(window, [window] { closeRemoveBuildingWindow(*window); });
    // The id is copied when the window is set up, so the press doesn't depend on the button still
    // existing. The command goes out before the window is removed.
    window->pressSignal.connect(window, [window, id = button->getBuilding()->getID()] {
        gameCommand::CBRemoveBuilding::create(currentCityId(), id)->execute(false);
        closeRemoveBuildingWindow(*window);
    });
    window->setBuilding(*button->getBuilding());
    scene->getNodeScreenCenter()->addChild(window);
}

void ContextMenuButtonController::visit(std::shared_ptr<SpeedupProcessBuildingButtonState> button) {
    const Building* building = currentCity().getBuildingByID(button->getBuilding()->getID());
    const auto* work = building && Building::isBusy(building->getState()) ? findLastWork(*building) : nullptr;
    // The order matters: `enterState` is tested last, so a refused press changes neither the scene
    // nor the menu. Work that ends exactly now is refused too: a finish of 10000 at time 10000
    // fails the test.
    if (!work || work->finishtimems() <= ProcessCenter::now() || !enterState(CityStateId::Look)) {
        return;
    }
    const StaticData& data = StaticData::current();
    // Unlike in the menu state, a missing title isn't an error here; the view is given an empty
    // one.
    const std::string* title = StaticData::find(data.getStringMap(), building->getBuildingType().titleid());
    if (SpeedupView* view = SpeedupView::Load()) {
        view->setProgressSettings(
            title ? *title : "", building->getID(), cm::OT_BUILDING, work->starttimems(), work->finishtimems(), 0,
            static_cast<int>(data.getGlobalIntByKey(GlobalConstants::kOBSOLETEMinSpeedUpPriceForBuildingsFieldNumber)));
    }
    closeMenu();
    TutorialStream::post(
        TutorialEvent::create(TutorialEventType::WINDOW_SHOWN)->setWindowName(tutorialWindow::kSpeedup));
}

void ContextMenuButtonController::visit(std::shared_ptr<CancelProcessBuildingButtonState> button) {
    closeMenu();
    const Building& building = *button->getBuilding();
    if (AlertBox* alert = AlertBoxView::showAlertDefault(AlertPreset::CancelProcess, {}, kCancelTag)) {
        // The id is fixed when the question opens, so the answer concerns that work even if the
        // building has another by then.
        const std::string ftId = findSpeedupId(building);
        // Captures the ids by value, since the answer can come long after this call. Whatever
        // button is pressed, the scene goes back to Look; only a Yes can send the command first.
        alert->buttonPressed.connect([id = building.getID(), ftId](int tag, engine::Object*) {
            // Mends a Yes given after the work's time was up, which undid what it built: nothing is left to stop.
            if (tag == kCancelTag && (ftId.empty() || workQuestion::leftMs(id, ftId) > 0)) {
                gameCommand::CBCancel::create(currentCityId(), id, ftId)->execute(false);
            }
            enterState(CityStateId::Look);
        });
        // Mends a city that took no touches after the question had gone by itself: it is left as the No leaves it.
        const auto leave = [] { enterState(CityStateId::Look); };
        // Only work with an id can be followed to its end. Without one, the change signal below is
        // what takes the question away.
        if (!ftId.empty()) {
            // Mends a question that stood on after the work's time was up while the server's end of it was late.
            workQuestion::closeWithWork(*alert, building.getID(), ftId, leave);
        }
        // The question goes with the work that it would stop.
        if (Building* asked = currentCity().getBuildingByID(building.getID())) {
            // The signal can fire again after the alert has gone. The test of its parent keeps it
            // from being removed twice and the scene from being sent to Look once more.
            asked->changeSignal.connect(alert, [alert, asked, leave] {
                if (!Building::isBusy(asked->getState()) && alert->parent()) {
                    alert->removeAlert();
                    leave();
                }
            });
        }
    }
}

void ContextMenuButtonController::visit(std::shared_ptr<AcademyBuildingButtonState> button) {
    if (CityView* scene = getCityView()) {
        scene->getStateKnoweledge()->init(currentCityId(), button->getBuilding()->getID());
        scene->setState(CityStateId::Knowledge);
    }
}

// The scene goes to Look before the window state is replaced; without a scene no window is asked
// for.
void ContextMenuButtonController::visit(std::shared_ptr<BarracBuildingButtonState> button) {
    if (enterState(CityStateId::Look)) {
        model_->getWindowModel()->replaceState(
            std::make_shared<WindowState>(WindowState::BARRACKS, button->getBuilding()->getID()));
    }
}

void ContextMenuButtonController::visit(std::shared_ptr<MorwickBuildingButtonState> button) {
    if (CityView* scene = getCityView()) {
        scene->getStateMorwickClanView()->init(currentCity().getBuildingByID(button->getBuilding()->getID()));
    }
    enterState(CityStateId::MorwickClanView);
}

// The menu offers this button whatever the player's role, so the role is checked here. Both a
// guild and the general's role are needed; anyone else gets the explanation.
void ContextMenuButtonController::visit(std::shared_ptr<GeneralClanButtonState>) {
    const MyGuild* clan = Client::sharedInstance()->getMyGuild();
    if (clan->HasGuild() && clan->getRole() == pb::guild::GENERAL) {
        enterState(CityStateId::ClanGeneral);
    } else {
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_01, locString(kAttentionText),
                                locString(kGeneralsOnlyText) + " " + locString(kAskLeaderText));
    }
}

void ContextMenuButtonController::visit(std::shared_ptr<ClanButtonState>) {
    enterState(CityStateId::Clan);
}

void ContextMenuButtonController::visit(std::shared_ptr<WarehouseButtonState>) {
    enterState(CityStateId::Warehouse);
}

// The altar state takes the building itself, looked up afresh in the current city, rather than an
// id.
void ContextMenuButtonController::visit(std::shared_ptr<AltarBuildingButtonState> button) {
    if (CityView* scene = getCityView()) {
        scene->getStateAltar()->init(currentCity().getBuildingByID(button->getBuilding()->getID()), 0);
        scene->setState(CityStateId::Altar);
    }
}

void ContextMenuButtonController::visit(std::shared_ptr<GloryHallButtonState>) {
    enterState(CityStateId::Glory);
}

void ContextMenuButtonController::visit(std::shared_ptr<DailyEventButtonState>) {
    if (enterState(CityStateId::Look)) {
        model_->getWindowModel()->replaceState(WindowState::DAILY_EVENT);
    }
}

void ContextMenuButtonController::visit(std::shared_ptr<TeleportButtonState>) {
    // Either kind of army is enough to block the teleport. The alert then leads to the army centre
    // instead of asking for a price.
    if (currentCity().getCurrentAttackArmy() != 0 || currentCity().getCurrentAttackArmyExp() != 0) {
        if (AlertBox* alert = AlertBoxView::showAlertDefault(AlertPreset::TeleportArmiesAway, {}, kArmyTag)) {
            alert->buttonPressed.connect([] { enterState(CityStateId::ArmyCenter); });
        }
    } else if (AlertBox* alert = AlertBoxView::showAlertDefault(AlertPreset::RandomTeleport, {}, kTeleportTag,
                                                                teleportTerms::randomTeleportPrice())) {
        // The price is read once, when the question opens, and comes back boxed with the press.
        // `teleportConfirm` thus works with the price of the question, not with a newly read one.
        alert->buttonPressed.connect([](int, engine::Object* price) { teleportConfirm(engine::unbox<int>(price)); });
    }
}

void ContextMenuButtonController::visit(std::shared_ptr<HospitalButtonState>) {
    enterState(CityStateId::Temple);
}

void ContextMenuButtonController::visit(std::shared_ptr<MagicTowerButtonState>) {
    enterState(CityStateId::MagicTower);
}

// The scene opens the tavern itself, so no state is set here; the market below works the same way.
void ContextMenuButtonController::visit(std::shared_ptr<TavernButtonState>) {
    if (CityView* scene = getCityView()) {
        scene->openTavern();
    }
}

void ContextMenuButtonController::visit(std::shared_ptr<MarketButtonState>) {
    if (CityView* scene = getCityView()) {
        scene->openMarket();
    }
}

void ContextMenuButtonController::visit(std::shared_ptr<PutInWarehouseBuildingButtonState> button) {
    const Building* hall = currentCity().getHall();
    // Room is left only while the capacity exceeds the number stored: with capacity 10, 9 stored
    // buildings pass and 10 don't. A city without a hall is treated as full.
    if (hall && hall->getStat(pb::statvalue::WAREHOUSE_CAPACITY) > currentCity().getWarehouse().buildings_size()) {
        gameCommand::CBKeep::create(currentCityId(), button->getBuilding()->getID())->execute(false);
    } else if (CityView* scene = getCityView()) {
        // Here Yes doesn't store the building: it calls `gotoWarehouse` on a state owned by the
        // scene, which is why this branch needs one.
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_01, locString(kWarehouseFullText), locString(kAreYouSureText),
                                {scene->getStateBuildingIn(), &CityStateBuildingIn::gotoWarehouse},
                                {AlertBox::button(locString(kYesText), AlertBox::GREEN, kWarehouseTag)});
    }
}
