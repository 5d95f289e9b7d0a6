#pragma once

#include <array>

#include "common.pb.h"
#include "statvalue.pb.h"

/// What has accumulated of one value type.
struct PartEffectiveStat {
    double value = 0;
};

/// One stat of one node: `BASE * (1 + ABSOLUTE / 100) * RELATIVE`.
class SingleEffectiveStat {
public:
    SingleEffectiveStat() { init(); }

    /// A `RELATIVE` value is a percentage that multiplies its part; any other is divided and added. Returns the part.
    double add(cm::ValueType type, double value, pb::statvalue::StatName name, int divider);
    double add(const pb::statvalue::StatValue& value);

    /// Makes one part, or all, neutral.
    void reset(cm::ValueType type);
    void reset();
    void init();

    /// The part of that type, or `end()`.
    const PartEffectiveStat* get(cm::ValueType type) const;
    const PartEffectiveStat* end() const { return nullptr; }

    double total() const;

private:
    std::array<PartEffectiveStat, cm::ValueType_ARRAYSIZE> parts_;
    pb::statvalue::StatName name_{};
};
