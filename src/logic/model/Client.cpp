/*
 * Gives access to the game's models and services through one shared object, created on first use
 * and then updated by the scheduler. City listeners are attached to the informer of the current
 * city, and locations are classified from the map and the static data. Client data and exchanges
 * go out as commands or requests, whose answers are not handled here.
 */
#include "logic/model/Client.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"
#include "logic/command/AccountCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/content/ShaderCollection.h"
#include "logic/model/Country.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/map/MapJar.h"
#include "logic/net/Router.h"
#include "logic/platform/Settings.h"
#include "logic/ports/Walkers.h"
#include "logic/rules/StaticData.h"

namespace {

constexpr float kFirstUpdateDelay = 0.05f;
constexpr int kMemoryLogStepMb = 4;

int usedMemoryMb() {
    return static_cast<int>(engine::Director::instance().memoryInUse() / (1024 * 1024));
}

}  // namespace

Client* Client::sharedInstance() {
    // Listeners unregister from the models in their destructors, which may run at exit.
    [[clang::no_destroy]] static engine::Ref<Client> instance;
    if (!instance) {
        // Assigned before the setup steps, so that a call to sharedInstance made during them finds
        // this object instead of creating a second one.
        instance = engine::makeRef<Client>();
        instance->useDeviceAccount();
        engine::trace("User uuid - %s", instance->uuid_.c_str());
        instance->createModels();
        engine::Scheduler::instance().schedule(instance.get(), &Client::update, 0, engine::Scheduler::kForever,
                                               kFirstUpdateDelay);
    }
    return instance;
}

Settings* Client::getSettings() const {
    return Settings::sharedInstance();
}

ShaderCollection* Client::getShaderCollection() const {
    return &ShaderCollection::current();
}

ContentManager* Client::getContentManager() const {
    return ContentManager::installed();
}

City* Client::getCityById(int id) const {
    return fakeCountry_->CityByID(id);
}

City* Client::getRealCityById(int id) const {
    return realCountry_->CityByID(id);
}

// The listener methods below use this city, from fakeCountry_; getCurRealCity looks up the same id
// in realCountry_.
City* Client::getCurCity() const {
    return getCityById(curCityId_);
}

City* Client::getCurRealCity() const {
    return getRealCityById(curCityId_);
}

// The listener joins the city that is current at the time of the call. Nothing here moves it when
// curCityId_ changes, and removeCityListner looks only at the city current by then and at the
// empty one.
void Client::addCityListner(CityChangeInterface* listener) {
    getCurCity()->getInformer()->addListner(listener);
}

void Client::removeCityListner(CityChangeInterface* listener) {
    getCurCity()->getInformer()->removeListner(listener);
    // It may have come before there was a city.
    City::emptyCity->getInformer()->removeListner(listener);
}

// Registers the listener and then replays the city's present state: the building list, each
// building's processes, the resource amounts and last the maximums. The replay goes through the
// informer and not straight to the listener, so listeners added earlier may hear it too.
void Client::addCityListnerWithInform(CityChangeInterface* listener) {
    addCityListner(listener);
    City* city = getCurCity();
    if (city == City::emptyCity) {
        return;
    }
    CityChangeInformer* informer = city->getInformer();
    informer->onBuildingsList(city->getBuildings());
    for (Building* building : city->getBuildings()) {
        informer->onChangeProcesses(building);
    }
    // The list only supplies the resources; the amount reported is what getCurrentAmount gives,
    // not the stored value.
    for (const auto& [resource, stored] : city->getResourcesList()) {
        informer->onResAmountChange(resource, city->getCurrentAmount(cm::OT_RESOURCE, resource));
    }
    for (const auto& [resource, maximum] : city->getMaxResourcesList()) {
        informer->onMaxResAmountChange(resource, maximum);
    }
}

// The first test that fits decides, so their order is a ranking. A camp type of quality 4 that
// also has a cave type is LOCATION_ELITE_CAMP; with quality 3 it is LOCATION_CAVE, and with an
// expedition type it is LOCATION_EXPEDITION at any quality.
Client::LocationType Client::getLocationTypeByID(int64_t locationId) const {
    constexpr int kBestOrdinaryQuality = 3;

    if (morwickWorldModel_->getMorwickById(locationId)) {
        return LOCATION_FORTRESS;
    }
    const cm::Location* location = StaticData::find(mapJar_->getLocations(), locationId);
    if (!location) {
        return LOCATION_UNKNOWN;
    }
    const go::TowerType* camp = StaticData::find(staticData_->getCampTypeMap(), location->citytypeid());
    // A location on the map whose type is not among the camp types is taken for a city.
    if (!camp) {
        return LOCATION_CITY;
    }
    if (camp->expeditiontypeid() != 0) {
        return LOCATION_EXPEDITION;
    }
    if (camp->quality() > kBestOrdinaryQuality) {
        return LOCATION_ELITE_CAMP;
    }
    if (camp->cavetypeid() != 0) {
        return LOCATION_CAVE;
    }
    return camp->canbecaptured() ? LOCATION_CAPTURABLE_CAMP : LOCATION_CAMP;
}

void Client::loadClientData() {
    gameCommand::GetClientData::create()->execute(false);
}

void Client::saveClientData() {
    gameCommand::SetClientData* command = gameCommand::SetClientData::create(clientData_);
    command->execute(false);
    // Remembers the highest request number among the saves; max keeps it from going back.
    lastClientDataSave_ = std::max(lastClientDataSave_, command->getRequestNumber());
}

bool Client::Exchange(int cityId, cm::Resource resource, int64_t count) {
    proto::Exchange_in request;
    request.set_cityid(cityId);
    request.set_resource(resource);
    request.set_count(count);
    Router::sharedInstance()->send(proto::Exchange, request);
    // True only means that the request was handed to the router, not that the exchange took place.
    return true;
}

void Client::update(float seconds) {
    Walkers::get().update(seconds);
}

void Client::stop() {
    // Ends the updates for good as far as sharedInstance is concerned, since it schedules them
    // only when it creates the object.
    engine::Scheduler::instance().unscheduleAll(this);
}

void Client::purgeCachedData() {
    const int before = usedMemoryMb();
    engine::trace("Application did receive memory warning. Memory used: %d mb", before);
    engine::Director::instance().purgeCaches();
    // Both figures are cut to whole megabytes, and the result is negative if the use grew in the
    // meantime.
    engine::trace("Memory freed: %d mb", before - usedMemoryMb());
}

void Client::logUsedMemory() {
    // Compares with the last logged value, not the last measured one, so a slow creep is logged
    // too: after 200 MB, 203 is passed over and 204 is logged.
    if (const int used = usedMemoryMb(); std::abs(used - loggedMemoryMb_) >= kMemoryLogStepMb) {
        loggedMemoryMb_ = used;
        engine::trace("Memory used: %d mb", used);
    }
}
