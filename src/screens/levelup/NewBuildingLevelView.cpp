#include "screens/levelup/NewBuildingLevelView.h"

#include <vector>

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/text/Label.h"
#include "logic/command/ProgressCommands.h"
#include "logic/model/city/LevelPrizes.h"
#include "logic/model/city/StoreRoom.h"
#include "logic/rules/StaticData.h"
#include "screens/city/storage/StorageRoomAlert.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

constexpr int kConfirmTouchPriority = kFirstTouchPriority + 75;
constexpr int kCollectAnywayTag = 1;

void confirmLevel(int64_t levelUpId) {
    gameCommand::ConfirmNextLevelReceived::create(levelUpId, false)->execute(false);
}

std::vector<ResourceAmount> resourcePrizesOf(const go::UpdateObject& levelUp) {
    std::vector<ResourceAmount> gains;
    for (const auto& [object, count] : levelPrizesOf(levelUp)) {
        if (object.first == cm::OT_RESOURCE && cm::Resource_IsValid(static_cast<int>(object.second))) {
            gains.push_back({static_cast<cm::Resource>(object.second), count});
        }
    }
    return gains;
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
    // After the frame, so that the back key reaches the view before its frame, which has no close button to press.
    WindowManagerOld::current().registerWindow(view);
    return view;
}

NewBuildingLevelView::~NewBuildingLevelView() {
    WindowManagerOld::current().unregisterWindow(this);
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
    if (StorageRoomAlert::ask(resourcePrizesOf(levelUp_), {this, &NewBuildingLevelView::onStorageAnswer},
                              kCollectAnywayTag)) {
        // The view stands over everything, the alert among the windows: it steps aside while the alert asks.
        setVisible(false);
    } else {
        claim();
    }
}

void NewBuildingLevelView::onStorageAnswer(int tag) {
    switch (StorageRoomAlert::answer(tag, kCollectAnywayTag)) {
    case StorageRoomAlert::Answer::Take:
        claim();
        break;
    case StorageRoomAlert::Answer::Upgrade:
        // The level stays unclaimed, and the city shows it again once the player is back. The handler that follows a
        // claim (a request to rate the game, a return to looking) would take him away from the store he went to.
        setCloseCallback({});
        close();
        break;
    case StorageRoomAlert::Answer::Wait:
        setVisible(true);
        break;
    }
}

void NewBuildingLevelView::claim() {
    const int64_t id = levelUp_.id();
    close();
    confirmLevel(id);
}

void registerLevelUp() {
    engine::LayoutRegistry::instance().add<NewBuildingLevelView>("NewBuildingLevelView");
}
