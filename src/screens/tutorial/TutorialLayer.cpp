/*
 * Decides whether the built-in tutorial still holds the screens back, and tests step conditions
 * against what the guide reports. A request to play clears the arrows first. The first one that
 * gets past isEnded() marks the tutorial as ended, since getStepIsDone() answers true for each
 * step, and schedules scRun() to tidy up shortly after. Later requests stop at isEnded().
 */
#include "screens/tutorial/TutorialLayer.h"

#include <cstring>

#include "engine/platform/UserDefaults.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/platform/Settings.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/notice/NotificationTroll.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/StatementParser.h"

namespace {

constexpr int kLastBeginnerHallLevel = 2;
constexpr int kFinalStep = 9;
constexpr float kRunDelay = 0.01f;

}  // namespace

// Fills the placeholders in the text first, then checks the game state and the scene, and leaves
// only the remaining expression to the guide's parser.
bool TutorialController::parseStat(const TutorialStep::Statement& statement) {
    GuideController* guide = GuideController::sharedInstance();
    std::string text = statement.text;
    // With 2 as the last touch id, "clicked==2" becomes "2==2". Only the first occurrence is
    // replaced.
    if (const size_t at = text.find("clicked"); at != std::string::npos) {
        text.replace(at, std::strlen("clicked"), std::to_string(guide->getLastTouchId()));
    }
    // The word turns into a whole comparison, "1==1" or "0==1", so a statement names it bare,
    // without an operator of its own. Away from the attack screen it stays as it is.
    const size_t armySet = text.find("armyset");
    if (armySet != std::string::npos && statement.state == TutorialStep::GameStateArmyAttack &&
        guide->getCurrentState() == TutorialStep::GameStateArmyAttack) {
        const auto* attack = dynamic_cast<const ArmyAttackView*>(guide->getCurrentObject());
        text.replace(armySet, std::strlen("armyset"), stringFormat("%i==1", attack && attack->isArmySet() ? 1 : 0));
    }
    // GameStateNone in a statement means that it may hold in whatever state the guide reports.
    if (statement.state != TutorialStep::GameStateNone && statement.state != guide->getCurrentState()) {
        return false;
    }
    switch (statement.view) {
    case TutorialStep::Scene::Any:
        break;
    case TutorialStep::Scene::City:
        if (!guide->getCityView()) {
            return false;
        }
        break;
    case TutorialStep::Scene::Map:
        if (!guide->getMapView()) {
            return false;
        }
        break;
    default:
        return false;
    }
    return guide->getStatParser().parseStatement(text);
}

// The key holds both user and step, so accounts on one device stay apart: user 42 and step 3 give
// "user_42_tutorial_step_done_3".
void TutorialController::setStepIsDone(int step, bool done) {
    const auto userId = static_cast<long long>(Client::sharedInstance()->getUser().id());
    engine::UserDefaults::instance().setBool(stringFormat("user_%lli_tutorial_step_done_%i", userId, step), done);
}

// Made at the first call and never destroyed, so the pointer stays valid even while the program
// shuts down.
TutorialLayer* TutorialLayer::sharedController() {
    [[clang::no_destroy]] static const auto controller = engine::makeRef<TutorialLayer>();
    return controller;
}

// The map is sorted by step number, so its last key is the highest step. The script must hold at
// least one step.
void TutorialLayer::initStep() {
    steps_ = TutorialStep::TestSteps::CreateSteps();
    lastStep_ = steps_.rbegin()->first;
}

// A hall of level 2 still counts as a beginner's, one of level 3 ends the tutorial. The hall is
// looked up before the tests, so a current city is required.
bool TutorialLayer::isEnded() const {
    const Client* client = Client::sharedInstance();
    const Building* hall = client->getCurCity()->getHall();
    return ended_ || !client->getSettings()->getTutorialOn() || !hall || hall->getLevel() > kLastBeginnerHallLevel;
}

void TutorialLayer::playTutorial() {
    GuideController::sharedInstance()->removeArrows();
    if (isEnded()) {
        // Keeps the answer, so that switching the setting back on later does not reopen the
        // tutorial.
        ended_ = true;
        return;
    }
    ended_ = getStepIsDone(kFinalStep);
    unscheduleAll();
    engine::Scheduler::instance().scheduleOnce(this, &TutorialLayer::scRun, kRunDelay);
}

void TutorialLayer::continueTutorial() {
    paused_ = false;
    playTutorial();
}

void TutorialLayer::scRun() {
    if (paused_) {
        return;
    }
    const GuideController* guide = GuideController::sharedInstance();
    if (guide->getCityView() && guide->getCurrentState() == TutorialStep::GameStateLook) {
        guide->getCityView()->getHud().getNotificationTroll()->setVisible(true);
    }
    currentStep_ = currentAct_ = 0;
    removeFromParent();
}
