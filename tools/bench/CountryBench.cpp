/*
 * Times how the client builds a country out of its protocol message, for a small city and for one
 * ten times as large, to show how the cost grows with the number of buildings. The rules are set
 * before any build, with types whose modifiers reach across two groups. Both countries are made
 * once and reused, and the seconds of all iterations are summed before the ratio is taken.
 */
#include <chrono>

#include <benchmark/benchmark.h>

#include "bench/Marks.h"
#include "logic/model/Client.h"
#include "logic/rules/StaticData.h"

namespace {

constexpr int64_t kHallType = 1;
constexpr int kTypes = 10;
constexpr int64_t kHallGroup = 1;
constexpr int64_t kBuildingGroup = 2;

/// Every building raises the hall's capacity, and the hall speeds up every building.
go::VersionData makeRules() {
    go::VersionData data;
    for (int64_t id = 1; id <= kTypes; ++id) {
        const bool isHall = id == kHallType;
        go::BuildingType* type = data.add_buildingtypes();
        type->set_id(id);
        for (int level = 0; level < 10; ++level) {
            auto* step = type->add_levelsteps();
            step->set_level(level);
            // Takes each number from CAPACITY to WOOD_CAPACITY, both included, so a step has a
            // base value for each: 500 at level 5, 0 at level 0.
            for (int name = pb::statvalue::CAPACITY; name <= pb::statvalue::WOOD_CAPACITY; ++name) {
                auto* value = step->add_stats();
                value->set_statname(static_cast<pb::statvalue::StatName>(name));
                value->set_valuetype(cm::BASE);
                value->set_value(100 * level);
            }
            auto* mod = step->add_mods();
            mod->add_filrer()->set_whereid(isHall ? kBuildingGroup : kHallGroup);
            *mod->mutable_value() = step->stats(0);
            // The modifier is a copy of the step's first stat, so it keeps that stat's type and
            // amount, 500 at level 5, and only the name changes.
            mod->mutable_value()->set_statname(isHall ? pb::statvalue::PRODUCTIVITY : pb::statvalue::GOLD_CAPACITY);
        }
        auto* link = data.add_grouplinks();
        link->set_groupid(isHall ? kHallGroup : kBuildingGroup);
        link->set_objecttype(cm::OT_BUILDING);
        link->set_spec(id);
    }
    return data;
}

go::Country makeCountry(int buildings) {
    go::Country country;
    go::City* city = country.add_cities();
    city->set_id(1);
    for (int id = 0; id < buildings; ++id) {
        go::Building* building = city->add_building();
        building->set_id(id);
        building->set_cityid(1);
        building->set_level(5);
        // Building 0 is the only hall. The others spread over types 2 to 10: id 1 gets 2 + 1 % 9 =
        // 3, and id 9 gets 2.
        building->set_buildingtypeid(id == 0 ? kHallType : 2 + id % (kTypes - 1));
    }
    return country;
}

double secondsToBuild(const go::Country& country) {
    // An empty country takes the former one's place and the pool is drained before the clock
    // starts, to keep that clearing out of the measured time.
    Client::sharedInstance()->initCountry({});
    engine::drainAutoreleasePool();
    const auto start = std::chrono::steady_clock::now();
    Client::sharedInstance()->initCountry(country);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// `large_over_small` is a city of 300 buildings against one of 30; it should stay below 15.
void country(benchmark::State& state) {
    StaticData::current().set(makeRules());
    const go::Country small = makeCountry(30);
    const go::Country large = makeCountry(300);
    double smallSeconds = 0;
    double largeSeconds = 0;
    for (auto _ : state) {
        smallSeconds += secondsToBuild(small);
        const double seconds = secondsToBuild(large);
        largeSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    // With ten times the buildings, linear growth gives about 10 and quadratic growth nears 100.
    state.counters["large_over_small"] = largeSeconds / smallSeconds;
    checkMarks(state, {{"large_over_small", 15}});
}

BENCHMARK(country)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
