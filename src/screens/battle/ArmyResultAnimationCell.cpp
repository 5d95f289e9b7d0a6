/*
 * Shows one side's column of a fight: a stack of units with count and level, up to three cannons
 * with health bars, and the messages that rise over them. `setFightColumn` stores the column and
 * fills the places; `prepareToHits` then opens a round, and `onHit` or `accumulateHit` books the
 * hits against that stored column through `applyHit`. Health is kept here for the units and in
 * `cannonBooks_` for the cannons. War fog is a separate state that hides the picture, count and
 * level without touching the books.
 */
#include "screens/battle/ArmyResultAnimationCell.h"

#include <algorithm>

#include "unit.pb.h"

#include "engine/action/Actions.h"
#include "engine/input/ColorLayer.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr TextId kLevelWord{11045};  // "lvl"
constexpr int kMessageZOrder = 20;
// The tags find a message that is already shown in `popupMessageLayer_`, so they must differ from
// each other. `kBonusTag` marks both the bonus container and the label inside it.
constexpr int kDamageTag = 10;
constexpr int kBonusTag = 12;
constexpr float kFloatRise = 75;
// A message that stays stands this much above its place.
constexpr float kStayRise = 40;
// The marks of an advantage: of the unit's branch (infantry, cavalry, archers) and of its fraction.
constexpr const char* kBranchIcon = "ico_mult_branch.png";
constexpr const char* kFractionIcon = "ico_mult_fraction.png";
constexpr float kFloatSeconds = 2;
// The fade starts after this delay and takes the rest of `kFloatSeconds`: 1 second of waiting and
// 1 of fading fill the 2 seconds of the rise.
constexpr float kFadeDelay = 1;
// Half of a flash: the mark takes this long to appear and as long again to vanish, 0.8 seconds
// together.
constexpr float kFlashSeconds = 0.4f;
constexpr float kBarHeight = 6;
constexpr engine::Color kRed{255, 0, 0};
constexpr engine::Color kWhite{255, 255, 255};
constexpr engine::Rgba kBarTrack{40, 24, 12, 220};
constexpr engine::Rgba kBarFill{60, 220, 60, 255};
constexpr const char* kHiddenPicture = "icon_hide_unit.png";
constexpr const char* kDeadCannonPicture = "icon_dead_small.png";

struct CannonPicture {
    int64_t typeId;
    const char* picture;
};
// Pictures by building type id, matched exactly. Several ids may share a picture, and an id that
// isn't listed gets `kOtherCannonPicture`.
constexpr CannonPicture kCannonPictures[] = {
    {1701, "ico_catapult.png"},     {18435, "ico_mortira.png"},          {18437, "ico_tesla.png"},
    {22886, "ico_balista.png"},     {22904, "ico_magic_guard.png"},      {40358549, "ico_balista.png"},
    {40358584, "ico_catapult.png"}, {41956760, "ico_fortification.png"},
};
constexpr const char* kOtherCannonPicture = "ico_flames.png";
// The ground is chosen apart from the picture: 22886 and 40358549 both show ico_balista.png, but
// only the second stands on blue.
constexpr int64_t kBlueGroundTypes[] = {40353035, 40358549, 40358584};

// Gives null for an empty name or one without a sprite frame, so callers must check the result
// before they place it.
engine::Sprite* pictureOf(const std::string& name) {
    ContentManager& content = ContentManager::current();
    return !name.empty() && content.spriteFrameInternal(name) ? content.sprite(name) : nullptr;
}

const char* cannonPicture(int64_t typeId) {
    for (const auto& entry : kCannonPictures) {
        if (entry.typeId == typeId) {
            return entry.picture;
        }
    }
    return kOtherCannonPicture;
}

bool hasBlueGround(int64_t typeId) {
    return std::find(std::begin(kBlueGroundTypes), std::end(kBlueGroundTypes), typeId) != std::end(kBlueGroundTypes);
}

// Distances written in this code are multiplied by this factor, unlike those that come from the
// layout's own nodes.
float layoutScale() {
    return GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
}

}  // namespace

// May return null when the layout gives no cell. The anchor is set to the centre, so a position
// given to the cell is that of its middle.
ArmyResultAnimationCell* ArmyResultAnimationCell::Load() {
    auto* cell = loadLayout<ArmyResultAnimationCell>("ArmyResultAnimationCell");
    if (cell != nullptr) {
        cell->setAnchor({0.5f, 0.5f});
        cell->setIgnoresAnchor(false);
    }
    return cell;
}

void ArmyResultAnimationCell::bind(engine::Binder& layout) {
    layout.member("pictureLayer", pictureLayer_);
    layout.member("labelCount", labelCount_);
    layout.member("levelLabel", levelLabel_);
    layout.member("spriteBackLevel", spriteBackLevel_);
    layout.member("labelFlangKoef", labelFlangKoef_);
    layout.member("labelAdditionalDamage", labelAdditionalDamage_);
    // The layout counts cannons from 1, the arrays from 0; `cannons_`, `cannonLayers_` and
    // `cannonBooks_` all share the index from 0.
    layout.member("cannon1", cannonLayers_[0]);
    layout.member("cannon2", cannonLayers_[1]);
    layout.member("cannon3", cannonLayers_[2]);
    layout.member("unitLayer", unitLayer_);
    layout.member("cannonLayer", cannonLayer_);
    layout.member("popupMessageLayer", popupMessageLayer_);
    layout.member("damageUnit", damageUnit_);
    layout.member("unitBox", unitBox_);
    layout.member("deadImg", deadImg_);
    layout.member("bonusNode", bonusNode_);
    layout.member("boostMark", boostMark_);
    layout.member("layerFloatingNumbersStart", layerFloatingNumbersStart_);
    layout.member("layerFloatingNumbersFinish", layerFloatingNumbersFinish_);
    layout.member("layerFloatingNumbers", layerFloatingNumbers_);
    layout.member("labelFloatingDamage", labelFloatingDamage_);
}

// Needs the members from `bind`. It brings the cell to its empty look and builds the parts that
// the layout lacks: the hidden-unit mark and the cannons' health bars.
void ArmyResultAnimationCell::onLayoutLoaded() {
    // These two marks are shown and hidden by opacity, not by visibility, because the flash is a
    // pair of fade actions.
    deadImg_->setOpacity(0);
    damageUnit_->setOpacity(0);
    labelFlangKoef_->setVisible(false);
    labelAdditionalDamage_->setVisible(false);
    boostMark_->setVisible(false);
    if (engine::Sprite* hidden = pictureOf(kHiddenPicture)) {
        hidden->setPosition(pictureLayer_->contentSize().center());
        hidden->setVisible(false);
        pictureLayer_->addChild(hidden, kMessageZOrder);
        hiddenIcon_ = hidden;
    }
    for (size_t i = 0; i < cannons_.size(); ++i) {
        CannonPlace& cannon = cannons_[i];
        cannon.place = cannonLayers_[i];
        const engine::Size size = cannon.place->contentSize();
        auto* track = engine::create<engine::ColorLayer>(kBarTrack, engine::Size{size.width, kBarHeight});
        // The bar hangs below the cannon's place, its lower edge at -8: 6 for its height and 2 for
        // the gap.
        track->setPosition({0, -kBarHeight - 2});
        cannon.place->addChild(track, 1);
        // The fill leaves a border of 1 on each side, so a place 60 wide has a full bar of 58.
        // `setCannonHealth` takes its share of this stored width, not of the current one, which
        // shrinks.
        cannon.fullWidth = size.width - 2;
        cannon.fill = engine::create<engine::ColorLayer>(kBarFill, engine::Size{cannon.fullWidth, kBarHeight - 2});
        cannon.fill->setPosition({1, 1});
        track->addChild(cannon.fill);
        cannon.dead = pictureOf(kDeadCannonPicture);
        if (cannon.dead) {
            cannon.dead->setPosition(size.center());
            cannon.dead->setVisible(false);
            // Drawing order within a place: the ground at -1, the icon above it, the bar at 1 and
            // the dead mark at 2 over them all.
            cannon.place->addChild(cannon.dead, 2);
        }
        cannon.place->setVisible(false);
    }
    cannonLayer_->setVisible(false);
}

// Empties what is shown, but leaves the stored column, the health books, the fog and `setUp_` as
// they were; `setFightColumn` brings the next column in.
void ArmyResultAnimationCell::clear() {
    count_ = 0;
    unitTypeId_ = 0;
    hasUnits_ = false;
    labelCount_->setText("");
    levelLabel_->setVisible(false);
    spriteBackLevel_->setVisible(false);
    deadImg_->setOpacity(0);
    setBonusMulti("");
    setBonusPlus("");
    popupMessageLayer_->removeAllChildren();
    labelFloatingDamage_->setText("");
    // Without this a rise under way would go on moving the emptied layer.
    layerFloatingNumbers_->stopAllActions();
    bonusNode_->removeAllChildren();
    for (CannonPlace& cannon : cannons_) {
        cannon.place->setVisible(false);
    }
    unitLayer_->setVisible(false);
}

// Shows the stack's picture, count and level. A unit type that is unknown or has no resource name
// gives an empty picture name, so the count and level stand without a picture.
void ArmyResultAnimationCell::setUnit(int64_t typeId, int64_t count, int level) {
    unitTypeId_ = typeId;
    hasUnits_ = true;
    const StaticData& data = StaticData::current();
    const auto* type = StaticData::find(data.getUnitTypes(), typeId);
    const std::string name = type && !type->baseresourcename().empty() ? type->baseresourcename() + ".png" : "";
    // The sprite is kept while the name stays the same. A missing picture is looked for again on
    // the next call, even under the same name.
    if (picture_ == nullptr || pictureName_ != name) {
        setPicture(name);
    }
    unitLayer_->setVisible(true);
    setCount(count);
    setLabelLevel(level, data.getUnitRock(typeId, level));
    // `setLabelLevel` has just made the level visible again, so the fog has to be laid over it
    // once more.
    if (fog_) {
        showWarFog(true);
    }
}

void ArmyResultAnimationCell::setPicture(const std::string& name) {
    if (picture_ != nullptr) {
        picture_->removeFromParent();
    }
    picture_ = pictureOf(name);
    pictureName_ = name;
    if (picture_ != nullptr) {
        picture_->setPosition(pictureLayer_->contentSize().center());
        // A picture that changes during fog must start hidden, or it would give the unit away.
        picture_->setVisible(!fog_);
        pictureLayer_->addChild(picture_);
    }
}

// Stores level and rock so that `showWarFog` can bring the labels back later. Level 3 with rock 0
// shows the text without its backing; level 0 shows neither.
void ArmyResultAnimationCell::setLabelLevel(int level, int rock) {
    level_ = level;
    rock_ = rock;
    levelLabel_->setText(formatText("%i %s", level, locString(kLevelWord)));
    levelLabel_->setVisible(level >= 1);
    spriteBackLevel_->setVisible(level >= 1 && rock >= 1);
    // Comes last because the label's place depends on whether the backing is visible.
    placeLevelLabel();
}

// Puts the label right after the backing, or in its place when that is hidden. With the backing at
// x 10, 40 wide and scaled by 0.5, the label goes to 30, otherwise to 10.
void ArmyResultAnimationCell::placeLevelLabel() {
    float x = spriteBackLevel_->position().x;
    if (spriteBackLevel_->isVisible()) {
        x += spriteBackLevel_->contentSize().width * spriteBackLevel_->scaleX();
    }
    levelLabel_->setPosition({x, levelLabel_->position().y});
}

void ArmyResultAnimationCell::setLabelCountVisible(bool visible) {
    labelCount_->setVisible(visible);
}

void ArmyResultAnimationCell::setUnitLayerVisible(bool visible) {
    unitLayer_->setVisible(visible);
}

void ArmyResultAnimationCell::setCannonLayerVisible(bool visible) {
    cannonLayer_->setVisible(visible);
}

// Sets number, text and colour together. A negative count is red, and the next one from zero up
// turns the label white again.
void ArmyResultAnimationCell::setCount(int64_t count) {
    count_ = count;
    labelCount_->setText(formatText("%lld", static_cast<long long>(count)));
    labelCount_->setColor(count < 0 ? kRed : kWhite);
}

void ArmyResultAnimationCell::flashHit() {
    playFlash();
}

void ArmyResultAnimationCell::playFlash() {
    // A hit during a flash starts it anew; otherwise two pairs of fades would work on the same
    // opacity.
    damageUnit_->stopAllActions();
    damageUnit_->setOpacity(0);
    damageUnit_->runAction(
        engine::action::sequence({engine::action::fadeIn(kFlashSeconds), engine::action::fadeOut(kFlashSeconds)}));
}

// The text as shown on the label, which stays readable here even while fog hides the label itself.
const std::string& ArmyResultAnimationCell::countText() const {
    return labelCount_->text();
}

void ArmyResultAnimationCell::setDeathVisible(bool visible) {
    deadImg_->setOpacity(visible ? 255 : 0);
}

// Fills one place, replacing the ground and icon of the cannon that stood there before. An index
// outside the places is ignored.
void ArmyResultAnimationCell::setCannon(int index, int64_t buildingTypeId, int level) {
    if (index < 0 || index >= static_cast<int>(cannons_.size())) {
        return;
    }
    CannonPlace& cannon = cannons_[index];
    if (cannon.ground) {
        cannon.ground->removeFromParent();
    }
    if (cannon.icon) {
        cannon.icon->removeFromParent();
    }
    const engine::Point centre = cannon.place->contentSize().center();
    cannon.ground = pictureOf(hasBlueGround(buildingTypeId) ? "bg_canon_blue.png" : "bg_canon_brown.png");
    if (cannon.ground) {
        cannon.ground->setPosition(centre);
        cannon.place->addChild(cannon.ground, -1);
    }
    cannon.icon = pictureOf(cannonPicture(buildingTypeId));
    if (cannon.icon) {
        cannon.icon->setPosition(centre);
        cannon.place->addChild(cannon.icon);
    }
    (void)level;
    cannon.place->setVisible(true);
    // Runs after the new icon is in place, since it also sets the icon's opacity and hides the
    // dead mark of a former cannon.
    setCannonHealth(index, 1);
}

// Draws a health share from 0 to 1 and clamps what lies outside. On a full width of 58 a rate of
// 0.25 leaves a fill of 14.5. At 0 the dead mark appears and the icon dims to an opacity of 90 out
// of 255.
void ArmyResultAnimationCell::setCannonHealth(int index, float rate) {
    if (index < 0 || index >= static_cast<int>(cannons_.size())) {
        return;
    }
    CannonPlace& cannon = cannons_[index];
    const float share = std::clamp(rate, 0.0f, 1.0f);
    cannon.fill->setContentSize({cannon.fullWidth * share, cannon.fill->contentSize().height});
    const bool alive = share > 0;
    if (cannon.dead) {
        cannon.dead->setVisible(!alive);
    }
    if (cannon.icon) {
        cannon.icon->setOpacity(alive ? 255 : 90);
    }
}

void ArmyResultAnimationCell::setCannonDeath(int index) {
    setCannonHealth(index, 0);
}

// Switches the whole layer; which of the single places are visible within it stays as `setCannon`
// and `clear` left it.
void ArmyResultAnimationCell::setCannonsVisible(bool visible) {
    setCannonLayerVisible(visible);
}

// An empty text hides the label, which is how `clear`, `prepareAttack` and `setFightColumn` take
// the multiplier away. `setBonusPlus` follows the same rule.
void ArmyResultAnimationCell::setBonusMulti(const std::string& text) {
    labelFlangKoef_->setText(text);
    labelFlangKoef_->setVisible(!text.empty());
}

void ArmyResultAnimationCell::setBonusPlus(const std::string& text) {
    labelAdditionalDamage_->setText(text);
    labelAdditionalDamage_->setVisible(!text.empty());
}

void ArmyResultAnimationCell::setBoostVisible(bool visible) {
    boostMark_->setVisible(visible);
}

bool ArmyResultAnimationCell::isBoostVisible() const {
    return boostMark_->isVisible();
}

void ArmyResultAnimationCell::setFloatingDamage(const std::string& text) {
    // A second total within the rise starts it again from the unit.
    labelFloatingDamage_->setText(text);
    layerFloatingNumbers_->stopAllActions();
    layerFloatingNumbers_->setPosition(layerFloatingNumbersStart_->position());
    layerFloatingNumbers_->runAction(engine::action::moveTo(kFloatSeconds, layerFloatingNumbersFinish_->position()));
}

const std::string& ArmyResultAnimationCell::floatingDamageText() const {
    return labelFloatingDamage_->text();
}

// A bonus text without icons that always floats away. If a bonus is still shown, only its text
// changes.
void ArmyResultAnimationCell::setFloatingDamageBonus(const std::string& text) {
    showBonusIcon(text, {}, true);
}

// Builds a container as large as the text, with the label in its middle and the icons along its
// upper edge, so that all of it can move as one node.
void ArmyResultAnimationCell::showBonusIcon(const std::string& text, const std::vector<std::string>& icons,
                                            bool floatAway) {
    if (engine::Node* shown = popupMessageLayer_->childByTag(kBonusTag)) {
        if (auto* label = dynamic_cast<engine::Label*>(shown->childByTag(kBonusTag))) {
            label->setText(text);
            // The message already shown keeps its icons and its motion; `icons` and `floatAway`
            // count only for a new one.
            return;
        }
    }
    using namespace engine::action;
    const float scale = layoutScale();
    auto* label = engine::create<engine::Label>(text, "Tahoma36Bold5Shadow.fnt");
    label->setColor(kRed);
    label->setTag(kBonusTag);
    auto* advantage = engine::create<engine::Layer>();
    advantage->setTag(kBonusTag);
    advantage->setContentSize(label->contentSize());
    const engine::Size size = advantage->contentSize();
    std::vector<engine::Node*> shownNodes;
    // Icons are set from the right edge leftwards. With a text 100 wide and icons 30 wide, the
    // first ends at 100 and the second at 70. A name without a picture takes no room.
    float right = size.width;
    for (const std::string& name : icons) {
        if (engine::Sprite* icon = pictureOf(name)) {
            icon->setAnchor({1, 0.3f});
            icon->setIgnoresAnchor(false);
            icon->setPosition({right, size.height});
            right -= icon->contentSize().width;
            advantage->addChild(icon);
            shownNodes.push_back(icon);
        }
    }
    label->setAnchor({0.5f, 0.5f});
    label->setIgnoresAnchor(false);
    label->setPosition(size.center());
    advantage->addChild(label);
    shownNodes.push_back(label);
    advantage->setAnchor({0.5f, 0.5f});
    advantage->setIgnoresAnchor(false);
    advantage->setPosition({0, 6 * scale});
    popupMessageLayer_->addChild(advantage, kMessageZOrder);
    if (floatAway) {
        // The label and icons fade one by one, while the container alone carries the rise and
        // removes itself at the end with all its children.
        for (engine::Node* node : shownNodes) {
            node->runAction(sequence({delay(kFadeDelay), fadeOut(kFloatSeconds - kFadeDelay)}));
        }
        advantage->runAction(sequence({moveBy(kFloatSeconds, {0, kFloatRise * scale}), removeSelf()}));
    }
}

// Shows one message per tag. While one is up, a call only changes its text, so a running rise goes
// on from where it is and the other arguments have no effect.
void ArmyResultAnimationCell::showMessage(const std::string& text, int tag, const std::string& font, float size,
                                          bool floatAway) {
    if (auto* shown = dynamic_cast<engine::Label*>(popupMessageLayer_->childByTag(tag))) {
        shown->setText(text);
        return;
    }
    auto* label = engine::create<engine::Label>(text, font);
    label->setScale(size);
    label->setColor(kRed);
    label->setTag(tag);
    label->setAnchor({0.5f, 0.5f});
    label->setIgnoresAnchor(false);
    // The round's total stays over the picture; an advantage rises from above it and fades.
    const float rise = kFloatRise * layoutScale();
    popupMessageLayer_->addChild(label, kMessageZOrder);
    if (!floatAway) {
        // A message that stays has no action to remove it; it stands until `prepareToHits` or
        // `clear` empties the layer.
        label->setPosition({0, kStayRise * layoutScale()});
    } else {
        // The move and the delayed fade run side by side and both end after 2 seconds. Only then
        // does the label remove itself, and the next message with its tag is built anew.
        label->runAction(engine::action::sequence(
            {engine::action::parallel(
                 {engine::action::moveBy(kFloatSeconds, {0, rise}),
                  engine::action::sequence(
                      {engine::action::delay(kFadeDelay), engine::action::fadeOut(kFloatSeconds - kFadeDelay)})}),
             engine::action::removeSelf()}));
    }
}

// Hides or shows picture, count and level. It does nothing unless `needToFog_` is set, so `fog_`
// then keeps its value too.
void ArmyResultAnimationCell::showWarFog(bool fog) {
    if (!needToFog_) {
        return;
    }
    fog_ = fog;
    labelCount_->setVisible(!fog);
    if (hiddenIcon_) {
        hiddenIcon_->setVisible(fog);
    }
    if (picture_) {
        picture_->setVisible(!fog);
    }
    if (fog) {
        // The hidden-unit mark stands in the unit's place, so that place shows whatever the column holds.
        unitLayer_->setVisible(true);
        levelLabel_->setVisible(false);
        spriteBackLevel_->setVisible(false);
    } else {
        // The fog had shown the unit layer even for a column without units, so it is hidden again
        // here. With units it simply stays.
        if (!hasUnits_) {
            unitLayer_->setVisible(false);
        }
        // The same conditions as in `setLabelLevel`, worked out from the stored values because the
        // fog hid both parts.
        levelLabel_->setVisible(level_ >= 1);
        spriteBackLevel_->setVisible(level_ >= 1 && rock_ >= 1);
    }
    // The backing may have appeared or vanished above, which moves the label.
    placeLevelLabel();
}

// Takes in a column at the start of its hits: books its health, fills unit and cannon places and
// clears the old bonuses. `moveUnitBox` allows the units to take the cannons' place when there are
// none.
void ArmyResultAnimationCell::setFightColumn(const pb::fight::FightColumn& column, bool moveUnitBox) {
    // Kept as a member because `applyHit` looks up the target of later hits in it.
    column_ = column;
    countedHP_ = 0;
    stackHP_ = 0;
    hasUnits_ = false;
    bool units = false;
    int cannon = 0;
    for (const auto& line : column_.lines()) {
        for (const auto& pack : line.packs()) {
            if (pack.iscannon()) {
                // Cannons beyond the third have no place.
                if (cannon < ArmyResultColumn::kCannonPlaces) {
                    cannonBooks_[static_cast<size_t>(cannon)].setFightPack(pack);
                    setCannon(cannon, pack.typeid_(), pack.level());
                }
                ++cannon;
                continue;
            }
            // Only the first pack that isn't a cannon chooses picture and level.
            if (!units) {
                setUnit(pack.typeid_(), pack.count(), pack.level());
            }
            units = true;
            hasUnits_ = true;
            setCount(pack.count());
            // Both figures start equal. They part when a hit exceeds what is left: `countedHP_`
            // stops at 0, while `stackHP_` may go below it.
            stackHP_ = countedHP_ = pack.hp();
            setDeathVisible(false);
        }
    }
    setBonusMulti("");
    setBonusPlus("");
    bonusNode_->removeAllChildren();
    // Only the first column makes this choice, so the unit box doesn't move again in later ones.
    if (!setUp_) {
        setUp_ = true;
        unitLayer_->setVisible(units);
        cannonLayer_->setVisible(cannon > 0);
        if (cannon == 0 && moveUnitBox) {
            unitBox_->setPosition(cannonLayer_->position());
        }
    }
}

// Opens a round and must run before its hits. The shown total is removed together with its sum;
// otherwise the next hit would add to the last round's damage.
void ArmyResultAnimationCell::prepareToHits() {
    popupMessageLayer_->removeAllChildren();
    damageThisRound_ = 0;
    deathsThisRound_ = 0;
}

void ArmyResultAnimationCell::prepareAttack(const pb::fight::HitPack& hit) {
    // A factor of exactly 1 hides the label; 3 gives "x3". The text carries no decimals.
    setBonusMulti(hit.kf() == 1 ? std::string() : formatText("x%.0f", hit.kf()));
}

void ArmyResultAnimationCell::setAdditionalDamage(double factor) {
    // Turns a factor into its gain in percent: 1.25 gives "+25%", and exactly 1 hides the label.
    setBonusPlus(factor == 1 ? std::string() : formatText("+%.0f%%", (factor - 1) * 100));
}

// Books a hit with everything the player sees of it: the round's running total, the new count, the
// death mark and the flash. The total grows first, whichever pack the hit is aimed at.
void ArmyResultAnimationCell::onHit(const pb::fight::HitPack& hit, bool floatAway) {
    damageThisRound_ += static_cast<float>(hit.damage());
    showMessage(formatText("%.0f", damageThisRound_), kDamageTag, "Tahoma54Bold5Shadow.fnt", 1.3f, floatAway);
    applyHit(hit, [&](const pb::fight::FightPack& pack) {
        // Damage to the units is rounded up: a hit of 30.2 takes 31, so a stack of 100 keeps 69.
        const double damage = std::ceil(static_cast<float>(hit.damage()));
        // Must come before `stackHP_` is lowered, since it asks whether the stack outlives this
        // hit. A hit of 80 on 50 leaves 0 here and -30 in `stackHP_`.
        countedHP_ = stackHP_ > hit.damage() ? countedHP_ - damage : 0;
        stackHP_ -= damage;
        // `setCount` below overwrites `count_`, and the losses need the count from before the hit.
        const int64_t before = count_;
        const int64_t left = fightRules::countLeft(stackHP_, pack.hp1(), before);
        deathsThisRound_ = fightRules::addLosses(deathsThisRound_, before, left);
        setCount(left);
        setDeathVisible(left == 0);
        playFlash();
    });
}

// Books a hit quietly: count and health change, but there is no message, flash or death mark and
// the round's sums stay. The damage is taken as it is, not rounded up as in `onHit`.
void ArmyResultAnimationCell::accumulateHit(const pb::fight::HitPack& hit) {
    applyHit(hit, [&](const pb::fight::FightPack& pack) {
        countedHP_ = stackHP_ > hit.damage() ? countedHP_ - hit.damage() : 0;
        stackHP_ -= hit.damage();
        const int64_t left = fightRules::countLeft(stackHP_, pack.hp1(), count_);
        // Writes the text directly instead of through `setCount`, so the label keeps its colour.
        labelCount_->setText(formatText("%lld", static_cast<long long>(left)));
        count_ = left;
    });
}

// Walks the stored column for one hit. Unit packs reach `onTarget` only if their id is the hit's
// target; the cannons' books receive the hit whatever its target, and their bars are redrawn from
// the resulting rate.
void ArmyResultAnimationCell::applyHit(const pb::fight::HitPack& hit,
                                       const std::function<void(const pb::fight::FightPack&)>& onTarget) {
    int cannon = 0;
    for (const auto& line : column_.lines()) {
        for (const auto& pack : line.packs()) {
            if (pack.iscannon()) {
                if (cannon < ArmyResultColumn::kCannonPlaces) {
                    ArmyResultCannon& books = cannonBooks_[static_cast<size_t>(cannon)];
                    books.onHit(hit);
                    setCannonHealth(cannon, books.getHPRate());
                }
                // Counts cannons in the same order as `setFightColumn`, those without a place
                // included, so that an index means the same cannon in both.
                ++cannon;
            } else if (pack.id() == hit.targetfightpackid()) {
                onTarget(pack);
            }
        }
    }
}

// Uses `countedHP_`, because `stackHP_` can be negative after a heavy last hit and would then eat
// into the cannons' health.
double ArmyResultAnimationCell::getTotalHP() const {
    double total = countedHP_;
    for (const ArmyResultCannon& cannon : cannonBooks_) {
        total += cannon.getHP();
    }
    return total;
}

// Adds up, from the hit's bonuses, how much the target suffers for its branch and for its
// fraction, and shows the sum with an icon for each part that isn't 0.
void ArmyResultAnimationCell::onHitBonus(const pb::fight::HitPack& hit, bool floatAway) {
    bonusNode_->removeAllChildren();
    const StaticData& data = StaticData::current();
    int64_t branch = 0;
    int64_t fraction = 0;
    for (const auto& bonus : hit.bonuses()) {
        for (const auto& line : column_.lines()) {
            for (const auto& pack : line.packs()) {
                if (pack.id() != hit.targetfightpackid()) {
                    continue;
                }
                const auto* target = StaticData::find(data.getUnitTypes(), pack.typeid_());
                for (const auto& value : bonus.values()) {
                    // Only ANTI_DAMAGE values count, and only if the target's unit type is known.
                    if (value.statname() != pb::statvalue::ANTI_DAMAGE || !target) {
                        continue;
                    }
                    // The source is a unit type of the filter's "where" group, found through the group that names
                    // the target.
                    const pb::unit::UnitType* source = nullptr;
                    const auto* targets = StaticData::find(data.getGroupLinks(), value.filter().forid());
                    const auto* sources = StaticData::find(data.getGroupLinks(), value.filter().whereid());
                    const bool named = targets && std::any_of(targets->begin(), targets->end(),
                                                              [&](const auto& m) { return m.second == target->id(); });
                    if (named && sources) {
                        // The loop doesn't stop at the first match: the last member that is a
                        // known unit type becomes the source.
                        for (const auto& member : *sources) {
                            if (const auto* type = StaticData::find(data.getUnitTypes(), member.second)) {
                                source = type;
                            }
                        }
                    }
                    if (!source) {
                        continue;
                    }
                    // The two checks are independent. A value of 10 whose source beats the target
                    // in both ways counts twice and is shown as "+20%".
                    if (fightRules::fractionBeats(source->unitfraction(), target->unitfraction())) {
                        fraction += value.value();
                    }
                    if (fightRules::typeBeats(source->unittype(), target->unittype())) {
                        branch += value.value();
                    }
                }
            }
        }
    }
    std::vector<std::string> icons;
    if (branch != 0) {
        icons.emplace_back(kBranchIcon);
    }
    if (fraction != 0) {
        icons.emplace_back(kFractionIcon);
    }
    const int64_t total = branch + fraction;
    // Parts may cancel out: 15 for the branch and -15 for the fraction give 0, and nothing is
    // shown although both icons were chosen.
    if (total <= 0 || icons.empty()) {
        return;
    }
    showBonusIcon(formatText("+%lli%%", static_cast<long long>(total)), icons, floatAway);
}

// Looks up the container and then its label, as `showBonusIcon` tagged them. Once the bonus has
// floated away the result is the static empty string, which outlives the call and so can be
// returned by reference.
const std::string& ArmyResultAnimationCell::bonusText() const {
    static const std::string none;
    const engine::Node* shown = popupMessageLayer_->childByTag(kBonusTag);
    const auto* label = shown ? dynamic_cast<const engine::Label*>(shown->childByTag(kBonusTag)) : nullptr;
    return label ? label->text() : none;
}
