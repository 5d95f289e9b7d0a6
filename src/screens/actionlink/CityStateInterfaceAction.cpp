/*
 * Turns an InterfaceAction into a place in the city's interface. init stores the action and
 * schedules executeAction, which runs after a short delay, takes the action out and picks a
 * handler by its type. The handlers look up what the action is about among the current city's
 * buildings, processes and armies, prepare the matching city state and then switch the city view
 * to it; some add a guide arrow, and several show an alert when nothing fits. Speeding up research
 * or a craft first finds what is running and then goes through openAcademyByTechId or
 * openAltarByRecieptId, as the direct actions do.
 */
#include "screens/actionlink/CityStateInterfaceAction.h"

#include <optional>

#include "engine/base/Scheduler.h"
#include "engine/control/Button.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "logic/rules/StaticData.h"
#include "screens/altar/AltarView.h"
#include "screens/altar/CityStateAltar.h"
#include "screens/army/info/ArmyInfoStates.h"
#include "screens/building/CityStateBuildingInfo.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/finder/CityStateThief.h"
#include "screens/fortress/CityStateMorwickClanView.h"
#include "screens/inventory/CityStateInventory.h"
#include "screens/knowledge/CityStateKnowledge.h"
#include "screens/knowledge/KnoweledgeTableCell.h"
#include "screens/shop/CityStateShop.h"
#include "screens/tutorial/GuideController.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

constexpr double kArrowDownAngle = 90;
constexpr double kArrowLeftAngle = 180;
/// How far above a building's middle the camera looks, in the artwork's units.
constexpr float kLookAboveCentre = 25;

City& currentCity() {
    return *Client::sharedInstance()->getCurCity();
}

void showAlert(AlertPreset preset) {
    AlertBoxView::showAlertDefault(preset);
}

// A mask of several bits matches when at least one of them is set, which actionSpeedupBuilding
// relies on.
bool hasState(int buildingState, int bit) {
    return (buildingState & bit) != 0;
}

/// The altar tab that a link's "tabid" stands for.
int altarTabOf(int64_t tabId) {
    // A link's tab 2 opens altar tab 6, for instance, and a value outside 1 to 3 opens tab 1.
    switch (tabId) {
    case 1:
        return 2;
    case 2:
        return 6;
    case 3:
        return 7;
    default:
        return 1;
    }
}

}  // namespace

void registerActionLink() {
    CityStates::add<CityStateInterfaceAction>(CityStateId::InterfaceAction);
}

// The scheduled call refers to this object, so it must be cancelled if the state is destroyed
// before the delay is over.
CityStateInterfaceAction::~CityStateInterfaceAction() {
    engine::Scheduler::instance().unschedule(this, &CityStateInterfaceAction::executeAction);
}

// A null action is ignored and leaves an earlier one waiting. A new action given within the delay
// replaces the one before it, as there is a single slot.
void CityStateInterfaceAction::init(InterfaceAction* action) {
    if (!action) {
        return;
    }
    pendingAction_ = action;
    engine::Scheduler::instance().schedule(this, &CityStateInterfaceAction::executeAction, 0, 0, kDelaySeconds);
}

void CityStateInterfaceAction::executeAction(float) {
    // Emptying the slot first means that an action runs once, and that a new action stored while a
    // handler runs is not wiped afterwards. The local Ref keeps the action alive until the handler
    // returns.
    const engine::Ref<InterfaceAction> action = std::exchange(pendingAction_, nullptr);
    if (!action) {
        return;
    }
    switch (action->getType()) {
    // Both types open the info window of the building. The false means that a missing building
    // brings an alert and not the shop.
    case InterfaceAction::UPGRADE_BUILDING:
    case InterfaceAction::REMOVE_BUILDING:
        actionUpgradeBuilding(*action, false);
        break;
    case InterfaceAction::UPGRADE_TECHNOLOGY:
        openAcademyByTechId(action->getIntByKey(InterfaceAction::spec));
        break;
    case InterfaceAction::BUILD_BUILDING:
        actionBuildBuilding(*action);
        break;
    case InterfaceAction::SPEEDUP_BUILDING:
        actionSpeedupBuilding();
        break;
    case InterfaceAction::SPEEDUP_ARMY:
        actionSpeedupArmy();
        break;
    case InterfaceAction::SPEEDUP_TECHNOLOGY:
        actionSpeedupTehnology();
        break;
    case InterfaceAction::SPEEDUP_CRAFT_RECIPE:
        actionSpeedupRecipe();
        break;
    case InterfaceAction::CRAFT_RECIPE:
        openAltarByRecieptId(action->getIntByKey(InterfaceAction::spec));
        break;
    case InterfaceAction::SET_DEFENCE:
        actionSetDefence();
        break;
    case InterfaceAction::SHOW_GLORY:
        cityView_->onFriendsButtonPress();
        break;
    case InterfaceAction::SHOW_SPIRITS:
        Game::getModel()->getWindowModel()->replaceState(WindowState::RIVALRY);
        break;
    case InterfaceAction::TO_INVENTORY:
        actionToInventory(*action);
        break;
    case InterfaceAction::TO_RECIPE:
        actionToRecipe(*action);
        break;
    case InterfaceAction::TO_CLAN:
        actionToClan();
        break;
    case InterfaceAction::GET_DROP_THIEF:
        actionGetDrop(*action);
        break;
    default:
        LOG_FATAL("Execute unsupported action (type = %i)", static_cast<int>(action->getType()));
        break;
    }
}

// Keeps one building for each type ID: of several with the same type, the last in the city's list
// wins.
CityStateInterfaceAction::BuildingsByType CityStateInterfaceAction::getBuildings(go::FunctionType function) {
    BuildingsByType found;
    for (Building* building : currentCity().getBuildings()) {
        if (building->getFunctionType() == function) {
            found[building->getTypeID()] = building;
        }
    }
    return found;
}

// The level must lie below the bound, not on it: with a bound of 5, a level 4 building is found
// and a level 5 one is not. The result is empty or holds the single key typeId.
CityStateInterfaceAction::BuildingsByType CityStateInterfaceAction::getBuildings(int64_t typeId, int64_t levelBound) {
    BuildingsByType found;
    for (Building* building : currentCity().getBuildings()) {
        if (building->getTypeID() == typeId && building->getLevel() < levelBound) {
            found[typeId] = building;
        }
    }
    return found;
}

void CityStateInterfaceAction::actionBuildBuilding(const InterfaceAction& action) {
    cityView_->getStateShop()->setArrowToBuilding(action.getIntByKey(InterfaceAction::spec));
    cityView_->setState(CityStateId::Shop);
}

void CityStateInterfaceAction::actionUpgradeBuilding(const InterfaceAction& action, bool buildWhenNone) {
    const int64_t typeId = action.getIntByKey(InterfaceAction::spec);
    // Without a level in the action the bound is the largest 32-bit number, so in practice the
    // building's level does not matter.
    const int64_t bound = action.containsKey(InterfaceAction::level) ? action.getIntByKey(InterfaceAction::level)
                                                                     : std::numeric_limits<int32_t>::max();
    const BuildingsByType buildings = getBuildings(typeId, bound);
    if (const auto found = buildings.find(typeId); found != buildings.end()) {
        cityView_->getStateBuildingInfo()->init(currentCity().getID(), found->second->getID());
        cityView_->setState(CityStateId::BuildingInfo);
    } else if (buildWhenNone) {
        actionBuildBuilding(action);
    } else {
        showAlert(AlertPreset::NothingToUpgrade);
    }
}

// Finds the knowledge being researched and hands it to openAcademyByTechId. The optional tells a
// spec of 0 from nothing found; if several are running, the last one met is taken.
void CityStateInterfaceAction::actionSpeedupTehnology() {
    const BuildingsByType academies = getBuildings(go::ACADEMY);
    std::optional<int64_t> knowledge;
    for (const auto& [type, academy] : academies) {
        if (!hasState(academy->getState(), pb::process::TECHUPGRADE)) {
            continue;
        }
        for (const auto& [id, process] : academy->getProcesses()) {
            // An academy's processes may be of other kinds, so the state bit and the output both
            // have to fit.
            if (hasState(process.buildingstate(), pb::process::TECHUPGRADE) &&
                process.processoutput() == pb::process::TO_TECHNOLOGY) {
                knowledge = process.spec();
            }
        }
    }
    if (knowledge) {
        openAcademyByTechId(*knowledge);
    } else {
        showAlert(AlertPreset::NoResearchToSpeedUp);
    }
}

// Points at the first building in the list that is being built or upgraded and stops there, so at
// most one arrow is added. The city view's state is not changed.
void CityStateInterfaceAction::actionSpeedupBuilding() {
    for (Building* building : currentCity().getBuildings()) {
        if (hasState(building->getState(), pb::process::BUILDING | pb::process::BUILDINGUPGRADE)) {
            GuideController::sharedInstance()->addArrowBuilding(kArrowDownAngle, building->getBuildingView(), 0, {},
                                                                false, true, true);
            return;
        }
    }
    showAlert(AlertPreset::NoBuildingToSpeedUp);
}

// Armies on their way back do not count. Of the others the last decides the tab: an attack
// followed by an expedition opens the expeditions.
void CityStateInterfaceAction::actionSpeedupArmy() {
    std::optional<ArmyCenterView::ArmyCenterState> tab;
    for (const mclient::Army* army : currentCity().getArmyAttack()) {
        if (army && !army->getBack()) {
            tab = army->isExpedition() ? ArmyCenterView::STATE_EXPEDITIONS : ArmyCenterView::STATE_ARMIES;
        }
    }
    if (!tab) {
        showAlert(AlertPreset::NoArmyToSpeedUp);
        return;
    }
    if (CityStateArmyCenter* state = cityView_->getStateArmyCenter()) {
        state->init(*tab);
    }
    cityView_->setState(CityStateId::ArmyCenter);
}

// Looks through the producing buildings for a craft whose recipe exists and can be accelerated.
// Others are passed over, and the last that fits is opened.
void CityStateInterfaceAction::actionSpeedupRecipe() {
    const auto& receipts = Client::sharedInstance()->getStaticData()->getCraftReceiptMap();
    std::optional<int64_t> recipe;
    for (const Building* building : currentCity().getBuildings()) {
        if (!hasState(building->getState(), pb::process::PRODUCING)) {
            continue;
        }
        for (const auto& [id, process] : building->getProcesses()) {
            if (!hasState(process.buildingstate(), pb::process::PRODUCING) ||
                process.processoutput() != pb::process::TO_CRAFT) {
                continue;
            }
            const go::CraftReceipt* receipt = StaticData::find(receipts, process.spec());
            if (receipt && receipt->canbeacelerated()) {
                recipe = process.spec();
            }
        }
    }
    if (recipe) {
        openAltarByRecieptId(*recipe);
    } else {
        showAlert(AlertPreset::NoCraftToSpeedUp);
    }
}

void CityStateInterfaceAction::actionSetDefence() {
    // The defence window shows the army that it is given, so it is given the city's own.
    cityView_->showDefence();
}

void CityStateInterfaceAction::actionToInventory(const InterfaceAction& action) {
    // The start item is set before the state opens. Without a state object the switch is still
    // made, with no item chosen.
    if (CityStateInventory* state = cityView_->getStateInventory()) {
        state->setStartItem(action.getIntByKey(InterfaceAction::spec), false, true);
    }
    cityView_->setState(CityStateId::Inventory);
}

// The altar is looked up just to move the camera to it. If it or its view is missing the camera
// stays put, and onOpenCityAltar is called either way.
void CityStateInterfaceAction::actionToRecipe(const InterfaceAction& action) {
    const int64_t tabId = action.getIntByKey(InterfaceAction::tabid);
    if (const Building* altar = currentCity().getBuildingByTypeID(buildingType::kConquestAltar)) {
        if (const CityBuildingView* view = altar->getBuildingView()) {
            // The offset is in the artwork's units, so it is multiplied by the scale to match the
            // view's position and size.
            const float scale = GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
            const engine::Point at = view->position();
            cityView_->getZoomedLayer()->correctLookTo(
                {at.x, at.y + view->contentSize().height / 2 - kLookAboveCentre * scale});
        }
    }
    cityView_->onOpenCityAltar(altarTabOf(tabId));
}

// The city goes to its Look state before the arrow is added to the house. With no clan house
// nothing happens, not even an alert.
void CityStateInterfaceAction::actionToClan() {
    const Building* house = currentCity().getBuildingByTypeID(buildingType::kClanHouse);
    if (!house) {
        return;
    }
    cityView_->setState(CityStateId::Look);
    GuideController::sharedInstance()->addArrowBuilding(kArrowDownAngle, house->getBuildingView(), 0, {}, false, true,
                                                        false);
}

void CityStateInterfaceAction::actionGetDrop(const InterfaceAction& action) {
    // Without a tab the action does nothing, and the thief state is not opened.
    if (!action.containsKey(InterfaceAction::tabid)) {
        return;
    }
    if (CityStateThief* thief = cityView_->getStateThief()) {
        thief->setStartTab(static_cast<int>(action.getIntByKey(InterfaceAction::tabid)));
    }
    cityView_->setState(CityStateId::Thief);
}

// Which knowledge an academy offers depends on its building type, so the one academy per type from
// getBuildings is enough. If several types list the knowledge, the last is used.
void CityStateInterfaceAction::openAcademyByTechId(int64_t knowledgeTypeId) {
    const BuildingsByType academies = getBuildings(go::ACADEMY);
    const auto& types = Client::sharedInstance()->getStaticData()->getBuildingTypes();
    const Building* candidate = nullptr;
    for (const auto& [typeId, academy] : academies) {
        const go::BuildingType* type = StaticData::find(types, typeId);
        if (type && std::ranges::find(type->knowledgetypeids(), knowledgeTypeId) != type->knowledgetypeids().end()) {
            candidate = academy;
        }
    }
    CityStateKnowledge* state = cityView_->getStateKnoweledge();
    if (!candidate || !state) {
        showAlert(AlertPreset::NoAcademyForKnowledge);
        return;
    }
    // The order matters: init tells the state which academy it is for, setState opens it, and
    // scrollToTech then works on its rows. If no row is found the window stays open without an
    // arrow.
    state->init(currentCity().getID(), candidate->getID());
    cityView_->setState(*state);
    const KnoweledgeTableCell* cell = state->scrollToTech(knowledgeTypeId);
    if (!cell) {
        return;
    }
    engine::Button* target = nullptr;
    // The arrow goes to the learn button when it and its cost layer are visible, otherwise to the
    // speed-up button if the other layer is. When neither applies, no arrow is added.
    if (cell->getCostLayer()->isVisible() && cell->getLearnButton()->isVisible()) {
        target = cell->getLearnButton();
    } else if (cell->getCostLayerEnabled()->isVisible()) {
        target = cell->getSpeedupButton();
    }
    if (target) {
        GuideController::sharedInstance()->addArrow(kArrowLeftAngle, target, engine::Point{}, true);
    }
}

void CityStateInterfaceAction::openAltarByRecieptId(int64_t receiptId) {
    const auto& receipts = Client::sharedInstance()->getStaticData()->getCraftReceiptMap();
    const go::CraftReceipt* receipt = StaticData::find(receipts, receiptId);
    // An unknown recipe is logged and shows no alert, unlike a known one whose altar the city
    // lacks.
    if (!receipt) {
        LOG_FATAL("Open altar by reciept id (id = %d): recipe not exist", static_cast<int>(receiptId));
        return;
    }
    Building* altar = nullptr;
    for (Building* building : currentCity().getBuildings()) {
        if (building->getTypeID() == receipt->altartypeid()) {
            altar = building;
        }
    }
    if (!altar) {
        showAlert(AlertPreset::RecipeUnavailable);
        return;
    }
    // Stays 0 when no camp has an altar of this type, and the altar state is then given that 0.
    int64_t campId = 0;
    for (const auto& [id, camp] : currentCity().getCampList()) {
        if (camp.altar().buildingtypeid() == altar->getTypeID()) {
            campId = camp.id();
        }
    }
    // An altar in a guild building is shown inside the clan window, which takes a guild and a role
    // in it; without them the recipe counts as unavailable.
    if (altar->getFunctionType() == go::GUILD_BUILDING) {
        const MyGuild* guild = Client::sharedInstance()->getMyGuild();
        if (!guild->HasGuildAndRole()) {
            showAlert(AlertPreset::RecipeUnavailable);
            return;
        }
        CityStateMorwickClanView* fortress = cityView_->getStateMorwickClanView();
        // The altar view is asked for once the window is open and on its craft tab. If it is null
        // the window stays open, but the recipe is not loaded into it.
        fortress->init(altar);
        cityView_->setState(*fortress);
        fortress->setTab(CityStateMorwickClanView::kCraft);
        if (AltarView* view = fortress->getAltarView()) {
            view->loadDetails(receiptId);
        }
        return;
    }
    CityStateAltar* state = cityView_->getStateAltar();
    // The altar and camp are set before the switch, and the recipe is loaded after it, when the
    // state may have its view.
    state->init(altar, campId);
    cityView_->setState(*state);
    if (AltarView* view = state->getAltarView()) {
        view->loadDetails(receiptId);
    }
}
