#pragma once

#include "engine/input/Layer.h"
#include "screens/tutorial/TutorialStep.h"

/// The progress through a script of steps.
class TutorialController : public engine::Layer {
public:
    /// Whether the condition holds on the screen that the guide overlay records. "clicked" stands for the hint area
    /// of the last touch, and "armyset" on the attack screen for whether an army is set there.
    static bool parseStat(const TutorialStep::Statement& statement);

    virtual void playTutorial() {}

    /// The built-in tutorial is retired: every step counts as done.
    bool getStepIsDone(int /*step*/) const { return true; }
    void setStepIsDone(int step, bool done);
    int getCurrentStep() const { return static_cast<int>(currentStep_); }

protected:
    double currentStep_ = 0;
    double currentAct_ = 0;
};

/// The built-in step tutorial. It never shows a step, but screens still ask it to play whenever they change, which
/// removes the guide's arrows, and hold their popups back until it has ended, which it does at the first such request.
class TutorialLayer : public TutorialController {
public:
    static TutorialLayer* sharedController();

    TutorialLayer() { initStep(); }

    void playTutorial() override;
    bool isEnded() const;
    /// Whether a step is being shown.
    bool getIsPlayed() const { return false; }
    bool isFirstStepComplete() const { return isEnded() || getStepIsDone(1); }

    void pauseTutorial() { paused_ = true; }
    bool isPause() const { return paused_; }
    void continueTutorial();

    void initStep();
    void reset() { currentStep_ = currentAct_ = lastStep_ = 0; }

private:
    void scRun();

    TutorialStep::Script steps_;
    double lastStep_ = 0;
    bool ended_ = false;
    bool paused_ = false;
};
