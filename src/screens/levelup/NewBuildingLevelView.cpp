#include "screens/levelup/NewBuildingLevelView.h"

#include <vector>

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/text/Label.h"
#include "logic/command/ProgressCommands.h"
#include "logic/model/city/LevelPrizes.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

constexpr int kConfirmTouchPriority = kFirstTouchPriority + 75;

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
    for (const auto& [object, count] : levelPrizesOf(levelUp_)) {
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
