#pragma once

#include "screens/tutorial/TutorialBuilder.h"

class CityBuildingView;
class TutorialSequence;

// The builders of the lessons. Each reads the player's state when its lesson starts, and adds nothing when the lesson
// cannot be given then.

/// What the lessons that start in a building's menu share, and the two branches of a speed-up.
class LessonBuilder : public TutorialBuilder, public TutorialBuilderHelper {
protected:
    /// Leads to the building of that type and waits for its menu, then points at the menu's button.
    void addOpeningSteps(int64_t buildingTypeId, TutorialGetNodeName button, TutorialSequence& sequence) const;
    /// A splitter with a guided and a fallback branch; the root's only child.
    std::pair<std::shared_ptr<TutorialSequence>, std::shared_ptr<TutorialSequence>> addBranches();
    /// The fallback's way out: no arrow, no hint, no window, then a word that the work is done, which the player
    /// takes in with its button.
    void addTidying(TutorialSequence& sequence) const;
};

/// Hire units of type `spec` in the barracks.
class UnitHireTutorialBuilder : public LessonBuilder {
public:
    void fillTutorial(const pb::tutorial::TutorialDescription& description) override;
};

/// Speed up the recruitment that runs in the barracks, with the speed-up item.
class UnitHireSpeedUpTutorialBuilder : public LessonBuilder {
public:
    void fillTutorial(const pb::tutorial::TutorialDescription& description) override;
};

/// Release an army that has come home.
class ArmyDisbandTutorialBuilder : public LessonBuilder {
public:
    void fillTutorial(const pb::tutorial::TutorialDescription& description) override;
};

/// Put a unit into the defence, when the HUD says that it wants one.
class ArmyDefencePutTutorialBuilder : public LessonBuilder {
public:
    void fillTutorial(const pb::tutorial::TutorialDescription& description) override;
};

/// The steps of the two quest lessons, which lead through the quest list to the quest `spec`.
class QuestTutorialBuilderAbstract : public LessonBuilder {
protected:
    static Step createHighlightQuestHudButtonTutorial();
    static Step createHighlightTargetQuestCellTutorial(int64_t questId);
    static Step createExpectQuestsListWindowOpenTutorial();
    static Step createExpectQuestInfoWindowOpenTutorial();
    static Step createExpectQuestInfoWindowCloseTutorial();
};

/// Show where a quest under way is done.
class QuestHelpActivateTutorialBuilder : public QuestTutorialBuilderAbstract {
public:
    void fillTutorial(const pb::tutorial::TutorialDescription& description) override;
};

/// Claim the reward of a finished quest.
class QuestRewardCollectTutorialBuilder : public QuestTutorialBuilderAbstract {
public:
    void fillTutorial(const pb::tutorial::TutorialDescription& description) override;
};

/// Buy a building of type `spec` in the shop and place it.
class BuildingConstructTutorialBuilder : public LessonBuilder {
public:
    void fillTutorial(const pb::tutorial::TutorialDescription& description) override;
};

/// Upgrade the level-1 building of type `spec`, and wait for the upgrade to end.
class BuildingUpgradeTutorialBuilder : public LessonBuilder {
public:
    void fillTutorial(const pb::tutorial::TutorialDescription& description) override;
};

/// Speed up the construction of the building of type `spec`.
class BuildingSpeedupConstructTutorialBuilder : public LessonBuilder {
public:
    void fillTutorial(const pb::tutorial::TutorialDescription& description) override;
};

/// Collect what the producing building of type `spec` holds.
class BuildingMineCollectTutorialBuilder : public LessonBuilder {
public:
    void fillTutorial(const pb::tutorial::TutorialDescription& description) override;
};

/// Start the research `spec` in the academy.
class BuildingTechnologyUpgradeTutorialBuilder : public LessonBuilder {
public:
    void fillTutorial(const pb::tutorial::TutorialDescription& description) override;
};

/// Speed up the research that runs in the academy.
class BuildingTechnologyUpgradeSpeedUpTutorialBuilder : public LessonBuilder {
public:
    void fillTutorial(const pb::tutorial::TutorialDescription& description) override;
};
