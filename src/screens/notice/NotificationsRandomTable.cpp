/*
 * Lists the random tasks in a scrolling table and lets the player act on each from its row. The
 * table copies the task pointers from the task centre, sorts them by points and hands one to each
 * row through setModel, which redraws the row. Rows are reused for other tasks, so a redraw must
 * set every part that an earlier task may have changed. The buttons send commands or open other
 * views and do not alter the task here. After create, the table shows only its empty text until
 * loadDetails is called.
 */
#include "screens/notice/NotificationsRandomTable.h"

#include <algorithm>
#include <tuple>

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/ProgressCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/army/UnitInfoView.h"
#include "screens/building/description/BuildingDescriptionView.h"
#include "screens/inventory/InventoryInfoView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/widget/text/TextColors.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

constexpr TextId kEmptyText{41994747};  // "Nothing here for now. New ones will come soon!"
constexpr TextId kAboutText{44190006};
constexpr TextId kConfirmText{46353};
constexpr TextId kCooldownText{41991577};
constexpr TextId kPrizeText{1581922};
constexpr TextId kChestWaitingText{41991766};
constexpr char kFallbackPicture[] = "icon_quest_main.png";
constexpr char kKeyPicture[] = "ico_mail_key.png";
constexpr float kPrizeGap = 4;

/// One prize of a row; the task's own points are the undefined kind.
struct Prize {
    cm::ObjectType type;
    int64_t spec;
    int64_t count;
};

TaskCenter& tasks() {
    return *Client::sharedInstance()->getTaskCenter();
}

}  // namespace

NotificationStoryCellView* NotificationStoryCellView::Load() {
    return loadLayout<NotificationStoryCellView>("NotificationStoryCell");
}

// Has to run before onLayoutLoaded, which uses these nodes without testing them.
void NotificationStoryCellView::bind(engine::Binder& layout) {
    layout.member("titleLabel", titleLabel_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("prizeLabel", prizeLabel_);
    layout.member("prizeDoneLabel", prizeDoneLabel_);
    layout.member("confirmButton", confirmButton_);
    layout.member("aboutButton", aboutButton_);
    layout.member("forgetButton", forgetButton_);
    layout.member("globalObjectLayer", globalObjectLayer_);
    layout.member("objectPositionNode", objectPositionNode_);
    layout.member("layerPicture", layerPicture_);
    layout.member("infoButton", infoButton_);
    layout.member("infoIcon", infoIcon_);
    layout.member("objCountLabel", objCountLabel_);
    layout.member("prizeNode", prizeNode_);
    layout.member("prizeDoneNode", prizeDoneNode_);
    layout.member("progressLayer", progressLayer_);
    layout.member("doneLayer", doneLayer_);
    layout.member("timerLayer", timerLayer_);
    layout.member("timerLabel", timerLabel_);
    layout.member("timer", timer_);
    layout.member("flagLayer", flagLayer_);
    layout.member("prizeLayer", prizeLayer_);
    layout.member("flagGreen", flagGreen_);
    layout.member("flagYellow", flagYellow_);
    layout.selector("aboutButtonPress", &NotificationStoryCellView::aboutButtonPress);
    layout.selector("confirmButtonPress", &NotificationStoryCellView::confirmButtonPress);
    layout.selector("forgetButtonPress", &NotificationStoryCellView::forgetButtonPress);
    layout.selector("onInfoButtonPress", &NotificationStoryCellView::onInfoButtonPress);
}

void NotificationStoryCellView::onLayoutLoaded() {
    // The description wraps at the width of the box around it; without a parent it keeps the width
    // from the layout.
    if (engine::Node* parent = descriptionLabel_->parent()) {
        descriptionLabel_->setWrapWidth(parent->contentSize().width);
    }
    for (engine::Button* button : {aboutButton_.get(), confirmButton_.get(), forgetButton_.get(), infoButton_.get()}) {
        button->setTouchPriority(kButtonPriority);
    }
    aboutButton_->setTitleFont(fonts::kLargeShadow);
    aboutButton_->setTitle(locString(kAboutText));
    confirmButton_->setTitleFont(fonts::kLargeShadow);
    confirmButton_->setTitle(locString(kConfirmText));
    // The timer's own wording is blanked, because timerLabel_ next to it carries the text.
    timer_->setLabel("");
    timer_->setAlignment(engine::TextAlign::Center);
    timer_->setStubLabel("");
    timer_->setFntFile(fonts::kLarge);
    timer_->setFontColor(kBrownText);
    timerLabel_->setText(locString(kCooldownText));
}

void NotificationStoryCellView::setModel(TaskModel* task) {
    task_ = task;
    loadDetails();
}

// Redraws the row from its task. Without a task it returns at once and leaves the previous content
// standing, so the press handlers test task_ for themselves.
void NotificationStoryCellView::loadDetails() {
    if (!task_) {
        return;
    }
    // Everything is shown first and the steps below only hide, so nothing stays hidden from the
    // task this row showed before.
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{timerLayer_, doneLayer_, progressLayer_, globalObjectLayer_, titleLabel_,
                                              flagLayer_, prizeLayer_, flagGreen_, flagYellow_}) {
        node->setVisible(true);
    }
    // Any time above zero counts as a cooldown; it is not compared with the clock here. The row
    // then keeps the timer, the description and the prizes, while title, picture, flags and
    // progress go.
    if (const int64_t till = task_->getCooldownTill(); till > 0) {
        for (engine::Node* node : std::initializer_list<engine::Node*>{doneLayer_, progressLayer_, globalObjectLayer_,
                                                                       titleLabel_, flagLayer_}) {
            node->setVisible(false);
        }
        timer_->setTime(till, TimeLayer::TimeType::Deadline);
    } else {
        timerLayer_->setVisible(false);
    }
    aboutButton_->setVisible(task_->getAction() != nullptr);
    descriptionLabel_->setText(task_->getDescription());
    prizeLabel_->setText(locString(kPrizeText));
    prizeDoneLabel_->setText(locString(kPrizeText));
    updatePicture();

    // A task with an edge below 1 shows its bare title; otherwise the progress follows it, as 3 of
    // 5 gives "Title   3/5". The pointer from c_str stays good because a temporary string lives
    // until the whole call has ended.
    titleLabel_->setText(task_->getEdge() < 1 ? task_->getTitle()
                                              : stringFormat("%s   %d/%d", task_->getTitle().c_str(),
                                                             task_->getCurrent(), task_->getEdge()));
    objCountLabel_->setVisible(false);

    // A complete task keeps doneLayer_ and the green flag, any other progressLayer_ and the yellow
    // one. Only the opposite parts are hidden and none is shown, so what the cooldown has hidden
    // stays hidden.
    const bool done = task_->getComplete();
    (done ? progressLayer_ : doneLayer_)->setVisible(false);
    (done ? flagYellow_ : flagGreen_)->setVisible(false);
    forgetButton_->setVisible(true);
    // The two states have separate prize lines, and only the one for the present state is filled.
    engine::Node& line = done ? *prizeDoneNode_ : *prizeNode_;
    layOutPrizes(line);
    line.setVisible(true);
    // confirmButtonPress switches the button off, so each redraw has to switch it on again.
    confirmButton_->setEnabled(true);
}

void NotificationStoryCellView::updatePicture() {
    // A reused row still holds the picture of its former task. It is removed even if the new task
    // names none, and the place then stays empty.
    layerPicture_->removeAllChildren();
    objectPositionNode_->removeAllChildren();
    if (const std::string& base = task_->getBaseResourceName(); !base.empty()) {
        ContentManager& content = ContentManager::current();
        // The frame is looked up before it is used, so a name without a picture of its own gets
        // the fallback instead.
        const std::string name = content.spriteFrameInternal(base + ".png") ? base + ".png" : kFallbackPicture;
        engine::Sprite* picture = content.sprite(name);
        picture->setPosition(
            {objectPositionNode_->contentSize().width / 2, objectPositionNode_->contentSize().height / 2});
        objectPositionNode_->addChild(picture, -1);
    }
    infoButton_->setVisible(false);
    infoIcon_->setVisible(false);
}

// Collects the prizes of the task's drop, then the task's own points, and sets them side by side
// from the left. An unknown drop id simply adds nothing, and with no prizes at all the prize layer
// is hidden.
void NotificationStoryCellView::layOutPrizes(engine::Node& line) {
    std::vector<Prize> prizes;
    if (const go::Drop* drop = StaticData::find(StaticData::current().getDropMap(), task_->getDropId())) {
        for (const go::DropLine& entry : drop->lines()) {
            prizes.push_back({entry.droptype(), entry.dropspec(), entry.maxdropvalue()});
        }
    }
    if (task_->getPoints() >= 1) {
        prizes.push_back({cm::OT_UNDEFINED, 0, task_->getPoints()});
    }
    prizeLayer_->setVisible(!prizes.empty());

    line.removeAllChildren();
    // The width starts at zero because it grows with each prize; the height is kept, since the
    // prizes are centred on it.
    line.setContentSize({0, line.contentSize().height});
    float x = 0;
    for (const Prize& prize : prizes) {
        ValueLineCreator* value;
        if (prize.type == cm::OT_UNDEFINED) {
            // Points have no object type to build a line from, so theirs is put together by hand
            // from the key picture and the number.
            value = engine::create<ValueLineCreator>();
            value->pushNode(ContentManager::current().sprite(kKeyPicture));
            value->pushLabel(std::to_string(prize.count), engine::kWhite);
        } else {
            value = ValueLineCreator::createWithObjectType(prize.type, prize.spec, prize.count,
                                                           prize.type != cm::OT_RESOURCE, true, kBrownText);
        }
        value->setTouchPriority(kButtonPriority);
        value->setPosition({x, line.contentSize().height / 2});
        value->setFontFile(fonts::kLargeShadow);
        // Resources and units were created in brown like the rest and are turned white here; the
        // points are white from the start.
        if (prize.type == cm::OT_RESOURCE || prize.type == cm::OT_UNIT) {
            value->setFontColor(engine::kWhite);
        }
        // The anchor at the left edge makes x the start of each prize, which the running sum below
        // relies on.
        value->setIgnoresAnchor(false);
        value->setAnchor({0, 0.5f});
        line.addChild(value);
        // The gap is added twice, once inside the line's width and once before the next prize.
        // With a scaled gap of 4, prizes 50 and 30 wide stand at 0 and 58, and the line ends up 58
        // + 30 + 4 = 92 wide.
        x += value->contentSize().width + scaled(kPrizeGap);
        line.setContentSize({x, line.contentSize().height});
        x += scaled(kPrizeGap);
    }
}

// Takes the points of a task, but only for section 1. While a drop id is set, the player gets a
// message instead and the button stays enabled for another try.
void NotificationStoryCellView::confirmButtonPress() {
    if (!task_ || task_->getTaskSection() != 1) {
        return;
    }
    if (tasks().getRandomDropId() != 0) {
        Client::sharedInstance()->getPopupMessageCenter()->showPopupLocString(kChestWaitingText, engine::kWhite);
        return;
    }
    // Switched off before the command goes out, so that a second tap does not send it again; the
    // next loadDetails enables it.
    confirmButton_->setEnabled(false);
    gameCommand::TaskRandomGetPoints::create(task_->getID())->execute(false);
}

void NotificationStoryCellView::forgetButtonPress() {
    if (!task_) {
        return;
    }
    // A task that can be forgotten asks for consent and answers through alertHandler. The other
    // alert gets no handler, so nothing follows when it is closed.
    if (task_->isCanForget()) {
        AlertBoxView::showAlertDefault(AlertPreset::ForgetTask, {this, &NotificationStoryCellView::alertHandler},
                                       kForgetTag);
    } else {
        AlertBoxView::showAlertDefault(AlertPreset::CannotForgetTask, {}, 1);
    }
}

void NotificationStoryCellView::alertHandler(int tag, engine::Object*) {
    // The handler is called for the alert's buttons and acts on kForgetTag alone. The answer comes
    // later than the press, so task_ is tested again. Any section but 0 will do here, while taking
    // the points requires section 1.
    if (tag == kForgetTag && task_ && task_->getTaskSection() != 0) {
        gameCommand::TaskRandomForget::create(task_->getID())->execute(false);
    }
}

void NotificationStoryCellView::aboutButtonPress() {
    // A task may have no action, in which case loadDetails also hides the button.
    if (task_ && task_->getAction()) {
        task_->getAction()->execute();
    }
}

void NotificationStoryCellView::onInfoButtonPress() {
    if (!task_) {
        return;
    }
    // The kind of object the task is about chooses the view, and its spec tells which object to
    // show. Other kinds open nothing.
    switch (task_->getSpecType()) {
    case cm::OT_UNIT:
        UnitInfoView::Load()->setUnitDefault(task_->getSpec(), 0);
        break;
    case cm::OT_BUILDING:
        // The view is loaded only once there is a building to show in it.
        if (Building* building = Building::create(1, task_->getSpec())) {
            BuildingDescriptionView::Load()->setBuilding(building, false);
        }
        break;
    case cm::OT_ITEM:
        InventoryInfoView::Load()->setModel(InventoryModel::create(task_->getSpec(), 0));
        break;
    default:
        break;
    }
}

// The size must be set here, because loadDetails later takes the inner table's size and position
// from it.
NotificationsRandomTable* NotificationsRandomTable::create(engine::Size size) {
    auto* table = engine::create<NotificationsRandomTable>();
    table->setContentSize(size);
    table->emptyLabel_ = engine::create<engine::Label>(locString(kEmptyText), fonts::kLargeShadow);
    table->emptyLabel_->setPosition({size.width / 2, size.height / 2});
    table->addChild(table->emptyLabel_);
    return table;
}

// Call this again whenever the tasks change: the pointers belong to the centre and are not
// followed from here. The first call builds the inner table, later ones only reload it.
void NotificationsRandomTable::loadDetails() {
    tasks_.clear();
    for (const auto& [id, task] : tasks().getRandomTasks()) {
        tasks_.push_back(task.get());
    }
    // Sorted before the reload, which asks for rows by their index in this list. With the top-down
    // order, index 0, the task with the most points, is the highest row.
    std::sort(tasks_.begin(), tasks_.end(), [](auto* a, auto* b) { return a->getPoints() > b->getPoints(); });
    if (table_) {
        table_->reloadData();
    } else {
        const engine::Size size = contentSize();
        table_ = engine::TableView::create(this, size);
        table_->setDelegate(this);
        table_->setDirection(engine::ScrollDirection::Vertical);
        table_->setFillOrder(engine::FillOrder::TopDown);
        table_->setIgnoresAnchor(false);
        // Anchored by its middle at the middle of this node and of the same size, the table covers
        // the node exactly.
        table_->setAnchor({0.5f, 0.5f});
        table_->setPosition({size.width / 2, size.height / 2});
        table_->setTouchPriority(kTouchPriority);
        addChild(table_);
        table_->reloadData();
    }
    emptyLabel_->setVisible(tasks_.empty());
}

// Every row gets the same size, however long its task's text is. A row is loaded for measuring on
// the first call alone, as a static local is initialized once.
engine::Size NotificationsRandomTable::cellSizeForTable(engine::TableView*) {
    // Measured once, from the row's layout.
    static const engine::Size size = NotificationStoryCellView::Load()->contentSize();
    return size;
}

// Takes a row the table has given back before loading a new one. A returned cell of another class
// yields null, and an index past the list makes at throw.
engine::TableCell* NotificationsRandomTable::tableCellAtIndex(engine::TableView* table, size_t index) {
    NotificationStoryCellView* row = nullptr;
    if (engine::TableCell* reused = table->dequeueCell()) {
        row = dynamic_cast<NotificationStoryCellView*>(reused);
        if (!row) {
            return nullptr;
        }
    } else {
        row = NotificationStoryCellView::Load();
        // Logged only when a row is loaded, not when one is reused.
        LOG_WARNING("NotificationsRandomTable::tableCellAtIndex %f %f", row->contentSize().width,
                    row->contentSize().height);
    }
    row->setModel(tasks_.at(index));
    return row;
}

// A touch on the row itself does nothing beyond this log line; the actions hang on the row's
// buttons.
void NotificationsRandomTable::tableCellTouched(engine::TableView*, engine::TableCell*) {
    LOG_WARNING("NotificationsRandomTable::tableCellTouched");
}
