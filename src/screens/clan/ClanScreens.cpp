/*
 * Ties the clan screens' layout names to the classes that stand behind them, and adds the clan's
 * city state, in one function for the program's setup to call.
 */
#include "screens/clan/ClanScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/city/CityStates.h"
#include "screens/clan/CityStateClan.h"
#include "screens/clan/ClanCreateLayer.h"
#include "screens/clan/ClanEditMenu.h"
#include "screens/clan/ClanLevels.h"
#include "screens/clan/ClanSearchLayer.h"
#include "screens/clan/ClanSearchTableCell.h"
#include "screens/clan/ClanSummary.h"
#include "screens/clan/ClanSummaryTable.h"
#include "screens/clan/ClanSummaryTableCell.h"
#include "screens/clan/ClanTabardCreator.h"
#include "screens/clan/ClanView.h"
#include "screens/clan/TabardIconBig.h"

// The names here are the same strings that the load methods pass to loadLayout, such as ClanLevels
// and ClanLevelCell, so a name must be changed in both places.
void registerClanScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<TabardIconBig>("TabardIconBig");
    registry.add<ClanView>("ClanView");
    registry.add<ClanSummary>("ClanSummary");
    registry.add<ClanSummaryTable>("ClanSummaryTable");
    registry.add<ClanSummaryTableCell>("ClanSummaryTableCell");
    registry.add<ClanEditMenu>("ClanEditMenu");
    registry.add<ClanTabardCreator>("ClanTabardCreator");
    registry.add<ClanCreateLayer>("ClanCreateLayer");
    registry.add<ClanSearchLayer>("ClanSearchLayer");
    registry.add<ClanSearchTableCell>("ClanSearchTableCell");
    // One row class serves two layouts, the search list and the top list.
    registry.add<ClanSearchTableCell>("ClanTopTableCell");
    registry.add<ClanLevels>("ClanLevels");
    registry.add<ClanLevelCell>("ClanLevelCell");
    CityStates::add<CityStateClan>(CityStateId::Clan);
}
