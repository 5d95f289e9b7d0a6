#pragma once

#include "engine/base/Ref.h"
#include "logic/model/window/WindowManagerOld.h"
#include "screens/city/CityWindowState.h"

class NewRankView;

/// Shows the windows of the auto-show queue one at a time, whenever the city is idle.
class CityStateAutoShow : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    /// Starts and ends the periodic look at the queue, which the look state pauses while it is not current.
    void activate();
    void disactivate();
    void checkQuene();

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "CityStateAutoShow"; }

    void closeHallshowRate();
    void rateApp();
    /// What the special offer's window asks for: 0 the bank, 1 the personal offers.
    void openSpecial(int target);

private:
    using Kind = WindowManagerOld::AutoShowWindowType;

    void showWindow(Kind kind);
    void showRareDrop();
    void showNewHallLevel();
    void showNewRank();
    void closeNewRank();

    Kind kind_{};
    /// The rank window while it stands unclosed: its prize is paid already, so only its own button takes it away.
    engine::Weak<NewRankView> newRank_;
};
