/*
 * Shows one unit type of the strip: picture, level, count and the mark against the enemy.
 * initWithArmyInfo ties the cell to a model and fills everything from it, and setEnemyType comes
 * after it because it compares the stored id. The cell registers as the model's delegate and lets
 * go when it is given another model, when it is destroyed or when the model reports its end. Cells
 * are reused, so whatever one unit may have switched on must be reset for the next.
 */
#include "screens/army/ArmyViewTableCell.h"

#include "unit.pb.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/content/ShaderCollection.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/stat/Technology.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/army/ArmyMarks.h"
#include "screens/army/UnitInfoView.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr TextId kLevelWord{11045};  // "lvl"
constexpr const char* kFallbackPicture = "Tech_01.png";
constexpr engine::Color kGrayTint{170, 170, 170};

/// Greys and dims the picture.
void setGrayFor(engine::Sprite* picture, bool gray) {
    if (!picture) {
        return;
    }
    engine::ShaderProgram* program =
        gray ? ShaderCollection::current().getProgramm(ShaderCollection::GRAYSCALE) : nullptr;
    picture->setShader(program);
    // The tint goes with the shader: if the grayscale program is not there, the picture keeps its
    // normal colours.
    picture->setColor(program ? kGrayTint : engine::kWhite);
}

}  // namespace

ArmyViewTableCell* ArmyViewTableCell::Load() {
    ArmyViewTableCell* cell = loadLayout<ArmyViewTableCell>("ArmyViewTableCell");
    if (cell) {
        cell->infoButton_->setTouchPriority(kButtonPriority);
    }
    return cell;
}

ArmyViewTableCell::~ArmyViewTableCell() {
    // The model may outlive the cell and would otherwise go on calling it.
    if (model_) {
        model_->delDelegate(this);
    }
}

void ArmyViewTableCell::bind(engine::Binder& layout) {
    layout.member("pictureLayer", pictureLayer_);
    layout.member("labelCount", labelCount_);
    layout.member("addButton", addButton_);
    layout.member("levelLabel", levelLabel_);
    layout.member("infoButton", infoButton_);
    layout.member("spriteBackLevel", spriteBackLevel_);
    layout.member("layerHelp", layerHelp_);
    marks_.bind(layout);
    layout.member("buttonHelp", buttonHelp_);
    layout.selector("addButtonPress", &ArmyViewTableCell::addButtonPress);
    layout.selector("onInfoButtonPress", &ArmyViewTableCell::onInfoButtonPress);
    layout.selector("onButtonHelpPress", &ArmyViewTableCell::onButtonHelpPress);
}

void ArmyViewTableCell::onLayoutLoaded() {
    spriteBackLevel_->setVisible(false);
    marks_.hide();
    // Stays off until setEnemyType names an enemy, as there is no mark to explain before that.
    buttonHelp_->setEnabled(false);
    buttonHelp_->setTouchPriority(kButtonPriority);
    placeLevelLabel();
}

void ArmyViewTableCell::initWithArmyInfo(ArmyCellInfo& model) {
    // A reused cell leaves its former model first, so that it does not hear from two.
    if (model_) {
        model_->delDelegate(this);
    }
    // The cell hears of the model's end whether or not it can show the unit, so that it never keeps a model that
    // is gone.
    model_ = &model;
    model.addDelegate(this);
    spriteBackLevel_->setVisible(false);

    const pb::unit::UnitType& type = model.getUnitType();
    if (mclient::Technology* technology = Client::sharedInstance()->getCountry()->TechByID(type.technologyid())) {
        // Marks the available count as not yet known, which makes setLabelCount below take the
        // total for it.
        countAvailable_ = -1;
        cellId_ = type.id();
        const int level = technology->getLevel();
        if (level < 1) {
            levelLabel_->setVisible(false);
        } else {
            levelLabel_->setVisible(true);
            setLevelLabel(level);
            // The badge needs a level of at least 1 and a positive stat; the branch for lower
            // levels leaves it hidden.
            spriteBackLevel_->setVisible(technology->checkStat(pb::statvalue::ROCK_NUMBER) &&
                                         technology->getStat(pb::statvalue::ROCK_NUMBER) > 0);
        }
        const auto* known = StaticData::find(StaticData::current().getUnitTypes(), cellId_);
        // A type that the static data lacks, or one without a picture name, gets the fallback.
        setPicture(known && !known->baseresourcename().empty() ? known->baseresourcename() + ".png" : kFallbackPicture);
        setLabelCount(model.getCount());
        // Overwrites the text that setLabelCount has just written, so the label ends up with the
        // available count. With 100 units of which 30 are placed, it reads 70.
        setCountInLabel(model.getCountAvailable());
        // Must follow the two count setters, which grey by the count alone. A type that is not
        // allowed but has 50 units would otherwise come out in colour.
        setGray(!model.isAllowed() || model.getCountAvailable() == 0);
        setPrice(model.getPriceResource(), model.getPrice());
    }
    // Waits until the badge's visibility is settled, since the label's place depends on it.
    placeLevelLabel();
}

void ArmyViewTableCell::placeLevelLabel() {
    float x = spriteBackLevel_->position().x;
    if (spriteBackLevel_->isVisible()) {
        // The label moves right to make room for the badge: with the badge at 4 and 14 wide it
        // stands at 18, and without it at 4. Starting from the badge's place each time keeps
        // repeated calls from shifting it further.
        x += spriteBackLevel_->contentSize().width;
    }
    levelLabel_->setPosition({x, levelLabel_->position().y});
}

void ArmyViewTableCell::setEnemyType(int64_t enemyTypeId) {
    marks_.hide();
    // The same value as ArmyViewTable::kNoEnemy: no mark, and nothing for the help button to
    // explain.
    if (enemyTypeId == -1) {
        buttonHelp_->setEnabled(false);
        return;
    }
    marks_.show(ArmyMarks::compare(cellId_, enemyTypeId));
    buttonHelp_->setEnabled(true);
}

std::string ArmyViewTableCell::shownMark() const {
    return marks_.shown();
}

void ArmyViewTableCell::setLevelLabel(int level) {
    level_ = level;
    levelLabel_->setText(formatText("%i %s", level, locString(kLevelWord)));
}

void ArmyViewTableCell::flagIsVisible(bool visible) {
    levelLabel_->setVisible(visible);
}

bool ArmyViewTableCell::isRock() const {
    // Read from the badge, so the answer holds only once initWithArmyInfo has filled the cell.
    return spriteBackLevel_->isVisible();
}

void ArmyViewTableCell::setLabelCount(long long count) {
    totalCount_ = count;
    if (countAvailable_ == -1) {
        countAvailable_ = count;
    }
    labelCount_->setText(formatText("%lld", count));
    setGray(count < 1);
}

void ArmyViewTableCell::setCountInLabel(long long count) {
    // Unlike setLabelCount, this leaves totalCount_ as it was.
    countAvailable_ = count;
    labelCount_->setText(formatText("%lld", count));
    setGray(count < 1);
}

void ArmyViewTableCell::setGray(bool gray) {
    // Remembered so that setPicture can grey a new sprite like the one it replaces.
    gray_ = gray;
    setGrayFor(picture_, gray);
}

void ArmyViewTableCell::setPicture(const std::string& name) {
    // A name without a frame leaves the present picture standing instead of clearing the layer.
    if (!ContentManager::current().spriteFrameInternal(name)) {
        return;
    }
    engine::Sprite* sprite = ContentManager::current().sprite(name);
    pictureLayer_->removeAllChildren();
    sprite->setPosition(pictureLayer_->contentSize().center());
    pictureLayer_->addChild(sprite);
    picture_ = sprite;
    setGray(gray_);
}

void ArmyViewTableCell::setPrice(cm::Resource resource, long long price) {
    priceResource_ = resource;
    price_ = price;
}

void ArmyViewTableCell::onDelete(ArmyCellInfo* model) {
    // Only the current model counts: word from one that the cell has already left must not cut the
    // present tie.
    if (model == model_) {
        model_ = nullptr;
    }
}

void ArmyViewTableCell::setAddEnabled(bool enabled) {
    addButton_->setEnabled(enabled);
}

void ArmyViewTableCell::addButtonPress() {
    // The press itself only makes the sound; a troop is added through the handler that
    // ArmyViewTable::tableCellTouched calls.
    SoundMgr::sharedInstance()->playEffect(Sounds::AttackSlot);
}

void ArmyViewTableCell::onInfoButtonPress() {
    if (Client::sharedInstance()->getModelsFacade()->getTutorialModel()->isAllTutorialsCompleted()) {
        UnitInfoView::Load()->setUnitAttack(cellId_, level_);
    }
}

void ArmyViewTableCell::onButtonHelpPress() {
    ArmyMarks::openHelp();
}
