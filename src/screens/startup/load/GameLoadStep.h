#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Signal.h"
#include "screens/startup/load/GameLoadError.h"

/// One unit of the load sequence, owned by a shared pointer. Each run ends in one `completeStep`, also after an error.
class GameLoadStep : public std::enable_shared_from_this<GameLoadStep> {
public:
    static constexpr int kFullPercent = 100;

    virtual ~GameLoadStep() = default;

    virtual void execute() = 0;
    /// The text under the progress bar.
    virtual std::string getDescription() const { return {}; }
    /// Called every frame while the step runs.
    virtual void resume() {}

    int getProgressPercent() const { return progressPercent_; }
    int getWeight() const { return weight_; }
    void setWeight(int weight) { weight_ = weight; }

    engine::Signal<std::shared_ptr<GameLoadStep>> progressSignal;
    engine::Signal<std::shared_ptr<GameLoadStep>> completeSignal;
    engine::Signal<std::shared_ptr<GameLoadStep>, const GameLoadError&> errorSignal;

protected:
    void updateProgressPercent(int percent);
    void completeStep();
    void notifyAboutError(const GameLoadError& error) { errorSignal.emit(shared_from_this(), error); }
    /// Runs `work`, and reports the `GameLoadError` that it throws. False if there was one.
    bool attempt(const std::function<void()>& work);

private:
    int weight_ = 0;
    int progressPercent_ = 0;
};

/// A step that has completed when `execute` returns.
class BlockingLoadStep : public GameLoadStep {
public:
    void execute() final;

private:
    /// May throw a `GameLoadError`.
    virtual void run() = 0;
};
