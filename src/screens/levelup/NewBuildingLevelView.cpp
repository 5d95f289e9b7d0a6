#include "screens/levelup/NewBuildingLevelView.h"

#include <map>
#include <vector>

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/text/Label.h"
#include "logic/command/ProgressCommands.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

constexpr int kConfirmTouchPriority = kFirstTouchPriority + 75;

using Prizes = std::map<StaticData::ObjectKey, int64_t>;

cm::ObjectType objectTypeOf(const cm::Action& action) {
    switch (action.relaitedto()) {
    case cm::RELAITED_TO_UNIT:
        return cm::OT_UNIT;
    case cm::RELAITED_TO_RESOURCE:
        return cm::OT_RESOURCE;
    case cm::RELAITED_TO_BUILDING:
        return cm::OT_BUILDING;
    case cm::RELAITED_TO_ITEMS:
        return cm::OT_ITEM;
    default:
        return cm::OT_UNDEFINED;
    }
}

/// Of two steps for the level the last counts, and of two prizes of one kind the first.
Prizes prizesOf(const go::UpdateObject& levelUp) {
    Prizes prizes;
    const go::BuildingType* type = StaticData::find(StaticData::current().getBuildingTypes(), levelUp.spec());
    if (!type) {
        return prizes;
    }
    for (const auto& step : type->levelsteps()) {
        if (step.level() != levelUp.level()) {
            continue;
        }
        prizes.clear();
        for (const cm::Action& action : step.actions()) {
            if (!action.socialprise()) {
                prizes.try_emplace({objectTypeOf(action), action.spec()}, action.value1());
            }
        }
    }
    return prizes;
}

void confirmLevel(int64_t levelUpId) {
    gameCommand::ConfirmNextLevelReceived::create(levelUpId, false)->execute(false);
}

}  // namespace

NewBuildingLevelView* NewBuildingLevelView::Load() {
    auto* view = loadLayout<NewBuildingLevelView>("NewBuildingLevelView");
    if (!view) {
        return nullptr;
    }
    // The server hears of the opening as a confirmation of no level.
    confirmLevel(0);
    view->frame(view->bgLayer_);
    return view;
}

void NewBuildingLevelView::bind(engine::Binder& layout) {
    layout.member("confirmButton", confirmButton_);
    layout.member("levelLabel", levelLabel_);
    layout.member("bgLayer", bgLayer_);
    layout.member("prizeLayer", prizeLayer_);
    layout.member("prizeHead", prizeHead_);
    layout.selector("onConfirmButtonPress", &NewBuildingLevelView::onConfirmButtonPress);
}

void NewBuildingLevelView::onLayoutLoaded() {
    confirmButton_->setTouchPriority(kConfirmTouchPriority);
}

void NewBuildingLevelView::setModel(const go::UpdateObject& levelUp) {
    levelUp_ = levelUp;
    loadDetails();
}

void NewBuildingLevelView::loadDetails() {
    levelLabel_->setText(std::to_string(levelUp_.level()));

    std::vector<ValueLineCreator*> lines;
    for (const auto& [object, count] : prizesOf(levelUp_)) {
        lines.push_back(prizeLine(object.first, object.second, count));
    }
    stackRows(prizeLayer_, breakIntoRows(lines, prizeLayer_->contentSize().width));
}

void NewBuildingLevelView::onConfirmButtonPress() {
    close();
    confirmLevel(levelUp_.id());
}

void registerLevelUp() {
    engine::LayoutRegistry::instance().add<NewBuildingLevelView>("NewBuildingLevelView");
}
