#pragma once

#include <cstdint>
#include <memory>

#include "logic/model/hospital/UnitModelNew.h"
#include "logic/net/ServerRequest.h"

/// Heals and gives up the wounded. The outcome shows only in the next list that the server pushes.
class UnitServerDelegate {
public:
    UnitServerDelegate(const std::shared_ptr<GameServerTransceiver>& transceiver,
                       std::shared_ptr<GameServerNotificationParser> parser, std::shared_ptr<UnitModelNew> unitModel);

    /// These two send nothing for null.
    void healUnit(const std::shared_ptr<HospitalUnit>& pack, int64_t expectedPrice) const;
    void refuseHealUnit(const std::shared_ptr<HospitalUnit>& pack) const;
    void healUnitVector(const UnitModelNew::HospitalUnits& packs, int64_t expectedPrice) const;

private:
    static int64_t generateHospitalUnitId();
    void updateHospitalUnits(const std::shared_ptr<proto::UpdateHospitalInfo_ntfc_task>& task);

    std::shared_ptr<UnitModelNew> unitModel_;
    ServerRequest<proto::HealUnits_in, proto::HealUnits_out> healRequest_;
    ServerRequest<proto::RefuseHealUnits_in, proto::RefuseHealUnits_out> refuseHealRequest_;
    ServerNotification<proto::UpdateHospitalInfo_ntfc_task> hospitalInfoNotification_;
};
