/*
 * Turns server records into armies and back, copies armies, and tells from the process ids and a
 * given time how far a march has got. Reading a record is mostly a merge: an optional field that
 * is absent leaves the old value alone. The general, the loot, the inventory and the columns are
 * instead replaced as a whole. The time queries share `isOutbound` as their first condition.
 */
#include "logic/model/army/Army.h"

#include <set>

namespace mclient {
namespace {

/// How long before its attack an army counts as fighting.
constexpr int64_t kFightLeadMs = 2000;

}  // namespace

TargetData::TargetData(const pb::army::TargetData& record)
    : wx(record.wx()),
      wy(record.wy()),
      user{record.sud().id(), record.sud().nickname(), record.sud().thlevel(), static_cast<int>(record.sud().rank())},
      targetType(record.targettype()),
      data(record) {
    // Optional fields are copied only when present, because an absent one would read as the
    // protobuf default and wipe out the member's own default, such as -1 for no room.
    if (record.has_attacktype()) {
        attackType = record.attacktype();
    }
    if (record.has_towertypeid()) {
        towerTypeId = record.towertypeid();
    }
    if (record.has_roomid()) {
        roomId = record.roomid();
    }
}

Army* Army::create(int id) {
    auto* army = engine::create<Army>();
    army->setID(id);
    return army;
}

Army* Army::create(const pb::army::Army& record) {
    auto* army = engine::create<Army>();
    army->init(record);
    return army;
}

bool Army::init(const pb::army::Army& record) {
    setID(record.id());
    updateColumns(record);
    if (record.has_targetdata()) {
        // Builds a fresh target, so nothing of the previous one survives in fields that the new
        // record lacks.
        state_.target = TargetData(record.targetdata());
    }
    if (record.has_cityid()) {
        state_.cityId = record.cityid();
    }
    if (record.has_towerid()) {
        state_.towerId = record.towerid();
    }
    if (record.has_attackftid()) {
        state_.attackFtId = record.attackftid();
    }
    if (record.has_returnftid()) {
        state_.returnFtId = record.returnftid();
    }
    if (record.has_pathtime()) {
        state_.pathTime = record.pathtime();
    }
    if (record.has_blocktime()) {
        state_.blockTime = record.blocktime();
    }
    if (record.has_starttime()) {
        state_.startTime = record.starttime();
    }
    if (record.has_back()) {
        state_.back = record.back();
    }
    if (record.has_defenceprice()) {
        state_.defencePrice = record.defenceprice();
    }
    if (record.has_attacktime()) {
        state_.attackTime = record.attacktime();
        // Needs the path time read above, so this block must stay below it. An attack at 10000
        // with a path of 3000 gives a return at 13000.
        state_.returnTime = state_.attackTime + state_.pathTime;
    }
    if (record.has_lootrest()) {
        state_.remain = static_cast<float>(record.lootrest());
    }
    // Read without a presence check: a record that names no general resets the stored one.
    state_.generalId = record.generalid();
    state_.generalExperience = record.generalexp();
    state_.loot.assign(record.loot().begin(), record.loot().end());
    // Cleared first so that item types no longer listed disappear. If a type is listed twice, its
    // last count stands.
    state_.inventory.clear();
    for (const auto& item : record.inventory_items()) {
        addInventoryItem(item.item_type_id(), item.count());
    }
    return true;
}

// Matches columns by id. With columns 1 and 2 and a record of 2 and 3, column 2 is updated in
// place, 3 is created and 1 is removed. A record without columns empties the army.
void Army::updateColumns(const pb::army::Army& record) {
    std::set<int> listed;
    for (const pb::army::Column& entry : record.columns()) {
        listed.insert(entry.id());
        if (Column* column = getColumn(entry.id())) {
            column->init(entry);
        } else {
            addChild(Column::create(entry));
        }
    }
    // `getColumns` returns a separate vector, so removing children does not disturb the loop.
    for (Column* column : getColumns()) {
        if (!listed.contains(column->getID())) {
            removeChild(column);
        }
    }
}

// Clones the columns instead of sharing them. `other` must be another army, since the children
// here are removed before its columns are read.
bool Army::init(const Army& other) {
    state_ = other.state_;
    setID(other.getID());
    setTypeID(other.getTypeID());
    removeAllChildren();
    for (const Column* column : other.getColumns()) {
        addChild(Column::create(*column));
    }
    return true;
}

pb::army::Army Army::createProtoPositions() const {
    pb::army::Army record;
    record.set_id(getID());
    record.set_cityid(state_.cityId);
    if (hasGeneralId()) {
        record.set_generalid(state_.generalId);
    }
    for (const Column* column : getColumns()) {
        *record.add_columns() = column->createProto();
    }
    return record;
}

pb::army::Army Army::createProto() const {
    pb::army::Army record = createProtoPositions();
    record.set_attackftid(state_.attackFtId);
    record.set_attacktime(state_.attackTime);
    record.set_blocktime(state_.blockTime);
    if (state_.back) {
        record.set_back(true);
    }
    for (const auto& [typeId, count] : state_.inventory) {
        auto* item = record.add_inventory_items();
        item->set_item_type_id(typeId);
        item->set_count(count);
    }

    const TargetData& target = state_.target;
    pb::army::TargetData* data = record.mutable_targetdata();
    data->set_wx(target.wx);
    data->set_wy(target.wy);
    data->set_attacktype(target.attackType);
    data->set_towertypeid(target.towerTypeId);
    data->set_targettype(target.targetType);
    if (target.roomId != -1) {
        data->set_roomid(target.roomId);
    }
    // This flag has no member of its own; it is passed on from the record that the target was
    // built from.
    if (target.data.has_viathief()) {
        data->set_viathief(target.data.viathief());
    }
    return record;
}

bool Army::isOnTheWayToAttack(int64_t time) const {
    // With an attack at 100000 this holds up to 97999.
    return isOutbound() && time < state_.attackTime - kFightLeadMs;
}

bool Army::isOnFightBlock(int64_t time) const {
    // There is no upper limit: it stays true after the attack until a return process is set or the
    // army is home.
    return isOutbound() && time > state_.attackTime - kFightLeadMs;
}

bool Army::isOnBlock(int64_t time) const {
    return isOutbound() && state_.blockTime < time;
}

}  // namespace mclient
