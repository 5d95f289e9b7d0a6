#include <chrono>
#include <random>

#include <benchmark/benchmark.h>
#include <google/protobuf/io/gzip_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <malloc.h>

#include "bench/Marks.h"
#include "logic/rules/StaticData.h"

namespace {

namespace io = google::protobuf::io;

constexpr size_t kBundleBytes = 10'000'000;

/// A compressed bundle of texts, buildings with many levels, units and group links, with ids in no order.
std::string makeBundle() {
    std::mt19937 random(1);
    const auto anyId = [&] { return random() % 50'000'000; };

    go::VersionData data;
    while (data.ByteSizeLong() < kBundleBytes) {
        for (int i = 0; i < 50; ++i) {
            go::BuildingType* building = data.add_buildingtypes();
            building->set_id(anyId());
            building->set_baseresourcename("building_" + std::to_string(building->id()));
            for (int level = 0; level < 20; ++level) {
                auto* step = building->add_levelsteps();
                step->set_level(level);
                for (int stat = 0; stat < 8; ++stat) {
                    step->add_stats()->set_value(random() % 100000);
                }
            }
            data.add_unittypes()->set_id(anyId());
            for (int j = 0; j < 10; ++j) {
                auto* text = data.add_locstrings();
                text->set_locid(anyId());
                text->set_textdata("A line of about the usual length, number " + std::to_string(text->locid()));
                auto* link = data.add_grouplinks();
                link->set_groupid(anyId() % 500);
                link->set_spec(building->id());
            }
        }
    }

    std::string bytes;
    io::StringOutputStream sink(&bytes);
    io::GzipOutputStream gzip(&sink);
    data.SerializePartialToZeroCopyStream(&gzip);
    gzip.Close();
    return bytes;
}

/// `load_over_parse` is the whole load against the bare inflation and parse of the same bytes; it should be at
/// most 1.25.
void staticData(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string bytes = makeBundle();
    std::chrono::duration<double> parsing{}, loading{};

    for (auto _ : state) {
        // As at launch, the parse and the store both start from memory that the process has not touched.
        malloc_trim(0);
        StaticData store;
        go::VersionData data;

        const auto start = Clock::now();
        io::ArrayInputStream source(bytes.data(), static_cast<int>(bytes.size()));
        io::GzipInputStream gzip(&source);
        if (!data.ParsePartialFromZeroCopyStream(&gzip)) {
            state.SkipWithError("the bundle does not parse");
            return;
        }
        parsing += Clock::now() - start;
        // As the start-up does, the store takes the records over and the rule models read them from there.
        const auto types = store.setTakingRecords(data);
        const std::chrono::duration<double> total = Clock::now() - start;

        loading += total;
        state.SetIterationTime(total.count());
    }
    state.counters["load_over_parse"] = loading / parsing;
    checkMarks(state, {{"load_over_parse", 1.25}});
}

BENCHMARK(staticData)->Name("static_data")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
