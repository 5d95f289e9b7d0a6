#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Signal.h"
#include "screens/startup/load/GameLoadError.h"

class GameLoadStep;
class LoadingScene;

/// Runs the load steps behind a splash screen, one a frame, from the moment that it shows. It retries a failed step,
/// and shows the right screen when the start cannot go on. A restart gets a new controller.
class PreloadController : public engine::Object {
public:
    static PreloadController* create(LoadingScene* scene);
    /// Ends the sequence that has not completed yet, if there is one, as failed and without a failure screen.
    static void abandonRunning();

    explicit PreloadController(LoadingScene* scene);
    ~PreloadController() override;

    /// Keeps the sequence from starting when the screen shows, for a restart that waits for the player's answer.
    void hold();

    bool preloadingFailed() const { return failed_; }
    void update(float seconds);

    /// Emitted once, after success or failure.
    engine::Signal<> sequenceCompleteSignal;

private:
    struct NamedStep {
        std::shared_ptr<GameLoadStep> step;
        /// For analytics.
        std::string name;
    };

    static void readCacheData();
    void loadSequence();
    void addLoadingStep(std::shared_ptr<GameLoadStep> step, int weight, std::string name);
    void removeFirstStep();

    void executeSchedule();
    void execFirstElementSequence();
    void updateProgress();
    void errorDetecting(const std::shared_ptr<GameLoadStep>& step, const GameLoadError& error);
    void completeExecuteLoadingStep();
    /// True when the running step does not count as done: it has been retried, or the sequence has failed.
    bool processDetectedErrors();
    /// False for an error that has no screen of its own.
    bool showFailureScreen(const GameLoadError& error);
    void tryRestartFailedStep();
    void retry();
    void fail();
    void complete();

    [[clang::no_destroy]] static inline engine::Weak<PreloadController> running_;

    engine::Ref<LoadingScene> preloader_;
    /// The steps that have not finished. The first one is running.
    std::deque<NamedStep> steps_;
    std::vector<GameLoadError> detectedErrors_;
    int totalWeight_ = 0;
    int finishedWeight_ = 0;
    int retryCount_ = 0;
    bool started_ = false;
    /// Between a failure and its retry, when the step is not resumed.
    bool pausing_ = false;
    bool failed_ = false;
};
