/*
 * Shows one trait of a unit type as an icon inside a button and explains that trait in a popup on
 * a tap. The trait setters fetch a value and an icon name from the static data and pass both to
 * `setTrait`, which keeps the kind and value for a later tap and gives the name to `setIcon`. The
 * tap handler reads the kept pair back, and `explain` looks up the texts for it in a table. The
 * layout has to be loaded before a trait is set, because the sprite and the button come from it.
 */
#include "ui/widget/control/ButtonIcon.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "logic/content/ContentManager.h"
#include "logic/ports/Popups.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/TouchPriority.h"

namespace {

using Kind = ButtonIcon::Kind;

// Fits whatever value the trait has, so a row that uses it must stand after the rows for
// particular values of the same kind.
constexpr int kAnyValue = -1;
constexpr int kPopupPriorityStep = 10;
constexpr TextId kUnknownTitle{40511621};

struct Explanation {
    Kind kind;
    int value;
    TextId title;
    TextId text;
};

/// The first row that fits counts.
constexpr Explanation kExplanations[] = {
    {Kind::Fraction, pb::unit::BARABARIANS, 10618, 42052985}, {Kind::Fraction, pb::unit::EMPIRES, 10621, 42052982},
    {Kind::Fraction, pb::unit::WIZARDS, 10624, 42052988},     {Kind::Fraction, pb::unit::UNIQUE, 42052970, 42052991},
    {Kind::Fraction, kAnyValue, kUnknownTitle, 42053096},     {Kind::Class, pb::unit::ARCHERS, 10638, 42052997},
    {Kind::Class, pb::unit::INFANTRY, 10641, 42052994},       {Kind::Class, pb::unit::CAVALRY, 10648, 42053000},
    {Kind::Class, kAnyValue, kUnknownTitle, 42053099},        {Kind::Race, pb::unit::HUMAN, 40511618, 42053018},
    {Kind::Race, pb::unit::FELLIDS, 40511624, 42053021},      {Kind::Race, pb::unit::ZAURIAN, 40511627, 42053030},
    {Kind::Race, pb::unit::GNOME, 40511630, 42053024},        {Kind::Race, pb::unit::AMAZON, 40511633, 42053012},
    {Kind::Race, pb::unit::VAMPS, 40511636, 42053006},        {Kind::Race, pb::unit::BOARLING, 40511639, 42053027},
    {Kind::Race, pb::unit::ELEMENTAL, 40511642, 42053009},    {Kind::Race, pb::unit::FROSTLING, 40511645, 42053015},
    {Kind::Race, pb::unit::MEHANOID, 40511648, 42053003},     {Kind::Race, pb::unit::INVADER, 43561003, 43561960},
    {Kind::Race, kAnyValue, kUnknownTitle, 42053093},         {Kind::Invisible, kAnyValue, 42052973, 42053033},
    {Kind::SingleInStack, kAnyValue, 42052976, 42053036},     {Kind::SingleInArmy, kAnyValue, 42052979, 42053039},
};

// Scans the table from the top and stops at the first fit. A race that has no row of its own
// passes all the particular race rows and ends at the `kAnyValue` row, which shows
// `kUnknownTitle`.
void explain(Kind kind, int value, int touchPriority) {
    for (const Explanation& row : kExplanations) {
        if (row.kind == kind && (row.value == value || row.value == kAnyValue)) {
            return Popups::get().showExplanation(locString(row.title), locString(row.text), touchPriority);
        }
    }
    // Each kind except `None` has a `kAnyValue` row, so among the named kinds just a control
    // without a trait gets here.
    Popups::get().showExplanation("", "", touchPriority);
}

}  // namespace

ButtonIcon* ButtonIcon::load() {
    return loadLayout<ButtonIcon>("ButtonIcon");
}

void ButtonIcon::showUnitInvisiblePopup(int touchPriority) {
    // The 0 is a filler, as the one row of this kind takes any value.
    explain(Kind::Invisible, 0, touchPriority);
}

void ButtonIcon::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("spriteIcon", spriteIcon_);
    layout.member("button", button_);
    layout.selector("onButtonPress", &ButtonIcon::onButtonPress);
}

void ButtonIcon::onLayoutLoaded() {
    layerHolder_->setVisible(true);
    spriteIcon_->setVisible(true);
    button_->setVisible(true);
    // The sprite has to leave its place in the layout before the button can take it as a child.
    // Its position is then counted within the button, so the centre of the button's size puts it
    // in the middle.
    spriteIcon_->removeFromParent();
    spriteIcon_->setPosition(button_->contentSize().center());
    button_->addChild(spriteIcon_);
}

void ButtonIcon::setFraction(int64_t unitTypeId) {
    const StaticData& data = StaticData::current();
    setTrait(Kind::Fraction, data.getUnitFraction(unitTypeId), data.getUnitFractionIcon(unitTypeId));
}

void ButtonIcon::setClass(int64_t unitTypeId) {
    const StaticData& data = StaticData::current();
    setTrait(Kind::Class, data.getUnitClass(unitTypeId), data.getUnitWarIcon(unitTypeId));
}

void ButtonIcon::setRace(int64_t unitTypeId) {
    const StaticData& data = StaticData::current();
    setTrait(Kind::Race, data.getUnitRace(unitTypeId), data.getUnitRaceIcon(unitTypeId));
}

void ButtonIcon::setUnitInvisible(int64_t unitTypeId) {
    // The empty name stands for a missing trait and makes `setIcon` hide the control.
    setTrait(Kind::Invisible, 0, StaticData::current().isUnitInvisible(unitTypeId) ? "ico_camp_invisible.png" : "");
}

void ButtonIcon::setSingleInStack(int64_t unitTypeId) {
    setTrait(Kind::SingleInStack, 0, StaticData::current().isUnitSingleInStack(unitTypeId) ? "ico_one_stack.png" : "");
}

void ButtonIcon::setSingleInArmy(int64_t unitTypeId) {
    setTrait(Kind::SingleInArmy, 0, StaticData::current().isUnitSingleInArmy(unitTypeId) ? "ico_one_in_army.png" : "");
}

// A direct call of `setIcon` changes the picture but not the kept kind and value, so a tap still
// explains the trait that was set here last.
void ButtonIcon::setTrait(Kind kind, int value, const std::string& icon) {
    kind_ = kind;
    value_ = value;
    setIcon(icon);
}

void ButtonIcon::setIcon(const std::string& name) {
    // Without a frame the sprite keeps its former picture, which goes unseen because the whole
    // control is hidden. A later call with a known name shows the control again.
    auto* frame = name.empty() ? nullptr : ContentManager::current().spriteFrameInternal(name);
    if (frame) {
        spriteIcon_->setFrame(frame);
    }
    setVisible(frame != nullptr);
}

void ButtonIcon::setTouchPriority(int priority) {
    button_->setTouchPriority(priority);
}

void ButtonIcon::onButtonPress() {
    // The priority is read at the moment of the tap, so the popup follows the latest
    // `setTouchPriority`.
    explain(kind_, value_, priorityBefore(button_->touchPriority(), kPopupPriorityStep));
}
