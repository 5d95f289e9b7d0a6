/*
 * Lets the player trade one resource for another out of a stock that the market refills with time.
 * The stock is not counted up on each tick: every resource has a resupply process on the market
 * building, and its start time, start value and speed give the amount at any moment. The tick adds
 * the processes that are missing, and a trade works out the stock, moves the resources and starts
 * the process over from what is left.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "market_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"

namespace sandbox {
namespace {

constexpr std::int64_t kMarketType = 43693771;
// A double, so that the division in stockOf keeps its fraction until the floor.
constexpr double kMsPerHour = 3'600'000;

/// What the market holds of each resource when its stock starts, how far it refills, and how fast.
struct Stock {
    cm::Resource resource;
    std::int64_t start;
    std::int64_t capacity;
    // Sent to the client both as a whole number and as a float; stockOf reads the float.
    double perHour;
};

// Untouched, wood and ore are full after 3 hours 20 minutes (4000 / 1200 and 3000 / 900), gold
// after 4 hours 10 minutes (2500 / 600). A resource without a row here gets no resupply process,
// and exchange refuses to sell what has none.
constexpr Stock kStocks[] = {
    {cm::WOOD, 4000, 8000, 1200},
    {cm::ORE, 3000, 6000, 900},
    {cm::GOLD, 1500, 4000, 600},
};

go::Building* marketOf(Realm& realm) {
    for (go::Building& building : *realm.city().mutable_building()) {
        // A market of level 0 does not count as standing yet. With several markets, the first one
        // holds the stock.
        if (building.buildingtypeid() == kMarketType && building.level() > 0) {
            return &building;
        }
    }
    return nullptr;
}

Process* resupplyOf(go::Building& market, cm::Resource resource) {
    for (Process& process : *market.mutable_processes()) {
        if (process.processtype() == pb::process::MARKET_RESUPPLY && process.spec() == resource) {
            return &process;
        }
    }
    return nullptr;
}

/// The stock as the client reckons it: it grows from its start at the first speed, up to the capacity.
std::int64_t stockOf(Realm& realm, const Process& process) {
    const std::int64_t elapsed = realm.nowMs() - process.starttimems();
    if (elapsed <= 0) {
        return process.startvalue();
    }
    const double rate = process.futurespeed_size() > 0 ? process.futurespeed(0).speedfloat() : 0;
    // Wood that started at 4000 stands at 4000 + 1200 x 5,400,000 / 3,600,000 = 5800 after an hour
    // and a half. After five hours it would be 10000, and the capacity holds it at 8000.
    const auto grown = process.startvalue() + static_cast<std::int64_t>(std::floor(rate * elapsed / kMsPerHour));
    return std::min(grown, process.maxcapacity());
}

/// Starts the resupply over from what is left, so the stock grows again from there.
void restart(Realm& realm, Process& process, std::int64_t stock) {
    process.set_starttimems(realm.nowMs());
    process.set_startvalue(stock);
    // Needs a speed in the process already, which is why keepMarketsSupplied adds one before it
    // calls this. The speed's time moves along with the start, so both tell of the same moment.
    process.mutable_futurespeed(0)->set_time(realm.nowMs());
}

/// A market gets its three resupply processes as soon as it stands.
void keepMarketsSupplied(Realm& realm) {
    go::Building* market = marketOf(realm);
    if (!market) {
        return;
    }
    proto::Update update;
    for (const Stock& stock : kStocks) {
        // A process that is there keeps its stock; setting it up again would refill the market on
        // every tick.
        if (resupplyOf(*market, stock.resource)) {
            continue;
        }
        Process& process = *market->add_processes();
        process.set_id("market:" + std::to_string(static_cast<int>(stock.resource)));
        process.set_ftid(process.id());
        process.set_processtype(pb::process::MARKET_RESUPPLY);
        process.set_buildingid(market->id());
        process.set_cityid(market->cityid());
        process.set_spec(stock.resource);
        process.set_maxcapacity(stock.capacity);
        pb::process::FutureSpeed& speed = *process.add_futurespeed();
        speed.set_time(realm.nowMs());
        speed.set_speed(static_cast<std::int64_t>(stock.perHour));
        speed.set_speedfloat(stock.perHour);
        restart(realm, process, stock.start);
        report(update, cm::ADD, process);
    }
    if (update.processes_size() > 0) {
        realm.pushUpdate(update);
    }
}

cm::Resource resourceOf(const cm::ResourceDescription& description) {
    // The number is checked before the cast, so an unknown one becomes RES_UNKNOWN and the trade
    // is refused.
    return description.type() == cm::OT_RESOURCE && cm::Resource_IsValid(static_cast<int>(description.spec()))
               ? static_cast<cm::Resource>(description.spec())
               : cm::RES_UNKNOWN;
}

/// Gives `value` of one resource for `valueDivider` of another, for each point, out of the market's stock.
void exchange(Realm& realm, const proto::MarketExchange_in& request, proto::MarketExchange_out& reply) {
    const pb::market::MarketPrice* price = findById(realm.world().data.market_prices(), request.price_id());
    go::Building* market = marketOf(realm);
    if (!price || !market || request.count() <= 0) {
        throw Refusal{cm::INCORRECTDATA};
    }
    const cm::Resource from = resourceOf(price->from());
    const cm::Resource to = resourceOf(price->to());
    Process* resupply = resupplyOf(*market, to);
    const std::int64_t spent = price->stat().value() * request.count();
    const std::int64_t received = std::int64_t{price->stat().valuedivider()} * request.count();
    // `to` needs no test of its own: an unknown resource has no resupply process. A price with
    // nothing on either side fails on the products.
    if (from == cm::RES_UNKNOWN || !resupply || spent <= 0 || received <= 0) {
        throw Refusal{cm::INCORRECTDATA};
    }
    const std::int64_t stock = stockOf(realm, *resupply);
    if (received > stock) {
        throw Refusal{cm::NOT_ENOUGH_RESOURCES};
    }
    // The trade is refused whole, not cut down to fit: with room for 500, a trade for 600 does not
    // go through.
    if (received > capacityOf(realm, to) - amountOf(realm, to)) {
        throw Refusal{cm::CAPACITY_PROBLEM};
    }
    proto::Update& update = *reply.mutable_update();
    // The refusals above come before anything is changed, and the payment before the gain, so a
    // payment that throws leaves the player nothing for free.
    pay(realm, {{from, spent}}, update);
    earn(realm, to, received, update);
    // Growth counts from the reduced stock: 5800 less 1000 sold starts again at 4800. Without this
    // the next reckoning would bring the sold goods back.
    restart(realm, *resupply, stock - received);
    report(update, cm::CHANGE, *resupply);
    reply.set_exchanged(received);
}

}  // namespace

void addMarket(Handlers& handlers) {
    handlers.on(exchange);
    handlers.onTick(keepMarketsSupplied);
}

}  // namespace sandbox
