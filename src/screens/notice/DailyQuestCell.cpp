/*
 * Turns a daily task into the contents of a table row and answers the row's buttons. The manager's
 * refresh() reads the task and prepares texts and sub-managers for one of two states; the cell
 * then copies them into its widgets when the manager is assigned. The main button calls the
 * manager through callbacks set in refresh(), while a press on the delete button reaches it
 * through the cell's handleClick(). Collecting and deleting end in a game command that carries the
 * task's id.
 */
#include "screens/notice/DailyQuestCell.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/ProgressCommands.h"
#include "logic/core/StringUtils.h"
#include "logic/core/WeakFunction.h"
#include "logic/model/Client.h"
#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/Model.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/window/WindowModel.h"
#include "ui/window/bill/RewardPanel.h"
#include "ui/window/button/IconButton.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/button/LabelButtonManager.h"
#include "ui/window/dialog/DialogWindowManager.h"
#include "ui/window/indicator/TimePanel.h"

namespace {

constexpr char kKeySprite[] = "ico_mail_key.png";

constexpr TextId kCooldownText{41991577};      // "A new task comes in"
constexpr TextId kCollectLabel{46353};         // "Collect"
constexpr TextId kHelpLabel{44190006};         // "Show me"
constexpr TextId kChestWaitingText{41991766};  // "Open the chest that is waiting first"
constexpr TextId kDeleteTitle{41992700};
constexpr TextId kDeleteText{41992703};
constexpr TextId kRefusalTitle{41992694};
constexpr TextId kRefusalText{41992697};
constexpr TextId kYes{12407};
constexpr TextId kNo{12411};
constexpr TextId kOk{40175125};

TaskCenter& tasks() {
    return *Client::sharedInstance()->getTaskCenter();
}

}  // namespace

DailyQuestCellManager::DailyQuestCellManager(std::shared_ptr<Model> model, TaskModel* task)
    : model_(std::move(model)), task_(task) {}

void DailyQuestCellManager::refresh() {
    const LocaleModel& locale = *model_->getLocaleModel();
    // A cooldown end above zero decides the state before completion is looked at. The early return
    // leaves the fields of the active state as they were, so a reader must check getState() first.
    if (const int64_t till = task_->getCooldownTill(); till > 0) {
        state_ = COOLDOWN;
        time_ = locale.getLocalizedString(kCooldownText);
        timePanelManager_ = std::make_shared<TimePanelManager>(model_);
        timePanelManager_->setTargetServerTime(till);
        return;
    }
    state_ = ACTIVE;
    mainSpriteName_ = kMainSprite;
    description_ = task_->getDescription();
    auto reward = std::make_shared<RewardPanelData>();
    reward->cells.push_back(
        std::make_shared<RewardPanelCellData>(RewardPanelCellData{kKeySprite, std::to_string(task_->getPoints())}));
    rewardPanelManager_ = std::make_shared<RewardPanelManager>(reward);
    if (task_->getComplete()) {
        title_ = task_->getTitle();
        // shared_from_this() works only when a shared_ptr already owns this manager, so refresh()
        // must not be called from the constructor.
        doButtonManager_ = std::make_shared<LabelButtonManager>(
            model_, LabelButtonColor::GREEN, kCollectLabel,
            WeakFunction::create(shared_from_this(), &DailyQuestCellManager::handleRewardButtonPress));
    } else {
        // A task "Win battles" at 3 of 10 reads "Win battles   3/10"; a complete task shows the
        // bare title.
        title_ = stringFormat("%s   %d/%d", task_->getTitle().c_str(), task_->getCurrent(), task_->getEdge());
        doButtonManager_ = std::make_shared<LabelButtonManager>(
            model_, LabelButtonColor::BLUE, kHelpLabel,
            WeakFunction::create(shared_from_this(), &DailyQuestCellManager::handleHelpButtonPress));
    }
}

void DailyQuestCellManager::handleRewardButtonPress() {
    // Points are requested for tasks of section 1 only; in any other section the press does
    // nothing.
    if (task_->getTaskSection() != 1) {
        return;
    }
    // A drop id other than zero means that a chest still waits to be opened. The player is told
    // so, and no command is sent.
    if (tasks().getRandomDropId() != 0) {
        Client::sharedInstance()->getPopupMessageCenter()->showPopupLocString(kChestWaitingText, {255, 255, 255});
        return;
    }
    gameCommand::TaskRandomGetPoints::create(task_->getID())->execute(false);
}

void DailyQuestCellManager::handleHelpButtonPress() {
    if (InterfaceAction* action = task_->getAction()) {
        // The reference keeps the action alive even if removing the window state releases the
        // objects that led to it. The window goes first, so the action runs with the notifications
        // already taken down.
        const engine::Ref<InterfaceAction> held = action;
        model_->getWindowModel()->removeState(WindowState::NOTIFICATION);
        held->execute();
    }
}

void DailyQuestCellManager::handleDeleteButtonPress() {
    auto dialog = std::make_shared<DialogWindowManager>(model_);
    // A task that cannot be forgotten gets a dialog with a single button that just closes it, so
    // confirmDeleting() is reachable only from the other branch.
    if (task_->isCanForget()) {
        dialog->setSprite(DialogWindowSprite::ALERT_01);
        dialog->setTitle(kDeleteTitle);
        dialog->setDescription(kDeleteText);
        dialog->addLabelButton(LabelButtonColor::GREEN, kYes,
                               WeakFunction::create(shared_from_this(), &DailyQuestCellManager::confirmDeleting));
        dialog->addLabelButton(LabelButtonColor::BLUE, kNo,
                               WeakFunction::create(dialog, &DialogWindowManager::closeWindow));
    } else {
        dialog->setSprite(DialogWindowSprite::ALERT_02);
        dialog->setTitle(kRefusalTitle);
        dialog->setDescription(kRefusalText);
        dialog->addLabelButton(LabelButtonColor::BLUE, kOk,
                               WeakFunction::create(dialog, &DialogWindowManager::closeWindow));
    }
    model_->getWindowModel()->pushState(dialog);
}

void DailyQuestCellManager::confirmDeleting() {
    if (task_->getTaskSection() != 1) {
        return;
    }
    // The manager keeps no pointer to the dialog it pushed, so it takes the dialog down by its
    // state and then sends the command.
    model_->getWindowModel()->removeState(WindowState::DIALOG);
    gameCommand::TaskRandomForget::create(task_->getID())->execute(false);
}

DailyQuestCell::~DailyQuestCell() {
    // In a destructor the call resolves to this class's own version. It takes the cell off the
    // delete button's observers, as the button may outlive the cell through another reference.
    processManagerDeassignment();
}

void DailyQuestCell::bind(engine::Binder& layout) {
    layout.member("activeStateLayer", activeStateLayer_);
    layout.member("inCooldownStateLayer", inCooldownStateLayer_);
    layout.member("mainSprite", mainSprite_);
    layout.member("titleLabel", titleLabel_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("rewardPanel", rewardPanel_);
    layout.member("doButton", doButton_);
    layout.member("deleteButton", deleteButton_);
    layout.member("timeLabel", timeLabel_);
    layout.member("timePanel", timePanel_);
}

void DailyQuestCell::onLayoutLoaded() {
    descriptionLabel_->setWrapWidth(kDescriptionWidth);
}

void DailyQuestCell::processManagerAssignment() {
    const DailyQuestCellManager& row = *manager_;
    // The state picks which getters are read, since refresh() fills only the group that belongs to
    // it.
    const bool active = row.getState() == DailyQuestCellManager::ACTIVE;
    if (active) {
        mainSprite_->setFrame(graphics_.getSpriteFrame(row.getMainDefaultSpriteName()));
        titleLabel_->setText(row.getTitleString());
        descriptionLabel_->setText(row.getDescriptionString());
        rewardPanel_->setManager(row.getRewardPanelManager());
        doButton_->setManager(row.getDoButtonManager());
    } else {
        timeLabel_->setText(row.getTimeString());
        timePanel_->setManager(row.getTimePanelManager());
    }
    // Both layers are set on every assignment, so a cell that is given another manager does not
    // keep the layer of its former state.
    activeStateLayer_->setVisible(active);
    inCooldownStateLayer_->setVisible(!active);
    // Paired with the removal in processManagerDeassignment().
    deleteButton_->addObserver(this);
}

void DailyQuestCell::processManagerDeassignment() {
    // The button is null if the layout was never bound, and the destructor comes through here in
    // that case too.
    if (deleteButton_) {
        deleteButton_->removeObserver(this);
    }
}

void DailyQuestCell::handleClick(SkinnableButton*) {
    if (manager_) {
        manager_->handleDeleteButtonPress();
    }
}
