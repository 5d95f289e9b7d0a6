#pragma once

#include "screens/city/CityWindowState.h"

class TutorialWindow;

/// Keeps a lesson's window open over the city. The lesson fills the window, and leaves the state on its button.
class CityStateTutorial : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    void onIn() override;
    std::string toString() const override { return "CityStateTutorial"; }

    /// Null while the state is not current.
    TutorialWindow* getTutorialWindow() const;
};
