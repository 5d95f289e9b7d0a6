#pragma once

#include <memory>

class ArmyModel;
class BankModel;
class BufModelNew;
class BuildingModel;
class GeneralModel;
class InvaderModel;
class KnowledgeModel;
class TutorialModel;
class UnitModel;
struct RuleRecords;

namespace go {
class VersionData;
}

/// Owns the rule models, and keeps the static records that their tables point into.
class ModelsFacade {
public:
    ModelsFacade();

    /// Refills every model's static part. What the models know of the player stays.
    void updateVersionData(const std::shared_ptr<go::VersionData>& data);
    /// The same for a bundle whose building, knowledge, buff and unit types the store has taken over: `types` are
    /// those that the store gave for it.
    void updateVersionData(const std::shared_ptr<go::VersionData>& data, std::shared_ptr<RuleRecords> types);

    const std::shared_ptr<BuildingModel>& getBuildingModel() const { return buildingModel_; }
    const std::shared_ptr<GeneralModel>& getGeneralModel() const { return generalModel_; }
    const std::shared_ptr<ArmyModel>& getArmyModel() const { return armyModel_; }
    const std::shared_ptr<BankModel>& getBankModel() const { return bankModel_; }
    const std::shared_ptr<KnowledgeModel>& getKnowledgeModel() const { return knowledgeModel_; }
    const std::shared_ptr<BufModelNew>& getBufModel() const { return bufModel_; }
    const std::shared_ptr<UnitModel>& getUnitModel() const { return unitModel_; }
    const std::shared_ptr<InvaderModel>& getInvaderModel() const { return invaderModel_; }
    const std::shared_ptr<TutorialModel>& getTutorialModel() const { return tutorialModel_; }

private:
    std::shared_ptr<BuildingModel> buildingModel_;
    std::shared_ptr<GeneralModel> generalModel_;
    std::shared_ptr<ArmyModel> armyModel_;
    std::shared_ptr<BankModel> bankModel_;
    std::shared_ptr<KnowledgeModel> knowledgeModel_;
    std::shared_ptr<BufModelNew> bufModel_;
    std::shared_ptr<UnitModel> unitModel_;
    std::shared_ptr<InvaderModel> invaderModel_;
    std::shared_ptr<TutorialModel> tutorialModel_;
    std::shared_ptr<go::VersionData> versionData_;
    std::shared_ptr<RuleRecords> types_;
};
