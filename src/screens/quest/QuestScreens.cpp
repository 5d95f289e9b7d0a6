/*
 * Ties the quest layouts to their classes, by the names that load() asks for, and the quest state
 * to its id; both are needed before the first use.
 */
#include "screens/quest/QuestScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/city/CityStates.h"
#include "screens/quest/CityStateQuest.h"
#include "screens/quest/QuestTable.h"
#include "screens/quest/QuestView.h"

void registerQuest() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<QuestTable>("QuestTable");
    registry.add<QuestCell>("QuestCell");
    registry.add<QuestView>("QuestView");
    registry.add<QuestObjectiveCell>("QuestObjectiveCell");
    CityStates::add<CityStateQuest>(CityStateId::Quest);
}
