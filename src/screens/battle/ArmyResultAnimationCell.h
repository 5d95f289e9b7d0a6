#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fight.pb.h"

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/battle/ArmyResultColumn.h"
#include "logic/model/battle/FightColumnTile.h"

namespace engine {
class ColorLayer;
class Label;
class Sprite;
}  // namespace engine

/// The tile of one fight column on the replay's battlefield: the unit's picture, count and level, up to three defence
/// buildings with health bars, the multiplier and additional damage labels, the boost mark, the red floating total of
/// the round's damage and the advantages of a hit. Its column model tells it what to show.
class ArmyResultAnimationCell : public engine::Layer, public engine::LayoutOwner, public FightColumnTile {
public:
    static ArmyResultAnimationCell* Load();

    bool init() override { return true; }

    void clear() override;
    void setUnit(int64_t typeId, int64_t count, int level) override;
    void setCount(int64_t count) override;
    void setDeathVisible(bool visible) override;
    void flashHit() override;
    void setCannon(int index, int64_t buildingTypeId, int level) override;
    void setCannonHealth(int index, float rate) override;
    void setCannonDeath(int index) override;
    void setCannonsVisible(bool visible) override;
    void setBonusMulti(const std::string& text) override;
    void setBonusPlus(const std::string& text) override;
    void setFloatingDamage(const std::string& text) override;
    void setFloatingDamageBonus(const std::string& text) override;

    void setBoostVisible(bool visible);
    bool isBoostVisible() const;
    /// The unit's picture, centred in its place; nothing when there is no such picture.
    void setPicture(const std::string& name);
    void setLabelCount(long long count) { setCount(count); }
    /// The level; its back picture shows for a unit of rock 1 or more, and the level then stands right of it.
    void setLabelLevel(int level, int rock);
    void setLabelCountVisible(bool visible);
    void setUnitLayerVisible(bool visible);
    void setCannonLayerVisible(bool visible);
    /// Hides what the unit is, as the enemy's columns are hidden before they fight. The unit's place shows even
    /// for a column without units.
    void showWarFog(bool fog);
    /// The tile may also keep its column's books itself, without a column model: the unit stack's hit points, the
    /// cannons' and this round's damage and losses. A unit stack loses the damage rounded up as it is played, and the
    /// plain damage when earlier hits are caught up with.
    void setFightColumn(const pb::fight::FightColumn& column, bool moveUnitBox);
    void resetToFightSetup() { setFightColumn(pb::fight::FightColumn(column_), false); }
    void prepareToHits();
    void prepareAttack(const pb::fight::HitPack& hit);
    void attackHit(const pb::fight::HitPack& hit) { prepareAttack(hit); }
    void accumulateAttack(const pb::fight::HitPack&) {}
    void setAdditionalDamage(double factor);
    void onHit(const pb::fight::HitPack& hit, bool floatAway);
    void accumulateHit(const pb::fight::HitPack& hit);
    /// The advantage of the hit's source over the targeted unit, with the marks of its branch and its fraction.
    void onHitBonus(const pb::fight::HitPack& hit, bool floatAway);
    /// What the unit stack and the cannons have left.
    double getTotalHP() const;
    double getStackHP() const { return stackHP_; }
    float getDamageThisRound() const { return damageThisRound_; }
    int getDeathsThisRound() const { return deathsThisRound_; }
    const pb::fight::FightColumn& getColumn() const { return column_; }
    int64_t getCellId() const { return cellId_; }
    void setCellId(int64_t id) { cellId_ = id; }
    /// Without it `showWarFog` does nothing.
    bool getisNeedToFog() const { return needToFog_; }
    void setisNeedToFog(bool need) { needToFog_ = need; }
    const std::string& bonusText() const;
    /// The round's damage that `setFloatingDamage` shows.
    const std::string& floatingDamageText() const;

    int64_t getCount() const { return count_; }
    int64_t getUnitTypeId() const { return unitTypeId_; }
    const std::string& countText() const;

private:
    struct CannonPlace {
        engine::Ref<engine::Layer> place;
        engine::Ref<engine::Sprite> ground;
        engine::Ref<engine::Sprite> icon;
        engine::Ref<engine::ColorLayer> fill;
        engine::Ref<engine::Sprite> dead;
        float fullWidth = 0;
    };

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    /// Puts the level right of its back picture when that shows, else where the back picture stands.
    void placeLevelLabel();
    void playFlash();
    /// Books the hit on the column's cannons and hands every unit pack it aims at to `onTarget`.
    void applyHit(const pb::fight::HitPack& hit, const std::function<void(const pb::fight::FightPack&)>& onTarget);
    /// A floating text over the tile. A second one with the same tag in the same round replaces the first's text.
    void showMessage(const std::string& text, int tag, const std::string& font, float scale, bool floatAway);
    /// An advantage over the tile, the marks lined up leftwards from the top right corner of its text. A second one in
    /// the same round only takes the place of the first's text.
    void showBonusIcon(const std::string& text, const std::vector<std::string>& icons, bool floatAway);

    engine::Ref<engine::Layer> pictureLayer_;
    engine::Ref<engine::Label> labelCount_;
    engine::Ref<engine::Label> levelLabel_;
    engine::Ref<engine::Sprite> spriteBackLevel_;
    engine::Ref<engine::Label> labelFlangKoef_;
    engine::Ref<engine::Label> labelAdditionalDamage_;
    std::array<engine::Ref<engine::Layer>, 3> cannonLayers_;
    engine::Ref<engine::Layer> unitLayer_;
    engine::Ref<engine::Layer> cannonLayer_;
    engine::Ref<engine::Node> popupMessageLayer_;
    engine::Ref<engine::Sprite> damageUnit_;
    engine::Ref<engine::Layer> unitBox_;
    engine::Ref<engine::Sprite> deadImg_;
    engine::Ref<engine::Node> bonusNode_;
    engine::Ref<engine::Sprite> boostMark_;
    engine::Ref<engine::Node> layerFloatingNumbersStart_;
    engine::Ref<engine::Node> layerFloatingNumbersFinish_;
    engine::Ref<engine::Node> layerFloatingNumbers_;
    engine::Ref<engine::Label> labelFloatingDamage_;

    engine::Ref<engine::Sprite> picture_;
    std::string pictureName_;
    engine::Ref<engine::Sprite> hiddenIcon_;
    std::array<CannonPlace, 3> cannons_;
    int64_t count_ = 0;
    int64_t unitTypeId_ = 0;
    int level_ = 0;
    int rock_ = -1;
    bool hasUnits_ = false;
    bool fog_ = false;

    pb::fight::FightColumn column_;
    std::array<ArmyResultCannon, ArmyResultColumn::kCannonPlaces> cannonBooks_;
    double stackHP_ = 0;
    double countedHP_ = 0;
    float damageThisRound_ = 0;
    int deathsThisRound_ = 0;
    int64_t cellId_ = 0;
    bool needToFog_ = true;
    bool setUp_ = false;
};
