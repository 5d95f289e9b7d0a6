/*
 * Looks each answer up afresh and keeps nothing itself: the client's tutorial model knows whether
 * all tutorials are completed, the shared TutorialLayer whether its own is playing or has ended.
 */
#include "screens/city/TutorialStatus.h"

#include "logic/model/Client.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/tutorial/TutorialLayer.h"

bool TutorialStatus::areAllCompleted() {
    return Client::sharedInstance()->getModelsFacade()->getTutorialModel()->isAllTutorialsCompleted();
}

bool TutorialStatus::isStepTutorialPlaying() {
    return TutorialLayer::sharedController()->getIsPlayed();
}

bool TutorialStatus::hasStepTutorialEnded() {
    return TutorialLayer::sharedController()->isEnded();
}
