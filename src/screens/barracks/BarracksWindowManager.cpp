/*
 * Turns the unit types of one building into the sorted rows of the barracks window and keeps those
 * rows in step. The building id must be set before `refresh`, which throws the old rows away and
 * builds new ones that report back here. A row's report is then answered by a change to the other
 * rows: one that starts choosing sends the rest back, and an ended training is passed on to them.
 */
#include "screens/barracks/BarracksWindowManager.h"

#include <algorithm>

#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Model.h"
#include "logic/model/stat/Technology.h"
#include "logic/rules/StaticData.h"
#include "ui/window/frame/WindowBasisManager.h"

// The basis manager is built from `model_`, since `model` has been moved from by then; this relies
// on `model_` being declared first. The model must not be null.
BarracksWindowManager::BarracksWindowManager(std::shared_ptr<Model> model)
    : model_(std::move(model)),
      basisManager_(std::make_shared<WindowBasisManager>(model_->getWindowModel(), WindowState::BARRACKS)) {
    basisManager_->setTitleId(kTitleText);
}

void BarracksWindowManager::refresh() {
    cellManagerVector_.clear();
    Client& client = *Client::sharedInstance();
    Building* building = client.getCurCity()->getBuildingByID(static_cast<int>(buildingId_));
    if (!building) {
        LOG_ERROR("Can't refresh barracks window manager because building %lld not found",
                  static_cast<long long>(buildingId_));
        // The list was cleared above, so an unknown building leaves the window without rows
        // instead of with those of the last one.
        return;
    }
    for (const int64_t unitTypeId : building->getBuildingType().unittypeids()) {
        const pb::unit::UnitType* type = StaticData::find(StaticData::current().getUnitTypes(), unitTypeId);
        if (!type) {
            LOG_WARNING("Skip creation barracks window cell manager because unit type %lld not found",
                        static_cast<long long>(unitTypeId));
            continue;
        }
        mclient::Technology* technology = client.getCountry()->TechByID(type->technologyid());
        if (!technology) {
            LOG_WARNING("Skip creation barracks window cell manager because technology %lld not found",
                        static_cast<long long>(type->technologyid()));
            continue;
        }
        auto row = std::make_shared<BarracksCellManager>(model_, *type, technology, building);
        // `shared_from_this` needs this manager to be held by a `shared_ptr` already, so `refresh`
        // can't run from its constructor. The weak pointer keeps rows and manager from owning each
        // other.
        row->addObserver(std::weak_ptr<BarracksCellManagerObserver>(shared_from_this()));
        cellManagerVector_.push_back(std::move(row));
    }
    // Sorters 5, 9, 5 become 9, 5, 5, and the two equal rows keep the building's order.
    std::ranges::stable_sort(cellManagerVector_, std::ranges::greater{}, &BarracksCellManager::getSorter);
}

void BarracksWindowManager::changeState(std::shared_ptr<BarracksCellManager> row, BarracksCellManager::State state) {
    if (state != BarracksCellManager::CHOOSING) {
        return;
    }
    for (const auto& other : cellManagerVector_) {
        if (other != row && other->getState() == BarracksCellManager::CHOOSING) {
            other->setState(BarracksCellManager::READY);
        }
    }
}

void BarracksWindowManager::trainingEnded(const BarracksCellManager& row, const pb::process::Process& training,
                                          int64_t spec) {
    // Mends the Train of another unit's row, which asked to speed up the training that the speed-up had just ended.
    for (const auto& other : cellManagerVector_) {
        if (other.get() != &row) {
            other->holdEnd(training, spec);
        }
    }
}
