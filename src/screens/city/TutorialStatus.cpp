#include "screens/city/TutorialStatus.h"

#include "logic/model/Client.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"

bool TutorialStatus::areAllCompleted() {
    return Client::sharedInstance()->getModelsFacade()->getTutorialModel()->isAllTutorialsCompleted();
}

bool TutorialStatus::isStepTutorialPlaying() {
    // TODO(city): ask the TutorialLayer.
    return false;
}

bool TutorialStatus::hasStepTutorialEnded() {
    // TODO(city): ask the TutorialLayer.
    return true;
}
