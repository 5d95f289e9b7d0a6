#pragma once

#include "screens/city/CityWindowState.h"

class QuestTable;

/// Keeps the quest list open over the city.
class CityStateQuest : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    void onIn() override;
    std::string toString() const override { return "CityStateQuest"; }

    /// Null while the state is not current.
    QuestTable* getQuestTable() const;
};
