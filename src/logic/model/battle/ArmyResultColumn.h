#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "fight.pb.h"

class FightColumnTile;

/// One defence building of a replay column, and the health it has left.
class ArmyResultCannon {
public:
    void setFightPack(const pb::fight::FightPack& pack);
    /// Only a hit aimed at this cannon's pack counts; damage is not rounded, unlike a unit stack's.
    void onHit(const pb::fight::HitPack& hit);
    /// An empty place is never dead.
    bool isDeath() const;
    /// Health left over health at the start; 0 for a pack that started without health.
    float getHPRate() const;
    double getHP() const { return hp_; }
    const pb::fight::FightPack& getFightPack() const { return fightPack_; }

private:
    double hp_ = 0;
    pb::fight::FightPack fightPack_;
};

/// One army column of a replay: the column as the log describes it, the hit points of its unit stack, up to three
/// cannons, and this round's damage and losses. It tells its tile what to show.
class ArmyResultColumn {
public:
    static constexpr int kCannonPlaces = 3;

    /// The tile is not owned; it may be none.
    explicit ArmyResultColumn(FightColumnTile* tile = nullptr) : tile_(tile) {}

    /// Fills the model and the tile from the log's column. Cannons beyond the third have no place and are ignored.
    void setFightColumn(const pb::fight::FightColumn& column);
    /// Back to the column as it was before the fight.
    void reset() { setFightColumn(fightColumn_); }

    const std::string& getID() const { return fightColumn_.id(); }
    double getHP() const { return hp_; }
    /// The unit stack's hit points and those of every cannon.
    double getSumHP() const;
    int64_t getCount() const { return count_; }
    int64_t getUnitTypeId() const { return unitTypeId_; }
    bool hasUnits() const { return unitTypeId_ != 0 || unitPacks_ > 0; }
    bool hasCannons() const { return cannonPacks_ > 0; }
    const pb::fight::FightColumn& getFightColumn() const { return fightColumn_; }
    const std::array<ArmyResultCannon, kCannonPlaces>& getCannons() const { return cannons_; }
    double getDamage() const { return damage_; }
    int getDeathCount() const { return deathCount_; }
    int getX() const { return x_; }
    int getY() const { return y_; }
    void setX(int x) { x_ = x; }
    void setY(int y) { y_ = y; }
    FightColumnTile* getTile() const { return tile_; }

    void prepareToHits();
    /// The multiplier of a hit pack in which this column attacks.
    void prepareAttack(const pb::fight::HitPack& hit);
    /// The additional damage factor that the previous round gave this column, shown for every factor above 0.
    void setAdditionalDamage(double kr);
    /// A hit pack aimed at this column. A unit stack loses the damage rounded up. With `showDamage` the tile floats
    /// this round's total and flashes over a unit stack that was hit.
    void onHit(const pb::fight::HitPack& hit, bool showDamage);
    void accumulateHit(const pb::fight::HitPack& hit) { onHit(hit, false); }
    /// The advantage that the hit's bonuses give its source over this column's unit, floating over the tile.
    void onHitBonus(const pb::fight::HitPack& hit);

private:
    void onHitCannon(int index, const pb::fight::HitPack& hit);

    FightColumnTile* tile_;
    pb::fight::FightColumn fightColumn_;
    std::array<ArmyResultCannon, kCannonPlaces> cannons_;
    double hp_ = 0;
    int64_t count_ = 0;
    int64_t unitTypeId_ = 0;
    int unitPacks_ = 0;
    int cannonPacks_ = 0;
    double damage_ = 0;
    int deathCount_ = 0;
    int x_ = -1;
    int y_ = -1;
};

namespace fightRules {

/// The unit count left in a stack of `hp` hit points whose units have `hp1` each, at least 0. A unit without hit
/// points cannot be counted, so then the count stays as it was.
int64_t countLeft(double hp, double hp1, int64_t oldCount);
/// `deaths` plus the units lost when a stack went from `oldCount` to `newCount`, saturated at the ends of `int`.
int addLosses(int deaths, int64_t oldCount, int64_t newCount);

/// Archers beat infantry, infantry cavalry, cavalry archers.
bool typeBeats(int source, int target);
/// Barbarians beat the empires, the empires the wizards, the wizards the barbarians.
bool fractionBeats(int source, int target);

}  // namespace fightRules
