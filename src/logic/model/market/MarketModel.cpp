/*
 * Holds the exchange rates in a map keyed by the ordered pair of resources and refilled whole from
 * the static data, so a rate in one direction says nothing of the way back.
 */
#include "logic/model/market/MarketModel.h"

#include "logic/core/Logger.h"

void MarketModel::updateStaticData(const google::protobuf::RepeatedPtrField<pb::market::MarketPrice>& records) {
    prices_.clear();
    for (const pb::market::MarketPrice& record : records) {
        // A later record for the same pair replaces the earlier one. A side that is not a resource
        // enters the key as RES_UNKNOWN.
        prices_[{getResourceTypeByDescription(record.from()), getResourceTypeByDescription(record.to())}] = {
            record.id(), record.stat().value(), record.stat().valuedivider()};
    }
}

MarketPrice MarketModel::getPrice(cm::Resource from, cm::Resource to) const {
    if (const auto found = prices_.find({from, to}); found != prices_.end()) {
        return found->second;
    }
    LOG_ERROR("Exchange price of resources (from %d to %d) not found", from, to);
    return {};
}

cm::Resource MarketModel::getResourceTypeByDescription(const cm::ResourceDescription& description) {
    return description.type() == cm::OT_RESOURCE ? static_cast<cm::Resource>(description.spec()) : cm::RES_UNKNOWN;
}
