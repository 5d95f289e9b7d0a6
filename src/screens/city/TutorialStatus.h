#pragma once

/// How far the player is through the tutorials, as the city's prompts ask it.
class TutorialStatus {
public:
    static bool areAllCompleted();
    static bool isStepTutorialPlaying();
    static bool hasStepTutorialEnded();
    /// Both kinds are behind the player.
    static bool isOver() { return hasStepTutorialEnded() && areAllCompleted(); }
};
