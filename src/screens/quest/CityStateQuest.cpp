/*
 * Shows the quest list when the state is entered, unless its layout fails to load.
 */
#include "screens/quest/CityStateQuest.h"

#include "screens/quest/QuestTable.h"

void CityStateQuest::onIn() {
    if (QuestTable* table = QuestTable::load()) {
        showCentred(table);
    }
}

QuestTable* CityStateQuest::getQuestTable() const {
    return dynamic_cast<QuestTable*>(getWindow());
}
