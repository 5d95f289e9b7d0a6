#pragma once

#include <cstdint>
#include <string>

/// What a replay column shows of itself: the tile on the battlefield. The column model decides, the tile draws.
class FightColumnTile {
public:
    virtual ~FightColumnTile() = default;

    /// Empties the unit place, both bonus labels and the floating numbers.
    virtual void clear() = 0;
    virtual void setUnit(int64_t typeId, int64_t count, int level) = 0;
    virtual void setCount(int64_t count) = 0;
    virtual void setDeathVisible(bool visible) = 0;
    /// The unit stack was hit as the replay plays, whether or not a unit fell.
    virtual void flashHit() = 0;
    /// Cannon place `index` (0 to 2) shows a defence building of that type and level with a full bar.
    virtual void setCannon(int index, int64_t buildingTypeId, int level) = 0;
    virtual void setCannonHealth(int index, float rate) = 0;
    virtual void setCannonDeath(int index) = 0;
    virtual void setCannonsVisible(bool visible) = 0;
    /// The multiplier label ("x2"); empty clears it.
    virtual void setBonusMulti(const std::string& text) = 0;
    /// The additive label ("+25%"); empty clears it.
    virtual void setBonusPlus(const std::string& text) = 0;
    /// This round's damage so far, which rises from the unit to above its box and stays there until the tile is
    /// cleared.
    virtual void setFloatingDamage(const std::string& text) = 0;
    /// The advantage of a hit ("+20%"), floating away.
    virtual void setFloatingDamageBonus(const std::string& text) = 0;
};
