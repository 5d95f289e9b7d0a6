/*
 * Connects the game logic to the city's scene: the logic calls the CityViews and ProcessViews
 * ports, and the classes here pass those calls on to the real views. The first port is handed the
 * view itself, while the second gets only a city and a building id and has to find the view
 * through the model. Neither class keeps any state.
 */
#include "screens/city/building/BuildingViews.h"

#include "engine/layout/LayoutRegistry.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/ports/CityViews.h"
#include "logic/ports/ProcessViews.h"
#include "screens/city/CityView.h"
#include "screens/city/building/BuildingEffects.h"
#include "screens/city/building/CityBuildingView.h"

using pb::process::Process;

namespace {

class SceneCityViews : public CityViews {
    void updateByServerTime(CityView* scene, int64_t serverTimeMs) override { scene->updateByServerTime(serverTimeMs); }

    void setID(CityBuildingView* view, int buildingId) override {
        // The tag repeats the building's id, so the two have to change together for the view to be
        // found by its tag.
        view->setID(buildingId);
        view->setTag(buildingId);
    }
    void updateView(CityBuildingView* view) override { view->updateView(); }
    void setCollectIcon(CityBuildingView* view, cm::Resource resource, CollectBubble bubble) override {
        // The cast carries the bare number across, so CollectBubble and BubbleType must keep the
        // same values for the same bubbles.
        view->setCollectIcon(resource, static_cast<CityBuildingBubble::BubbleType>(bubble));
    }
    void onCollected(CityBuildingView* view, int64_t amount, cm::Resource resource) override {
        view->onCollected(amount, resource);
    }
    void processChangeInform(CityBuildingView* view, const Process* stored, const go::UpdateProcess& update) override {
        view->processChangeInform(stored, update);
    }
    void updateProcessView(CityBuildingView* view, const Process& process, int64_t serverTimeMs) override {
        view->updateProcessView(process, serverTimeMs);
    }
    void removeProcessView(CityBuildingView* view, const Process& process) override {
        view->removeProcessView(process);
    }
    void setProcessID(CityBuildingView* view, const std::string& oldId, const std::string& newId) override {
        view->setProcessID(oldId, newId);
    }
};

class SceneProcessViews : public ProcessViews {
    // Goes from city to building to view and gives null as soon as one of them is missing, which
    // the callers take as nothing to update.
    static CityBuildingView* viewOf(int cityId, int buildingId) {
        const City* city = Client::sharedInstance()->getCityById(cityId);
        const Building* building = city ? city->getBuildingByID(buildingId) : nullptr;
        return building ? building->getBuildingView() : nullptr;
    }

    void updateProcessView(int cityId, int buildingId, const Process& process, int64_t serverTimeMs) override {
        if (CityBuildingView* view = viewOf(cityId, buildingId)) {
            view->updateProcessView(process, serverTimeMs);
        }
    }
    void removeProcessView(int cityId, int buildingId, const Process& process) override {
        if (CityBuildingView* view = viewOf(cityId, buildingId)) {
            view->removeProcessView(process);
        }
    }
};

}  // namespace

// Has to run before the first BuildingEffects::Load, which asks for its layout by the same name as
// is registered here, and before the logic uses either port.
void registerBuildingViews() {
    engine::LayoutRegistry::instance().add<BuildingEffects>("BuildingEffects");
    CityViews::install<SceneCityViews>();
    ProcessViews::install<SceneProcessViews>();
}
