/*
 * Copies a price id and a count, both unchecked, into a protobuf request, and returns the command
 * that will carry it.
 */
#pragma once

#include <cstdint>

#include "market_command.pb.h"

#include "logic/command/Command.h"

namespace gameCommand {

struct MarketExchangeCommand : Command<MarketExchangeCommand, proto::MarketExchange, proto::MarketExchange_in> {
    static MarketExchangeCommand* createMarketCommand(int64_t priceId, int64_t count) {
        In in;
        in.set_price_id(priceId);
        in.set_count(count);
        return make(in);
    }
};

}  // namespace gameCommand
