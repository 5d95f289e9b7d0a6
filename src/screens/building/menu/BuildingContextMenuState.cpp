/*
 * Turns a tapped city building into the title, texts, screen place and ordered buttons of its
 * menu. The constructor resolves the static type first, because the texts and the choice of
 * buttons are read from it, and stores the results for the getters to return. The buttons depend
 * on the building's level, on flags of its type and on its active processes, which the checks read
 * through `activeProcessIds`. The list isn't refreshed when the building changes later, so a new
 * state has to be built for that. A failed lookup throws, so a finished state has its type and
 * both texts.
 */
#include "screens/building/menu/BuildingContextMenuState.h"

#include <stdexcept>

#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"

namespace {

using Buttons = ContextMenuState::Buttons;

constexpr TextId kLevelText{11045};
// The lowest town hall level that offers the teleport: at 3 the button is absent, at 4 it is
// there.
constexpr int kTeleportHallLevel = 4;

// Returns a reference to the entry in static data, not a copy.
const go::BuildingType& identifyBuildingType(const CityBuildingView& view) {
    const go::BuildingType* type = StaticData::find(StaticData::current().getBuildingTypes(), view.getObjectType());
    if (!type) {
        throw std::runtime_error("Building type was not found in static");
    }
    return *type;
}

// Goes through the zoomed layer, so the result fits the layer's transform at the moment of the
// call and isn't updated after it. The casts drop the fraction: 120.9 becomes 120.
ContextMenuState::Position calculatePosition(const CityBuildingView& view) {
    const CityView* scene = CityView::current();
    if (!scene) {
        throw std::runtime_error("City view was not found");
    }
    const engine::Point world = scene->getZoomedLayer()->toWorld(view.position());
    return {static_cast<int32_t>(world.x), static_cast<int32_t>(world.y)};
}

// `failure` becomes the message of the exception, which tells the caller's lookups apart.
std::string requireText(int64_t id, const char* failure) {
    const std::string* text = StaticData::find(StaticData::current().getStringMap(), id);
    if (!text) {
        throw std::runtime_error(failure);
    }
    return *text;
}

// Takes the last step as the highest, so the steps must be stored in rising order. A type without
// steps gives 0, which also keeps `canUpgradeBuilding` false for it.
int findMaxLevel(const go::BuildingType& type) {
    return type.levelsteps().empty() ? 0 : type.levelsteps().rbegin()->level();
}

// A type without level steps gets an empty header; otherwise level 3 gives "3 " followed by the
// localized text.
std::string determineDescriptionHeader(const go::BuildingType& type, const Building& building) {
    return findMaxLevel(type) > 0 ? std::to_string(building.getLevel()) + " " + locString(kLevelText) : std::string();
}

/// The ids of the active processes, in the order of their keys.
std::vector<std::string> activeProcessIds(const Building& building) {
    // An active process without an id still adds an empty string. A list holding just "" therefore
    // makes `isBuildingBusy` true but `hasRunnedProcess` false.
    std::vector<std::string> ids;
    for (const auto& [key, process] : building.getProcesses()) {
        if (BuildingContextMenuState::isActive(process)) {
            ids.push_back(process.ftid());
        }
    }
    return ids;
}

bool isBuildingBusy(const Building& building) {
    return !activeProcessIds(building).empty();
}

bool hasRunnedProcess(const Building& building) {
    const std::vector<std::string> ids = activeProcessIds(building);
    return std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return !id.empty(); });
}

// An empty result has two sources: no active process at all, or a last one that has no id.
std::string getFtId(const Building& building) {
    const std::vector<std::string> ids = activeProcessIds(building);
    return ids.empty() ? std::string() : ids.back();
}

// The comparison is strict: with a highest step of 10, a building at 9 passes and one at 10
// doesn't.
bool canUpgradeBuilding(const go::BuildingType& type, const Building& building) {
    return type.showinfo() && type.upgradable() && building.getLevel() < findMaxLevel(type) &&
           getFtId(building).empty();
}

bool canMoveBuilding(const go::BuildingType& type, const Building& building) {
    return type.couldbemoved() && !isBuildingBusy(building);
}

bool canRemoveBuilding(const go::BuildingType& type, const Building& building) {
    return type.couldberemoved() && !isBuildingBusy(building);
}

// Asks only whether the city has a warehouse, at whatever level. Free room is checked when the
// button is pressed.
bool canPutInWarehouseBuilding(const go::BuildingType& type, const Building& building) {
    const BuildingList& all = Client::sharedInstance()->getCurCity()->getBuildings();
    return type.couldbesenttowarehouse() && !isBuildingBusy(building) &&
           std::any_of(all.begin(), all.end(),
                       [](const auto& each) { return each->getFunctionType() == go::WAREHOUSE; });
}

// The branch is chosen at compile time, so a state that can't be built from a building never has
// that constructor call instantiated.
template <class State>
std::shared_ptr<State> button(const Building& building) {
    if constexpr (std::is_base_of_v<BuildingActionButtonState, State>) {
        return std::make_shared<State>(&building);
    } else {
        return std::make_shared<State>();
    }
}

Buttons functionButtons(const go::BuildingType& type, const Building& building) {
    switch (type.function()) {
    case go::ACADEMY:
        return {button<AcademyBuildingButtonState>(building)};
    case go::BARRAK:
        return {button<BarracBuildingButtonState>(building)};
    case go::GUILD_BUILDING: {
        Buttons buttons{button<ClanButtonState>(building), button<GeneralClanButtonState>(building)};
        // The third button needs a guild and a role; the first two are offered without them.
        if (Client::sharedInstance()->getMyGuild()->HasGuildAndRole()) {
            buttons.push_back(button<MorwickBuildingButtonState>(building));
        }
        return buttons;
    }
    case go::WAREHOUSE:
        return {button<WarehouseButtonState>(building)};
    case go::ALTAR:
        return {button<AltarBuildingButtonState>(building)};
    case go::GLORY_HALL:
        return {button<GloryHallButtonState>(building)};
    case go::PATHFINDER_GUILD:
        return {button<DailyEventButtonState>(building)};
    case go::HOSPITAL:
        return {button<HospitalButtonState>(building)};
    case go::MAGIC_TOWER:
        return {button<MagicTowerButtonState>(building)};
    case go::TAVERN:
        return {button<TavernButtonState>(building)};
    case go::MARKET:
        return {button<MarketButtonState>(building)};
    default:
        return {};
    }
}

// The order of the pushes is the order of the list. At level 0 the function buttons are left out.
// An idle town hall at level 5 of 10, whose type can be shown, upgraded and moved but not stored
// or removed, gets teleport, upgrade, move.
Buttons createActionButtonStateVector(const go::BuildingType& type, const Building& building) {
    Buttons buttons = building.getLevel() > 0 ? functionButtons(type, building) : Buttons();
    if (type.function() == go::TOWNHALL && building.getLevel() >= kTeleportHallLevel) {
        buttons.push_back(button<TeleportButtonState>(building));
    }
    // An id found here also means that the building is busy, so move, warehouse and remove can't
    // join these two.
    if (hasRunnedProcess(building)) {
        buttons.push_back(button<SpeedupProcessBuildingButtonState>(building));
        buttons.push_back(button<CancelProcessBuildingButtonState>(building));
    }
    if (canUpgradeBuilding(type, building)) {
        buttons.push_back(button<UpgradeBuildingButtonState>(building));
    }
    if (canMoveBuilding(type, building)) {
        buttons.push_back(button<MoveBuildingButtonState>(building));
    }
    if (canPutInWarehouseBuilding(type, building)) {
        buttons.push_back(button<PutInWarehouseBuildingButtonState>(building));
    }
    if (canRemoveBuilding(type, building)) {
        buttons.push_back(button<RemoveBuildingButtonState>(building));
    }
    return buttons;
}

}  // namespace

// Both the view and its model are dereferenced unchecked, so neither may be null. The button
// states receive the building's address, not a copy.
BuildingContextMenuState::BuildingContextMenuState(CityBuildingView* view) {
    const go::BuildingType& type = identifyBuildingType(*view);
    const Building& building = *view->getModel();
    position_ = calculatePosition(*view);
    buildingBox_ = hudClearance::drawnBox(*view);
    title_ = requireText(type.titleid(), "Title id was not found in static");
    descriptionHeader_ = determineDescriptionHeader(type, building);
    descriptionBody_ = requireText(type.descriptionid(), "Description id was not found in static");
    infoState_ = std::make_shared<ContextMenuInfoButtonState>(&building);
    buttons_ = createActionButtonStateVector(type, building);
}

// Both conditions must hold: a busy building state on a process of another type doesn't count.
// `findSpeedupId` in the button controller uses the same test.
bool BuildingContextMenuState::isActive(const pb::process::Process& process) {
    return process.processtype() == pb::process::NORMAL && Building::isBusy(process.buildingstate());
}
