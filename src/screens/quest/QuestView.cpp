/*
 * Shows one quest in a window and lets the player go to where it is done or collect its reward.
 * openWindow loads the layout, which binds the widgets, and then setQuest fills them from the
 * quest's description and from its progress in the quest model. Two results of that pass steer the
 * buttons: the action of an unfinished objective, and whether the quest is finished. The window is
 * also the data source of its objective table and serves rows that it owns itself. Collecting,
 * going off to make room in the storage and the close signal all end in onLeave, which tells the
 * tutorial that the window has gone.
 */
#include "screens/quest/QuestView.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/quest/QuestModel.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/storage/StorageRoomAlert.h"
#include "screens/tutorial/GuideController.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/HorizontalGroupLayer.h"
#include "ui/widget/badge/ElementReward.h"
#include "ui/widget/window/Backgrounds.h"

namespace {

constexpr TextId kConfirmText{46353};
constexpr TextId kAboutText{44190006};
constexpr TextId kPrizeText{1581922};
constexpr engine::Color kButtonTitleColour{208, 189, 134};
constexpr engine::Color kFinishedColour{13, 149, 0};
// Added once to the whole reward group, not per side: a group of 120 by 60 gets a backing of 125
// by 70.
constexpr engine::Size kRewardMargin{5, 10};
constexpr float kRewardRise = 10.f / 3;
constexpr float kObjectiveGap = 2;
// Handed to StorageRoomAlert::ask and again to StorageRoomAlert::answer, which reads the pressed
// tag against it, so both calls must use the same value.
constexpr int kCollectAnywayTag = 1;

QuestModel& quests() {
    return *Client::sharedInstance()->getQuestModel();
}

bool lessonsDone() {
    return Client::sharedInstance()->getModelsFacade()->getTutorialModel()->isAllTutorialsCompleted();
}

}  // namespace

QuestObjectiveCell* QuestObjectiveCell::load() {
    return loadLayout<QuestObjectiveCell>("QuestObjectiveCell");
}

void QuestObjectiveCell::bind(engine::Binder& layout) {
    layout.member("labelObjecrtive", labelObjective_);
    layout.member("spriteFinished", spriteFinished_);
    layout.member("spriteNotFinished", spriteNotFinished_);
}

void QuestObjectiveCell::onLayoutLoaded() {
    // The width drawn in the layout becomes the wrapping limit. It has to be read before the first
    // setText, since the label's size follows its text from then on.
    labelObjective_->setWrapWidth(labelObjective_->contentSize().width);
    setText("");
    setFinished(false);
}

// Resizes the row as well as the label: a text 40 high gives a row of 42 with its middle at 21.
// The table reads this height, so the text must be set before the table loads its rows.
void QuestObjectiveCell::setText(const std::string& text) {
    labelObjective_->setText(text);
    setContentSize({contentSize().width, labelObjective_->contentSize().height + kObjectiveGap});
    // The row takes the height of its text, which may wrap: the text and its mark stay in its middle.
    const float middle = contentSize().height / 2;
    labelObjective_->setPositionY(middle);
    spriteFinished_->setPositionY(middle);
    spriteNotFinished_->setPositionY(middle);
}

void QuestObjectiveCell::setFinished(bool finished) {
    spriteFinished_->setVisible(finished);
    spriteNotFinished_->setVisible(!finished);
    // Only the finished state sets a colour, and nothing here puts the layout's colour back.
    // Marking a row unfinished swaps the marks alone, so a row is loaded afresh for each objective
    // rather than reused.
    if (finished) {
        labelObjective_->setColor(kFinishedColour);
    }
}

// The layout must be loaded first, because setQuest writes straight into the bound widgets. The
// view is returned without having been given a parent here.
QuestView* QuestView::openWindow(const pb::quest::QuestDescription& description) {
    auto* view = loadLayout<QuestView>("QuestView");
    view->setQuest(description);
    view->setIgnoresAnchor(false);
    view->getCloseSignal().connect(view, &QuestView::onLeave);
    return view;
}

QuestView::~QuestView() {
    // Pairs with the connection made in onLayoutLoaded; the stream outlives this window and must
    // not call into it afterwards.
    TutorialStream::getInstance()->nodeSignal.disconnectAll(this);
}

// The strings are the names used in the layout, so they change only together with it. The methods
// below use the bound pointers without testing them for null.
void QuestView::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("layerImage", layerImage_);
    layout.member("layerObjective", layerObjective_);
    layout.member("labelTitle", labelTitle_);
    layout.member("labelDescription", labelDescription_);
    layout.member("labelPrize", labelPrize_);
    layout.member("colorRewardLayer", colorRewardLayer_);
    layout.member("horizontalLayer", horizontalLayer_);
    layout.member("buttonAbout", buttonAbout_);
    layout.member("buttonConfirm", buttonConfirm_);
    layout.selector("onButtonAboutPress", &QuestView::onButtonAboutPress);
    layout.selector("onButtonConfirmPress", &QuestView::onButtonConfirmPress);
}

void QuestView::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    labelDescription_->setWrapWidth(labelDescription_->contentSize().width);
    labelDescription_->setAlignment(engine::TextAlign::Left);
    for (const auto& [button, title] : {std::pair{buttonConfirm_, kConfirmText}, std::pair{buttonAbout_, kAboutText}}) {
        GraphicUtils::initButton(button, title, textureWindow_->touchPriority());
        button->setTitleColor(kButtonTitleColour);
    }
    labelPrize_->setText(locString(kPrizeText));
    layerObjective_->removeAllChildren();
    TutorialStream::getInstance()->nodeSignal.connect(this, &QuestView::passNodeToTutorial);
}

// The order matters: questId_ is read by setObjectives, and setFinished decides by the action_
// that checkInterfaceAction leaves. Title, picture and description may each be absent; a zero text
// id gives an empty label and an empty icon id no picture.
void QuestView::setQuest(const pb::quest::QuestDescription& description) {
    questId_ = description.id();
    labelTitle_->setText(description.titleid() ? locString(TextId{description.titleid()}) : "");
    layerImage_->removeAllChildren();
    if (engine::Sprite* picture =
            description.iconid().empty() ? nullptr : ContentManager::current().sprite(description.iconid() + ".png")) {
        picture->setPosition(layerImage_->contentSize().center());
        // One factor for both directions, taken from the widths: a picture 400 wide in a layer of
        // 200 is drawn at 0.5, and its height follows in proportion.
        picture->setScale(layerImage_->contentSize().width / picture->contentSize().width);
        layerImage_->addChild(picture);
    }
    setStringAndAlignTop(labelDescription_,
                         description.descriptionid() ? locString(TextId{description.descriptionid()}) : "");
    const pb::quest::QuestEntity* entity = quests().getQuestEntity(questId_);
    setPrizes(description);
    setObjectives(entity);
    checkInterfaceAction(description, entity);
    setFinished(QuestModel::isFinishedQuest(entity));
}

void QuestView::setPrizes(const pb::quest::QuestDescription& description) {
    horizontalLayer_->removeAllChildren();
    for (const cm::ValuedResource& reward : description.rewards()) {
        ElementReward* element = ElementReward::load();
        element->setReward(reward);
        horizontalLayer_->addChild(element);
    }
    // Measured only after all rewards have been added, since the backing is sized and placed from
    // the group's final extent.
    const engine::Size size{horizontalLayer_->getChildrenWidth(), horizontalLayer_->getChildrenHeight()};
    horizontalLayer_->setContentSize(size);
    colorRewardLayer_->setContentSize({size.width + kRewardMargin.width, size.height + kRewardMargin.height});
    colorRewardLayer_->setPositionY(horizontalLayer_->position().y + kRewardRise);
}

void QuestView::setObjectives(const pb::quest::QuestEntity* entity) {
    std::vector<int64_t> ids = quests().getAvailableObjectiveIds(questId_);
    // Rows follow the order number in each objective's description, whatever order the model
    // returns the ids in.
    std::sort(ids.begin(), ids.end(), [this](int64_t left, int64_t right) {
        return QuestModel::getObjectiveDescription(questId_, left).order() <
               QuestModel::getObjectiveDescription(questId_, right).order();
    });
    cells_.clear();
    for (const int64_t id : ids) {
        QuestObjectiveCell* cell = QuestObjectiveCell::load();
        const pb::quest::QuestObjectiveEntity* objective = QuestModel::getObjectiveEntity(entity, id);
        cell->setFinished(QuestModel::isFinishedObjective(objective));
        cell->setText(QuestModel::getFormatTextObjective(QuestModel::getObjectiveDescription(questId_, id), objective));
        // cells_ holds a reference to each row, so rows stay alive while scrolled out of the
        // table, and their heights can be asked for at any time.
        cells_.emplace_back(cell);
    }
    auto* table = engine::TableView::create(this, layerObjective_->contentSize());
    table->setFillOrder(engine::FillOrder::TopDown);
    table->setTouchPriority(textureWindow_->touchPriority());
    layerObjective_->addChild(table);
    table->reloadData();
}

void QuestView::checkInterfaceAction(const pb::quest::QuestDescription& description,
                                     const pb::quest::QuestEntity* entity) {
    // Cleared first, so null afterwards means that no action was found. objectiveType_ is written
    // only together with action_ and says nothing while action_ is null.
    action_ = nullptr;
    for (const pb::quest::QuestObjectiveDescription& objective : description.objectives()) {
        if (!QuestModel::isFinishedObjective(QuestModel::getObjectiveEntity(entity, objective.id()))) {
            action_ = QuestModel::generateInterfaceAction(objective);
            objectiveType_ = objective.objectivetype();
        }
    }
}

void QuestView::setFinished(bool finished) {
    // With the lessons over and no action to offer, "about" would lead nowhere: "confirm" takes
    // its place and is enabled only for a finished quest. In every other case exactly one button
    // shows, "confirm" if finished and "about" if not. During the lessons "about" therefore stays
    // even without an action, as it still closes the window.
    if (!action_ && lessonsDone()) {
        buttonAbout_->setVisible(false);
        buttonAbout_->setEnabled(false);
        buttonConfirm_->setVisible(true);
        GraphicUtils::setEnableButton(buttonConfirm_, finished);
        return;
    }
    buttonAbout_->setVisible(!finished);
    buttonAbout_->setEnabled(!finished);
    buttonConfirm_->setVisible(finished);
    buttonConfirm_->setEnabled(finished);
}

void QuestView::onButtonAboutPress() {
    if (!lessonsDone()) {
        // The lessons keep the city as it is: the button closes the window after pointing out where the quest is done,
        // before the next lesson takes the camera on.
        showPlace(false);
        WindowManagerOld::current().closeCurrentWindow();
        return;
    }
    // The local reference keeps the action alive until execute returns, even if the window lets go
    // of its own meanwhile.
    if (const engine::Ref<InterfaceAction> action = action_) {
        // An action with a real type runs directly, and showPlace is not called. For type NONE a
        // place in the city is tried first, and the action runs only if none was found.
        if (action->getType() != InterfaceAction::NONE || !showPlace(true)) {
            action->execute();
        }
        WindowManagerOld::current().closeCurrentWindow();
    }
}

bool QuestView::showPlace(bool afterLessons) const {
    CityView* city = CityView::current();
    if (!action_ || !city) {
        return false;
    }
    const bool recruits = objectiveType_ == pb::quest::OBJECTIVE_TASK_HIRE_UNITS;
    if (recruits && afterLessons) {
        city->showBarrack();
        return true;
    }
    const bool building = action_->getType() == InterfaceAction::UPGRADE_BUILDING ||
                          action_->getType() == InterfaceAction::BUILD_BUILDING;
    const bool research = objectiveType_ == pb::quest::OBJECTIVE_TASK_RESEARCH;
    // Recruitment and research name their building by the objective's type and come before the
    // action's own building id. Zero stands for no building and ends in false, as does a building
    // that the city lacks or that has no view.
    const int64_t type = recruits   ? buildingType::kBarracks
                         : research ? buildingType::kAcademy
                         : building ? action_->getIntByKey(InterfaceAction::spec)
                                    : 0;
    const Building* place = type ? Client::sharedInstance()->getCurCity()->getBuildingByTypeID(type) : nullptr;
    CityBuildingView* view = place ? place->getBuildingView() : nullptr;
    if (!view) {
        return false;
    }
    GuideController::sharedInstance()->showArrowToBuilding(view);
    return true;
}

void QuestView::onButtonConfirmPress() {
    // When ask returns false there is no answer to wait for and the reward is collected at once;
    // otherwise onStorageAnswer decides.
    if (!StorageRoomAlert::ask(resourcesOf(QuestModel::getQuestDescription(questId_).rewards()),
                               {this, &QuestView::onStorageAnswer}, kCollectAnywayTag)) {
        collect();
    }
}

void QuestView::onStorageAnswer(int tag) {
    switch (StorageRoomAlert::answer(tag, kCollectAnywayTag)) {
    case StorageRoomAlert::Answer::Take:
        // Looked up again because the quest may have left the model while the question stood open.
        if (quests().getQuestEntity(questId_)) {
            collect();
        }
        break;
    case StorageRoomAlert::Answer::Upgrade:
        // The prize waits in the list while the player makes room.
        onLeave();
        break;
    case StorageRoomAlert::Answer::Wait:
        break;
    }
}

void QuestView::collect() {
    quests().getQuestReward(questId_);
    onLeave();
}

void QuestView::onLeave() {
    // Removal from the parent may drop the last other reference, so this one keeps the view alive
    // to the end of the method. Disconnecting first prevents a later close signal from running it
    // a second time.
    const engine::Ref<QuestView> keep = this;
    getCloseSignal().disconnect(this, &QuestView::onLeave);
    removeFromParent();
    TutorialStream::post(
        TutorialEvent::create(TutorialEventType::WINDOW_HIDDEN)->setWindowName(tutorialWindow::kQuestInfo));
}

// Answers only for the two buttons. For any other name the node stays as it came, so that an
// answer from another listener is not overwritten.
void QuestView::passNodeToTutorial(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
    engine::Node* button = filter.name == TutorialGetNodeName::QUEST_ABOUT_BUTTON     ? buttonAbout_
                           : filter.name == TutorialGetNodeName::QUEST_CONFIRM_BUTTON ? buttonConfirm_
                                                                                      : nullptr;
    if (button && node != button) {
        node = button;
    }
}

engine::TableCell* QuestView::tableCellAtIndex(engine::TableView*, size_t index) {
    return index < cells_.size() ? cells_[index].get() : nullptr;
}

engine::Size QuestView::tableCellSizeForIndex(engine::TableView*, size_t index) {
    return index < cells_.size() ? cells_[index]->contentSize() : engine::Size{};
}
