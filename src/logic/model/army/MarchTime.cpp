/*
 * Times a march in seconds from the city's position, the target cell and a speed, with limits read
 * from the static data. `citySpeed` supplies the plain speed, which a caller may change before
 * passing it to `seconds`.
 */
#include "logic/model/army/MarchTime.h"

#include <algorithm>
#include <cmath>

#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/StaticData.h"

namespace marchTime {
namespace {

constexpr int kSecondsAcrossPositionKey = 93;
constexpr int kMinAttackTimeKey = 24;
constexpr int kMorwickMaxPathTimeKey = 237;
constexpr double kDefaultSecondsAcrossPosition = 60;
constexpr double kDefaultMorwickMaxPathTime = 120;

double globalDouble(int key, double fallback) {
    const double value = StaticData::current().getGlobalDoubleByKey(key);
    // A missing or non-positive setting gives the fallback, which also keeps the division in
    // `seconds` away from zero.
    return value > 0 ? value : fallback;
}

}  // namespace

float citySpeed(const City& city) {
    const Building* hall = city.getHall();
    return hall && hall->checkStat(pb::statvalue::UNIT_SPEED)
               ? static_cast<float>(hall->getStat(pb::statvalue::UNIT_SPEED))
               : 1.0f;
}

float seconds(const City& city, int x, int y, float speed, bool toFortress) {
    const auto dx = static_cast<float>(city.getX() - x);
    const auto dy = static_cast<float>(city.getY() - y);
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Cells per second. At speed 1 and the default 60 seconds a cell, a target 3 and 4 cells away
    // is 5 cells off and takes 300 seconds.
    const auto perCell = static_cast<float>(static_cast<double>(speed) /
                                            globalDouble(kSecondsAcrossPositionKey, kDefaultSecondsAcrossPosition));
    float time = perCell != 0 ? distance / perCell : 0;
    time = std::max(time, static_cast<float>(StaticData::current().getGlobalIntByKey(kMinAttackTimeKey)));
    if (toFortress) {
        // Applied after the minimum, so the fortress limit wins if the two conflict.
        time = std::min(time, static_cast<float>(globalDouble(kMorwickMaxPathTimeKey, kDefaultMorwickMaxPathTime)));
    }
    return time;
}

}  // namespace marchTime
