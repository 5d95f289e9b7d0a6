/*
 * Orders the tutorials, finds the one after the last completed, and announces once that they may
 * start. The sorted ids are rebuilt on each static data signal, to which the constructor connects.
 * Account age and game readiness arrive separately and in either order, and both paths end in
 * checkTutorialAvailability.
 */
#include "logic/rules/models/TutorialModel.h"

#include <algorithm>

using pb::tutorial::TutorialMessageType;

namespace {

constexpr int64_t kTutorialStartDateMs = 1'492'801'200'000;  // 21 April 2017, 19:00 UTC

}  // namespace

void TutorialModel::collectSortedIds() {
    sortedTutorialIds_ = collectStaticIds();
    // Tutorials of equal order keep the sequence in which their ids were collected.
    std::stable_sort(sortedTutorialIds_.begin(), sortedTutorialIds_.end(),
                     [this](int64_t a, int64_t b) { return findStaticData(a).order() < findStaticData(b).order(); });
}

int64_t TutorialModel::getNextTutorialId() const {
    // Starts as the value that stands for nothing completed, so a new player gets the first id.
    // With 7, 3, 9 sorted, a completed 3 gives 9, and a completed 9 gives kNoTutorial.
    int64_t previous = kNoTutorial;
    for (const int64_t id : sortedTutorialIds_) {
        if (previous == completedTutorialId_) {
            return id;
        }
        previous = id;
    }
    return kNoTutorial;
}

bool TutorialModel::isAllTutorialsCompleted() const {
    // The test for an empty list must come before back(), which is undefined on one.
    return !userCreateTimeSuitable_ || sortedTutorialIds_.empty() || sortedTutorialIds_.back() == completedTutorialId_;
}

bool TutorialModel::checkUserCreateTime(int64_t createTimeMs) {
    return createTimeMs > kTutorialStartDateMs;
}

void TutorialModel::updateCreateUserTime(int64_t createTimeMs) {
    userCreateTimeSuitable_ = checkUserCreateTime(createTimeMs);
    checkTutorialAvailability();
}

void TutorialModel::gameReadyForTutorialStart() {
    gameReady_ = true;
    checkTutorialAvailability();
}

void TutorialModel::checkTutorialAvailability() {
    if (!tutorialAvailable_ && userCreateTimeSuitable_ && gameReady_) {
        // Set before the signal, so a handler that leads back here does not emit it again.
        tutorialAvailable_ = true;
        tutorialAvailableSignal.emit();
    }
}

const pb::tutorial::TutorialMessage* TutorialModel::findMessage(int64_t id, TutorialMessageType type) const {
    for (const auto& message : findStaticData(id).content().messages()) {
        if (message.type() == type) {
            return &message;
        }
    }
    return nullptr;
}

int64_t TutorialModel::findLocalizationId(int64_t id, TutorialMessageType type) const {
    const auto* message = findMessage(id, type);
    return message ? message->text_id() : kNoText;
}

std::string TutorialModel::findIconName(int64_t id, TutorialMessageType type) const {
    const auto* message = findMessage(id, type);
    return message ? message->icon_id() : "";
}
