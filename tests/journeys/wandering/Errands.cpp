#include "journeys/wandering/Errands.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/control/Button.h"
#include "engine/control/EditBox.h"
#include "engine/control/TableView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "journeys/MapWays.h"
#include "journeys/wandering/Works.h"
#include "logic/model/Client.h"
#include "logic/model/GeometryDataConverter.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/event/DailyEventModel.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "sandbox/Realm.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/barracks/BarracksCell.h"
#include "screens/barracks/BarracksWindow.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/dailyevent/DailyEventWindow.h"
#include "screens/general/GeneralPortrait.h"
#include "screens/inventory/InventoryItemCell.h"
#include "screens/knowledge/CityStateKnowledge.h"
#include "screens/knowledge/KnoweledgeTableCell.h"
#include "screens/knowledge/KnoweledgeView.h"
#include "screens/map/MapView.h"
#include "support/Census.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/window/ManageableTable.h"
#include "ui/window/button/LabelButton.h"

namespace wandering {
namespace {

using engine::Node;

/// Of a hundred steps from the idle city, so many see to an errand.
constexpr int kErrands = 14;
/// Of a hundred steps from the idle city while an army at home holds a chest, so many open it.
constexpr int kChestWaitingErrands = 25;
/// Of a hundred steps from the idle city, so many send an army at a daily event's camp before any other errand; while
/// no army of the player's is out, so many more.
constexpr int kMarchErrands = 10;
constexpr int kMarchErrandsWithNoArmyOut = 35;
/// Of a hundred steps in a window over the city while no army of the player's is out, so many go back to the city to
/// send one; the back key at most so many times.
constexpr int kMarchErrandsFromAWindow = 12;
constexpr int kBacksHome = 4;
/// Of a hundred errands, so many send an army at a daily event's camp.
constexpr int kArmyErrands = 40;
/// Of a hundred errands left, so many collect a daily task's keys, or open the daily chest that ten keys fill.
constexpr int kDailyTaskErrands = 25;
/// Of a hundred errands, so many go to a corner of the game: a building or a button of the HUD that leads off the
/// main paths, from which the next taps explore.
constexpr int kCornerErrands = 50;
/// Of a hundred errands, so many take one of the paths into a corner that the wandering taps seldom reach.
constexpr int kPathErrands = 40;
/// Of a hundred other errands, so many start a piece of work and leave a question about it open while it runs.
constexpr int kWorkErrands = 30;
/// Of a hundred errands left, so many open a chest of the bag or collect a quest's prize.
constexpr int kPrizeErrands = 30;
constexpr int kClanHouse = 39;
constexpr const char* kClanName = "Iron Wolves";
/// The bag's chest, which its key opens.
constexpr int64_t kChest = 900;
/// The columns of an army sent, and the troops of each: below the hall's sixth level the second, third and fourth
/// columns must all hold troops.
constexpr int kSentColumns[] = {1, 2, 3};
constexpr int kTroopsAColumn = 5;
constexpr int kBarracks = 1;
constexpr int kWarehouse = 4;
constexpr int kAcademy = 2;
constexpr int kTemple = 60;
constexpr int kTavern = 140;
constexpr int kMarket = 141;
/// The player's caves on the map.
constexpr int kCaveX = 13;
constexpr int kCaveY = 17;
/// Buildings whose upgrade is short: the town hall, whose new level has prizes, the warehouse and the treasury.
constexpr int kUpgradedBuildings[] = {0, kWarehouse, 9};
constexpr int kCornerBuildings[] = {kWarehouse, kAcademy, kTemple, kTavern, kMarket, kClanHouse};
constexpr const char* kCornerButtons[] = {"diamondButton",      "inventoryButton",     "tournamentButton",
                                          "specialEventButton", "contextActionButton", "dailyEventButton",
                                          "settingButton",      "defenceButton",       "mapButton"};

void waitOut(WanderingPlayerJourney& player, Work::Kind kind);

/// The reply button of a letter that the list shows, if any.
Node* replyInView() {
    std::function<Node*(Node&)> find = [&](Node& node) -> Node* {
        if (!node.isVisible()) {
            return nullptr;
        }
        if (node.name() == "replyButton" && inItsTable(node)) {
            return &node;
        }
        for (Node* child : node.children()) {
            if (Node* found = find(*child)) {
                return found;
            }
        }
        return nullptr;
    };
    Node* scene = engine::Director::instance().runningScene();
    return scene ? find(*scene) : nullptr;
}

/// The player sets off to a corner of the game, which the next taps explore: a building's menu, or a button of
/// the HUD.
void visitCorner(WanderingPlayerJourney& player) {
    const size_t buildings = std::size(kCornerBuildings);
    const size_t choice = static_cast<size_t>(player.roll(static_cast<int>(buildings + std::size(kCornerButtons))));
    if (choice >= buildings) {
        const char* button = kCornerButtons[choice - buildings];
        player.note(std::string("errand: to ") + button);
        if (engine::Node* node = player.driver_.find(button)) {
            player.tapControl(*node, button);
        }
        return;
    }
    const Building* building = Client::sharedInstance()->getCurCity()->getBuildingByID(kCornerBuildings[choice]);
    if (!building || !building->getBuildingView()) {
        return;
    }
    player.note("errand: to building " + std::to_string(kCornerBuildings[choice]));
    const CityBuildingView& view = *building->getBuildingView();
    CityView::current()->getZoomedLayer()->fastLookTo(view.position());
    player.tap(view.toWorld({0, 20}), "building " + std::to_string(kCornerBuildings[choice]));
}

/// An errand's press of a button after reading the screen; false when the touch does not reach it.
bool pressAfterReading(WanderingPlayerJourney& player, Node& button, const std::string& step) {
    player.note(step);
    player.read();
    try {
        player.driver_.tap(button);
    } catch (const drive::Failure&) {
        player.note("the touch did not reach it");
        return false;
    }
    player.settle();
    player.driver_.advance(0.3f);
    return true;
}

/// Opens a building's menu and presses one of its items; false when the menu does not offer it.
bool openFromMenu(WanderingPlayerJourney& player, int buildingId, const std::string& item) {
    const Building* building = Client::sharedInstance()->getCurCity()->getBuildingByID(buildingId);
    if (!building || !building->getBuildingView()) {
        return false;
    }
    const CityBuildingView& view = *building->getBuildingView();
    CityView::current()->getZoomedLayer()->fastLookTo(view.position());
    player.driver_.tap(view.toWorld({0, 20}));
    player.driver_.advance(0.4f);
    if (!player.driver_.shows(item)) {
        return false;
    }
    player.note("tap " + item);
    player.read();
    player.driver_.tap(item);
    player.settle();
    player.driver_.advance(0.3f);
    if (player.driver_.shows("buttonHelpClose")) {
        player.driver_.tap("buttonHelpClose");
        player.driver_.advance(0.3f);
    }
    return true;
}

/// The player starts a research in the academy and asks about it while it runs: another row's Research asks
/// whether to speed it up, its own Cancel whether to stop it. He leaves the question open and puts the phone away
/// until the research is over.
void askAboutResearch(WanderingPlayerJourney& player) {
    player.note("errand: a research, and a question about it left open");
    CityView& city = *CityView::current();
    if (!openFromMenu(player, kAcademy, "BuildingContextMenu/Research") || !city.isInState(CityStateId::Knowledge)) {
        return;
    }
    CityStateKnowledge& academy = *city.getStateKnoweledge();
    std::vector<int64_t> learnable;
    for (const auto& row : academy.getTable()->getCells()) {
        if (row->getLearnButton()->isVisible() && row->getLearnButton()->isEnabled()) {
            learnable.push_back(row->getKnowledgeId());
        }
    }
    if (learnable.size() < 2) {
        return;
    }
    const auto press = [&](int64_t id, bool cancel) {
        // As a finger would: to the top, then down to the row.
        academy.getTable()->getTableView()->scrollToTop();
        academy.scrollToTech(id);
        player.driver_.advance(0.1f);
        KnoweledgeTableCell& row = *academy.getTable()->getCellById(id);
        return pressAfterReading(
            player, cancel ? *row.getCancelButton() : *row.getLearnButton(),
            std::string(cancel ? "tap the Cancel of knowledge " : "tap the Research of knowledge ") +
                std::to_string(id));
    };
    const size_t started = player.server().received<proto::TechUpgrade_in>().size();
    const size_t first = static_cast<size_t>(player.roll(static_cast<int>(learnable.size())));
    // Short of a price, the game asks for diamonds instead, and nothing runs to ask about.
    if (!press(learnable[first], false) || player.server().received<proto::TechUpgrade_in>().size() == started) {
        return;
    }
    if (player.roll(2)) {
        press(learnable[(first + 1 + player.roll(static_cast<int>(learnable.size()) - 1)) % learnable.size()], false);
    } else {
        press(learnable[first], true);
    }
    waitOut(player, Work::Research);
}

/// The barracks' window as the player sees it: its rows, and the rows whose troops it trains.
struct Barracks {
    engine::TableView* rows = nullptr;
    std::vector<size_t> trainable;
};

/// Opens the barracks from its menu; none when the menu does not lead there.
std::optional<Barracks> openTheBarracks(WanderingPlayerJourney& player) {
    if (!openFromMenu(player, kBarracks, "BuildingContextMenu/Train") || !player.driver_.shows("BarracksWindow")) {
        return std::nullopt;
    }
    auto& window = dynamic_cast<BarracksWindow&>(*player.driver_.find("BarracksWindow"));
    Barracks barracks;
    std::function<void(Node&)> findTable = [&](Node& node) {
        if (auto* table = dynamic_cast<engine::TableView*>(&node); table && !barracks.rows) {
            barracks.rows = table;
        }
        for (Node* child : node.children()) {
            findTable(*child);
        }
    };
    findTable(window);
    const auto& managers = window.getManager()->getCellManagerVector();
    for (size_t index = 0; index < managers.size(); ++index) {
        if (!managers[index]->isRestricted()) {
            barracks.trainable.push_back(index);
        }
    }
    if (!barracks.rows) {
        return std::nullopt;
    }
    return barracks;
}

/// A row is scrolled into view as a finger would, and its Train or its Cancel pressed.
bool pressInTheBarracks(WanderingPlayerJourney& player, const Barracks& barracks, size_t index, bool cancel) {
    engine::TableView& rows = *barracks.rows;
    if (!rows.cellAtIndex(index)) {
        const float height = ManageableTable<BarracksCell, BarracksCellManager>::getCellSize().height;
        rows.setContentOffsetClamped({0, -static_cast<float>(index) * height});
        player.driver_.advance(0.1f);
    }
    auto* row = dynamic_cast<BarracksCell*>(rows.cellAtIndex(index));
    if (!row) {
        return false;
    }
    return pressAfterReading(
        player, cancel ? static_cast<Node&>(*row->getCancelButton()) : *row->getDoButton(),
        std::string(cancel ? "tap the Cancel of row " : "tap the Train of row ") + std::to_string(index));
}

/// Trains the troops of a row: the first press chooses how many, the second trains them. False when nothing was
/// ordered, as when the game asks for diamonds short of a price.
bool trainARow(WanderingPlayerJourney& player, const Barracks& barracks, size_t index) {
    const size_t started = player.server().received<proto::UnitCreate_in>().size();
    return pressInTheBarracks(player, barracks, index, false) && pressInTheBarracks(player, barracks, index, false) &&
           player.server().received<proto::UnitCreate_in>().size() > started;
}

/// The player trains troops in the barracks and asks about the training while it runs: another row's Train asks
/// whether to speed it up, its own Cancel whether to stop it. He leaves the question open and puts the phone away
/// until the training is over.
void askAboutTraining(WanderingPlayerJourney& player) {
    player.note("errand: a training, and a question about it left open");
    const std::optional<Barracks> barracks = openTheBarracks(player);
    if (!barracks || barracks->trainable.size() < 2) {
        return;
    }
    const std::vector<size_t>& trainable = barracks->trainable;
    const size_t first = trainable[static_cast<size_t>(player.roll(static_cast<int>(trainable.size())))];
    if (!trainARow(player, *barracks, first)) {
        return;
    }
    if (player.roll(2)) {
        pressInTheBarracks(player, *barracks, first == trainable.front() ? trainable.back() : trainable.front(), false);
    } else {
        pressInTheBarracks(player, *barracks, first, true);
    }
    waitOut(player, Work::Training);
}

/// Short of troops for a march, the player trains those of one of the first two rows and waits until they are done.
void trainForAMarch(WanderingPlayerJourney& player) {
    player.note("errand: troops trained for a march");
    const std::optional<Barracks> barracks = openTheBarracks(player);
    if (!barracks || barracks->trainable.empty()) {
        return;
    }
    const int rows = std::min<int>(2, static_cast<int>(barracks->trainable.size()));
    if (trainARow(player, *barracks, barracks->trainable[static_cast<size_t>(player.roll(rows))])) {
        waitOut(player, Work::Training);
    }
}

/// The player upgrades a building, and then asks about the upgrade from the building's menu: to speed it up, or
/// whether to stop it. He leaves the question open and puts the phone away until the upgrade is over.
void askAboutUpgrade(WanderingPlayerJourney& player) {
    const int building = kUpgradedBuildings[player.roll(std::size(kUpgradedBuildings))];
    player.note("errand: an upgrade of building " + std::to_string(building) + ", and a question about it left open");
    const size_t started = player.server().received<proto::CBUpgrade_in>().size();
    if (!openFromMenu(player, building, "BuildingContextMenu/Upgrade") ||
        !player.driver_.shows("commonStateUpgradeButton")) {
        return;
    }
    player.note("tap commonStateUpgradeButton");
    player.read();
    player.driver_.tap("commonStateUpgradeButton");
    player.settle();
    player.driver_.advance(0.3f);
    // Short of a price, the game asks for diamonds instead, and nothing runs to ask about.
    if (player.server().received<proto::CBUpgrade_in>().size() == started) {
        return;
    }
    openFromMenu(player, building, player.roll(2) ? "BuildingContextMenu/Speed up" : "BuildingContextMenu/Cancel");
    waitOut(player, Work::Construction);
}

/// The window of a new level lists its prizes, which the player takes in a step of their own, so that the
/// ledger sees them apart from the price of the upgrade.
bool takeNewLevelsPrizes(WanderingPlayerJourney& player) {
    Node* confirm = player.driver_.find("NewBuildingLevelView/confirmButton");
    // An alert that came over the window takes the taps first.
    return confirm && pressAfterReading(player, *confirm, "errand: take the new level's prizes");
}

/// The window of a new rank lists the prize that came as it opened; the player reads it and closes it.
bool closeTheNewRank(WanderingPlayerJourney& player) {
    Node* confirm = player.driver_.find("NewRankView/confirmButton");
    return confirm && pressAfterReading(player, *confirm, "errand: the new rank's window read and closed");
}

/// Presses the button of that name after reading the screen; false when the screen does not show it.
bool pressIfShown(WanderingPlayerJourney& player, const std::string& name) {
    Node* node = player.driver_.shows(name) ? player.driver_.find(name) : nullptr;
    return node && pressAfterReading(player, *node, "tap " + name);
}

}  // namespace

bool backToTheCity(WanderingPlayerJourney& player) {
    for (int backs = 0; backs < kBacksHome && player.faultless() && !cityIsIdle(); ++backs) {
        player.pressBack();
        player.stayInTheGame();
    }
    return cityIsIdle();
}

void goHomeFromTheMap(WanderingPlayerJourney& player) {
    // An alert that came over the map, a raid's, is the next steps' to answer.
    if (Node* city = player.driver_.find("cityButton"); city && census::takesATap(*city)) {
        player.note("tap cityButton");
        player.driver_.tap("cityButton");
        player.awaitCity();
    }
}

namespace {

/// The windows that open by themselves over whatever the player does.
constexpr const char* kComingByThemselves[] = {"NewRankView", "NewBuildingLevelView"};

/// Presses a button of the city's screen and waits for the window that it opens; false when a window that came by
/// itself meanwhile, a new rank's or a new level's, took the press, as one does with a finger that is down as it
/// opens.
bool openFromTheCity(WanderingPlayerJourney& player, const char* button, const char* window) {
    std::set<std::string> shownBefore;
    for (const char* each : kComingByThemselves) {
        if (player.driver_.shows(each)) {
            shownBefore.insert(each);
        }
    }
    const auto came = [&]() -> const char* {
        for (const char* each : kComingByThemselves) {
            if (!shownBefore.contains(each) && player.driver_.shows(each)) {
                return each;
            }
        }
        return nullptr;
    };
    player.driver_.tap(button);
    player.driver_.waitUntil([&] { return player.driver_.shows(window) || came(); },
                             std::string(window) + " or a window that came by itself");
    if (!player.driver_.shows(window)) {
        player.note(std::string(came()) + " came by itself and took the press of " + button);
        return false;
    }
    player.settle();
    return true;
}

/// In the attack window, the player gives the army the first general whom the chooser offers, if any.
void leadWithAGeneral(WanderingPlayerJourney& player) {
    if (!pressIfShown(player, "generalView/selectButton")) {
        return;
    }
    Node* offered = player.driver_.find("SelectionTableWindow");
    GeneralPortrait* first = nullptr;
    std::function<void(Node&)> walk = [&](Node& node) {
        if (auto* portrait = dynamic_cast<GeneralPortrait*>(&node); portrait && portrait->getGeneralId() > 0) {
            first = first ? first : portrait;
        }
        for (Node* child : node.children()) {
            walk(*child);
        }
    };
    if (offered) {
        walk(*offered);
    }
    if (!first || !pressAfterReading(player, *first, "choose general " + std::to_string(first->getGeneralId()))) {
        // Nobody to choose: the chooser closes as it opened.
        if (player.driver_.shows("SelectionTableWindow")) {
            player.pressBack();
        }
    }
}

/// The most that the window says the target's guards number: the higher end of each column's count.
int64_t guardsShown(const ArmyAttackView& window) {
    int64_t guards = 0;
    for (int column = 0; column < ArmyAttackView::kColumns; ++column) {
        const ArmyViewColumnCell2* enemy = window.getEnemyColumn(column);
        const std::vector<int64_t> figures =
            enemy && enemy->isVisible() ? figuresIn(enemy->getCountText()) : std::vector<int64_t>{};
        guards += figures.empty() ? 0 : *std::ranges::max_element(figures);
    }
    return guards;
}

/// Fills the attack window's columns, each from the kind of troops of which the most are left; false, with the
/// columns left empty, when there are too few to fill them all.
bool fillFromTheMostLeft(WanderingPlayerJourney& player, ArmyAttackView& window) {
    std::vector<int64_t> left;
    for (const ArmyCellInfo& kind : window.getTable()->getCellsInfos()) {
        left.push_back(kind.getCountAvailable());
    }
    std::vector<size_t> kinds;
    for (size_t column = 0; column < std::size(kSentColumns); ++column) {
        const auto most = std::ranges::max_element(left);
        if (most == left.end() || *most < kTroopsAColumn) {
            player.note("too few troops to fill the columns");
            return false;
        }
        *most -= kTroopsAColumn;
        kinds.push_back(static_cast<size_t>(most - left.begin()));
    }
    for (size_t column = 0; column < kinds.size(); ++column) {
        player.note("fill column " + std::to_string(kSentColumns[column]) + " from row " +
                    std::to_string(kinds[column]));
        player.driver_.tap(*window.getAttackColumn(kSentColumns[column]));
        player.driver_.tap(*window.getTable()->getTableView()->cellAtIndex(kinds[column]));
        player.driver_.tap(*window.getAttackColumn(kSentColumns[column]));
        window.setCountForSelectedCell(kTroopsAColumn);
        player.driver_.advance(0.1f);
        player.driver_.tap("ArmyAttackView/buttonBack");
    }
    return true;
}

/// The player opens the daily events, buys one when none waits, follows one of them to its camp on the map and
/// fills three columns against it. He sends them, led by a general when one is free, when they outnumber the
/// guards that the window shows, and against stronger guards every other time, trying his luck; now and then he
/// thinks better of it and presses the back key instead. Short of troops to fill the columns, he goes home and
/// trains some.
void sendArmyAtAnEvent(WanderingPlayerJourney& player) {
    player.note("errand: an army sent at a daily event's camp");
    if (!openFromTheCity(player, "dailyEventButton", "DailyEventWindow")) {
        return;
    }
    player.driver_.advance(0.3f);
    const auto events = [] { return Game::getModel()->getDailyEventModel()->getDailyEventDynamicVector(); };
    if (events().empty() &&
        (!pressIfShown(player, "DailyEventWindow/payButton") || !pressIfShown(player, "DialogWindow/Yes"))) {
        return;
    }
    std::vector<DailyEventCell*> rows;
    std::function<void(Node&)> walk = [&](Node& node) {
        if (auto* cell = dynamic_cast<DailyEventCell*>(&node);
            cell && cell->isVisible() && cell->getEventId() != 0 && inItsTable(node)) {
            rows.push_back(cell);
        }
        for (Node* child : node.children()) {
            walk(*child);
        }
    };
    walk(player.driver_.wait("DailyEventWindow"));
    DailyEventCell* row =
        rows.empty() ? nullptr : rows[static_cast<size_t>(player.roll(static_cast<int>(rows.size())))];
    const auto listed = events();
    const auto event =
        std::ranges::find_if(listed, [&](const auto& each) { return row && each->id == row->getEventId(); });
    Node* start = row ? findNamed<Node>(*row, "startButton") : nullptr;
    if (!start || event == listed.end() || !(*event)->targetCoordinates) {
        return;
    }
    const CoordinatePoint target = *(*event)->targetCoordinates;
    // An alert that came over the list takes the taps first.
    if (!pressAfterReading(player, *start, "tap the startButton of event " + std::to_string(row->getEventId()))) {
        return;
    }
    mapWays::awaitMap(player.game_);
    // A new rank's window may have opened over the map meanwhile.
    closeTheNewRank(player);
    MapLocationView* camp = mapWays::nodeAt(target.x, target.y);
    if (!camp) {
        goHomeFromTheMap(player);
        return;
    }
    player.note("tap the camp at " + std::to_string(target.x) + "," + std::to_string(target.y));
    mapWays::tapNode(player.driver_, *camp);
    auto* window = pressIfShown(player, "buildingMenu/Attack")
                       ? dynamic_cast<ArmyAttackView*>(player.driver_.find("ArmyAttackView"))
                       : nullptr;
    if (!window) {
        goHomeFromTheMap(player);
        return;
    }
    if (!fillFromTheMostLeft(player, *window)) {
        player.pressBack();
        goHomeFromTheMap(player);
        if (cityIsIdle()) {
            trainForAMarch(player);
        }
        return;
    }
    const int64_t guards = guardsShown(*window);
    const int64_t troops = std::ssize(kSentColumns) * kTroopsAColumn;
    if (troops <= guards && player.roll(2) == 0) {
        player.note("the camp's " + std::to_string(guards) + " guards are too many for " + std::to_string(troops));
        player.pressBack();
        goHomeFromTheMap(player);
        return;
    }
    leadWithAGeneral(player);
    if (player.roll(4) == 0) {
        player.pressBack();
    } else if (Node* send = player.driver_.find("actionButton")) {
        pressAfterReading(
            player, *send,
            troops > guards ? "tap actionButton" : "tap actionButton against " + std::to_string(guards) + " guards");
    }
    goHomeFromTheMap(player);
}

/// The player opens the notices on their daily tasks, opens the daily chest when its keys are full, else collects
/// the keys of a task that is done.
void seeToTheDailyTasks(WanderingPlayerJourney& player) {
    player.note("errand: the daily tasks");
    if (!openFromTheCity(player, "notificationButton", "NotificationWindow")) {
        return;
    }
    if (!pressIfShown(player, "NotificationWindow/Daily tasks")) {
        return;
    }
    if (!pressIfShown(player, "NotificationWindow/openedChestButton")) {
        pressIfShown(player, "NotificationWindow/doButton/Collect");
    }
}

/// When an army at home holds a chest, the player opens the army centre and opens the chest there.
bool openAChestBroughtHome(WanderingPlayerJourney& player) {
    const Holdings held = player.saved();
    if (std::ranges::none_of(held.chests,
                             [&](const auto& each) { return held.armiesHome.contains(each.first.first); })) {
        return false;
    }
    player.note("errand: open the chest that an army brought home");
    if (!openFromTheCity(player, "armyButton", "ArmyInfoWindow")) {
        return true;
    }
    player.driver_.advance(0.3f);
    pressIfShown(player, "ArmyInfoWindow/dropBox/buttonOpen");
    return true;
}

/// The player opens the bag, finds the chest on one of its tabs and uses it.
void openTheChest(WanderingPlayerJourney& player) {
    player.note("errand: open the bag's chest");
    if (!openFromTheCity(player, "inventoryButton", "InventoryWindow")) {
        return;
    }
    player.driver_.advance(0.5f);
    const engine::Node* tabs = player.driver_.find("InventoryWindow/tabPanel/horizontalLayer");
    // The first tab holds every item; the chest may stand on a later one's first rows.
    for (size_t tab = 0; tabs && tab < tabs->children().size(); ++tab) {
        if (tab > 0) {
            try {
                player.driver_.tap(*tabs->children().at(tab));
            } catch (const drive::Failure&) {
                player.note("the touch did not reach tab " + std::to_string(tab));
                continue;
            }
            player.driver_.advance(0.3f);
        }
        std::function<Node*(Node&)> chest = [&](Node& node) -> Node* {
            const auto* cell = dynamic_cast<InventoryItemCell*>(&node);
            if (cell && cell->getManager() && cell->getManager()->getItem() &&
                cell->getManager()->getItem()->getTypeId() == kChest && inItsTable(node)) {
                return &node;
            }
            for (Node* child : node.children()) {
                if (Node* found = chest(*child)) {
                    return found;
                }
            }
            return nullptr;
        };
        Node* cell = chest(player.driver_.wait("InventoryWindow"));
        if (!cell) {
            continue;
        }
        player.note("tap the chest");
        player.driver_.tap(*cell);
        player.driver_.advance(0.3f);
        // The use button comes before the sell button.
        if (Node* buttons = player.driver_.find("InventoryInfoWindow/buttonLayer");
            buttons && !buttons->children().empty()) {
            player.note("tap the chest's first button");
            player.read();
            player.driver_.tap(*buttons->children().at(0));
            player.settle();
            player.driver_.advance(0.5f);
        }
        return;
    }
}

/// The player opens the quests, reads the one at the head of the list, a finished one if any, and collects its
/// prize when it offers that.
void collectAQuestsPrize(WanderingPlayerJourney& player) {
    player.note("errand: the quest at the head of the list");
    if (!openFromTheCity(player, "questButton", "QuestTable")) {
        return;
    }
    player.driver_.advance(0.3f);
    Node* head = nullptr;
    std::function<void(Node&)> walk = [&](Node& node) {
        if (dynamic_cast<engine::TableCell*>(&node) && node.isVisible() && inItsTable(node) &&
            (!head || node.worldBoundingBox().maxY() > head->worldBoundingBox().maxY())) {
            head = &node;
        }
        for (Node* child : node.children()) {
            walk(*child);
        }
    };
    walk(player.driver_.wait("QuestTable"));
    if (!head) {
        return;
    }
    player.note("tap the first quest");
    player.driver_.tap(*head);
    player.driver_.advance(0.3f);
    if (player.driver_.shows("QuestView/buttonConfirm/Collect")) {
        player.note("tap Collect");
        player.read();
        player.driver_.tap("QuestView/buttonConfirm");
        player.settle();
        player.driver_.advance(0.3f);
    }
}

/// The phone lies there until the works of that kind under way are over, and a while longer.
void waitOut(WanderingPlayerJourney& player, Work::Kind kind) {
    player.look();
    const int64_t now = ProcessCenter::now();
    const Works works = player.server().with([now](sandbox::Realm& realm) { return worksIn(realm, now); });
    int64_t last = now;
    for (const auto& [key, work] : works) {
        if (work.kind == kind) {
            last = std::max(last, work.finishMs);
        }
    }
    const int seconds = static_cast<int>((last - now) / 1000) + 1 + player.roll(kLongestPause);
    player.note("pause " + std::to_string(seconds) + " s, until the " + kindName(kind) + " is over");
    for (int left = seconds; left > 0; left -= kPauseFrameSeconds) {
        player.step(static_cast<float>(std::min(left, kPauseFrameSeconds)));
    }
}

/// The player leaves the clan from the clan house and asks to join it again, which its head grants in a while.
void leaveAndAskBack(WanderingPlayerJourney& player) {
    player.note("errand: leave the clan and ask to join again");
    const Building* house = Client::sharedInstance()->getCurCity()->getBuildingByID(kClanHouse);
    if (!house || !house->getBuildingView()) {
        return;
    }
    const CityBuildingView& view = *house->getBuildingView();
    CityView::current()->getZoomedLayer()->fastLookTo(view.position());
    player.driver_.tap(view.toWorld({0, 20}));
    player.driver_.advance(0.4f);
    const auto press = [&](const char* name) {
        if (!player.driver_.shows(name)) {
            return false;
        }
        player.note(std::string("tap ") + name);
        // The join's price stands beside its button.
        player.read();
        player.driver_.tap(name);
        player.settle();
        player.driver_.advance(0.3f);
        return true;
    };
    if (!press("BuildingContextMenu/Clan")) {
        return;
    }
    press("buttonHelpClose");
    if (press("ClanSummary/leaveButton") && press("AlertBox/Yes") && press("AdvancedWindow/Search") &&
        press(kClanName)) {
        press("joinButton");
    }
}

/// The player starts a piece of work and leaves a question about it open while it runs: a research, a training or
/// an upgrade.
void askAboutWork(WanderingPlayerJourney& player) {
    switch (player.roll(3)) {
    case 0:
        askAboutResearch(player);
        break;
    case 1:
        askAboutTraining(player);
        break;
    default:
        askAboutUpgrade(player);
        break;
    }
}

/// The player opens the bag's chest, or collects a quest's prize.
void openAChestOrCollectAPrize(WanderingPlayerJourney& player) {
    if (player.roll(2)) {
        openTheChest(player);
    } else {
        collectAQuestsPrize(player);
    }
}

/// The player releases an army at home from the army centre.
void releaseAnArmy(WanderingPlayerJourney& player) {
    player.note("errand: release an army at home");
    if (!openFromTheCity(player, "armyButton", "ArmyInfoWindow")) {
        return;
    }
    if (player.driver_.shows("ArmyInfoWindow/Release")) {
        player.note("tap Release");
        player.driver_.tap("ArmyInfoWindow/Release");
    }
}

/// The player starts a reply to a letter, and the game is ended half-way through it.
Step halfAReplyAndTheGameEnded(WanderingPlayerJourney& player) {
    player.note("errand: half a reply to a letter, and the game ended");
    if (!openFromTheCity(player, "postButton", "PostView")) {
        return Step::Errand;
    }
    if (player.driver_.shows("AdvancedWindow/Letters")) {
        player.driver_.tap("AdvancedWindow/Letters");
        player.settle();
    }
    if (Node* reply = replyInView()) {
        player.note("tap replyButton");
        player.driver_.tap(*reply);
        player.driver_.advance(0.5f);
        if (player.driver_.shows("openKeyboardButton")) {
            player.driver_.tap("openKeyboardButton");
            player.note("type half a reply");
            player.driver_.type("Thank you for the wel");
        }
    }
    player.restart();
    return Step::Restart;
}

/// What the player does on one step of a corner's path.
enum class Do {
    /// Presses the button of that name; the path ends where the screen does not show it.
    Press,
    /// Presses it when the screen shows it, and goes on either way.
    PressIfShown,
    /// Presses the first row of that class that its list shows, or the button of that name in it
    /// ("ClassOfTheRow/buttonName"); the path ends where there is none.
    PressARow,
    /// Presses each tab of the window's tab bar in turn.
    PressEachTab,
    Type,
    Back,
    /// Fills the attack window's columns, as the errand at an event's camp does.
    FillColumns,
};

struct Move {
    Do what;
    const char* name = "";
};

/// How a path sets out from the idle city.
enum class From { Hud, Strip, Building, Map, MapNode, Camp };

/// A short path of taps that a player takes into a corner of the game, each tap held to the live controls' check.
struct Path {
    const char* name;
    From from;
    /// The HUD's or the map's button, or the building's menu item, or the map node's menu item.
    const char* opener;
    int building = 0;
    int x = 0;
    int y = 0;
    std::vector<Move> moves;
};

/// The first row of that class that its list shows, or the node of that name in it.
Node* rowShown(const std::string& what) {
    const size_t slash = what.find('/');
    const std::string cls = what.substr(0, slash);
    const std::string name = slash == std::string::npos ? "" : what.substr(slash + 1);
    std::function<Node*(Node&)> find = [&](Node& node) -> Node* {
        if (!node.isVisible()) {
            return nullptr;
        }
        if (census::classOf(node) == cls && inItsTable(node)) {
            return name.empty() ? &node : findNamed<Node>(node, name);
        }
        for (Node* child : node.children()) {
            if (Node* found = find(*child)) {
                return found;
            }
        }
        return nullptr;
    };
    Node* scene = engine::Director::instance().runningScene();
    return scene ? find(*scene) : nullptr;
}

/// The first box to type in that the screen shows.
Node* boxShown() {
    std::function<Node*(Node&)> find = [&](Node& node) -> Node* {
        if (!node.isVisible()) {
            return nullptr;
        }
        if (dynamic_cast<engine::EditBox*>(&node)) {
            return &node;
        }
        for (Node* child : node.children()) {
            if (Node* found = find(*child)) {
                return found;
            }
        }
        return nullptr;
    };
    Node* scene = engine::Director::instance().runningScene();
    return scene ? find(*scene) : nullptr;
}

/// Presses a control of the path as the wandering taps do, so that the live controls' check holds it; false when
/// the screen does not show it.
bool pressOnPath(WanderingPlayerJourney& player, Node* control, const std::string& name) {
    if (!control || !control->isVisible()) {
        player.note("no " + name + " shown");
        return false;
    }
    player.read();
    player.tapControl(*control, name);
    player.driver_.advance(0.3f);
    return true;
}

/// Brings the path to where it sets out from; false when it cannot get there.
bool setOut(WanderingPlayerJourney& player, const Path& path) {
    switch (path.from) {
    case From::Hud:
        return pressOnPath(player, player.driver_.find(path.opener), path.opener);
    case From::Strip: {
        // The strip's own button of that name, not the buttons of the same name that its others hold.
        Node* strip = player.driver_.find("SettingTopPanel");
        Node* button = nullptr;
        for (size_t each = 0; strip && !button && each < strip->children().size(); ++each) {
            if (strip->children()[each]->name() == path.opener) {
                button = strip->children()[each].get();
            }
        }
        return pressOnPath(player, button, path.opener);
    }
    case From::Building:
        return openFromMenu(player, path.building, path.opener);
    case From::Map:
        mapWays::openMap(player.game_);
        return pressOnPath(player, player.driver_.find(path.opener), path.opener);
    case From::MapNode:
        mapWays::openMap(player.game_);
        if (!mapWays::tapNodeAt(player.game_, path.x, path.y)) {
            goHomeFromTheMap(player);
            return false;
        }
        return pressOnPath(player, player.driver_.find(path.opener), path.opener);
    case From::Camp:
        mapWays::openCampAttack(player.game_);
        return player.driver_.shows("ArmyAttackView");
    }
    return false;
}

/// Fills the attack window's columns with troops of the first two kinds by turns, when there are enough of them.
bool fillColumns(WanderingPlayerJourney& player) {
    auto* window = dynamic_cast<ArmyAttackView*>(player.driver_.find("ArmyAttackView"));
    std::vector<int64_t> available;
    if (window) {
        for (const ArmyCellInfo& kind : window->getTable()->getCellsInfos()) {
            available.push_back(kind.getCountAvailable());
        }
    }
    if (available.size() < 2 || available[0] < kTroopsAColumn || available[1] < 2 * kTroopsAColumn) {
        player.note("too few troops to fill the columns");
        return false;
    }
    for (const int column : kSentColumns) {
        player.note("fill column " + std::to_string(column));
        mapWays::fillColumn(player.driver_, *window, column, kTroopsAColumn);
    }
    return true;
}

bool take(WanderingPlayerJourney& player, const Move& move) {
    switch (move.what) {
    case Do::Press:
        return pressOnPath(player, player.driver_.find(move.name), move.name);
    case Do::PressIfShown:
        if (Node* node = player.driver_.find(move.name); node && node->isVisible()) {
            pressOnPath(player, node, move.name);
        }
        return true;
    case Do::PressARow:
        return pressOnPath(player, rowShown(move.name), move.name);
    case Do::PressEachTab: {
        // The window's tab buttons, found again after each press, which may draw them anew.
        const auto tabs = [&] {
            std::vector<Node*> found;
            std::function<void(Node&)> walk = [&](Node& node) {
                if (!node.isVisible()) {
                    return;
                }
                if (node.name() == "tabButton") {
                    found.push_back(&node);
                }
                for (Node* child : node.children()) {
                    walk(*child);
                }
            };
            if (Node* window = player.driver_.find(move.name)) {
                walk(*window);
            }
            return found;
        };
        if (tabs().empty()) {
            player.note("no tabs of " + std::string(move.name));
            return false;
        }
        for (size_t tab = 0; tab < tabs().size(); ++tab) {
            if (!pressOnPath(player, tabs().at(tab), std::string(move.name) + " tab " + std::to_string(tab))) {
                return false;
            }
        }
        return true;
    }
    case Do::Type: {
        // The first box that the screen shows, as a finger finds it.
        Node* box = boxShown();
        if (!box) {
            player.note("no box to type in");
            return false;
        }
        player.note("tap the box");
        // A window that opened by itself over the screen, a new rank's, takes the finger first.
        try {
            player.driver_.tap(*box);
        } catch (const drive::Failure&) {
            player.note("the touch did not reach it");
            return false;
        }
        player.driver_.advance(0.3f);
        player.note(std::string("type \"") + move.name + "\"");
        player.driver_.type(move.name);
        player.driver_.advance(0.3f);
        return true;
    }
    case Do::Back:
        player.pressBack();
        player.stayInTheGame();
        return true;
    case Do::FillColumns:
        return fillColumns(player);
    }
    return false;
}
/// The paths into the corners that the wandering taps seldom reach, each as a player goes it.
const Path kPaths[] = {
    {"the caves' Renew",
     From::MapNode,
     "buildingMenu/Enter",
     0,
     kCaveX,
     kCaveY,
     {{Do::Press, "CaveView/refreshButton"}, {Do::PressIfShown, "AlertBox/Yes"}}},
    {"a cave room's attack",
     From::MapNode,
     "buildingMenu/Enter",
     0,
     kCaveX,
     kCaveY,
     {{Do::PressARow, "CaveRoomCell"}, {Do::FillColumns}, {Do::Press, "ArmyAttackView/actionButton"}}},
    {"the warehouse's Renew and a cell",
     From::Building,
     "BuildingContextMenu/Warehouse",
     kWarehouse,
     0,
     0,
     {{Do::PressIfShown, "WarehouseView/refreshButton"},
      {Do::PressIfShown, "AlertBox/Yes"},
      {Do::PressARow, "WarehouseViewTableCell"},
      {Do::PressARow, "WarehouseViewTableCell/buttonInfo"}}},
    {"a general's description and the back key",
     From::Building,
     "BuildingContextMenu/Generals",
     kTavern,
     0,
     0,
     {{Do::PressARow, "GeneralPortrait"}, {Do::Press, "infoLayer/infoButton"}, {Do::Back}, {Do::Back}}},
    {"runes into a skill slot",
     From::Building,
     "BuildingContextMenu/Generals",
     kTavern,
     0,
     0,
     {{Do::PressARow, "GeneralPortrait"},
      {Do::Press, "editButton"},
      {Do::PressARow, "GeneralChangePerkCell/selectButton"},
      {Do::Press, "GeneralChangePerkWindow/applyButton"}}},
    {"the settings' accounts",
     From::Strip,
     "settingButton",
     0,
     0,
     0,
     {{Do::Press, "SettingView/buttonOdnoklassniki"},
      {Do::PressIfShown, "SettingView/buttonVkontakte"},
      {Do::PressIfShown, "SettingView/buttonFacebook"}}},
    {"the settings' links",
     From::Strip,
     "settingButton",
     0,
     0,
     0,
     {{Do::Press, "SettingView/buttonTerms"}, {Do::PressIfShown, "SettingView/buttonPrivacyPolicy"}}},
    {"each tab of the chat, and a line",
     From::Hud,
     "chatButton",
     0,
     0,
     0,
     // The other languages' tab is the staff's, the clan's shows only with a clan of more than the player, and the
     // private one only with someone to write to.
     {{Do::PressIfShown, "ChatView/localOtherButton"},
      {Do::PressIfShown, "ChatView/clanButton"},
      {Do::Press, "ChatView/eventButton"},
      {Do::PressIfShown, "ChatView/privateChatButton"},
      {Do::Press, "ChatView/localButton"},
      {Do::Type, "Anyone for the caves?"},
      {Do::Press, "ChatView/sendButton"}}},
    {"a private line",
     From::Hud,
     "chatButton",
     0,
     0,
     0,
     {{Do::PressARow, "ChatViewUserInfo/reButton"}, {Do::Type, "Thank you"}, {Do::Press, "ChatView/sendButton"}}},
    {"the clan search, a row's head and eye, and the top list",
     From::Building,
     "BuildingContextMenu/Clan",
     kClanHouse,
     0,
     0,
     {{Do::PressIfShown, "buttonHelpClose"},
      {Do::Press, "AdvancedWindow/Search"},
      {Do::Type, "Wolves"},
      {Do::Press, "ClanSearchLayer/searchButton"},
      {Do::PressARow, "ClanSearchTableCell/userButton"},
      {Do::Back},
      {Do::PressARow, "ClanSearchTableCell/viewButton"},
      {Do::Back},
      {Do::PressIfShown, "AdvancedWindow/Top"}}},
    {"the older notices, a task's info and its drop",
     From::Hud,
     "notificationButton",
     0,
     0,
     0,
     {{Do::PressIfShown, "NotificationWindow/Daily tasks"},
      {Do::PressIfShown, "NotificationsView/dropInfoButton"},
      {Do::PressIfShown, "ShopInfoView/closeButton"},
      {Do::PressARow, "NotificationStoryCellView/aboutButton"}}},
    {"the offers and the newbie packs",
     From::Hud,
     "specialEventButton",
     0,
     0,
     0,
     {{Do::PressIfShown, "SpecialOfferWindow/shopButton"}, {Do::PressIfShown, "buttonActiveBack"}, {Do::Back}}},
    {"the shop's tabs and a card's info",
     From::Hud,
     "diamondButton",
     0,
     0,
     0,
     {{Do::PressEachTab, "ShopWindow"}, {Do::PressARow, "ShopItem/infoButton"}}},
    {"the camp attack's boosters",
     From::Camp,
     "",
     0,
     0,
     0,
     {{Do::Press, "BoostAddToArmy/selectButton"}, {Do::PressARow, "InventoryCell/cellButton"}, {Do::Back}}},
    {"the map's coordinates with a box empty",
     From::Map,
     "coordButton",
     0,
     0,
     0,
     {{Do::Type, "12"}, {Do::Press, "CoordInputView/goButton"}}},
    {"the finder's tabs",
     From::Map,
     "thiefButton",
     0,
     0,
     0,
     {{Do::PressIfShown, "TargetFindView/Expeditions"},
      {Do::PressIfShown, "TargetFindView/Adventures"},
      {Do::PressIfShown, "TargetFindView/Players"},
      {Do::PressIfShown, "TargetFindView/buttonFind"}}},
};

/// The player takes one of the paths into a corner, and comes back to the city.
void walkAPath(WanderingPlayerJourney& player) {
    const Path& path = kPaths[player.roll(static_cast<int>(std::size(kPaths)))];
    player.note(std::string("errand: ") + path.name);
    // Where the path ended short, if it did.
    std::string cut = setOut(player, path) ? "" : path.opener;
    for (const Move& move : path.moves) {
        if (!cut.empty() || !player.faultless()) {
            break;
        }
        if (!take(player, move)) {
            cut = move.name;
        }
    }
    player.walked(cut.empty() ? path.name : std::string(path.name) + ", short of " + cut, cut.empty());
    // Home again, by the back key or the map's city button.
    for (int backs = 0; backs < 4 && player.faultless() && !cityIsIdle(); ++backs) {
        if (Node* city = player.driver_.find("cityButton"); city && census::takesATap(*city)) {
            goHomeFromTheMap(player);
        } else {
            player.pressBack();
            player.stayInTheGame();
        }
    }
}

template <void (*errand)(WanderingPlayerJourney&)>
Step thenGoOn(WanderingPlayerJourney& player) {
    errand(player);
    return Step::Errand;
}

template <int percent>
bool inAHundred(WanderingPlayerJourney& player) {
    return player.roll(100) < percent;
}

/// The errands, in the order in which the player thinks of them: each is done when it is due, else the next is
/// weighed. Whether one is due is the seed's.
constexpr struct {
    bool (*due)(WanderingPlayerJourney&);
    Step (*run)(WanderingPlayerJourney&);
} kErrandsInTurn[] = {
    {inAHundred<kPathErrands>, thenGoOn<walkAPath>},
    {inAHundred<kArmyErrands>, thenGoOn<sendArmyAtAnEvent>},
    {inAHundred<kDailyTaskErrands>, thenGoOn<seeToTheDailyTasks>},
    {inAHundred<kCornerErrands>, thenGoOn<visitCorner>},
    {inAHundred<kWorkErrands>, thenGoOn<askAboutWork>},
    {inAHundred<kPrizeErrands>, thenGoOn<openAChestOrCollectAPrize>},
    {[](WanderingPlayerJourney& player) { return !player.saved().armiesHome.empty() && player.roll(2) != 0; },
     thenGoOn<releaseAnArmy>},
    {[](WanderingPlayerJourney& player) { return player.roll(3) == 0; }, thenGoOn<leaveAndAskBack>},
    {[](WanderingPlayerJourney&) { return true; }, halfAReplyAndTheGameEnded},
};

}  // namespace

std::optional<Step> errand(WanderingPlayerJourney& player) {
    if (takeNewLevelsPrizes(player) || closeTheNewRank(player)) {
        return Step::Errand;
    }
    // A raid on its way catches the eye wherever the player is.
    if (const std::optional<Step> waited = awaitARaid(player)) {
        return waited;
    }
    // With no army out, he now and then leaves whatever window he is in to send one.
    if (!cityIsIdle() && CityView::current() && player.roll(100) < kMarchErrandsFromAWindow &&
        player.saved().armies.empty()) {
        player.note("errand: back to the city to send an army");
        if (backToTheCity(player)) {
            sendArmyAtAnEvent(player);
        }
        return Step::Errand;
    }
    if (!cityIsIdle()) {
        return std::nullopt;
    }
    // So does a daily event's camp to beat, the more while no army of his is out.
    if (player.roll(100) < (player.saved().armies.empty() ? kMarchErrandsWithNoArmyOut : kMarchErrands)) {
        sendArmyAtAnEvent(player);
        return Step::Errand;
    }
    // A chest that an army brought home catches the eye.
    if (player.roll(100) < kChestWaitingErrands && openAChestBroughtHome(player)) {
        return Step::Errand;
    }
    if (player.roll(100) >= kErrands) {
        return std::nullopt;
    }
    for (const auto& each : kErrandsInTurn) {
        if (each.due(player)) {
            return each.run(player);
        }
    }
    return std::nullopt;
}

}  // namespace wandering
