/*
 * Owns one instance of each model that the window framework shares and hands them out as shared
 * pointers. The models are made in the constructor and stay the same objects for the lifetime of
 * this one, so mediators and services can keep the pointers they fetched. Resetting and updating
 * static data work on those same objects.
 */
#pragma once

#include <memory>

// The class only names these types in shared pointers, so declarations are enough and a change in
// one model's header does not rebuild every user of this one. Callers include the header of the
// model they use.
class AdapterModel;
class BuildingModelNew;
class ContextMenuModel;
class DailyEventModel;
class LocaleModel;
class MarketModel;
class PreferencesModel;
class RatingModel;
class TimeModel;
class UnitModelNew;
class UserModel;
class WindowModel;

namespace go {
// Declared only, since updateStaticData takes it by shared pointer; the full type is needed just
// where its fields are read.
class VersionData;
}

/// The models that the managers of the window framework share.
class Model : public std::enable_shared_from_this<Model> {
public:
    // Fills every pointer below, so the getters do not return null afterwards.
    Model();

    std::shared_ptr<AdapterModel> getAdapterModel() const { return adapterModel_; }
    std::shared_ptr<WindowModel> getWindowModel() const { return windowModel_; }
    std::shared_ptr<ContextMenuModel> getContextMenuModel() const { return contextMenuModel_; }
    std::shared_ptr<TimeModel> getTimeModel() const { return timeModel_; }
    std::shared_ptr<MarketModel> getMarketModel() const { return marketModel_; }
    std::shared_ptr<UnitModelNew> getUnitModel() const { return unitModel_; }
    std::shared_ptr<DailyEventModel> getDailyEventModel() const { return dailyEventModel_; }
    std::shared_ptr<BuildingModelNew> getBuildingModel() const { return buildingModel_; }
    std::shared_ptr<UserModel> getUserModel() const { return userModel_; }
    std::shared_ptr<RatingModel> getRatingModel() const { return ratingModel_; }
    std::shared_ptr<PreferencesModel> getPreferencesModel() const { return preferencesModel_; }
    std::shared_ptr<LocaleModel> getLocaleModel() const { return localeModel_; }

    /// Forgets what belongs to one login.
    void resetModel();
    /// Gives a freshly loaded bundle to the models that read static data of their own.
    void updateStaticData(const std::shared_ptr<go::VersionData>& data);

private:
    // Destroyed in reverse order of declaration, though a model lives on while someone else still
    // holds a pointer to it.
    std::shared_ptr<AdapterModel> adapterModel_;
    std::shared_ptr<WindowModel> windowModel_;
    std::shared_ptr<ContextMenuModel> contextMenuModel_;
    std::shared_ptr<TimeModel> timeModel_;
    std::shared_ptr<MarketModel> marketModel_;
    std::shared_ptr<UnitModelNew> unitModel_;
    std::shared_ptr<DailyEventModel> dailyEventModel_;
    std::shared_ptr<BuildingModelNew> buildingModel_;
    std::shared_ptr<UserModel> userModel_;
    std::shared_ptr<RatingModel> ratingModel_;
    std::shared_ptr<PreferencesModel> preferencesModel_;
    std::shared_ptr<LocaleModel> localeModel_;
};
