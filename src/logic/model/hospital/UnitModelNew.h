#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Signal.h"

/// A pack of wounded units of one type.
struct HospitalUnit {
    /// The client's own, and good only until the next list.
    int64_t id = 0;
    int64_t unitTypeId = 0;
    int count = 0;
    /// The server time until which the pack can be healed.
    int64_t availableUntil = 0;
};

struct UnitStaticData {
    int64_t unitTypeId = 0;
    /// -1 for an unknown type.
    int64_t titleId = -1;
    std::string pictureName;
    bool unique = false;
};

/// The wounded that wait in the hospital. The server pushes the whole list; it is never asked for.
class UnitModelNew {
public:
    using HospitalUnits = std::vector<std::shared_ptr<HospitalUnit>>;

    engine::Signal<> unitsUpdated;

    void updateCurrentTime(int64_t serverTimeMs) { currentTime_ = serverTimeMs; }
    void updateHospitalUnits(HospitalUnits units);
    /// Drops the expired packs, without a signal.
    void filterAvailableHospitalUnits();
    HospitalUnits retrieveHospitalUnits();

    std::shared_ptr<UnitStaticData> getUnitStaticData(int64_t unitTypeId) const;
    bool isUnitUnique(int64_t unitTypeId) const;

private:
    HospitalUnits hospitalUnits_;
    int64_t currentTime_ = 0;
};
