#pragma once

#include <cstdint>
#include <string>

#include "logic/core/TextId.h"
#include "screens/city/CityWindowState.h"

class SpecialEventItem;
class SpecialEventWindow;

/// Keeps the special event's window open. What its three buttons show and where each leads comes from the texts of
/// the language file.
class CityStateSpecialEvent : public CityWindowState {
public:
    using Destination = void (CityStateSpecialEvent::*)();

    using CityWindowState::CityWindowState;

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "CityStateSpecialEvent"; }

    /// 0 opens the window without a countdown.
    void setFinishTime(int64_t serverTimeMs) { finishTime_ = serverTimeMs; }
    int64_t getFinishTime() const { return finishTime_; }

    /// Each character picks the destination of the item at its position.
    static std::string getTransitionString();
    static Destination getTransitionFunc(int position);

    SpecialEventWindow* getWindow() const { return window_; }

    void transitionToThief();
    void transitionToShop();
    void transitionToShopDecor();
    void transitionToCave();
    void transitionToConqAltar();
    void transitionToObelisk();

private:
    void initItem(SpecialEventItem* item, const std::string& picture, TextId label, Destination destination);
    void disconnectItemSignal(SpecialEventItem* item, Destination destination);

    SpecialEventWindow* window_ = nullptr;
    int64_t finishTime_ = 0;
};
