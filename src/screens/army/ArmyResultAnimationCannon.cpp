/*
 * Draws one defence building and plays its loss of health during a fight. setFightPack starts a
 * fight by keeping the pack and filling the bar; onHit then takes damage off totalHP_ and narrows
 * the fill, and showHealth swaps the picture and bar for the dead mark once the health is gone.
 * Until a pack is set the health is 0, which counts as dead, so setFightPack has to come before
 * the first hit.
 */
#include "screens/army/ArmyResultAnimationCannon.h"

#include <algorithm>
#include <map>

#include "engine/input/ColorLayer.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr TextId kLevelText{11045};  // "lvl"
// Health is a floating-point number, so a tiny remainder after many subtractions still counts as
// dead.
constexpr double kDeadBelow = 0.001;
constexpr unsigned char kOpaque = 255;
constexpr engine::Rgba kHealthColour{0, 255, 0, 255};

// Pictures by building type id; a type that is not listed gets kOtherPicture.
const std::map<int64_t, const char*> kPictures{
    {1701, "ico_catapult.png"},     {18435, "ico_mortira.png"},          {18437, "ico_tesla.png"},
    {22886, "ico_balista.png"},     {22904, "ico_magic_guard.png"},      {40358549, "ico_balista.png"},
    {40358584, "ico_catapult.png"}, {41956760, "ico_fortification.png"},
};
constexpr const char* kOtherPicture = "ico_flames.png";
constexpr int64_t kBlueGrounds[] = {40353035, 40358549, 40358584};

}  // namespace

ArmyResultAnimationCannon* ArmyResultAnimationCannon::load() {
    return loadLayout<ArmyResultAnimationCannon>("ArmyResultAnimationCannon");
}

const char* ArmyResultAnimationCannon::pictureOf(int64_t buildingTypeId) {
    const auto found = kPictures.find(buildingTypeId);
    return found != kPictures.end() ? found->second : kOtherPicture;
}

const char* ArmyResultAnimationCannon::groundOf(int64_t buildingTypeId) {
    const bool blue =
        std::find(std::begin(kBlueGrounds), std::end(kBlueGrounds), buildingTypeId) != std::end(kBlueGrounds);
    return blue ? "bg_canon_blue.png" : "bg_canon_brown.png";
}

void ArmyResultAnimationCannon::bind(engine::Binder& layout) {
    layout.member("hpBar", hpBar_);
    layout.member("pictureLayer", pictureLayer_);
    layout.member("labelLevel", labelLevel_);
    layout.member("deadImg", deadImg_);
}

void ArmyResultAnimationCannon::onLayoutLoaded() {
    deadImg_->reset(ContentManager::current().spriteFrame("icon_dead_small.png"));
    deadImg_->setVisible(false);
}

void ArmyResultAnimationCannon::setCannonPicture(int64_t buildingTypeId) {
    // Once a picture stands, later calls with another type change neither it nor the ground; they
    // only make it opaque and hide the dead mark.
    if (!icon_) {
        const engine::Point centre = pictureLayer_->contentSize().center();
        if (engine::Sprite* picture = ContentManager::current().sprite(pictureOf(buildingTypeId))) {
            icon_ = picture;
            picture->setPosition(centre);
            pictureLayer_->addChild(picture);
        }
        if (engine::Sprite* ground = ContentManager::current().sprite(groundOf(buildingTypeId))) {
            ground->setPosition(centre);
            // The negative order draws the ground beneath the picture, although it is added later.
            pictureLayer_->addChild(ground, -1);
        }
    }
    if (icon_) {
        icon_->setOpacity(kOpaque);
    }
    deadImg_->setVisible(false);
}

void ArmyResultAnimationCannon::setLevelLabel(int level) {
    level_ = level;
    labelLevel_->setText(formatText("%i %s", level, locString(kLevelText)));
    // A level below 1 does not hide the label; it stays as visible as it was.
    if (level >= 1) {
        labelLevel_->setVisible(true);
    }
}

void ArmyResultAnimationCannon::setHpbarVisible(bool visible) {
    hpBar_->setVisible(visible);
}

void ArmyResultAnimationCannon::setFightPack(const pb::fight::FightPack& pack) {
    // Kept whole because onHit needs the pack's id to know its own hits and the full health to
    // work out the bar's share.
    pack_ = pack;
    setCannonPicture(pack.typeid_());
    setLevelLabel(pack.level());
    if (icon_) {
        icon_->setOpacity(kOpaque);
    }
    // The fill is made once and used again by later packs.
    if (!hpFill_) {
        hpFill_ = engine::create<engine::ColorLayer>(kHealthColour, hpBar_->contentSize());
        hpFill_->setOpacity(kOpaque);
        // Anchored at its origin, the fill keeps one edge in place while its width shrinks.
        hpFill_->setAnchor({0, 0});
        hpBar_->addChild(hpFill_);
    }
    totalHP_ = pack.hp();
    hpBar_->setVisible(true);
    hpFill_->setVisible(true);
    // An earlier fight may have left the fill narrowed, so it is stretched to the whole bar again.
    hpFill_->setContentSize(hpBar_->contentSize());
    deadImg_->setVisible(false);
    pictureLayer_->setVisible(true);
}

void ArmyResultAnimationCannon::onHit(const pb::fight::HitPack& hit) {
    if (hit.targetfightpackid() == pack_.id()) {
        // Damage beyond what is left stops at 0, so the bar's width never turns negative through
        // it.
        totalHP_ = totalHP_ > hit.damage() ? totalHP_ - hit.damage() : 0;
        if (hpFill_) {
            // A pack without health drains at once.
            const double share = pack_.hp() > 0 ? totalHP_ / pack_.hp() : 0;
            // With 200 health and a hit of 50, 150 remain and the share is 0.75, so a bar 80 wide
            // gets a fill of 60.
            hpFill_->setContentSize(
                {static_cast<float>(hpBar_->contentSize().width * share), hpBar_->contentSize().height});
        }
    }
    showHealth();
}

void ArmyResultAnimationCannon::showHealth() {
    const bool dead = totalHP_ < kDeadBelow;
    deadImg_->setVisible(dead);
    hpBar_->setVisible(!dead);
    pictureLayer_->setVisible(!dead);
}
