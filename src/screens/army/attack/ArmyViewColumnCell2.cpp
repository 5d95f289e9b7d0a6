/*
 * Drives one army column: it puts a unit into the tile, keeps its count, edit box and window in
 * step, and shows boost, bonuses, cannons and floating damage. Loading binds the layout's members
 * first, and onLayoutLoaded then brings them to their bare state and builds the edit box. Typed
 * text does not change the tile directly: it goes to the delegate as a number, and setCount is
 * where a new count reaches the box and is reported back. The delegate is optional, so a tile
 * without one still displays but answers neither presses nor typing.
 */
#include "screens/army/attack/ArmyViewColumnCell2.h"

#include <cstdlib>

#include "unit.pb.h"

#include "engine/action/Actions.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/content/RGBAExtension.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/army/ArmyCellInfo.h"
#include "logic/model/stat/Technology.h"
#include "screens/army/ArmyDelegate.h"
#include "screens/army/attack/ArmyViewCannon.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/stubEditBoxDelegate.h"

namespace {

constexpr float kBoostTurnSeconds = 5;
// Half of one pulse: a second up to 1.1 and a second back to 1.0, so the whole beat lasts two
// seconds.
constexpr float kBoostPulseSeconds = 1;
constexpr float kFloatingSeconds = 2;

}  // namespace

ArmyViewColumnCell2* ArmyViewColumnCell2::load() {
    return loadLayout<ArmyViewColumnCell2>("ArmyVIewColumnCell2");
}

ArmyViewColumnCell2::~ArmyViewColumnCell2() {
    // Null when the tile goes before createEditBox has run.
    if (editBoxProxy_) {
        editBoxProxy_->safeDelete();
    }
}

void ArmyViewColumnCell2::bind(engine::Binder& layout) {
    // The first selector of a name wins: the tile answers its select button itself.
    layout.selector("onButtonSelect", &ArmyViewColumnCell2::onSelectPress);
    ArmyViewUnit::bind(layout);
    layout.member("layerBoost", layerBoost_);
    layout.member("spriteBoost", spriteBoost_);
    layout.member("layerFullSelected", layerFullSelected_);
    layout.member("layerEdit", layerEdit_);
    layout.member("layerBonus", layerBonus_);
    layout.member("labelBonusPlus", labelBonusPlus_);
    layout.member("labelBonusMulti", labelBonusMulti_);
    layout.member("layerCannons", layerCannons_);
    layout.member("cannon0", cannons_[0]);
    layout.member("cannon1", cannons_[1]);
    layout.member("cannon2", cannons_[2]);
    layout.member("layerFloatingNumbersStart", layerFloatingNumbersStart_);
    layout.member("layerFloatingNumbersFinish", layerFloatingNumbersFinish_);
    layout.member("layerFloatingNumbers", layerFloatingNumbers_);
    layout.member("labelFloatingDamageBonus", labelFloatingDamageBonus_);
    layout.member("labelFloatingDamage", labelFloatingDamage_);
}

void ArmyViewColumnCell2::onLayoutLoaded() {
    ArmyViewUnit::onLayoutLoaded();
    layerBoost_->setVisible(false);
    // Started once and left running while the layer is hidden; setBoostVisible only switches
    // layerBoost_.
    startBoostAnimation();
    setCannonsVisible(false);
    clearBonusPlus();
    clearBonusMulti();
    clearFloatingDamage();
    createEditBox();
    layerFullSelected_->setVisible(false);
}

void ArmyViewColumnCell2::startBoostAnimation() {
    namespace action = engine::action;
    // Each round adds 180 to the angle, so a full turn takes two rounds, ten seconds. It runs
    // beside the pulse as a separate action, because the two have different periods.
    spriteBoost_->runAction(action::repeatForever(action::rotateBy(kBoostTurnSeconds, 180)));
    spriteBoost_->runAction(action::repeatForever(action::sequence({
        action::sineIn(action::scaleTo(kBoostPulseSeconds, 1.1f)),
        action::sineOut(action::scaleTo(kBoostPulseSeconds, 1.0f)),
    })));
}

void ArmyViewColumnCell2::createEditBox() {
    // The size comes from layerEdit_, so this must run after the layout has been bound.
    auto* box = engine::create<engine::EditBox>(layerEdit_->contentSize(),
                                                ContentManager::current().scale9Sprite("white_field.png"));
    // At the body text's size: seven scaled points drew what a player types too small to read on a small phone.
    box->setFont(fonts::kTyped, fonts::kTypedSize);
    box->setFontColor(engine::kBlack);
    box->setPlaceholder("");
    box->setAnchor({0, 0});
    box->setPosition({0, 0});
    box->setReturnKind(engine::EditBox::ReturnKind::Done);
    box->setInputMode(engine::EditBox::InputMode::Numeric);
    box->setTouchPriority(kEditPriority);
    editBoxProxy_ = stubEditBoxDelegate::createTS(this, box);
    layerEdit_->addChild(box);
    // A plain pointer, good for as long as layerEdit_ holds the box as its child. Until it is set,
    // setCount skips the box.
    editBox_ = box;
}

void ArmyViewColumnCell2::setUnit(ArmyCellInfo& model, int count, int columnId, bool defence) {
    // Models are compared by address. With the model already shown, the other arguments are
    // ignored too, so a new count for it must go through setCount.
    if (&model == model_) {
        return;
    }
    // Must come before model_ is assigned, since clear() resets it to null.
    clear();
    model_ = &model;
    const pb::unit::UnitType& type = model.getUnitType();
    if (mclient::Technology* technology = Client::sharedInstance()->getCountry()->TechByID(type.technologyid())) {
        setLevel(technology->getLevel());
    }
    ArmyViewUnit::setUnit(type, count, false, columnId, defence);
}

void ArmyViewColumnCell2::setCount(int count) {
    // Read before the base call, which replaces it. Going from 10 to 25 writes "25" into the box
    // and tells the delegate; 25 again stops at the comparison, so a count that comes back
    // unchanged goes no further.
    const int before = getCount();
    ArmyViewUnit::setCount(count);
    if (count == before) {
        return;
    }
    if (editBox_) {
        editBox_->setText(formatText("%d", count));
    }
    if (delegate_) {
        delegate_->onColumnPriceChanged();
    }
}

void ArmyViewColumnCell2::doSelect() {
    ArmyViewUnit::doSelect();
    // Selecting a column that holds no unit type leaves the full frame hidden.
    layerFullSelected_->setVisible(getUnitType() != nullptr);
}

void ArmyViewColumnCell2::doUnselect() {
    ArmyViewUnit::doUnselect();
    layerFullSelected_->setVisible(false);
}

void ArmyViewColumnCell2::clear() {
    ArmyViewUnit::clear();
    // An empty column has nothing to describe.
    setInfoIconVisible(false);
    // Forgetting the model also lets a later setUnit with the same model get past its early
    // return.
    model_ = nullptr;
    clearBonusPlus();
    clearBonusMulti();
    clearFloatingDamage();
}

void ArmyViewColumnCell2::empty() {
    clear();
    setLevel(0);
    layerHelp_->setVisible(false);
    // Written directly and not through setCount, so the label reads blank instead of showing a
    // number.
    labelCount_->setText({});
}

void ArmyViewColumnCell2::onSelectPress() {
    if (delegate_) {
        // The tile does not select itself: the delegate receives it and decides.
        delegate_->selectColumn(*this);
    }
}

void ArmyViewColumnCell2::editBoxTextChanged(engine::EditBox*, const std::string& text) {
    if (delegate_) {
        // Text that does not begin with a number counts as 0, so emptying the box asks for a count
        // of 0. No limit is applied here, and the delegate gets the number without the tile, so it
        // must know which cell is selected.
        delegate_->setCountForSelectedCell(std::atoi(text.c_str()));
    }
}

void ArmyViewColumnCell2::setCannonsVisible(bool visible) {
    layerCannons_->setVisible(visible);
}

bool ArmyViewColumnCell2::isCannonsVisible() const {
    return layerCannons_->isVisible();
}

void ArmyViewColumnCell2::setBoostVisible(bool visible) {
    layerBoost_->setVisible(visible);
}

bool ArmyViewColumnCell2::isBoostVisible() const {
    return layerBoost_->isVisible();
}

void ArmyViewColumnCell2::setBonusPlus(const std::string& text) {
    labelBonusPlus_->setText(text);
}

void ArmyViewColumnCell2::setBonusMulti(const std::string& text) {
    labelBonusMulti_->setText(text);
}

void ArmyViewColumnCell2::setFloatingDamage(const std::string& text) {
    labelFloatingDamage_->setText(text);
    // Both damage texts restart the same movement, so setting one right after the other sends them
    // off together from the start.
    runFloatingNumbers();
}

void ArmyViewColumnCell2::setFloatingDamageBonus(const std::string& text) {
    labelFloatingDamageBonus_->setText(text);
    runFloatingNumbers();
}

void ArmyViewColumnCell2::clearFloatingDamage() {
    labelFloatingDamage_->setText({});
    labelFloatingDamageBonus_->setText({});
}

void ArmyViewColumnCell2::runFloatingNumbers() {
    // A movement still under way would pull the layer against the new one, so it is stopped before
    // the jump back to the start. The texts stay after the two seconds until clearFloatingDamage
    // empties them.
    layerFloatingNumbers_->stopAllActions();
    layerFloatingNumbers_->setPosition(layerFloatingNumbersStart_->position());
    layerFloatingNumbers_->runAction(engine::action::moveTo(kFloatingSeconds, layerFloatingNumbersFinish_->position()));
}

ArmyViewCannon* ArmyViewColumnCell2::getCannon(int index) const {
    // The range is checked before the cast, which would turn -1 into a huge index. Callers need to
    // test just the returned pointer.
    return index >= 0 && index < kCannons ? cannons_[static_cast<size_t>(index)].get() : nullptr;
}

void ArmyViewColumnCell2::setCannon(int index, const go::Building& building, bool health) {
    if (ArmyViewCannon* cannon = getCannon(index)) {
        cannon->setBuilding(building);
        cannon->setHealthBarVisible(health);
        // The bar starts at 1 for a newly set building; with the bar hidden, the cannon's health
        // is not touched here.
        if (health) {
            cannon->setHealth(1);
        }
    }
}

void ArmyViewColumnCell2::setCannonHealth(int index, float health) {
    if (ArmyViewCannon* cannon = getCannon(index)) {
        cannon->setHealth(health);
    }
}

void ArmyViewColumnCell2::setCannonDeath(int index) {
    if (ArmyViewCannon* cannon = getCannon(index)) {
        cannon->setDeathVisible(true);
    }
}

void ArmyViewColumnCell2::setOpacity(unsigned char opacity) {
    vestra::RGBAExtension::setOpacityBelow(*this, opacity);
}
