/*
 * Writes a unit's level as a number and a localized word, and sets a marker at the text's edge
 * when the rock value is 1 or more.
 */
#include "ui/widget/badge/LevelLayer.h"

#include "engine/text/Label.h"
#include "logic/core/StringUtils.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr TextId kLevelText{11045};

}  // namespace

LevelLayer* LevelLayer::load() {
    return loadLayout<LevelLayer>("LevelLayer");
}

void LevelLayer::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("spriteRock", spriteRock_);
    layout.member("labelValue", labelValue_);
}

void LevelLayer::setLevel(int level, int rock) {
    level_ = level;
    labelValue_->setText(level < 1 ? "" : stringFormat("%d %s", level, locString(kLevelText).c_str()));
    spriteRock_->setVisible(rock >= 1);
    if (rock >= 1) {
        // Half the label's width left of its position, so the text must be set first: a label at
        // 50 that is 30 wide puts the marker at 35.
        spriteRock_->setPositionX(labelValue_->position().x - labelValue_->contentSize().width / 2);
    }
}

void LevelLayer::setLevelUnit(int level, int64_t unitTypeId) {
    setLevel(level, StaticData::current().getUnitRock(unitTypeId, level));
}
