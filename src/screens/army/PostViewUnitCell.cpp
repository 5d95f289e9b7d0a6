/*
 * Shows one unit, or a column's cannons with room for a unit, as a tile of fixed size. Load() adds
 * the picture that covers a hidden unit, setUnit() fills in the unit, and count and level follow
 * separately. cellId_ links the steps, since the level's rock is looked up by it. setCannon()
 * switches the tile to cannon mode, which changes its width and which setUnit() then respects.
 */
#include "screens/army/PostViewUnitCell.h"

#include "static.pb.h"
#include "unit.pb.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/army/ArmyResultAnimationCannon.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kLevelWord{11045};  // "lvl"
constexpr int kHiddenZOrder = 20;
constexpr int kPictureZOrder = -1;
constexpr const char* kHiddenPicture = "icon_hide_unit.png";
constexpr const char* kPlaceIcons[] = {"icon_army_column_reserve.png", "icon_army_column_up.png",
                                       "icon_army_column_middle.png", "icon_army_column_under.png"};

// Gives null for an empty name or a missing frame, so callers can leave a picture out without a
// check of their own.
engine::Sprite* pictureOf(const std::string& name) {
    ContentManager& content = ContentManager::current();
    return !name.empty() && content.spriteFrameInternal(name) ? content.sprite(name) : nullptr;
}

}  // namespace

PostViewUnitCell* PostViewUnitCell::Load() {
    auto* cell = loadLayout<PostViewUnitCell>("PostViewUnitCell");
    if (!cell) {
        return nullptr;
    }
    // It waits invisible until showWarFog(). Its z-order of 20 against -1 for the unit's picture
    // keeps it in front, although the unit's picture is added later.
    if (engine::Sprite* hidden = pictureOf(kHiddenPicture)) {
        hidden->setPosition(cell->pictureLayer_->contentSize().center());
        hidden->setVisible(false);
        cell->pictureLayer_->addChild(hidden, kHiddenZOrder);
        cell->hiddenPicture_ = hidden;
    }
    for (const auto& cannon : cell->cannons_) {
        if (cannon) {
            cannon->setHpbarVisible(false);
        }
    }
    return cell;
}

void PostViewUnitCell::bind(engine::Binder& layout) {
    layout.member("pictureLayer", pictureLayer_);
    layout.member("levelLabel", levelLabel_);
    layout.member("labelCount", labelCount_);
    layout.member("unitLayer", unitLayer_);
    layout.member("unitBox", unitBox_);
    layout.member("cannonLayer", cannonLayer_);
    layout.member("bgSprite", bgSprite_);
    layout.member("columnLayer", columnLayer_);
    layout.member("buttonFullSize", buttonFullSize_);
    layout.member("spriteBackLevel", spriteBackLevel_);
    // The layout counts slots from 1 and the array from 0, so "cannon1" lands in cannons_[0];
    // getCannon() makes the same shift.
    for (int slot = 1; slot <= kCannonSlots; ++slot) {
        layout.member("cannon" + std::to_string(slot), cannons_[slot - 1]);
    }
    layout.selector("onButtonPress", &PostViewUnitCell::onButtonPress);
}

void PostViewUnitCell::onLayoutLoaded() {
    buttonFullSize_->setTouchPriority(kButtonPriority);
    spriteBackLevel_->setVisible(true);
    placeLevelLabel();
    // Kept before anything moves the box, because showCannonLayer() shifts it and setCannon() has
    // to bring it back.
    unitBoxHome_ = unitBox_->position();
}

// The label starts after the badge if that shows, and in its place if not: with a badge at x 4 and
// a width of 12, at 16 or at 4. It has to run again after the badge is shown or hidden.
void PostViewUnitCell::placeLevelLabel() {
    float x = spriteBackLevel_->position().x;
    if (spriteBackLevel_->isVisible()) {
        x += spriteBackLevel_->contentSize().width;
    }
    levelLabel_->setPosition({x, levelLabel_->position().y});
}

void PostViewUnitCell::setUnit(const pb::unit::Unit& unit) {
    setCellId(unit.unittypeid());
    const auto* type = StaticData::find(StaticData::current().getUnitTypes(), unit.unittypeid());
    setPicture(type && !type->baseresourcename().empty() ? type->baseresourcename() + ".png" : "");
    if (!cannonMode_) {
        showCannonLayer(false);
    }
    // Hides the level until the caller supplies one. The cell id is already set above, as this
    // overload reads it to find the rock.
    setLabelLevel(-1);
}

void PostViewUnitCell::setPicture(const std::string& name) {
    if (engine::Sprite* picture = pictureOf(name)) {
        unitPicture_ = picture;
        picture->setPosition(pictureLayer_->contentSize().center());
        pictureLayer_->addChild(picture, kPictureZOrder);
    }
}

// A negative count is stored but not shown; 0 is shown.
void PostViewUnitCell::setLabelCount(long long count) {
    count_ = count;
    labelCount_->setText(formatText("%lld", count));
    labelCount_->setVisible(count >= 0);
}

// The badge needs both a level of at least 1 and a rank above 0. The label is placed last because
// its position depends on the badge's visibility.
void PostViewUnitCell::setLabelLevel(int level, int rank) {
    level_ = level;
    levelLabel_->setText(formatText("%i %s", level, locString(kLevelWord)));
    if (level < 1) {
        levelLabel_->setVisible(false);
        spriteBackLevel_->setVisible(false);
    } else {
        levelLabel_->setVisible(true);
        spriteBackLevel_->setVisible(rank > 0);
    }
    placeLevelLabel();
}

void PostViewUnitCell::setLabelLevel(int level) {
    setLabelLevel(level, StaticData::current().getUnitRock(cellId_, level));
}

void PostViewUnitCell::setLabelCountVisible(bool visible) {
    labelCount_->setVisible(visible);
}

void PostViewUnitCell::setUnitLayerVisible(bool visible) {
    unitLayer_->setVisible(visible);
}

// Places 0 to 3 pick an icon from the list; any other value, such as -1 or 4, just removes the
// former icon.
void PostViewUnitCell::setPlace(int place) {
    columnLayer_->removeAllChildren();
    if (place < 0 || place >= static_cast<int>(std::size(kPlaceIcons))) {
        return;
    }
    if (engine::Sprite* icon = pictureOf(kPlaceIcons[place])) {
        icon->setPosition(columnLayer_->contentSize().center());
        columnLayer_->addChild(icon);
    }
}

// Changes the background sprite and not the icon that setPlace() puts in the column layer. A
// missing frame keeps the present background.
void PostViewUnitCell::setPlaceIcon(const std::string& name) {
    if (engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(name)) {
        bgSprite_->setFrame(frame);
    }
}

// Does nothing unless isNeedToFog_ is set. Lifting the fog hides the unit layer if no unit picture
// was ever set, and brings the level back only if it is above 0.
void PostViewUnitCell::showWarFog(bool show) {
    if (!isNeedToFog_) {
        return;
    }
    labelCount_->setVisible(!show);
    if (hiddenPicture_) {
        hiddenPicture_->setVisible(show);
    }
    if (unitPicture_) {
        unitPicture_->setVisible(!show);
    }
    if (show) {
        unitLayer_->setVisible(true);
        levelLabel_->setVisible(false);
    } else {
        if (!unitPicture_) {
            unitLayer_->setVisible(false);
        }
        levelLabel_->setVisible(level_ > 0);
    }
}

void PostViewUnitCell::showCannonLayer(bool) {
    cannonLayer_->setVisible(false);
    // Without buildings the unit moves into their place.
    unitBox_->setPosition(cannonLayer_->position());
}

void PostViewUnitCell::setCannon(const go::Cannon& cannon) {
    // A tile that has no unit yet takes the column's id, so getCellById() can find it; the id of a
    // unit set before is kept.
    if (cellId_ == -1) {
        setCellId(cannon.columnid());
    }
    if (ArmyResultAnimationCannon* tile = getCannon(cannon.position())) {
        tile->setCannonPicture(cannon.buildingtypeid());
        tile->setLevelLabel(cannon.level());
    }
    // A unit shown before leaves room for the buildings again.
    cannonMode_ = true;
    cannonLayer_->setVisible(true);
    unitBox_->setPosition(unitBoxHome_);
}

void PostViewUnitCell::setCannonIsDed(int slot, bool dead) {
    if (ArmyResultAnimationCannon* tile = getCannon(slot)) {
        tile->setDead(dead);
    }
}

// Slots run from 1 to kCannonSlots. Outside that range the result is null, so callers check it.
ArmyResultAnimationCannon* PostViewUnitCell::getCannon(int slot) const {
    return slot >= 1 && slot <= kCannonSlots ? cannons_[slot - 1].get() : nullptr;
}

// The table reads this when it lays out its tiles, so a tile that enters cannon mode after that
// needs another updateTable().
engine::Size PostViewUnitCell::getContentSize() const {
    return {scaled(cannonMode_ ? kCannonWidth : kWidth), scaled(kHeight)};
}

// An empty handler is ignored and leaves the former one in place.
void PostViewUnitCell::setCallback(engine::EventHandler handler) {
    if (handler) {
        callback_ = std::move(handler);
    }
}

void PostViewUnitCell::onButtonPress() {
    if (callback_) {
        // The tile passes itself as the sender, which lets cellTouched() in the table recognise it
        // by its cast.
        callback_(this, engine::Control::kTouchUpInside);
    }
}
