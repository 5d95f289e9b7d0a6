/*
 * Makes army columns from an id, a protobuf record or another column, and writes them back to a
 * record. Each factory creates an empty column and fills it through `setID` or an `init` overload.
 * Unit stacks are made anew by `Unit::create` on each fill, so two columns share no stack.
 */
#include "logic/model/army/Column.h"

namespace mclient {

Column* Column::create(int id) {
    auto* column = engine::create<Column>();
    column->setID(id);
    return column;
}

Column* Column::create(const pb::army::Column& record) {
    auto* column = engine::create<Column>();
    column->init(record);
    return column;
}

Column* Column::create(const Column& other) {
    auto* column = engine::create<Column>();
    column->init(other);
    return column;
}

bool Column::init(const pb::army::Column& record) {
    // Only unit stacks are replaced; other children stay. `getUnits` returns a vector of its own,
    // so removing children does not disturb the loop.
    for (Unit* unit : getUnits()) {
        removeChild(unit);
    }
    if (record.has_id()) {
        setID(record.id());
    }
    for (const pb::unit::Unit& unit : record.unit()) {
        addChild(Unit::create(unit.count(), unit.unittypeid(), unit.level(), unit.columnid()));
    }
    return true;
}

bool Column::init(const Column& other) {
    wallId_ = other.wallId_;
    setID(other.getID());
    setTypeID(other.getTypeID());
    removeAllChildren();
    for (const Unit* unit : other.getUnits()) {
        addChild(Unit::create(*unit));
    }
    return true;
}

pb::army::Column Column::createProto() const {
    pb::army::Column record;
    record.set_id(getID());
    for (const Unit* unit : getUnits()) {
        *record.add_unit() = unit->createProto();
    }
    return record;
}

}  // namespace mclient
