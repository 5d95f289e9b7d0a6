/*
 * Holds a unit stack's count, level and column id beside two references to stat modifiers. The
 * factories in the source file fill all of them, while the setters change one value at a time.
 */
#pragma once

#include "unit.pb.h"

#include "logic/model/stat/StatCompositor.h"

namespace mclient {

/// A stack of units of one type, in a column or in a city's reserve.
class Unit : public StatCompositor {
public:
    static constexpr cm::ObjectType kObjectType = cm::OT_UNIT;

    Unit() : StatCompositor(kObjectType) {}
    static Unit* create(int count, int64_t typeId, int level, int columnId);
    static Unit* create(const Unit& other);

    int getCount() const { return count_; }
    // Changes the number alone: the level and both modifiers stay as they are.
    void setCount(int count) { count_ = count; }
    int getLevel() const { return level_; }
    void setLevel(int level) { level_ = level; }
    int getColumnid() const { return columnId_; }
    void setColumnid(int id) { columnId_ = id; }

    StatModifier* getModifier() const { return modifier_; }
    void setModifier(StatModifier* modifier) { replaceModifier(modifier_, modifier); }
    StatModifier* getSelfStat() const { return selfStat_; }
    void setSelfStatModifier(StatModifier* modifier) { replaceStat(selfStat_, modifier); }

    pb::unit::Unit createProto() const;

private:
    int count_ = 0;
    int level_ = 0;
    // -1 means that no column has been set yet.
    int columnId_ = -1;
    // After `create` both references point to the same modifier; the two setters can part them
    // later.
    engine::Ref<StatModifier> modifier_;
    engine::Ref<StatModifier> selfStat_;
};

}  // namespace mclient
