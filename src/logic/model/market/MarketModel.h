#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "market.pb.h"

#include "engine/base/Signal.h"

/// One exchange rate: each point costs `value` of one resource and gives `valueDivider` of the other.
struct MarketPrice {
    int64_t id = -1;
    int64_t value = 1;
    int64_t valueDivider = 1;
};

/// The market's exchange rates. `gameCommand::MarketExchangeCommand` makes an exchange.
class MarketModel {
public:
    /// The server has answered an exchange, for better or worse.
    engine::Signal<> exchangeCompleted;

    void updateStaticData(const google::protobuf::RepeatedPtrField<pb::market::MarketPrice>& records);
    /// One to one, with id -1, for a pair without a rate.
    MarketPrice getPrice(cm::Resource from, cm::Resource to) const;
    void exchangeComplete() { exchangeCompleted.emit(); }

    static cm::Resource getResourceTypeByDescription(const cm::ResourceDescription& description);

private:
    std::map<std::pair<cm::Resource, cm::Resource>, MarketPrice> prices_;
};
