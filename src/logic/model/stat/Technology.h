#pragma once

#include "logic/model/stat/StatCompositor.h"

class Building;

namespace mclient {

/// A researched knowledge, whose level's modifiers act on the whole country.
class Technology : public StatCompositor {
public:
    static constexpr cm::ObjectType kObjectType = cm::OT_TECHNOLOGY;

    Technology() : StatCompositor(kObjectType) {}
    static Technology* create(int level, int64_t typeId);

    int getLevel() const { return level_; }
    void setLevel(int level);
    int getState() const { return state_; }
    void setState(int state) { state_ = state; }

    StatModifier* getLevelModifier() const { return levelModifier_; }
    void setLevelModifier(StatModifier* modifier) { replaceModifier(levelModifier_, modifier); }
    void setSelfStatModifier(StatModifier* modifier) { replaceStat(selfStatModifier_, modifier); }

    bool isExistsNextLevel() const;
    /// `academy` may be null. Answers from a cache until the flag is set, which every state delta does.
    bool canUpgrade(const Building* academy);
    bool getCanUpgradeFlagDurty() const { return canUpgradeDirty_; }
    void setCanUpgradeFlagDurty(bool dirty) { canUpgradeDirty_ = dirty; }

private:
    int level_ = -1;
    int state_ = 0;
    engine::Ref<StatModifier> levelModifier_;
    engine::Ref<StatModifier> selfStatModifier_;
    bool canUpgradeCached_ = false;
    bool canUpgradeDirty_ = true;
};

}  // namespace mclient
