#pragma once

#include <cstdint>
#include <utility>

#include "spell.pb.h"

#include "engine/scene/Node.h"
#include "logic/ports/Speedups.h"

class Building;

/// The rules of one spell of the magic tower, read afresh from the static data and the player's model on every call.
class SpellChecker : public engine::Node {
public:
    static constexpr int64_t kMagicTowerType = 42219698;

    /// A number and whether it is a percentage.
    using Bonus = std::pair<float, bool>;

    static SpellChecker* createSpellChecker();
    /// Null when the current city has no magic tower.
    static Building* findMagicTower();

    void initWithSpellTypeId(int64_t id) { spellTypeId_ = id; }
    int64_t getSpellTypeId() const { return spellTypeId_; }

    static bool findSpellTypeById(int64_t id, pb::spell::SpellType& type);
    static bool findSpellById(int64_t id, pb::spell::Spell& spell);
    static int getLevel(int64_t id);
    int getLevel() const { return getLevel(spellTypeId_); }
    static int getMaxLevel(int64_t id);
    int getMaxLevel() const { return getMaxLevel(spellTypeId_); }

    bool isMaxUpgraded() const;
    bool isProgressUpgrade() const;
    /// The spell of the first learning process, in process order.
    static bool isAlreadyLearningSpell(int64_t& id);
    /// In milliseconds, despite the name; 0 without a learning process of this spell.
    int64_t getFinishUpgradeTimeSeconds() const;
    int64_t getLeftUpgradeTimeSeconds() const;
    Bonus getCurrentModifierPercent() const { return bonusAt(getLevel()); }
    Bonus getUpgradeModifierPercent() const { return bonusAt(getLevel() + 1); }
    int64_t getUpgradeTimeSeconds() const;
    bool checkRequiredBuildingLevel(int& level) const;
    bool checkRequiredParentSpellLevel(int& level) const;
    bool isAvailable() const;
    bool findParentSpellTypeId(int64_t& id) const;
    SpeedupModel getSpeedUpModel() const;

private:
    Bonus bonusAt(int level) const;
    /// Null at the last level, or for a spell that the static data lacks.
    const pb::statvalue::LevelStep* nextLevelStep(pb::spell::SpellType& type) const;

    int64_t spellTypeId_ = 0;
};

/// Whether a process of the magic tower is the learning of a spell.
bool isSpellProcess(const pb::process::Process& process);
