#pragma once

#include <string>

#include "screens/map/states/MapWindowState.h"

/// Keeps the chat window open over the map, on the tab and with the start text that the opener chose.
class MapStateChat : public MapWindowState {
public:
    using MapWindowState::MapWindowState;

    void setTextStart(const std::string& text) { textStart_ = text; }
    void setTabOpen(int tab) { tabOpen_ = tab; }

    void onIn() override;
    std::string toString() const override { return "MapStateChat"; }

private:
    void clickClose() { offInfo(); }

    std::string textStart_;
    int tabOpen_ = 0;
};
