/*
 * Wraps an ArmyViewUnit slot and switches the layers laid over it. Loading binds the members by
 * layout name and then hides the range lines, the padlock and the caption, so the setters start
 * from a plain slot. The setters keep no data of their own: what is visible is the state, and the
 * getters read it back from the same nodes. The question mark, the padlock and the cannon layer
 * are switched separately, and none of them follows from setUnit.
 */
#include "screens/guest/GuestArmyColumnCell.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/model/army/Unit.h"
#include "logic/rules/LocString.h"
#include "screens/army/ArmyViewUnit.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr TextId kFromText{20055330};  // "from"
constexpr TextId kToText{796050};      // "to"

}  // namespace

GuestArmyColumnCell* GuestArmyColumnCell::load() {
    return loadLayout<GuestArmyColumnCell>("GuestArmyColumnCell");
}

void GuestArmyColumnCell::bind(engine::Binder& layout) {
    layout.member("unitSlot", unitSlot_);
    layout.member("spriteQuestion", spriteQuestion_);
    layout.member("spriteLocker", spriteLocker_);
    layout.member("labelPlace", labelPlace_);
    layout.member("layerDelta", layerDelta_);
    layout.member("labelDeltaLow", labelDeltaLow_);
    layout.member("labelDeltaHigh", labelDeltaHigh_);
    layout.member("layerCannon", layerCannon_);
}

void GuestArmyColumnCell::onLayoutLoaded() {
    unitSlot_->setHelpIconVisible(false);
    unitSlot_->setInfoIconVisible(false);
    layerDelta_->setVisible(false);
    spriteLocker_->setVisible(false);
    labelPlace_->setVisible(false);
}

// A null unit only clears the slot and leaves the caption as it was, so a caller with an empty
// column sets the caption itself. A real unit hides the caption.
void GuestArmyColumnCell::setUnit(const mclient::Unit* unit, bool defence) {
    if (!unit) {
        unitSlot_->clear();
        return;
    }
    unitSlot_->setUnit(unit->getTypeID(), unit->getCount(), unit->getColumnid(), defence);
    unitSlot_->setLevel(unit->getLevel());
    labelPlace_->setVisible(false);
}

void GuestArmyColumnCell::hideUnique() {
    unitSlot_->hideUnique();
}

void GuestArmyColumnCell::showQuestion(bool shown) {
    spriteQuestion_->setVisible(shown);
}

bool GuestArmyColumnCell::isQuestionShown() const {
    return spriteQuestion_->isVisible();
}

void GuestArmyColumnCell::showFog(bool shown) {
    unitSlot_->setIsFog(shown);
}

void GuestArmyColumnCell::hideLevel() {
    unitSlot_->setLevel(0);
}

// With 30 and 30 the slot shows 30 and the range layer hides. With 20 and 40 the slot's number
// gives way to "from 20" over "to 40".
void GuestArmyColumnCell::setDeltaCount(int low, int high) {
    if (low == high) {
        layerDelta_->setVisible(false);
        unitSlot_->setCountVisible(true);
        unitSlot_->setCount(low);
        return;
    }
    // The two lines stand in for the slot's own count.
    unitSlot_->setCount(low, high);
    unitSlot_->setCountVisible(false);
    layerDelta_->setVisible(true);
    labelDeltaLow_->setText(locString(kFromText) + " " + std::to_string(low));
    labelDeltaHigh_->setText(locString(kToText) + " " + std::to_string(high));
}

// The visibility of the range layer decides which text is current, because setDeltaCount leaves
// old text in the labels when it hides them.
std::string GuestArmyColumnCell::getCountText() const {
    if (layerDelta_->isVisible()) {
        return labelDeltaLow_->text() + " " + labelDeltaHigh_->text();
    }
    return unitSlot_->getCountText();
}

void GuestArmyColumnCell::showLocker(bool shown) {
    spriteLocker_->setVisible(shown);
}

void GuestArmyColumnCell::setPlace(const std::string& text) {
    labelPlace_->setText(text);
    labelPlace_->setVisible(!text.empty());
}

// A hidden caption reads as empty, since setUnit hides the label without clearing its text.
std::string GuestArmyColumnCell::getPlace() const {
    return labelPlace_->isVisible() ? labelPlace_->text() : std::string{};
}

void GuestArmyColumnCell::showCannonLayer(bool shown) {
    layerCannon_->setVisible(shown);
}
