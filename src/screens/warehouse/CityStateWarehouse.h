#pragma once

#include "screens/city/CityWindowState.h"

class WarehouseViewTableCell;

/// Keeps the warehouse window open, passes a picked building on to placement, and sells the reset of today's actions.
class CityStateWarehouse : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    void onIn() override;
    std::string toString() const override { return "CityStateWarehouse"; }

private:
    void onCellSeleted(WarehouseViewTableCell* cell);
    void refresh();
    void alertHandler(int tag, engine::Object* price);
};

/// Registers the warehouse's state and views.
void registerWarehouse();
