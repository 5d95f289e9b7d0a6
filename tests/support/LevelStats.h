#pragma once

#include <cstdint>

#include "static.pb.h"

/// Gives the stat `value` at every level of the building or knowledge type `typeId` that holds it, as static data from
/// a server may: over a divider of 1, so that a value at the end of `int64_t` reads as a double past it.
template <class Types>
void setStatAtEveryLevel(Types& types, int64_t typeId, pb::statvalue::StatName name, int64_t value) {
    for (auto& type : types) {
        if (type.id() != typeId) {
            continue;
        }
        for (auto& step : *type.mutable_levelsteps()) {
            for (auto& stat : *step.mutable_stats()) {
                if (stat.statname() == name) {
                    stat.set_value(value);
                    stat.set_valuedivider(1);
                }
            }
        }
    }
}
