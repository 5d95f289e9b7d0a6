/*
 * Creates the rule models once and refills their static tables whenever a bundle arrives, so
 * pointers to the models stay valid across updates. The bundle and its type records are stored
 * before the first model is refilled, because the tables point into them.
 */
#include "logic/rules/ModelsFacade.h"

#include <utility>

#include "static.pb.h"

#include "logic/rules/RuleRecords.h"
#include "logic/rules/models/ArmyModel.h"
#include "logic/rules/models/BankModel.h"
#include "logic/rules/models/GeneralModel.h"
#include "logic/rules/models/InvaderModel.h"
#include "logic/rules/models/TutorialModel.h"
#include "logic/rules/models/TypeModels.h"

ModelsFacade::ModelsFacade()
    : buildingModel_(std::make_shared<BuildingModel>()),
      generalModel_(std::make_shared<GeneralModel>()),
      armyModel_(std::make_shared<ArmyModel>()),
      bankModel_(std::make_shared<BankModel>()),
      knowledgeModel_(std::make_shared<KnowledgeModel>()),
      bufModel_(std::make_shared<BufModelNew>()),
      unitModel_(std::make_shared<UnitModel>()),
      invaderModel_(std::make_shared<InvaderModel>()),
      tutorialModel_(std::make_shared<TutorialModel>()) {}

// Here the type maps point at records inside the bundle itself, so `versionData_` alone keeps them
// alive and `keepers` stays empty.
void ModelsFacade::updateVersionData(const std::shared_ptr<go::VersionData>& data) {
    auto types = std::make_shared<RuleRecords>();
    types->buildings = refsOf(data->buildingtypes());
    types->knowledges = refsOf(data->knowledges());
    types->buffs = refsOf(data->buftypes());
    types->units = refsOf(data->unittypes());
    updateVersionData(data, std::move(types));
}

void ModelsFacade::updateVersionData(const std::shared_ptr<go::VersionData>& data, std::shared_ptr<RuleRecords> types) {
    // A listener of one model may read another, which points into the previous records until its turn.
    const auto previous = std::exchange(versionData_, data);
    // Dropping the old records, keepers included, waits until this function returns, when the last
    // model has been refilled.
    const auto previousTypes = std::exchange(types_, std::move(types));

    bankModel_->updateStaticDataBankModel(data->bankdata());
    generalModel_->updateStaticDataGeneralModel(data->generalsdata());
    // The four maps are given up to the models, but `keepers` stays behind in `types_` and holds
    // the records they point at.
    buildingModel_->updateStaticData(std::move(types_->buildings));
    knowledgeModel_->updateStaticData(std::move(types_->knowledges));
    bufModel_->updateStaticData(std::move(types_->buffs));
    unitModel_->updateStaticData(std::move(types_->units));
    invaderModel_->updateStaticData(data->invaders());
    tutorialModel_->updateStaticData(data->tutorials());
}
