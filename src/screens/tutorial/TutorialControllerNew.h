#pragma once

#include <map>
#include <memory>

#include "screens/tutorial/TutorialBuilder.h"

class ModelsFacade;
class TutorialModel;

/// Runs a new player's tutorials from the static data, one after another, and keeps the overlay locked meanwhile.
class TutorialControllerNew {
public:
    explicit TutorialControllerNew(const std::shared_ptr<ModelsFacade>& models);
    TutorialControllerNew(const TutorialControllerNew&) = delete;
    TutorialControllerNew& operator=(const TutorialControllerNew&) = delete;
    ~TutorialControllerNew();

    void attemptRunTutorial();
    /// Drops what runs and frees the screen. The chain goes on when the game is announced ready again.
    void reset();

private:
    void runNextTutorial();
    void syncStartTutorial(int64_t id);
    void runTutorial(int64_t id);
    void processCompleteTutorial(std::shared_ptr<Tutorial> tutorial);
    void trackTutorialComplete(int64_t id) const;
    void syncCompleteTutorial(int64_t id) const;
    void removeTutorials();

    std::shared_ptr<TutorialModel> model_;
    TutorialBuilderDirector director_;
    /// Running and finished ones, with their ids.
    std::map<std::shared_ptr<Tutorial>, int64_t> tutorials_;
};
