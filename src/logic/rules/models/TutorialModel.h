#pragma once

#include <string>

#include "tutorial.pb.h"

#include "logic/rules/models/DataModel.h"

/// The beginner tutorials in their running order, the player's progress, and whether they may start at all.
class TutorialModel final : public DataModel<pb::tutorial::TutorialDescription> {
public:
    static constexpr int64_t kNoTutorial = -1;
    static constexpr int64_t kNoText = -1;

    TutorialModel() { staticDataUpdatedSignal.connect(this, &TutorialModel::collectSortedIds); }

    /// Emitted once per start of the game: when the game is ready and the account is young enough.
    engine::Signal<> tutorialAvailableSignal;
    engine::Signal<int64_t> tutorialStartResponseSignal;

    void updateCompletedTutorialId(int64_t id) { completedTutorialId_ = id; }
    int64_t getCompletedTutorialId() const { return completedTutorialId_; }
    /// `kNoTutorial` after the last one, or after one that is not listed.
    int64_t getNextTutorialId() const;
    bool isTutorialAvailable() const { return tutorialAvailable_; }
    /// Also true for an account that gets no tutorials.
    bool isAllTutorialsCompleted() const;

    void tutorialStartResponseProcessComplete(int64_t id) { tutorialStartResponseSignal.emit(id); }
    static bool checkUserCreateTime(int64_t createTimeMs);
    void updateCreateUserTime(int64_t createTimeMs);
    void gameReadyForTutorialStart();
    /// For a restart: tutorials become available anew with the next announcement.
    void forgetGameReady() { gameReady_ = tutorialAvailable_ = false; }

    /// `kNoText`, or an empty name, when the tutorial has no such message.
    int64_t findLocalizationId(int64_t id, pb::tutorial::TutorialMessageType type) const;
    std::string findIconName(int64_t id, pb::tutorial::TutorialMessageType type) const;

private:
    void collectSortedIds();
    void checkTutorialAvailability();
    const pb::tutorial::TutorialMessage* findMessage(int64_t id, pb::tutorial::TutorialMessageType type) const;

    int64_t completedTutorialId_ = kNoTutorial;
    bool gameReady_ = false;
    bool userCreateTimeSuitable_ = false;
    bool tutorialAvailable_ = false;
    std::vector<int64_t> sortedTutorialIds_;
};
