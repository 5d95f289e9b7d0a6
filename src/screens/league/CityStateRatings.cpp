/*
 * Opens the league table in a one-tab window when the state is entered, and registers that state
 * along with the layout classes of the table and its cells.
 */
#include "screens/league/CityStateRatings.h"

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "logic/rules/LocString.h"
#include "screens/city/CityStates.h"
#include "screens/city/CityView.h"
#include "screens/league/LeagueTable.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kTabText{42368487};
// Ten above the priority of LeagueTable's Collect button (+79) and nine above that of its rows
// (+80).
constexpr int kLeagueCloseButtonPriority = kFirstTouchPriority + 89;

}  // namespace

void CityStateRatings::onIn() {
    LeagueTable* table = LeagueTable::load();
    table->setCityStateMachine(cityView_);
    AdvancedWindow* window = AdvancedWindow::createWindow(table, kWindowTouchPriority);
    showFrame(window, cityView_->getNodeScreenCenter());
    window->getCloseButton()->setTouchPriority(kLeagueCloseButtonPriority);
    window->setHeaderIcon("ico_rating.png");
    window->setIgnoresAnchor(false);
    window->setAnchor({0.5f, 0.5f});
    window->addTab({table, &LeagueTable::onButtonTabPress}, LeagueTable::TAB_LEAGUE, locString(kTabText),
                   "icon_tab_adventures.png", true);
    // Zero stands for no request. The exchange clears the field as it reads it, so a later entry
    // opens on TAB_LEAGUE unless setStartTab is called again.
    const int tab = startTab_ != 0 ? std::exchange(startTab_, 0) : LeagueTable::TAB_LEAGUE;
    window->setTab(tab);
    table->switchTab(tab);
    keepClearOfHud(*window);
}

void registerLeagueScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    // Each name must match the one that the class's own load() passes to loadLayout.
    registry.add<LeagueTable>("LeagueTable");
    registry.add<LeagueInfoCell>("LeagueInfoCell");
    registry.add<LeaguePlayerCell>("LeaguePlayerCell");
    CityStates::add<CityStateRatings>(CityStateId::Ratings);
}
