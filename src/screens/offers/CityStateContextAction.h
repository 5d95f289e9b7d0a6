#pragma once

#include "screens/city/CityState.h"

class ContextActionTable;

/// Shows the player's personal offers over the city, and follows them: the cards are rebuilt when the offers change,
/// and the city comes back when the last one is gone or the screen is closed.
class CityStateContextAction : public CityState {
public:
    using CityState::CityState;

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "CityStateContextAction"; }

    ContextActionTable* getTable() const { return table_; }

private:
    void updateStateAction();

    engine::Ref<ContextActionTable> table_;
};
