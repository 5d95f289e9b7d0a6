#include "logic/model/game/Model.h"

#include "logic/model/game/AdapterModel.h"
#include "logic/model/game/BuildingModelNew.h"
#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/PreferencesModel.h"
#include "logic/model/game/TimeModel.h"
#include "logic/model/window/WindowModel.h"

Model::Model() {
    adapterModel_ = std::make_shared<AdapterModel>();

    windowModel_ = std::make_shared<WindowModel>();

    // TODO(building): contextMenuModel_ = std::make_shared<ContextMenuModel>();

    timeModel_ = std::make_shared<TimeModel>();

    // TODO(market): marketModel_ = std::make_shared<MarketModel>();

    // TODO(temple): unitModel_ = std::make_shared<UnitModelNew>();

    // TODO(event): dailyEventModel_ = std::make_shared<DailyEventModel>();

    buildingModel_ = std::make_shared<BuildingModelNew>();

    // TODO(rating): userModel_ = std::make_shared<UserModel>();

    // TODO(rating): ratingModel_ = std::make_shared<RatingModel>();

    preferencesModel_ = std::make_shared<PreferencesModel>();

    localeModel_ = std::make_shared<LocaleModel>();
}

void Model::resetModel() {
    windowModel_->removeAllStates();
    // TODO(event): dailyEventModel_->reset();
}

void Model::updateStaticData(const std::shared_ptr<go::VersionData>& /*data*/) {
    // TODO(market): marketModel_->updateStaticData with the bundle's market prices.

    // TODO(event): dailyEventModel_->updateDailyEventStatic with what a DailyEventDataConverter makes of the bundle.
}
