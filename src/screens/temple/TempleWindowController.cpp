/*
 * Carries out the temple window's presses. A selection goes to the manager, which rebuilds the
 * lower table's data; closing removes a state from the window model; healing and giving up look
 * the packs up in the manager and send them to the server delegate. The displayed data is not
 * changed after a request.
 */
#include "screens/temple/TempleWindowController.h"

#include "logic/core/Logger.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Model.h"
#include "logic/model/hospital/UnitServerDelegate.h"
#include "logic/model/window/WindowModel.h"
#include "logic/net/Server.h"
#include "screens/temple/TempleWindowManager.h"

TempleWindowController::TempleWindowController(const std::shared_ptr<TempleWindowManager>& manager,
                                               const std::shared_ptr<Model>& model,
                                               std::shared_ptr<ExternalService> externalService)
    : manager_(manager),
      windowModel_(model->getWindowModel()),
      unitServerDelegate_(externalService->getServer()->getUnitServerDelegate()) {}

void TempleWindowController::aggregatorItemSelect(int64_t unitTypeId) const {
    LOG_INFO("Unit aggregator is selected with unit type id %lld", static_cast<long long>(unitTypeId));
    // The manager emits its selection signal within this call, so connected views have been told
    // when it returns.
    manager_->selectUnit(unitTypeId);
}

void TempleWindowController::closeWindow() const {
    windowModel_->removeState(WindowState::TEMPLE);
}

void TempleWindowController::healthSelectedUnits() const {
    LOG_INFO("Health selected units button is pressed");
    // The packs and their price come from one and the same list, so the sum sent belongs to
    // exactly the packs sent.
    const auto packs = manager_->getHospitalUnitsVector(manager_->getSelectedUnitTypeId());
    unitServerDelegate_->healUnitVector(packs, manager_->calculatePriceHealHospitalUnitsVector(packs));
}

void TempleWindowController::healHospitalUnit(int64_t hospitalUnitId) const {
    LOG_INFO("Health button is pressed for hospital unit type id %lld", static_cast<long long>(hospitalUnitId));
    const auto pack = manager_->getHospitalUnit(hospitalUnitId);
    // The row's id may date from before the latest rebuild, which forgets all packs that the new
    // list lacks.
    if (!pack) {
        LOG_WARNING("Hospital unit %lld is gone, nothing is healed", static_cast<long long>(hospitalUnitId));
        return;
    }
    // The price is worked out anew at the press, not read back from the row's text.
    unitServerDelegate_->healUnit(pack, manager_->calculatePriceHealHospitalUnit(pack));
}

void TempleWindowController::refuseHealHospitalUnit(int64_t hospitalUnitId) const {
    LOG_INFO("Refuse health button is pressed for hospital unit type id %lld", static_cast<long long>(hospitalUnitId));
    const auto pack = manager_->getHospitalUnit(hospitalUnitId);
    if (!pack) {
        LOG_WARNING("Hospital unit %lld is gone, nothing is given up", static_cast<long long>(hospitalUnitId));
        return;
    }
    unitServerDelegate_->refuseHealUnit(pack);
}
