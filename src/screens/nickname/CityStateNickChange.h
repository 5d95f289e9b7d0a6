#pragma once

#include <string>

#include "screens/city/CityWindowState.h"

/// Shows the nickname window over the city.
class CityStateNickChange : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    using CityWindowState::init;
    /// The name that the window starts with.
    void init(const std::string& nick) { nick_ = nick; }

    void onIn() override;
    std::string toString() const override { return "CityStateNickChange"; }

private:
    void toShop(engine::Object* sender);

    std::string nick_;
};

void registerNicknameScreen();
