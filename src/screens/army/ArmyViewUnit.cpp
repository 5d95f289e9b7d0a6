/*
 * Draws one army slot and keeps its layers in step with what it holds: a unit, nothing, or an
 * overlay in place of a unit. onLayoutLoaded() leaves the slot empty; the setUnit() overloads then
 * fill it through one path that ends in doUnselect(), and the level is set after that. unitType_
 * and count_ steer the rest: a null type turns off the info press and the comparison, a count of 0
 * empties the slot on unselecting, and -1 means filled with no count to show. clear() is the
 * common reset, so whatever must stay visible is set after it.
 */
#include "screens/army/ArmyViewUnit.h"

#include "fight.pb.h"
#include "unit.pb.h"

#include "engine/action/Actions.h"
#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/army/UnitInfoView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kLevelWord{11045};    // "lvl"
constexpr TextId kSelectText{125846};  // "Choose troops"
constexpr float kArrowShift = 5;
constexpr float kArrowSeconds = 0.5f;

void pulse(engine::Sprite& arrow, float shift) {
    namespace action = engine::action;
    // scaleTo() takes a final scale, so the sign has to be carried along: an arrow mirrored with a
    // scaleX of -1 goes to -0.9 and then to -1.1, while a plain 0.9 would turn it round. The two
    // moves cancel out, so the arrow does not drift from cycle to cycle.
    const float mirror = arrow.scaleX() < 0 ? -1.0f : 1.0f;
    const engine::Point offset{shift * scaled(1), 0};
    // The arrows show only on a selected slot, and most slots wait unselected.
    arrow.runAction(action::pulse(action::sequence({
        action::parallel({action::sineIn(action::moveBy(kArrowSeconds, offset)),
                          action::sineIn(action::scaleTo(kArrowSeconds, 0.9f * mirror, 0.9f))}),
        action::parallel({action::sineOut(action::moveBy(kArrowSeconds, {-offset.x, -offset.y})),
                          action::sineOut(action::scaleTo(kArrowSeconds, 1.1f * mirror, 1.1f))}),
    })));
}

}  // namespace

ArmyViewUnit* ArmyViewUnit::load() {
    return loadLayout<ArmyViewUnit>("ArmyViewUnit");
}

void ArmyViewUnit::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("buttonSelect", buttonSelect_);
    layout.member("layerEmptySelected", layerEmptySelected_);
    layout.member("layerEmptySelectedEmpty", layerEmptySelectedEmpty_);
    layout.member("layerEmptySelectedFull", layerEmptySelectedFull_);
    layout.member("layerEmptyUnselected", layerEmptyUnselected_);
    layout.member("layerSelectArrows", layerSelectArrows_);
    layout.member("spriteArrowSelectLeft", spriteArrowSelectLeft_);
    layout.member("spriteArrowSelectRight", spriteArrowSelectRight_);
    layout.member("labelSelect", labelSelect_);
    layout.member("layerFull", layerFull_);
    layout.member("layerUnit", layerUnit_);
    layout.member("spriteUnitInvisible", spriteUnitInvisible_);
    layout.member("spriteUnitDeath", spriteUnitDeath_);
    layout.member("spriteUnitUniq", spriteUnitUniq_);
    layout.member("layerCount", layerCount_);
    layout.member("buttonInfo", buttonInfo_);
    layout.member("labelCount", labelCount_);
    layout.member("layerHelp", layerHelp_);
    marks_.bind(layout);
    layout.member("buttonHelp", buttonHelp_);
    layout.member("layerLevel", layerLevel_);
    layout.member("spriteBackLevel", spriteBackLevel_);
    layout.member("labelLevel", labelLevel_);
    layout.selector("onButtonSelect", &ArmyViewUnit::onButtonSelect);
    layout.selector("onButtonInfoPress", &ArmyViewUnit::onButtonInfoPress);
    layout.selector("onButtonHelpPress", &ArmyViewUnit::onButtonHelpPress);
}

// The overlays are hidden before doUnselect() because isEmpty() reads their visibility. count_
// starts at 0, so that last call also runs clear() and a new slot begins with its unit layer
// hidden.
void ArmyViewUnit::onLayoutLoaded() {
    layerLevel_->setVisible(false);
    spriteUnitInvisible_->setVisible(false);
    spriteUnitDeath_->setVisible(false);
    spriteUnitUniq_->setVisible(false);
    replaceUniqueSprite();
    setButtonsTouchPriority(kButtonsPriority);
    labelSelect_->setText(locString(kSelectText));
    startArrows();
    doUnselect();
}

// Swaps the layout's sprite for one from the content manager, at the same place and draw order.
// Without a picture or a parent the layout's sprite stays, so spriteUnitUniq_ can still be used by
// hideUnique() and isUnique().
void ArmyViewUnit::replaceUniqueSprite() {
    engine::Sprite* fresh = ContentManager::current().sprite("elem_unique_small.png");
    engine::Node* parent = spriteUnitUniq_->parent();
    if (!fresh || !parent) {
        return;
    }
    fresh->setAnchor(spriteUnitUniq_->anchor());
    fresh->setIgnoresAnchor(spriteUnitUniq_->ignoresAnchor());
    fresh->setPosition(spriteUnitUniq_->position());
    fresh->setScaleX(spriteUnitUniq_->scaleX());
    fresh->setScaleY(spriteUnitUniq_->scaleY());
    fresh->setVisible(false);
    parent->addChild(fresh, spriteUnitUniq_->zOrder());
    spriteUnitUniq_->removeFromParent();
    spriteUnitUniq_ = fresh;
}

void ArmyViewUnit::startArrows() {
    pulse(*spriteArrowSelectLeft_, kArrowShift);
    pulse(*spriteArrowSelectRight_, -kArrowShift);
}

// Info and help get a value one below the select button's, by default the int minimum plus 78
// against plus 79, so they are told apart from the button of the whole slot. The priority must lie
// above the int minimum, since one is taken off.
void ArmyViewUnit::setButtonsTouchPriority(int priority) {
    buttonSelect_->setTouchPriority(priority);
    buttonInfo_->setTouchPriority(priority - 1);
    buttonHelp_->setTouchPriority(priority - 1);
}

// A press does not select the slot by itself; the owner's handler decides and calls doSelect() or
// doUnselect().
void ArmyViewUnit::onButtonSelect(engine::Node* sender, int event) {
    if (selectEvent_) {
        selectEvent_(sender, event);
    }
}

// Without clearFirst the overlays and the former picture stay until something replaces them. The
// level is left alone, so setLevel() has to follow.
void ArmyViewUnit::setUnit(const pb::unit::UnitType& type, int count, bool clearFirst, int columnId, bool defence) {
    if (clearFirst) {
        clear();
    }
    unitType_ = &type;
    columnId_ = columnId;
    defence_ = defence;
    if (!type.altbaseresourcename().empty()) {
        setImage(type.altbaseresourcename() + "_small.png");
    }
    setCount(count);
    layerFull_->setVisible(true);
    // This drops any selection, so a slot that should stay selected needs doSelect() again. With a
    // count of 0 it also runs clear(), which sets unitType_ back to null and hides the layer shown
    // just above.
    doUnselect();
    buttonInfo_->setVisible(true);
}

void ArmyViewUnit::setUnit(int64_t typeId, int count, int columnId, bool defence) {
    if (const auto* type = StaticData::find(StaticData::current().getUnitTypes(), typeId)) {
        setUnit(*type, count, true, columnId, defence);
    }
}

void ArmyViewUnit::setUnit(const pb::fight::FightColumn& column) {
    for (const auto& line : column.lines()) {
        for (const auto& pack : line.packs()) {
            if (!pack.iscannon()) {
                // Each call clears the slot first, so of a cannon, a unit A and a unit B, B
                // remains. The level comes second because setLevel() looks up the rock of the unit
                // type just stored.
                setUnit(pack.typeid_(), pack.count(), -1, false);
                setLevel(pack.level());
            }
        }
    }
}

// The old picture goes even if the new one has no frame, which leaves the slot without a picture
// rather than with a wrong one.
void ArmyViewUnit::setImage(const std::string& name) {
    layerUnit_->removeAllChildren();
    if (ContentManager::current().spriteFrameInternal(name)) {
        engine::Sprite* picture = ContentManager::current().sprite(name);
        picture->setAnchor({0.5f, 0});
        layerUnit_->addChild(picture);
    }
}

// A negative count hides the label but is still stored, which lets doUnselect() tell a slot
// without a shown number from an empty one at 0.
void ArmyViewUnit::setCount(int count) {
    if (count == count_) {
        return;
    }
    count_ = count;
    if (count < 0) {
        labelCount_->setVisible(false);
        return;
    }
    labelCount_->setText(formatText("%d", count));
    labelCount_->setVisible(true);
}

void ArmyViewUnit::setCount(int low, int high) {
    if (low == high) {
        setCount(low);
        return;
    }
    labelCount_->setText(formatText("%d-%d", low, high));
    labelCount_->setVisible(true);
}

// Two switches hide the number, setCount() with a negative value on the label and
// setCountVisible() on the layer around it, so both are checked.
std::string ArmyViewUnit::getCountText() const {
    return layerCount_->isVisible() && labelCount_->isVisible() ? labelCount_->text() : std::string{};
}

// Holds until the next clear(), which shows the layer again.
void ArmyViewUnit::setCountVisible(bool visible) {
    layerCount_->setVisible(visible);
}

// Needs the unit to be set first, as the rock depends on both type and level. A level of 0 or less
// hides the whole level layer.
void ArmyViewUnit::setLevel(int level) {
    unitLevel_ = level;
    if (level <= 0) {
        layerLevel_->setVisible(false);
        return;
    }
    layerLevel_->setVisible(true);
    labelLevel_->setText(formatText("%d %s", level, locString(kLevelWord)));
    const bool rock = StaticData::current().getUnitRock(getUnitTypeID(), level) > 0;
    spriteBackLevel_->setVisible(rock);
    if (rock) {
        // The badge is centred on the left edge of a label that is itself centred on its position:
        // at x 40 and a width of 30 it goes to 25. The text is set before this because the width
        // follows from it.
        spriteBackLevel_->setPosition(
            {labelLevel_->position().x - labelLevel_->contentSize().width * 0.5f, spriteBackLevel_->position().y});
    }
}

// Resets the count, the type, the picture and the three overlays. The count layer is shown again
// because fog and hidden unique units switch it off.
void ArmyViewUnit::clear() {
    setCount(0);
    layerUnit_->removeAllChildren();
    layerFull_->setVisible(false);
    layerCount_->setVisible(true);
    unitType_ = nullptr;
    spriteUnitInvisible_->setVisible(false);
    spriteUnitDeath_->setVisible(false);
    spriteUnitUniq_->setVisible(false);
}

// The frame is picked from unitType_ at this moment and does not follow later changes. A fogged
// slot has no type, so it gets the frame for an empty one.
void ArmyViewUnit::doSelect() {
    selected_ = true;
    layerEmptySelectedFull_->setVisible(unitType_ != nullptr);
    layerEmptySelectedEmpty_->setVisible(unitType_ == nullptr);
    layerEmptySelected_->setVisible(true);
    layerEmptyUnselected_->setVisible(false);
}

void ArmyViewUnit::doUnselect() {
    selected_ = false;
    layerEmptySelected_->setVisible(false);
    layerEmptyUnselected_->setVisible(isEmpty());
    // A stack brought down to 0 keeps its unit while it is selected and loses it here. The
    // overlays set by setIsFog() and hideUnique() survive because their count is -1.
    if (count_ == 0) {
        clear();
    }
}

// An overlay counts as content although unitType_ is null under it, so a fogged slot is not empty.
bool ArmyViewUnit::isEmpty() const {
    return !unitType_ && !spriteUnitInvisible_->isVisible() && !spriteUnitDeath_->isVisible() &&
           !spriteUnitUniq_->isVisible();
}

void ArmyViewUnit::setIsFog(bool fog) {
    if (!fog) {
        spriteUnitInvisible_->setVisible(false);
        return;
    }
    clear();
    layerHelp_->setVisible(false);
    buttonInfo_->setVisible(false);
    // Must come before doUnselect(): clear() has just set the count to 0, and with that value
    // doUnselect() would clear again and take the fog away.
    setCount(-1);
    setLevel(0);
    spriteUnitInvisible_->setVisible(true);
    layerFull_->setVisible(true);
    layerCount_->setVisible(false);
    doUnselect();
}

// Replaces a unique unit with an overlay that does not tell which unit it is. The type is
// forgotten in clear(), so getUnitTypeID() gives 0 afterwards and a second call returns at the
// check.
void ArmyViewUnit::hideUnique() {
    if (isEmpty() || !unitType_ || !StaticData::isUnitUnique(*unitType_)) {
        return;
    }
    // The type check has to be done by now, since this drops unitType_. As with fog, the count of
    // -1 set below keeps doUnselect() from removing the overlay.
    clear();
    layerHelp_->setVisible(false);
    buttonInfo_->setVisible(false);
    setCount(-1);
    setLevel(0);
    spriteUnitUniq_->setVisible(true);
    layerFull_->setVisible(true);
    layerCount_->setVisible(false);
    doUnselect();
}

// clear() hides this sprite as well, so it is shown last.
void ArmyViewUnit::setDeathVisible(bool dead) {
    if (dead) {
        clear();
        layerFull_->setVisible(true);
    }
    spriteUnitDeath_->setVisible(dead);
}

// An enemy type of 0 means none. The marks of the previous enemy are hidden before the new
// comparison, so two results do not show together.
void ArmyViewUnit::setEnemyUnit(int64_t enemyTypeId) {
    if (!unitType_) {
        layerHelp_->setVisible(false);
        buttonHelp_->setEnabled(false);
        return;
    }
    marks_.hide();
    if (enemyTypeId == 0) {
        buttonHelp_->setEnabled(false);
        return;
    }
    marks_.show(ArmyMarks::compare(unitType_->id(), enemyTypeId));
    layerHelp_->setVisible(true);
    buttonHelp_->setEnabled(true);
}

std::string ArmyViewUnit::shownMark() const {
    if (!layerHelp_->isVisible()) {
        return {};
    }
    return marks_.shown();
}

void ArmyViewUnit::setInfoIconVisible(bool visible) {
    buttonInfo_->setVisible(visible);
}

bool ArmyViewUnit::isInfoIconVisible() const {
    return buttonInfo_->isVisible();
}

void ArmyViewUnit::setHelpIconVisible(bool visible) {
    layerHelp_->setVisible(visible);
}

bool ArmyViewUnit::isHelpIconVisible() const {
    return layerHelp_->isVisible();
}

// Tells whether the overlay shows, not whether the unit is unique: an openly shown unique unit
// gives false.
bool ArmyViewUnit::isUnique() const {
    return spriteUnitUniq_->isVisible();
}

bool ArmyViewUnit::isDeathVisible() const {
    return spriteUnitDeath_->isVisible();
}

bool ArmyViewUnit::isFogVisible() const {
    return spriteUnitInvisible_->isVisible();
}

int64_t ArmyViewUnit::getUnitTypeID() const {
    return unitType_ ? unitType_->id() : 0;
}

void ArmyViewUnit::onButtonInfoPress() {
    if (!unitType_) {
        return;
    }
    UnitInfoView* view = UnitInfoView::Load();
    if (defence_) {
        view->setUnitDefence(unitType_->id(), unitLevel_, columnId_);
    } else {
        view->setUnitDefault(unitType_->id(), unitLevel_);
    }
}

void ArmyViewUnit::onButtonHelpPress() {
    ArmyMarks::openHelp();
}
