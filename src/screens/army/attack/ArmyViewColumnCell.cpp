/*
 * Shows one unit in an army column and moves its count between the column and a row of the unit
 * table. setUnit displays a given unit without touching a row, while both forms of setCell go
 * through placeFrom, which takes units off the row's model, and removeCell gives them back.
 * model_, count_ and cellId_ together record what is owed to the row, so they are changed as a
 * set. The delegate may be null; when present it hears of price changes and supplies the budget
 * for the proposed count.
 */
#include "screens/army/attack/ArmyViewColumnCell.h"

#include <algorithm>
#include <cmath>

#include "unit.pb.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/army/ArmyCellInfo.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/army/ArmyDelegate.h"
#include "screens/army/ArmyResultAnimationCannon.h"
#include "screens/army/ArmyViewTableCell.h"
#include "screens/army/UnitInfoView.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr TextId kLevelWord{11045};  // "lvl"
constexpr TextId kFromText{20055330};
constexpr TextId kToText{796050};

// Null covers an unknown type, a type without a resource name and a missing sprite. setPicture
// ignores null, so the cell then keeps the picture it has.
engine::Sprite* unitPicture(int64_t typeId) {
    const auto* type = StaticData::find(StaticData::current().getUnitTypes(), typeId);
    if (!type || type->baseresourcename().empty()) {
        return nullptr;
    }
    const std::string name = type->baseresourcename() + ".png";
    return ContentManager::current().isSpriteExist(name) ? ContentManager::current().sprite(name) : nullptr;
}

// A limit of -1 means none, and an unknown type leaves the count alone.
int64_t capByType(int64_t typeId, int64_t count) {
    if (const auto* type = StaticData::find(StaticData::current().getUnitTypes(), typeId)) {
        if (type->maxcountincolumn() != -1) {
            count = std::min<int64_t>(count, type->maxcountincolumn());
        }
        if (type->maxcountinarmy() != -1) {
            count = std::min<int64_t>(count, type->maxcountinarmy());
        }
    }
    return count;
}

}  // namespace

ArmyViewColumnCell* ArmyViewColumnCell::load() {
    return loadLayout<ArmyViewColumnCell>("ArmyViewColumnCell");
}

void ArmyViewColumnCell::bind(engine::Binder& layout) {
    layout.member("pictureLayer", pictureLayer_);
    layout.member("labelCount", labelCount_);
    layout.member("levelLabel", levelLabel_);
    layout.member("unitLayer", unitLayer_);
    layout.member("unitBox", unitBox_);
    layout.member("cannonLayer", cannonLayer_);
    layout.member("placeLabel", placeLabel_);
    layout.member("lockSprite", lockSprite_);
    layout.member("infoButton", infoButton_);
    layout.member("spriteBackLevel", spriteBackLevel_);
    layout.member("questionSprite", questionSprite_);
    // Layout names count from 1 and the array from 0; getCannon and setCannon use the layout's
    // numbering.
    for (int index = 1; index <= kCannons; ++index) {
        layout.member("cannon" + std::to_string(index), cannons_[index - 1]);
    }
    layout.selector("onInfoButtonPress", &ArmyViewColumnCell::onInfoButtonPress);
}

void ArmyViewColumnCell::onLayoutLoaded() {
    infoButton_->setTouchPriority(kInfoPriority);
    placeLabel_->setWrapWidth(placeLabel_->contentSize().width);
    placeLabel_->setAlignment(engine::TextAlign::Center);
    spriteBackLevel_->setVisible(false);
    placeLevelLabel();
}

// The level text starts at the back sprite's x and moves right by its width while that sprite
// shows: with x 10 and width 14, it sits at 24, otherwise at 10. It has to be called again after
// the sprite is shown or hidden, or the two overlap or leave a gap.
void ArmyViewColumnCell::placeLevelLabel() {
    float x = spriteBackLevel_->position().x;
    if (spriteBackLevel_->isVisible()) {
        x += spriteBackLevel_->contentSize().width;
    }
    levelLabel_->setPosition({x, levelLabel_->position().y});
}

void ArmyViewColumnCell::setUnit(const mclient::Unit* unit, bool locked) {
    if (!unit) {
        return;
    }
    setIsLocked(locked);
    if (locked) {
        lockSprite_->setVisible(true);
    }
    // Set before setCount, which tells the delegate at once, so the delegate finds the new type
    // together with the new count.
    cellId_ = unit->getTypeID();
    setCount(unit->getCount());
    labelCount_->setVisible(true);
    levelLabel_->setText(formatText("%i %s", unit->getLevel(), locString(kLevelWord)));
    // A level below 1 hides the text and the back sprite; otherwise the sprite shows only for
    // units with a positive ROCK_NUMBER.
    if (unit->getLevel() < 1) {
        levelLabel_->setVisible(false);
        spriteBackLevel_->setVisible(false);
    } else {
        levelLabel_->setVisible(true);
        spriteBackLevel_->setVisible(unit->getStat(pb::statvalue::ROCK_NUMBER) > 0);
    }
    infoButton_->setVisible(true);
    setPicture(unitPicture(cellId_));
    placeLevelLabel();
}

// An equal count returns early, which spares the delegate a needless price update but also leaves
// the label's text as it stands.
void ArmyViewColumnCell::setCount(long long count) {
    if (count == count_) {
        return;
    }
    count_ = count;
    labelCount_->setText(formatText("%lld", count));
    if (delegate_) {
        delegate_->onColumnPriceChanged();
    }
}

// Changes the text alone; count_ and the price stay as they were. Equal bounds such as 5 and 5
// print a single number, while 5 and 9 print two lines.
void ArmyViewColumnCell::setDeltaCount(long long first, long long second) {
    if (first == second) {
        labelCount_->setText(formatText("%lli", first));
        return;
    }
    labelCount_->setText(formatText("%s %lli\n%s %lli", locString(kFromText), first, locString(kToText), second));
}

void ArmyViewColumnCell::hideLevel() {
    levelLabel_->setText("?");
    spriteBackLevel_->setVisible(false);
    placeLevelLabel();
}

// Leaves units that aren't unique untouched. cellId_ is kept, so only the display hides which unit
// it is.
void ArmyViewColumnCell::hideUnique() {
    if (cellId_ == kEmpty || !StaticData::current().isUnitUnique(cellId_)) {
        return;
    }
    infoButton_->setVisible(false);
    if (ContentManager::current().isSpriteExist("icon_elem_unique_barak.png")) {
        setPicture(ContentManager::current().sprite("icon_elem_unique_barak.png"));
    }
    labelCount_->setVisible(false);
    levelLabel_->setVisible(false);
}

// The sprite is made on the first call, even one that hides it. It hangs on unitBox_ and not on
// pictureLayer_, so it survives the removal of children when the picture changes.
void ArmyViewColumnCell::showFog(bool show) {
    if (!fogSprite_) {
        fogSprite_ = ContentManager::current().sprite("icon_hide_unit.png");
        fogSprite_->setPosition(pictureLayer_->position() + pictureLayer_->contentSize().center());
        unitBox_->addChild(fogSprite_);
    }
    fogSprite_->setVisible(show);
}

void ArmyViewColumnCell::showLocker(bool show) {
    lockSprite_->setVisible(show);
}

void ArmyViewColumnCell::showQuestion(bool show) {
    questionSprite_->setVisible(show);
}

void ArmyViewColumnCell::showCannonLayer(bool show) {
    cannonLayer_->setVisible(show);
}

void ArmyViewColumnCell::setPlace(const std::string& text) {
    placeLabel_->setText(text);
}

void ArmyViewColumnCell::setPicture(engine::Sprite* picture) {
    if (!picture) {
        return;
    }
    const engine::Size frame = pictureLayer_->contentSize();
    picture->setPosition(frame.center());
    // Scaled by width alone: a picture 180 wide in a frame of 90 is halved, whatever its height. A
    // picture without width keeps its own scale, which avoids a division by zero.
    if (picture->contentSize().width > 0) {
        picture->setScale(frame.width / picture->contentSize().width);
    }
    pictureLayer_->removeAllChildren();
    pictureLayer_->addChild(picture);
}

void ArmyViewColumnCell::setCannon(int index, int64_t buildingTypeId, int level) {
    if (ArmyResultAnimationCannon* cannon = getCannon(index)) {
        cannon->setCannonPicture(buildingTypeId);
        cannon->setLevelLabel(level);
    }
}

// Valid from 1 to kCannons; other indexes give null, which makes setCannon do nothing.
ArmyResultAnimationCannon* ArmyViewColumnCell::getCannon(int index) const {
    return index >= 1 && index <= kCannons ? cannons_[index - 1].get() : nullptr;
}

bool ArmyViewColumnCell::isQuestionShown() const {
    return questionSprite_->isVisible();
}

std::string ArmyViewColumnCell::getPlace() const {
    return placeLabel_->text();
}

// A hidden label still holds its old text, so that text is reported as empty.
std::string ArmyViewColumnCell::getCountText() const {
    return labelCount_->isVisible() ? labelCount_->text() : std::string{};
}

int64_t ArmyViewColumnCell::getPrice() const {
    return model_ ? model_->getPrice() : 0;
}

// Without myCell_ the unit is described on neither side. With it, the delegate decides between
// defence, which also needs the column, and attack.
void ArmyViewColumnCell::onInfoButtonPress() {
    UnitInfoView* view = UnitInfoView::Load();
    if (!myCell_) {
        view->setUnitDefault(cellId_, infoLevel_);
    } else if (delegate_ && delegate_->isDefence()) {
        view->setUnitDefence(cellId_, infoLevel_, columnId_);
    } else {
        view->setUnitAttack(cellId_, infoLevel_);
    }
}

// Empties the cell and returns its units: a row with 30 available and 20 placed here goes back to
// 50. Units shown through setUnit on an empty cell have no model, so nothing is returned for them.
// On a cell that is already empty this does little more than place the level label.
void ArmyViewColumnCell::removeCell() {
    if (cellId_ != kEmpty) {
        setIsLocked(false);
        pictureLayer_->removeAllChildren();
        lockSprite_->setVisible(false);
        // The slider's poll is stopped before the count is given back, so it can't write a new
        // count into a cell being emptied.
        if (delegate_) {
            delegate_->unschelduleSlider();
        }
        if (model_) {
            LOG_WARNING("%i %lli", model_->getCount(), static_cast<long long>(count_));
            model_->setCountAvailable(model_->getCountAvailable() + count_);
            model_ = nullptr;
        }
        // Reset only after the row has its units back, and before the delegate adds up prices, so
        // this column no longer counts in the sum.
        count_ = 0;
        cellId_ = kEmpty;
        if (delegate_) {
            delegate_->onColumnPriceChanged();
        }
        levelLabel_->setVisible(false);
        spriteBackLevel_->setVisible(false);
        labelCount_->setVisible(false);
        infoButton_->setVisible(false);
    }
    placeLevelLabel();
}

// Wraps the row's model in a table cell that lives for this call, so that both forms share
// placeFrom. UNKNOWN means that no statistic of the hall limits the budget.
void ArmyViewColumnCell::setCell(ArmyCellInfo& model, bool useCount, long long count) {
    const engine::Ref<ArmyViewTableCell> cell = ArmyViewTableCell::Load();
    cell->initWithArmyInfo(model);
    if (!useCount && model.getCount() < 1) {
        return;
    }
    placeFrom(*cell, useCount, count, pb::statvalue::UNKNOWN);
}

void ArmyViewColumnCell::setCell(ArmyViewTableCell* cell, bool useCount, long long count, pb::statvalue::StatName cap) {
    if (!cell) {
        return;
    }
    if (!useCount && cell->getCountAvailable() < 1) {
        return;
    }
    placeFrom(*cell, useCount, count, cap);
}

// Proposes a count from money alone; placeFrom applies the unit's maximums and the units
// available. Where the price sets no bound, the largest 32-bit number is returned for placeFrom to
// cut down.
int64_t ArmyViewColumnCell::countToPlace(const ArmyViewTableCell& cell, pb::statvalue::StatName cap) const {
    const int64_t price = cell.getArmyInfo() ? cell.getArmyInfo()->getPrice() : 0;
    if (delegate_ && delegate_->isDefence()) {
        int64_t budget =
            std::min(delegate_->getCurrentResAmount() + delegate_->getDiscount(), delegate_->getMaxResAmount());
        // The hall's statistic can only lower the budget; without a hall, or with a value of 0, it
        // has no effect.
        if (cap != pb::statvalue::UNKNOWN) {
            const Building* hall = Client::sharedInstance()->getCurCity()->getHall();
            const double limit = hall ? hall->getStat(cap) : 0;
            if (limit > 0) {
                budget = std::min(budget, static_cast<int64_t>(limit));
            }
        }
        // Each unit is charged for the delegate's time as a part of 24, and one column may use a
        // quarter of the budget. With a budget of 48000, a price of 100 and a time of 12, that is
        // 12000 / 50 = 240 units.
        const double perUnit = static_cast<double>(price) * delegate_->getTime() / 24;
        return perUnit > 0 ? static_cast<int64_t>(static_cast<double>(budget / 4) / perUnit)
                           : std::numeric_limits<int32_t>::max();
    }
    if (opponentDefencePrice_ > 0) {
        if (price == 0) {
            return std::numeric_limits<int32_t>::max();
        }
        // Goes past the opponent by about a tenth and a little more: a defence price of 1000
        // against a unit price of 100 gives 10, then 2 from rounding 1.5, then 1, so 13.
        const auto x = static_cast<int64_t>(static_cast<float>(opponentDefencePrice_) / static_cast<float>(price));
        return x + static_cast<int64_t>(std::round(0.1 * static_cast<double>(x) + 0.5)) + 1;
    }
    // With no opponent's price known, a 24th of the resources is spent: 24000 gives 1000, or 3
    // units at a price of 300. A zero price gives 0, which placeFrom raises to 1.
    const int64_t perDay = delegate_ ? delegate_->getCurrentResAmount() / 24 : 0;
    return price == 0 ? 0 : perDay / price;
}

// With useCount the count is placed as given, without maximums and without taking it off the row.
// removeCell still adds it back later, so the row must already be without these units.
void ArmyViewColumnCell::placeFrom(ArmyViewTableCell& cell, bool useCount, long long count,
                                   pb::statvalue::StatName cap) {
    // Placing the type that is already here changes nothing, not even the count when useCount is
    // set.
    if (cell.getCellId() == cellId_) {
        return;
    }
    ArmyCellInfo* model = cell.getArmyInfo();
    int64_t placed = count;
    if (useCount) {
        // removeCell returns the old units through model_ and then sets it to null, so the new
        // model can only be stored after it.
        removeCell();
        model_ = model;
    } else {
        removeCell();
        model_ = model;
        if (cell.getCountAvailable() < 1) {
            labelCount_->setVisible(true);
            return;
        }
        placed = countToPlace(cell, cap);
        if (placed == 0) {
            placed = 1;
        }
        // Maximums first, then what the row has: a proposal of 240 with 200 allowed places 150 and
        // leaves 0 if the row has 150, or places 200 and leaves 300 if it has 500.
        placed = capByType(cell.getCellId(), placed);
        if (cell.getCountAvailable() < placed) {
            placed = cell.getCountAvailable();
            if (model) {
                model->setCountAvailable(0);
            }
        } else if (model) {
            model->setCountAvailable(cell.getCountAvailable() - placed);
        }
    }
    setCount(placed);
    levelLabel_->setVisible(cell.getLevel() > 0);
    levelLabel_->setText(formatText("%i %s", cell.getLevel(), locString(kLevelWord)));
    spriteBackLevel_->setVisible(cell.isRock());
    labelCount_->setVisible(true);
    placeLevelLabel();
    cellId_ = cell.getCellId();
    setPicture(unitPicture(cellId_));
    infoButton_->setVisible(true);
    // setCount may have told the delegate while cellId_ was still empty, or not at all if the
    // count was equal. It is told again now that the cell is complete, and the column is selected
    // last.
    if (delegate_) {
        delegate_->onColumnPriceChanged();
        delegate_->selectColumn(this);
    }
}
