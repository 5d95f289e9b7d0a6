/*
 * Binds two booster slots and wires them crosswise, so that a choice in one slot hands its
 * conflict group to the other as the group to leave out. The change signals of both slots end in
 * the panel's own signal, which lets an owner listen in one place. The slots come from the layout,
 * so allowed groups and an army can be set only on a loaded panel.
 */
#include "screens/army/booster/BoosterSelectionPanel.h"

#include "static.pb.h"

#include "engine/text/Label.h"
#include "logic/model/army/Army.h"
#include "logic/rules/LocString.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr TextId kTitleText{43562936};  // "Boosters"

}  // namespace

BoosterSelectionPanel* BoosterSelectionPanel::load() {
    return loadLayout<BoosterSelectionPanel>("BoosterSelectionPanel");
}

// A slot is reference counted and may outlive the panel, so its signals must drop their pointers
// to the panel here. The checks cover a panel destroyed before its layout was bound.
BoosterSelectionPanel::~BoosterSelectionPanel() {
    if (firstBoost_) {
        firstBoost_->conflictGroupChangedSignal.disconnect(this,
                                                           &BoosterSelectionPanel::updateSecondBoostConflictGroupId);
        firstBoost_->boostChangedSignal.disconnect(this, &BoosterSelectionPanel::onBoostChanged);
    }
    if (secondBoost_) {
        secondBoost_->conflictGroupChangedSignal.disconnect(this,
                                                            &BoosterSelectionPanel::updateFirstBoostConflictGroupId);
        secondBoost_->boostChangedSignal.disconnect(this, &BoosterSelectionPanel::onBoostChanged);
    }
}

void BoosterSelectionPanel::bind(engine::Binder& layout) {
    layout.member("boosterLabel", boosterLabel_);
    layout.member("firstBoost", firstBoost_);
    layout.member("secondBoost", secondBoost_);
}

void BoosterSelectionPanel::onLayoutLoaded() {
    boosterLabel_->setText(locString(kTitleText));
    firstBoost_->conflictGroupChangedSignal.connect(this, &BoosterSelectionPanel::updateSecondBoostConflictGroupId);
    secondBoost_->conflictGroupChangedSignal.connect(this, &BoosterSelectionPanel::updateFirstBoostConflictGroupId);
    firstBoost_->boostChangedSignal.connect(this, &BoosterSelectionPanel::onBoostChanged);
    secondBoost_->boostChangedSignal.connect(this, &BoosterSelectionPanel::onBoostChanged);
}

void BoosterSelectionPanel::setDefaultBoostGroupId(int64_t groupId) {
    defaultBoostGroupId_ = groupId;
    firstBoost_->addAllowedGroupId(groupId);
    secondBoost_->addAllowedGroupId(groupId);
}

// Clearing also drops the group that setDefaultBoostGroupId added, although getDefaultBoostGroupId
// still returns it.
void BoosterSelectionPanel::setAllowedBoosters(const go::TowerType* towerType) {
    for (BoostAddToArmy* slot : {firstBoost_.get(), secondBoost_.get()}) {
        slot->clearAllowedGroupIds();
        if (towerType) {
            for (const int64_t groupId : towerType->allowed_carry_items_groups()) {
                slot->addAllowedGroupId(groupId);
            }
        }
    }
}

void BoosterSelectionPanel::loadFromArmy(const mclient::Army& army) {
    bool first = true;
    // With three entries the third replaces the second in the second slot. An army without
    // boosters leaves both slots as they were.
    for (const auto& [itemTypeId, count] : army.getInventoryMap()) {
        (first ? firstBoost_ : secondBoost_)->setBooster(itemTypeId, count);
        first = false;
    }
}

void BoosterSelectionPanel::updateFirstBoostConflictGroupId(int64_t groupId) {
    firstBoost_->setBoostConflictGroupId(groupId);
}

void BoosterSelectionPanel::updateSecondBoostConflictGroupId(int64_t groupId) {
    secondBoost_->setBoostConflictGroupId(groupId);
}
