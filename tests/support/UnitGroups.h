#pragma once

#include <cstdint>

#include "static.pb.h"

#include "logic/rules/StaticData.h"

/// Static data of units, each with its type and fraction and in the groups that fight advantages name, added to the
/// current static data by `add()`.
class UnitGroups {
public:
    UnitGroups& unit(int64_t id, pb::unit::UnitTypes type, pb::unit::UnitFractions fraction) {
        pb::unit::UnitType& unit = *data_.add_unittypes();
        unit.set_id(id);
        unit.set_unittype(type);
        unit.set_unitfraction(fraction);
        return *this;
    }

    UnitGroups& link(int64_t id, int64_t group, int64_t unit) {
        go::GroupLink& link = *data_.add_grouplinks();
        link.set_id(id);
        link.set_groupid(group);
        link.set_objecttype(cm::OT_UNIT);
        link.set_spec(unit);
        return *this;
    }

    void add() const { StaticData::current().add(data_, false); }

private:
    go::VersionData data_;
};
