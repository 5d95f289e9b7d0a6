/*
 * Accumulates the values of one stat in three parts by value type and combines them in `total`.
 * Values can be added in any order, since two parts are sums and the third is a product.
 */
#include "logic/model/stat/SingleEffectiveStat.h"

double SingleEffectiveStat::add(cm::ValueType type, double value, pb::statvalue::StatName name, int divider) {
    name_ = name;
    double& part = parts_[type].value;
    if (type == cm::RELATIVE) {
        // Percentages compound: 10 and then 20 give 1 * 1.1 * 1.2 = 1.32, not 1.3.
        return part *= 1 + value / 100;
    }
    return part += divider == 0 ? value : value / divider;
}

double SingleEffectiveStat::add(const pb::statvalue::StatValue& value) {
    return add(value.valuetype(), static_cast<double>(value.value()), value.statname(), value.valuedivider());
}

void SingleEffectiveStat::reset(cm::ValueType type) {
    parts_[type].value = type == cm::RELATIVE ? 1 : 0;
}

void SingleEffectiveStat::reset() {
    for (const cm::ValueType type : {cm::BASE, cm::RELATIVE, cm::ABSOLUTE}) {
        reset(type);
    }
}

void SingleEffectiveStat::init() {
    // The resets leave `name_` alone, and `total` depends on it; only `init` clears it.
    reset();
    name_ = {};
}

const PartEffectiveStat* SingleEffectiveStat::get(cm::ValueType type) const {
    // The check keeps an invalid type from indexing outside the array.
    return cm::ValueType_IsValid(type) ? &parts_[type] : end();
}

double SingleEffectiveStat::total() const {
    // The delivery discount is a plain factor, so its base is always 1.
    const double base = name_ == pb::statvalue::UNIT_DELIVERY_TIME_DISCOUNT ? 1 : parts_[cm::BASE].value;
    // Base 200, absolute 10 and relative 1.5 give 200 * 1.1 * 1.5 = 330.
    return base * (1 + parts_[cm::ABSOLUTE].value / 100) * parts_[cm::RELATIVE].value;
}
