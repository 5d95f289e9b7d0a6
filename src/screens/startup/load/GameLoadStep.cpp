/*
 * Turns a step's work into signals: a `GameLoadError` thrown by the work goes out as an error, and
 * progress and completion are sent with the step itself.
 */
#include "screens/startup/load/GameLoadStep.h"

#include <algorithm>

void GameLoadStep::updateProgressPercent(int percent) {
    progressPercent_ = std::clamp(percent, 0, kFullPercent);
    progressSignal.emit(shared_from_this());
}

void GameLoadStep::completeStep() {
    updateProgressPercent(kFullPercent);
    completeSignal.emit(shared_from_this());
}

// Other exception types pass through to the caller.
bool GameLoadStep::attempt(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const GameLoadError& error) {
        notifyAboutError(error);
        return false;
    }
}

void BlockingLoadStep::execute() {
    // The result is ignored, because a failed step completes too, after its error was reported.
    attempt([this] { run(); });
    completeStep();
}
