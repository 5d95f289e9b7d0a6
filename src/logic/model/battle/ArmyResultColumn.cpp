/*
 * Replays the damage done to one army column and passes the outcome to its tile, if it has one.
 * `setFightColumn` loads the packs and starting health, and `prepareToHits` opens a round by
 * clearing its totals. Each hit then goes through `onHit`, which lowers the unit stack or a cannon
 * and adds to the round's damage. The packs in `fightColumn_` keep their starting values
 * throughout, which is what lets `reset` load them again.
 */
#include "logic/model/battle/ArmyResultColumn.h"

#include <algorithm>
#include <cmath>

#include "unit.pb.h"

#include "logic/core/FormatText.h"
#include "logic/core/Numbers.h"
#include "logic/model/battle/FightColumnTile.h"
#include "logic/rules/StaticData.h"

namespace {

// Health is a double, so a tiny remainder left by subtraction still counts as dead.
constexpr double kDeadBelow = 0.0001;
// A multiplier strictly between these two bounds counts as 1 and gets no label.
constexpr double kPlainMultiplierLow = 0.99;
constexpr double kPlainMultiplierHigh = 1.01;

/// The unit type that a bonus stat comes from: the first unit type of the group that its filter names.
const pb::unit::UnitType* unitTypeByStatValue(const pb::statvalue::StatValue& stat) {
    const StaticData& data = StaticData::current();
    const auto* group = StaticData::find(data.getGroupLinks(), stat.filter().whereid());
    if (group == nullptr) {
        return nullptr;
    }
    for (const auto& member : *group) {
        // Group members whose id is not among the unit types are passed over.
        if (const auto* type = StaticData::find(data.getUnitTypes(), member.second)) {
            return type;
        }
    }
    return nullptr;
}

}  // namespace

void ArmyResultCannon::setFightPack(const pb::fight::FightPack& pack) {
    fightPack_ = pack;
    // The pack keeps the starting health for `getHPRate`; only `hp_` falls.
    hp_ = pack.hp();
}

void ArmyResultCannon::onHit(const pb::fight::HitPack& hit) {
    if (fightPack_.id() != hit.targetfightpackid()) {
        return;
    }
    // Damage equal to or above the health left gives exactly 0, never a negative value.
    hp_ = hit.damage() < hp_ ? hp_ - hit.damage() : 0;
}

bool ArmyResultCannon::isDeath() const {
    // A place that was never filled also has 0 health; its type id of 0 is what tells it from a
    // destroyed cannon.
    return fightPack_.typeid_() > 0 && hp_ < kDeadBelow;
}

float ArmyResultCannon::getHPRate() const {
    return fightPack_.hp() > 0 ? static_cast<float>(hp_ / fightPack_.hp()) : 0.0f;
}

void ArmyResultColumn::setFightColumn(const pb::fight::FightColumn& column) {
    if (tile_ != nullptr) {
        tile_->clear();
    }
    // The argument may be our own column.
    const pb::fight::FightColumn copy = column;
    fightColumn_ = copy;
    // Fresh cannons, so that a column with fewer of them keeps none from the column before.
    cannons_ = {};
    hp_ = 0;
    count_ = 0;
    unitTypeId_ = 0;
    unitPacks_ = 0;
    cannonPacks_ = 0;
    // Cannons take places 0 to 2 in the order of the packs. `onHit` walks the lines in the same
    // order to find the place again, so the two loops must change together.
    for (const auto& line : fightColumn_.lines()) {
        for (const auto& pack : line.packs()) {
            if (pack.iscannon()) {
                if (cannonPacks_ < kCannonPlaces) {
                    cannons_[cannonPacks_].setFightPack(pack);
                    if (tile_ != nullptr) {
                        tile_->setCannon(cannonPacks_, pack.typeid_(), pack.level());
                    }
                    ++cannonPacks_;
                }
                // Outside the check for a free place, so that a fourth cannon is dropped rather
                // than read as the unit stack.
                continue;
            }
            // A column has one unit stack; were there several, the last one wins.
            ++unitPacks_;
            unitTypeId_ = pack.typeid_();
            count_ = pack.count();
            hp_ = pack.hp();
            if (tile_ != nullptr) {
                tile_->setUnit(pack.typeid_(), pack.count(), pack.level());
            }
        }
    }
    if (tile_ != nullptr) {
        // Set on every fill, also to false, because the tile's `clear` does not promise to hide
        // the cannons.
        tile_->setCannonsVisible(cannonPacks_ > 0);
    }
}

double ArmyResultColumn::getSumHP() const {
    // Unfilled places hold 0 health, so all of them can be added.
    double sum = hp_;
    for (const auto& cannon : cannons_) {
        sum += cannon.getHP();
    }
    return sum;
}

void ArmyResultColumn::prepareToHits() {
    // `onHit` adds to both totals until the next call, so this belongs before a round's first hit.
    damage_ = 0;
    deathCount_ = 0;
}

void ArmyResultColumn::prepareAttack(const pb::fight::HitPack& hit) {
    if (tile_ == nullptr) {
        return;
    }
    const double kf = hit.kf();
    const bool plain = kf > kPlainMultiplierLow && kf < kPlainMultiplierHigh;
    // A factor of 2 shows "x2"; 1.005 passes as plain and clears the label.
    tile_->setBonusMulti(plain ? std::string() : formatText("x%.0f", kf));
}

void ArmyResultColumn::setAdditionalDamage(double kr) {
    if (tile_ == nullptr) {
        return;
    }
    // A factor below 1 weakens the column, which the label shows as a loss rather than as "+-20%".
    if (kr <= 0) {
        tile_->setBonusPlus(std::string());
    } else if (kr >= 1) {
        // A factor of 1.25 shows "+25%", and 0.8 takes the last branch and shows "-20%".
        tile_->setBonusPlus(formatText("+%.0f%%", (kr - 1) * 100));
    } else {
        tile_->setBonusPlus(formatText("-%.0f%%", (1 - kr) * 100));
    }
}

void ArmyResultColumn::onHit(const pb::fight::HitPack& hit, bool showDamage) {
    // Adds the unrounded damage of every hit passed in, whether it strikes the unit stack or a
    // cannon.
    damage_ += hit.damage();
    int cannon = 0;
    for (const auto& line : fightColumn_.lines()) {
        for (const auto& pack : line.packs()) {
            if (pack.iscannon()) {
                if (cannon < kCannonPlaces) {
                    // Each cannon is offered the hit and ignores it unless its own pack is the
                    // target.
                    onHitCannon(cannon, hit);
                    ++cannon;
                }
                continue;
            }
            if (pack.id() != hit.targetfightpackid()) {
                continue;
            }
            // With 100 hit points, 30 per unit and 4 units, damage of 25.2 is rounded up to 26 and
            // leaves 74. That is 2.47 units, rounded up to 3, so one unit is lost.
            hp_ = std::max(0.0, hp_ - std::ceil(hit.damage()));
            const int64_t oldCount = count_;
            count_ = fightRules::countLeft(hp_, pack.hp1(), oldCount);
            deathCount_ = fightRules::addLosses(deathCount_, oldCount, count_);
            if (tile_ != nullptr) {
                tile_->setCount(count_);
                if (count_ == 0) {
                    tile_->setDeathVisible(true);
                }
                if (showDamage) {
                    tile_->flashHit();
                }
            }
        }
    }
    // Shown after the loop and outside the target check, so a hit on a cannon also updates the
    // total.
    if (showDamage && tile_ != nullptr) {
        tile_->setFloatingDamage(formatText("%.0f", damage_));
    }
}

void ArmyResultColumn::onHitCannon(int index, const pb::fight::HitPack& hit) {
    ArmyResultCannon& cannon = cannons_[index];
    cannon.onHit(hit);
    if (tile_ != nullptr) {
        // Runs for hits on other packs too; the rate is then simply written again unchanged.
        tile_->setCannonHealth(index, cannon.getHPRate());
        if (cannon.isDeath()) {
            tile_->setCannonDeath(index);
        }
    }
}

void ArmyResultColumn::onHitBonus(const pb::fight::HitPack& hit) {
    const StaticData& data = StaticData::current();
    int64_t fractionSum = 0;
    int64_t typeSum = 0;
    for (const auto& line : fightColumn_.lines()) {
        for (const auto& pack : line.packs()) {
            if (pack.id() != hit.targetfightpackid()) {
                continue;
            }
            const auto* target = StaticData::find(data.getUnitTypes(), pack.typeid_());
            // A target that is not a known unit type has no advantage to compare.
            if (target == nullptr) {
                continue;
            }
            for (const auto& bonus : hit.bonuses()) {
                for (const auto& value : bonus.values()) {
                    if (value.statname() != pb::statvalue::ANTI_DAMAGE) {
                        continue;
                    }
                    const auto* source = unitTypeByStatValue(value);
                    if (source == nullptr) {
                        continue;
                    }
                    // The two checks are independent, so one bonus can count twice. A value of 20
                    // from wizard archers against barbarian infantry adds 20 to each sum and shows
                    // "+40%".
                    if (fightRules::fractionBeats(source->unitfraction(), target->unitfraction())) {
                        fractionSum += value.value();
                    }
                    if (fightRules::typeBeats(source->unittype(), target->unittype())) {
                        typeSum += value.value();
                    }
                }
            }
        }
    }
    const int64_t total = fractionSum + typeSum;
    if (total > 0 && tile_ != nullptr) {
        tile_->setFloatingDamageBonus(formatText("+%lld%%", static_cast<long long>(total)));
    }
}

int64_t fightRules::countLeft(double hp, double hp1, int64_t oldCount) {
    // Written as a negation so that a NaN also takes this branch.
    if (!(hp1 > 0)) {
        return std::max<int64_t>(0, oldCount);
    }
    // Bounded to the counts that a log carries: a wild hit point value would make a plain cast undefined.
    return std::max<int64_t>(0, truncatedTo<int32_t>(std::ceil(hp / hp1)));
}

int fightRules::addLosses(int deaths, int64_t oldCount, int64_t newCount) {
    // Summed as doubles, which hold these exactly: a count that the log makes negative would overflow an int.
    return truncatedTo<int>(static_cast<double>(deaths) + static_cast<double>(std::min(oldCount, oldCount - newCount)));
}

bool fightRules::typeBeats(int source, int target) {
    using pb::unit::ARCHERS, pb::unit::CAVALRY, pb::unit::INFANTRY;
    // Equal types, and types outside this cycle, give no advantage either way.
    return (source == ARCHERS && target == INFANTRY) || (source == INFANTRY && target == CAVALRY) ||
           (source == CAVALRY && target == ARCHERS);
}

bool fightRules::fractionBeats(int source, int target) {
    using pb::unit::BARABARIANS, pb::unit::EMPIRES, pb::unit::WIZARDS;
    return (source == BARABARIANS && target == EMPIRES) || (source == EMPIRES && target == WIZARDS) ||
           (source == WIZARDS && target == BARABARIANS);
}
