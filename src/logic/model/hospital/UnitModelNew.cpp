/*
 * Keeps the packs of wounded units from the latest list and drops expired ones when the list is
 * read, by a time that is handed in from outside. Display data for a unit type comes separately,
 * from the static rules.
 */
#include "logic/model/hospital/UnitModelNew.h"

#include "logic/rules/StaticData.h"

void UnitModelNew::updateHospitalUnits(HospitalUnits units) {
    hospitalUnits_ = std::move(units);
    unitsUpdated.emit();
}

void UnitModelNew::filterAvailableHospitalUnits() {
    // The limit itself counts as expired: availableUntil 5000 goes at time 5000.
    std::erase_if(hospitalUnits_, [this](const auto& pack) { return pack->availableUntil <= currentTime_; });
}

UnitModelNew::HospitalUnits UnitModelNew::retrieveHospitalUnits() {
    filterAvailableHospitalUnits();
    return hospitalUnits_;
}

std::shared_ptr<UnitStaticData> UnitModelNew::getUnitStaticData(int64_t unitTypeId) const {
    auto data = std::make_shared<UnitStaticData>();
    data->unitTypeId = unitTypeId;
    data->unique = isUnitUnique(unitTypeId);
    if (const auto* type = StaticData::find(StaticData::current().getUnitTypes(), unitTypeId)) {
        data->titleId = type->titleid();
        data->pictureName = type->baseresourcename().empty() ? "" : type->baseresourcename() + ".png";
    }
    return data;
}

bool UnitModelNew::isUnitUnique(int64_t unitTypeId) const {
    return StaticData::current().isUnitUnique(unitTypeId);
}
