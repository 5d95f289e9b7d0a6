/*
 * Answers questions about a city's troops by walking its model afresh on each call, with no state
 * kept between calls. The counters add in 64 bits and narrow to int only at the end.
 */
#include "screens/army/ArmyCounts.h"

#include <algorithm>
#include <vector>

#include "logic/core/Numbers.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/StaticData.h"

namespace army {

int unitsOfType(const mclient::Army* army, int64_t typeId) {
    // Bounded: counts from the server whose sum leaves `int` would make the count undefined.
    int64_t count = 0;
    if (!army) {
        return 0;
    }
    for (const mclient::Column* column : army->getColumns()) {
        for (const mclient::Unit* unit : column->getUnits()) {
            if (unit->getTypeID() == typeId) {
                count = saturatedSum(count, unit->getCount());
            }
        }
    }
    return clampedTo<int>(count);
}

int unitsInHiring(const City& city, int64_t typeId) {
    // Bounded: a process value from the server, or their sum, outside `int` would make the count wrap or undefined.
    int64_t count = 0;
    for (const auto& building : city.getBuildings()) {
        for (const auto& [id, process] : building->getProcesses()) {
            // An order for units names the unit type in its spec and the number ordered in its
            // value.
            if (process.processoutput() == pb::process::TO_UNIT && process.spec() == typeId) {
                count = saturatedSum(count, process.value());
            } else if (process.processoutput() == pb::process::TO_CRAFT) {
                // A craft's spec names a recipe instead, so the unit type and the number come from
                // the recipe. A recipe that the static data lacks adds nothing.
                const go::CraftReceipt* receipt =
                    StaticData::find(StaticData::current().getCraftReceiptMap(), process.spec());
                if (receipt && receipt->type() == cm::OT_UNIT && receipt->spec() == typeId) {
                    count = saturatedSum(count, receipt->count());
                }
            }
        }
    }
    return clampedTo<int>(count);
}

// A city with no attack armies gives false.
bool anyArmyOut(const City& city) {
    const std::vector<mclient::Army*> armies = city.getArmyAttack();
    return std::ranges::any_of(armies, [](const mclient::Army* each) { return !each->isAlreadyAtHome(); });
}

}  // namespace army
