#include "logic/rules/ModelsFacade.h"

#include <utility>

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

void ModelsFacade::updateVersionData(const std::shared_ptr<go::VersionData>& data) {
    // A listener of one model may read another, which points into the previous data until its turn.
    const auto previous = std::exchange(versionData_, data);

    bankModel_->updateStaticDataBankModel(data->bankdata());
    generalModel_->updateStaticDataGeneralModel(data->generalsdata());
    buildingModel_->updateStaticData(data->buildingtypes());
    knowledgeModel_->updateStaticData(data->knowledges());
    bufModel_->updateStaticData(data->buftypes());
    unitModel_->updateStaticData(data->unittypes());
    invaderModel_->updateStaticData(data->invaders());
    tutorialModel_->updateStaticData(data->tutorials());
}
