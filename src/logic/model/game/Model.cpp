/*
 * Creates the shared models of the window framework, clears some of them on a reset and passes new
 * static data to two of them.
 */
#include "logic/model/game/Model.h"

#include "logic/model/event/DailyEventDataConverter.h"
#include "logic/model/game/AdapterModel.h"
#include "logic/model/game/BuildingModelNew.h"
#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/PreferencesModel.h"
#include "logic/model/game/TimeModel.h"
#include "logic/model/hospital/UnitModelNew.h"
#include "logic/model/market/MarketModel.h"
#include "logic/model/rating/RatingModel.h"
#include "logic/model/rating/UserModel.h"
#include "logic/model/window/ContextMenuModel.h"
#include "logic/model/window/WindowModel.h"

Model::Model() {
    // The models are created without arguments and get no reference to each other here; Mediator
    // links them afterwards.
    adapterModel_ = std::make_shared<AdapterModel>();
    windowModel_ = std::make_shared<WindowModel>();

    contextMenuModel_ = std::make_shared<ContextMenuModel>();
    timeModel_ = std::make_shared<TimeModel>();
    marketModel_ = std::make_shared<MarketModel>();
    unitModel_ = std::make_shared<UnitModelNew>();
    dailyEventModel_ = std::make_shared<DailyEventModel>();
    buildingModel_ = std::make_shared<BuildingModelNew>();
    userModel_ = std::make_shared<UserModel>();
    ratingModel_ = std::make_shared<RatingModel>();
    preferencesModel_ = std::make_shared<PreferencesModel>();
    localeModel_ = std::make_shared<LocaleModel>();
}

// The models are emptied in place and not replaced, so pointers and signal connections held
// elsewhere stay valid. Only windows and daily events are cleared here; the other models are not
// touched.
void Model::resetModel() {
    windowModel_->removeAllStates();
    dailyEventModel_->reset();
}

void Model::updateStaticData(const std::shared_ptr<go::VersionData>& data) {
    // The data is dereferenced without a check, so callers must pass a loaded bundle.
    marketModel_->updateStaticData(data->market_prices());
    // The daily event model does not read the bundle itself; the converter first turns it into the
    // model's own form.
    dailyEventModel_->updateDailyEventStatic(DailyEventDataConverter::convertDailyEventStaticVector(data));
}
