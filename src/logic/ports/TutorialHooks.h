#pragma once

#include "logic/ports/Port.h"

/// What the layers below the screens need of the two tutorials.
class TutorialHooks : public Port<TutorialHooks> {
public:
    /// See `TutorialLayer`.
    virtual void playTutorial() {}
    virtual bool isEnded() const { return true; }
    virtual bool getIsPlayed() const { return false; }

    /// Forgets whatever runs, for a restart of the game.
    virtual void reset() {}
    /// Lets the tutorial's overlay listen again after the scene's touches were switched off.
    virtual void enableOverlayTouches() {}
};
