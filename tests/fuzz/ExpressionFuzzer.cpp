// Downloaded expressions: each line through one evaluator, so that variables carry over, and the whole text as the
// condition of an action. A bad expression may only end in the evaluator's error.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/Random.h"
#include "logic/core/Parser.h"
#include "logic/rules/RestrictParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Random::seed(1);

    Parser parser;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        try {
            parser.Evaluate(std::string(text.substr(start, end - start)));
        } catch (const std::runtime_error&) {
        }
        start = end + 1;
    }

    const RestrictParser::Facts facts{.selfLevel = 9,
                                      .rank = 3,
                                      .strength = 1000,
                                      .inClan = true,
                                      .clanHasFortress = false,
                                      .buildingsByType = {{5, {.highestLevel = 4, .count = 2}}, {12, {1, 1}}},
                                      .activeBufTypes = {12}};
    RestrictParser::isRestricted(std::string(text), facts);
    return 0;
}
