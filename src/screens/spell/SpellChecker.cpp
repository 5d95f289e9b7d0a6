/*
 * Answers questions about one spell of the magic tower: its level, bonus, learning time,
 * requirements and running process. Spell types and knowledge types come from StaticData, the
 * player's levels from the country's spell map, and learning processes from the tower building of
 * the current city. The only state is the spell type id, so initWithSpellTypeId has to come before
 * the non-static queries. Those about the next step go through nextLevelStep, which picks the step
 * one above the player's level. Failed lookups end in false, zero or an empty result.
 */
#include "screens/spell/SpellChecker.h"

#include <algorithm>

#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"

namespace {

namespace stat = pb::statvalue;

// Returns the first stat with this name, or null when the step has none. The pointer refers into
// `step`, so the step must outlive it.
const stat::StatValue* firstStat(const stat::LevelStep& step, stat::StatName name) {
    const auto found = std::find_if(step.stats().begin(), step.stats().end(),
                                    [&](const stat::StatValue& value) { return value.statname() == name; });
    return found == step.stats().end() ? nullptr : &*found;
}

}  // namespace

// buildingstate is tested as a bit mask, so a process counts even when other bits are set beside
// TECHUPGRADE.
bool isSpellProcess(const pb::process::Process& process) {
    return (process.buildingstate() & pb::process::TECHUPGRADE) != 0;
}

SpellChecker* SpellChecker::createSpellChecker() {
    return engine::create<SpellChecker>();
}

Building* SpellChecker::findMagicTower() {
    return Client::sharedInstance()->getCurCity()->getBuildingByTypeID(kMagicTowerType, -1);
}

// Copies the static entry into `type`; when the id is unknown, `type` keeps what it held and the
// result is false.
bool SpellChecker::findSpellTypeById(int64_t id, pb::spell::SpellType& type) {
    const auto* found = StaticData::find(StaticData::current().getSpellTypesMap(), id);
    if (found) {
        type = *found;
    }
    return found != nullptr;
}

bool SpellChecker::findSpellById(int64_t id, pb::spell::Spell& spell) {
    const auto& spells = Client::sharedInstance()->getCountry()->getSpellsMap();
    const auto found = spells.find(id);
    if (found != spells.end()) {
        spell = found->second;
    }
    return found != spells.end();
}

int SpellChecker::getLevel(int64_t id) {
    pb::spell::Spell spell;
    // A spell that is absent from the player's map counts as level 0, which makes level 1 its next
    // step.
    return findSpellById(id, spell) ? spell.level() : 0;
}

int SpellChecker::getMaxLevel(int64_t id) {
    pb::spell::SpellType type;
    int level = 0;
    if (findSpellTypeById(id, type)) {
        // Takes the highest level found, so the order of the steps doesn't matter. Unknown spells
        // and spells without steps give 0.
        for (const auto& step : type.levelsteps()) {
            level = std::max(level, step.level());
        }
    }
    return level;
}

bool SpellChecker::isMaxUpgraded() const {
    return spellTypeId_ != 0 && getLevel() == getMaxLevel();
}

bool SpellChecker::isProgressUpgrade() const {
    const Building* tower = findMagicTower();
    if (!tower) {
        return false;
    }
    const auto& processes = tower->getProcesses();
    return std::any_of(processes.begin(), processes.end(), [&](const auto& entry) {
        // Both tests are needed: the tower may be learning a different spell, and spec() tells
        // which one it is.
        return isSpellProcess(entry.second) && entry.second.spec() == spellTypeId_;
    });
}

bool SpellChecker::isAlreadyLearningSpell(int64_t& id) {
    const Building* tower = findMagicTower();
    if (!tower) {
        return false;
    }
    for (const auto& [key, process] : tower->getProcesses()) {
        if (isSpellProcess(process)) {
            id = process.spec();
            return true;
        }
    }
    return false;
}

int64_t SpellChecker::getFinishUpgradeTimeSeconds() const {
    const Building* tower = spellTypeId_ != 0 ? findMagicTower() : nullptr;
    if (!tower) {
        return 0;
    }
    for (const auto& [key, process] : tower->getProcesses()) {
        if (isSpellProcess(process) && process.spec() == spellTypeId_) {
            return process.finishtimems();
        }
    }
    return 0;
}

int64_t SpellChecker::getLeftUpgradeTimeSeconds() const {
    const int64_t finish = getFinishUpgradeTimeSeconds();
    // Finish and server time are in milliseconds, hence the division; the remainder is dropped, so
    // 2500 ms left gives 2.
    return finish > 0
               ? saturatedDifference(finish, Client::sharedInstance()->getProcessCenter()->getServerTime()) / 1000
               : 0;
}

SpellChecker::Bonus SpellChecker::bonusAt(int level) const {
    pb::spell::SpellType type;
    if (!findSpellTypeById(spellTypeId_, type)) {
        return {0.f, false};
    }
    // The bonus isn't stored with the spell: its type names a knowledge type, whose level steps
    // carry the modifiers.
    const auto* knowledge = StaticData::find(StaticData::current().getKnowledgeTypes(), type.knowledgetypeid());
    if (!knowledge) {
        return {0.f, false};
    }
    for (const auto& step : knowledge->levelsteps()) {
        // Only the first modifier counts. A step of the right level without modifiers is passed
        // over, and if no other fits, the result is zero.
        if (step.level() == level && !step.mods().empty()) {
            const stat::StatValue& value = step.mods(0).value();
            auto number = static_cast<float>(value.value());
            // The divider lets whole numbers carry fractions: value 25 with divider 10 gives 2.5.
            // A divider of 0 means the value is used as it is.
            if (value.valuedivider() != 0) {
                number /= static_cast<float>(value.valuedivider());
            }
            return {number, value.valuetype() != cm::BASE};
        }
    }
    return {0.f, false};
}

// The result points into `type`, which the caller supplies and must keep alive while using the
// step. That is why the callers declare their own SpellType first.
const stat::LevelStep* SpellChecker::nextLevelStep(pb::spell::SpellType& type) const {
    if (spellTypeId_ == 0 || !findSpellTypeById(spellTypeId_, type)) {
        return nullptr;
    }
    const int next = getLevel() + 1;
    const auto found = std::find_if(type.levelsteps().begin(), type.levelsteps().end(),
                                    [&](const stat::LevelStep& step) { return step.level() == next; });
    return found == type.levelsteps().end() ? nullptr : &*found;
}

int64_t SpellChecker::getUpgradeTimeSeconds() const {
    pb::spell::SpellType type;
    const stat::LevelStep* step = nextLevelStep(type);
    const stat::StatValue* time = step ? firstStat(*step, stat::UPGRADE_SPELL_TIME) : nullptr;
    return time ? time->value() : 0;
}

// Writes `level` only when there are both a requirement and a tower to compare. Without a next
// step the result is false; without a requirement or a tower it is true, and `level` stays as the
// caller set it.
bool SpellChecker::checkRequiredBuildingLevel(int& level) const {
    pb::spell::SpellType type;
    const stat::LevelStep* step = nextLevelStep(type);
    if (!step) {
        return false;
    }
    const stat::StatValue* required = firstStat(*step, stat::REQUIRED_BUILDING_LEVEL);
    if (!required) {
        return true;
    }
    const Building* tower = findMagicTower();
    if (!tower) {
        return true;
    }
    level = static_cast<int>(required->value());
    return tower->getLevel() >= level;
}

bool SpellChecker::checkRequiredParentSpellLevel(int& level) const {
    pb::spell::SpellType type;
    const stat::LevelStep* step = nextLevelStep(type);
    if (!step) {
        return false;
    }
    const stat::StatValue* required = firstStat(*step, stat::REQUIRED_PARENT_SPELL_LEVEL);
    // A parent id of 0 marks a spell without a parent, so there is nothing to wait for even if the
    // step names a parent level.
    if (!required || type.parentspellid() == 0) {
        return true;
    }
    level = static_cast<int>(required->value());
    return getLevel(type.parentspellid()) >= level;
}

bool SpellChecker::isAvailable() const {
    int level = 0;
    // The required levels are of no interest here; `level` only serves as the output argument for
    // both checks. At the last level both are false, so a fully learned spell is not available.
    const bool tower = checkRequiredBuildingLevel(level);
    const bool parent = checkRequiredParentSpellLevel(level);
    return tower && parent;
}

bool SpellChecker::findParentSpellTypeId(int64_t& id) const {
    pb::spell::SpellType type;
    if (!findSpellTypeById(spellTypeId_, type) || type.parentspellid() == 0) {
        return false;
    }
    id = type.parentspellid();
    return true;
}

SpeedupModel SpellChecker::getSpeedUpModel() const {
    SpeedupModel model;
    model.objectType = cm::OT_TECHNOLOGY;
    pb::spell::SpellType type;
    const Building* tower = findMagicTower();
    if (!tower || !findSpellTypeById(spellTypeId_, type)) {
        model.objectId = 0;
        return model;
    }
    // The model refers to the tower rather than the spell, because the process belongs to the
    // building.
    model.objectId = tower->getID();
    for (const auto& [key, process] : tower->getProcesses()) {
        if (isSpellProcess(process)) {
            model.startTime = process.starttimems();
            model.finishTime = process.finishtimems();
            model.name = type.titleid() == 0 ? std::string() : locString(TextId{type.titleid()});
        }
    }
    return model;
}
