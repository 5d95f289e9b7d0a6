#pragma once

#include <string>

#include "screens/city/CityWindowState.h"

/// Keeps the chat window open over the city, on the tab and with the start text that the opener chose.
class CityStateChat : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    void setTextStart(const std::string& text) { textStart_ = text; }
    void setTabOpen(int tab) { tabOpen_ = tab; }

    void onIn() override;
    std::string toString() const override { return "CityStateChat"; }

private:
    std::string textStart_;
    int tabOpen_ = 0;
};

/// Registers the chat's state and views.
void registerChatScreens();
