/*
 * Turns packs of wounded units into heal and refuse requests, and turns the hospital list that the
 * server pushes into packs for the unit model. Sending a request changes nothing in the model; its
 * list is replaced when the next notification arrives.
 */
#include "logic/model/hospital/UnitServerDelegate.h"

namespace {

// Serves both request types, which share the same unit fields. The pack's own id stays out, since
// it is made on the client; the record carries type, count and expiry. Packs must not be null.
template <class Request>
Request requestFor(const UnitModelNew::HospitalUnits& packs) {
    Request request;
    request.set_reqnum(0);
    for (const auto& pack : packs) {
        pb::hospital::HospitalUnit& record = *request.add_units();
        record.mutable_unit()->set_unittypeid(pack->unitTypeId);
        record.mutable_unit()->set_count(pack->count);
        record.set_available_until(pack->availableUntil);
    }
    return request;
}

}  // namespace

// The callback holds a bare `this`, so the delegate must stay at one address while notifications
// can arrive.
UnitServerDelegate::UnitServerDelegate(const std::shared_ptr<GameServerTransceiver>& transceiver,
                                       std::shared_ptr<GameServerNotificationParser> parser,
                                       std::shared_ptr<UnitModelNew> unitModel)
    : unitModel_(std::move(unitModel)),
      healRequest_(transceiver, proto::HealUnits),
      refuseHealRequest_(transceiver, proto::RefuseHealUnits),
      hospitalInfoNotification_(std::move(parser), proto::UpdateHospitalInfo_ntfc,
                                std::bind_front(&UnitServerDelegate::updateHospitalUnits, this)) {}

void UnitServerDelegate::healUnit(const std::shared_ptr<HospitalUnit>& pack, int64_t expectedPrice) const {
    if (pack) {
        healUnitVector({pack}, expectedPrice);
    }
}

void UnitServerDelegate::healUnitVector(const UnitModelNew::HospitalUnits& packs, int64_t expectedPrice) const {
    auto request = requestFor<proto::HealUnits_in>(packs);
    request.set_expected_price(expectedPrice);
    healRequest_.send(request);
}

void UnitServerDelegate::refuseHealUnit(const std::shared_ptr<HospitalUnit>& pack) const {
    if (pack) {
        refuseHealRequest_.send(requestFor<proto::RefuseHealUnits_in>({pack}));
    }
}

// Ids run on across lists: three packs get 1 to 3, and the same three pushed again get 4 to 6.
int64_t UnitServerDelegate::generateHospitalUnitId() {
    static int64_t lastId = 0;
    return ++lastId;
}

void UnitServerDelegate::updateHospitalUnits(const std::shared_ptr<proto::UpdateHospitalInfo_ntfc_task>& task) {
    UnitModelNew::HospitalUnits packs;
    for (const pb::hospital::HospitalUnit& record : task->units()) {
        packs.push_back(std::make_shared<HospitalUnit>(HospitalUnit{
            generateHospitalUnitId(), record.unit().unittypeid(), record.unit().count(), record.available_until()}));
    }
    unitModel_->updateHospitalUnits(std::move(packs));
}
