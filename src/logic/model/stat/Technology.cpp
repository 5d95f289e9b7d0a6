/*
 * Ties a technology's level to the stat modifiers it lends to the tree, and works out whether it
 * can go one level higher. The type id must be set before the level, because `setLevel` builds the
 * modifier from both.
 */
#include "logic/model/stat/Technology.h"

#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/RestrictParser.h"
#include "logic/rules/StaticData.h"

namespace mclient {

Technology* Technology::create(int level, int64_t typeId) {
    auto* technology = engine::create<Technology>();
    technology->setTypeID(typeId);
    technology->setLevel(level);
    return technology;
}

// One modifier serves both roles: its `mods` act through the parent, its `stats` become this
// node's own.
void Technology::setLevel(int level) {
    level_ = level;
    StatModifier* modifier = StatTechnologyModifier::create(level, getTypeID());
    setLevelModifier(modifier);
    setSelfStatModifier(modifier);
}

bool Technology::isExistsNextLevel() const {
    const auto* type = StaticData::find(StaticData::current().getKnowledgeTypes(), getTypeID());
    // Without the check for 0, the initial level of -1 would ask for step 0.
    return type && level_ >= 0 && findLevelStep(*type, level_ + 1);
}

bool Technology::canUpgrade(const Building* academy) {
    // While the flag is clear, the cached answer is returned whatever `academy` is passed.
    if (std::exchange(canUpgradeDirty_, false)) {
        std::string reason;
        canUpgradeCached_ = isExistsNextLevel() && (!academy || level_ < academy->getLevel()) &&
                            Client::sharedInstance()->getCurCity()->canStoreUpgradePrice(*this) &&
                            !RestrictParser::restrictForId(reason, getTypeID(), proto::TechUpgrade, level_);
    }
    return canUpgradeCached_;
}

}  // namespace mclient
