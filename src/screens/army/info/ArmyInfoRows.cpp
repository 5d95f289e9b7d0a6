/*
 * Fills three kinds of rows: a unit type's counts across the current city, one stack of an army
 * with its level, and a titled description. In each pair the manager's refresh looks up the data
 * and keeps it as finished strings, and the cell copies these to its labels when the manager is
 * assigned. The cells compute nothing, so a manager has to be refreshed before its strings are
 * read.
 */
#include "screens/army/info/ArmyInfoRows.h"

#include "unit.pb.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/core/FormatText.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/City.h"
#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/Model.h"
#include "logic/model/stat/Technology.h"
#include "logic/rules/StaticData.h"
#include "screens/army/ArmyCounts.h"

namespace {

constexpr TextId kLevelText{11045};  // "lvl"

// Gives null for a type that isn't in the static data; the callers below check for it.
const pb::unit::UnitType* unitType(int64_t typeId) {
    return StaticData::find(StaticData::current().getUnitTypes(), typeId);
}

/// The type's picture, or the empty name.
std::string pictureOf(const pb::unit::UnitType& type) {
    // A base name of "archer" gives "archer.png". An empty one stays empty, so that no file called
    // ".png" is looked for.
    return type.baseresourcename().empty() ? std::string() : formatText("%s.png", type.baseresourcename());
}

// Dereferences without a check, so it may be called only while the client has a current city.
City& currentCity() {
    return *Client::sharedInstance()->getCurCity();
}

}  // namespace

// The counts are a snapshot of the city at this moment; later changes show only after another
// refresh.
void ArmyInfoCellManager::refresh() {
    reserveString_ = std::to_string(calculateReserveUnitCount());
    defenceString_ = std::to_string(calculateDefenceUnitCount());
    attackString_ = std::to_string(calculateAttackUnitCount());
    hireString_ = std::to_string(calculateHireUnitCount());
    spriteName_ = determineSpriteName();
}

double ArmyInfoCellManager::getSorter() const {
    const pb::unit::UnitType* type = unitType(unitTypeId_);
    // An unknown type gets the default of an empty message, so it sorts like a type that sets no
    // sorter and the comparison still works.
    return type ? type->sorter() : pb::unit::UnitType().sorter();
}

int ArmyInfoCellManager::calculateReserveUnitCount() const {
    const mclient::Unit* stack = currentCity().UnitByID(unitTypeId_);
    // A city without a stack of this type counts as having zero in reserve.
    return stack ? stack->getCount() : 0;
}

int ArmyInfoCellManager::calculateDefenceUnitCount() const {
    return army::unitsOfType(currentCity().getArmyById(mclient::Army::kDefenceId), unitTypeId_);
}

int ArmyInfoCellManager::calculateAttackUnitCount() const {
    // Bounded: counts from the server whose sum leaves `int` would make the count undefined.
    int64_t count = 0;
    // Adds up this type over the city's attacking armies in 64 bits and narrows only at the end.
    // Two armies with 2,000,000,000 each make 4,000,000,000, which is shown as 2,147,483,647, the
    // largest 32-bit int.
    for (const mclient::Army* army : currentCity().getArmyAttack()) {
        count = saturatedSum(count, army::unitsOfType(army, unitTypeId_));
    }
    return clampedTo<int>(count);
}

int ArmyInfoCellManager::calculateHireUnitCount() const {
    return army::unitsInHiring(currentCity(), unitTypeId_);
}

std::string ArmyInfoCellManager::determineSpriteName() const {
    const pb::unit::UnitType* type = unitType(unitTypeId_);
    return type ? pictureOf(*type) : std::string();
}

void ArmyUnitCellManager::refresh() {
    const pb::unit::UnitType* type = unitType(unit_->getTypeID());
    if (!type) {
        // For an unknown type the strings and the level flag stay as they were before the call.
        return;
    }
    const mclient::Technology* research = Client::sharedInstance()->getCountry()->TechByID(type->technologyid());
    // The level is that of the technology linked to the unit type, not of the stack. Without that
    // technology, or at level 0, no level is shown; at level 3 the text is "3 lvl".
    levelStringVisible_ = research && research->getLevel() >= 1;
    if (levelStringVisible_) {
        levelString_ =
            formatText("%d %s", research->getLevel(), model_->getLocaleModel()->getLocalizedString(kLevelText));
    }
    countString_ = std::to_string(unit_->getCount());
    spriteName_ = pictureOf(*type);
}

void ArmyInfoWindowDescriptionCellManager::refresh() {
    // Only the ids are fixed; the texts are looked up on each refresh, in the language that the
    // locale model then has.
    titleString_ = model_->getLocaleModel()->getLocalizedString(titleId_);
    descriptionString_ = model_->getLocaleModel()->getLocalizedString(descriptionId_);
}

void ArmyInfoCell::bind(engine::Binder& layout) {
    layout.member("sprite", sprite_);
    layout.member("reserveLabel", reserveLabel_);
    layout.member("defenceLabel", defenceLabel_);
    layout.member("attackLabel", attackLabel_);
    layout.member("hireLabel", hireLabel_);
}

void ArmyInfoCell::processManagerAssignment() {
    // The name is empty for an unknown type or one without a picture, so the frame is checked
    // before the sprite is reset.
    if (engine::SpriteFrame* frame = graphics_.getSpriteFrame(manager_->getSpriteName())) {
        sprite_->reset(frame);
    }
    reserveLabel_->setText(manager_->getReserveString());
    defenceLabel_->setText(manager_->getDefenceString());
    attackLabel_->setText(manager_->getAttackString());
    hireLabel_->setText(manager_->getHireString());
}

void ArmyUnitCell::bind(engine::Binder& layout) {
    layout.member("unitSprite", unitSprite_);
    layout.member("unitLevelLabel", unitLevelLabel_);
    layout.member("unitCountLabel", unitCountLabel_);
}

void ArmyUnitCell::processManagerAssignment() {
    if (engine::SpriteFrame* frame = graphics_.getSpriteFrame(manager_->getSpriteName())) {
        unitSprite_->reset(frame);
    }
    unitCountLabel_->setText(manager_->getCountString());
    if (manager_->isLevelStringVisible()) {
        unitLevelLabel_->setText(manager_->getLevelString());
    }
    // Set in both cases, because a cell that showed a level may next be given a stack without one.
    unitLevelLabel_->setVisible(manager_->isLevelStringVisible());
}

void ArmyInfoWindowDescriptionCell::bind(engine::Binder& layout) {
    layout.member("titleLabel", titleLabel_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("iconSprite", iconSprite_);
}

void ArmyInfoWindowDescriptionCell::onLayoutLoaded() {
    // The width is the same for every description, so it is set once on loading and holds for the
    // texts assigned later.
    descriptionLabel_->setWrapWidth(kDescriptionWidth);
}

void ArmyInfoWindowDescriptionCell::processManagerAssignment() {
    titleLabel_->setText(manager_->getTitleString());
    descriptionLabel_->setText(manager_->getDescriptionString());
    if (engine::SpriteFrame* frame = graphics_.getSpriteFrame(manager_->getIconName())) {
        iconSprite_->reset(frame);
    }
}
