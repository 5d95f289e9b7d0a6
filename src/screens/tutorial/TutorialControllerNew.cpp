/*
 * Runs the available tutorials one after another and reports their progress. The constructor or a
 * signal from the model starts the chain. Each tutorial runs at once or after the response to its
 * start command; its completion is tracked, sent if it is a checkpoint, and noted in the model
 * before the next one is chosen. Touches are locked when the chain starts and unlocked when no
 * tutorial is left. tutorials_ keeps the trees alive and maps each to its id.
 */
#include "screens/tutorial/TutorialControllerNew.h"

#include "logic/analytics/UpsightEvent.h"
#include "logic/command/ProgressCommands.h"
#include "logic/core/Logger.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/tutorial/Tutorial.h"
#include "screens/tutorial/TutorialView.h"

TutorialControllerNew::TutorialControllerNew(const std::shared_ptr<ModelsFacade>& models)
    : model_(models->getTutorialModel()) {
    model_->tutorialAvailableSignal.connect(this, &TutorialControllerNew::attemptRunTutorial);
    model_->tutorialStartResponseSignal.connect(this, &TutorialControllerNew::runTutorial);
    // The signal for a tutorial that became available before the connections were made has been
    // missed, so the model is asked once directly.
    attemptRunTutorial();
}

TutorialControllerNew::~TutorialControllerNew() {
    model_->tutorialAvailableSignal.disconnectAll(this);
    model_->tutorialStartResponseSignal.disconnectAll(this);
    removeTutorials();
}

void TutorialControllerNew::attemptRunTutorial() {
    if (model_->isTutorialAvailable()) {
        TutorialView::sharedInstance()->lockAllTouch();
        runNextTutorial();
    }
}

void TutorialControllerNew::reset() {
    removeTutorials();
    model_->forgetGameReady();
    TutorialView::sharedInstance()->hideArrow();
    TutorialView::sharedInstance()->unlockAllTouch();
    TutorialView::sharedInstance()->hideHint();
}

void TutorialControllerNew::runNextTutorial() {
    const int64_t id = model_->isAllTutorialsCompleted() ? TutorialModel::kNoTutorial : model_->getNextTutorialId();
    if (id != TutorialModel::kNoTutorial) {
        syncStartTutorial(id);
        return;
    }
    TutorialView::sharedInstance()->unlockAllTouch();
    removeTutorials();
}

void TutorialControllerNew::syncStartTutorial(int64_t id) {
    // Without actions the tutorial runs at once. Otherwise only the command is sent, and
    // runTutorial follows through tutorialStartResponseSignal.
    if (model_->findStaticData(id).actions().empty()) {
        runTutorial(id);
    } else {
        gameCommand::TutorialStartCommand::createTutorialStartCommand(id)->execute(false);
    }
}

void TutorialControllerNew::runTutorial(int64_t id) {
    const pb::tutorial::TutorialDescription& description = model_->findStaticData(id);
    const std::shared_ptr<Tutorial> tutorial = director_.buildTutorial(description);
    tutorial->completeSignal.connect(this, &TutorialControllerNew::processCompleteTutorial);
    // Entered before run(), because a tutorial without steps completes inside that call and
    // processCompleteTutorial needs its id.
    tutorials_[tutorial] = description.id();
    LOG_WARNING("Run tutorial (id = %lld)", static_cast<long long>(id));
    tutorial->run();
}

void TutorialControllerNew::processCompleteTutorial(std::shared_ptr<Tutorial> tutorial) {
    const int64_t id = tutorials_[tutorial];
    LOG_WARNING("Complete tutorial (id = %lld)", static_cast<long long>(id));
    trackTutorialComplete(id);
    syncCompleteTutorial(id);
    // Has to precede runNextTutorial, which asks the model for the next id.
    model_->updateCompletedTutorialId(id);
    tutorial->completeSignal.disconnectAll(this);
    tutorial->clear();
    TutorialView::sharedInstance()->stopPassing();
    runNextTutorial();
}

void TutorialControllerNew::trackTutorialComplete(int64_t id) const {
    std::make_shared<UpsightEvent>()
        ->setSt1("tutorial")
        ->setSt2("tutorial_v2")
        ->setName(model_->findStaticData(id).tracking_id())
        ->sendEvent();
}

void TutorialControllerNew::syncCompleteTutorial(int64_t id) const {
    if (model_->findStaticData(id).is_checkpoint()) {
        gameCommand::TutorialCompleteCommand::createTutorialCompleteCommand(id)->execute(false);
    }
}

void TutorialControllerNew::removeTutorials() {
    // The member is emptied first, while the exchanged map holds the trees until the loop has
    // disconnected each of them.
    for (const auto& [tutorial, id] : std::exchange(tutorials_, {})) {
        tutorial->completeSignal.disconnectAll(this);
    }
}
