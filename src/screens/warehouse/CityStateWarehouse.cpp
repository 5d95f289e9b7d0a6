/*
 * Runs the warehouse window as a state of the city. Entering the state opens the window and routes
 * its close, refresh and cell callbacks back here. A picked cell ends in the placement state,
 * while a refresh first asks the player to confirm a price and only then sends the reset command.
 * `registerWarehouse` makes the state and the layout classes known by name, so it has to run
 * before the window is first opened.
 */
#include "screens/warehouse/CityStateWarehouse.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/layout/LayoutRegistry.h"
#include "logic/command/CityCommands.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityView.h"
#include "screens/placement/CityStateBuildingBuild.h"
#include "screens/warehouse/WarehouseView.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kResetTitle{10058255};
constexpr TextId kResetQuestion{528962};
constexpr TextId kYesText{12407};
constexpr int kResetTag = 5;
constexpr int kResetsPerDoublingKey = 102;
constexpr int kBaseResetPriceKey = 103;

// The base price doubles after each full `step` of resets. With a base of 10, a step of 3 and 7
// resets made, 7 / 3 gives 2 doublings and a price of 40. A step of 0 means no doubling and avoids
// the division.
int resetPrice() {
    const StaticData& data = StaticData::current();
    const int64_t step = data.getGlobalIntByKey(kResetsPerDoublingKey);
    const int64_t doublings =
        step == 0 ? 0 : Client::sharedInstance()->getCurCity()->getWarehouse().resetcounter() / step;
    // Computed as a double so that many doublings grow towards infinity instead of overflowing an
    // integer.
    const double price = static_cast<double>(data.getGlobalIntByKey(kBaseResetPriceKey)) *
                         std::trunc(std::exp2(static_cast<double>(doublings)));
    // The cap comes before the cast, because casting a double beyond the range of int is
    // undefined. A base of 0 times infinity is NaN, which fails the comparison and so gives 0.
    return price > 0 ? static_cast<int>(std::min<double>(price, std::numeric_limits<int>::max())) : 0;
}

}  // namespace

void CityStateWarehouse::onIn() {
    WarehouseView* view = WarehouseView::Load();
    view->setCloseCallback({this, &CityState::offInfo});
    view->setRefreshCallback({this, &CityStateWarehouse::refresh});
    view->setCellHandler({this, &CityStateWarehouse::onCellSeleted});
    AdvancedWindow* window = showFramed(view, cityView_->getBottomScreenCenter());
    window->setHeaderIcon("icon_up_arsenal.png");
    keepClearOfHud(*window);
}

void CityStateWarehouse::onCellSeleted(WarehouseViewTableCell* cell) {
    // Closing frees the cell.
    const go::Building building = cell->getBuilding();
    offInfo();
    // The placement state must know its building before it becomes the current state.
    cityView_->getStateBuildingBuild()->init(building.buildingtypeid(), building.level(), building.id());
    cityView_->setState(CityStateId::BuildingBuild);
}

// Nothing is spent here: the price goes with the button, and `alertHandler` acts on the answer.
void CityStateWarehouse::refresh() {
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_01, locString(kResetTitle), locString(kResetQuestion),
                            {this, &CityStateWarehouse::alertHandler},
                            {AlertBox::button(locString(kYesText), AlertBox::GREEN, kResetTag, resetPrice())});
}

void CityStateWarehouse::alertHandler(int tag, engine::Object* price) {
    Client* client = Client::sharedInstance();
    // The tag is tested first, so the price is unboxed only for the reset button. A price of 50
    // passes with exactly 50 diamonds; with 49 nothing is sent.
    if (tag == kResetTag && engine::unbox<int>(price) <= client->getUser().diamonds()) {
        gameCommand::ResetDailyWarehouseActions::create(client->getCurCityID())->execute(false);
    }
}

void registerWarehouse() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<WarehouseLineCell>("WarehouseLineCell");
    registry.add<WarehouseView>("WarehouseView");
    registry.add<WarehouseViewTable>("WarehouseViewTable");
    registry.add<WarehouseViewTableCell>("WarehouseViewTableCell");
    CityStates::add<CityStateWarehouse>(CityStateId::Warehouse);
}
