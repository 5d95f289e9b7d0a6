/*
 * Creates unit stacks with their stat modifier and turns them into protobuf records. Copying goes
 * through the same factory, so a copy gets a modifier made from its type id, not the other stack's
 * current one.
 */
#include "logic/model/army/Unit.h"

namespace mclient {

Unit* Unit::create(int count, int64_t typeId, int level, int columnId) {
    auto* unit = engine::create<Unit>();
    unit->setTypeID(typeId);
    unit->count_ = count;
    unit->level_ = level;
    unit->columnId_ = columnId;
    StatModifier* modifier = StatUnitModifier::create(typeId);
    unit->setModifier(modifier);
    unit->setSelfStatModifier(modifier);
    return unit;
}

Unit* Unit::create(const Unit& other) {
    Unit* unit = create(other.count_, other.getTypeID(), other.level_, other.columnId_);
    // The factory takes no id, so a copy must set it separately.
    unit->setID(other.getID());
    return unit;
}

pb::unit::Unit Unit::createProto() const {
    pb::unit::Unit record;
    record.set_unittypeid(getTypeID());
    record.set_count(count_);
    record.set_level(level_);
    // The enclosing column record says where the stack stands.
    record.set_columnid(1);
    return record;
}

}  // namespace mclient
