/*
 * Lists the available quests and opens the one that is touched. loadDetails() takes the ids from
 * the quest model, sorts them and refreshes the count, the rows and the text for an empty list; it
 * runs after loading and again at each questsSignal. Cells are filled from questIds_ on demand,
 * and a touched cell opens its own quest. Cells also answer the tutorial when it looks for the row
 * of a certain quest.
 */
#include "screens/quest/QuestTable.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/quest/QuestModel.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/rules/LocString.h"
#include "screens/quest/QuestView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"

namespace {

constexpr TextId kTitleText{42342469};
constexpr TextId kHeaderText{42281814};
constexpr TextId kEmptyText{41994747};

// The client must have its quest model for as long as a list exists, since the list's destructor
// comes through here too.
QuestModel& quests() {
    return *Client::sharedInstance()->getQuestModel();
}

bool isFinished(int64_t questId) {
    return QuestModel::isFinishedQuest(quests().getQuestEntity(questId));
}

}  // namespace

QuestCell* QuestCell::load() {
    return loadLayout<QuestCell>("QuestCell");
}

QuestCell::QuestCell() {
    TutorialStream::getInstance()->nodeSignal.connect(this, &QuestCell::getQuestCell);
}

QuestCell::~QuestCell() {
    // Without this the tutorial's signal would still call a cell that no longer exists.
    TutorialStream::getInstance()->nodeSignal.disconnectAll(this);
}

void QuestCell::bind(engine::Binder& layout) {
    layout.member("titleLabel", titleLabel_);
    layout.member("titleLabelGreen", titleLabelGreen_);
    layout.member("questNewSprite", questNewSprite_);
    layout.member("questCompleteSprite", questCompleteSprite_);
}

void QuestCell::setQuest(const pb::quest::QuestDescription& quest) {
    // Only the address is kept, so the description must outlive its use by the cell: showDetails()
    // and getQuestCell() read it later.
    quest_ = &quest;
    const std::string title = quest.titleid() ? locString(TextId{quest.titleid()}) : "";
    titleLabel_->setText(title);
    // Both labels get the title, because setFinished() only chooses which of them is seen.
    titleLabelGreen_->setText(title);
}

void QuestCell::setFinished(bool finished) {
    titleLabelGreen_->setVisible(finished);
    questCompleteSprite_->setVisible(finished);
    titleLabel_->setVisible(!finished);
    questNewSprite_->setVisible(!finished);
}

void QuestCell::showDetails() {
    if (!quest_) {
        return;
    }
    QuestView* view = QuestView::openWindow(*quest_);
    WindowManagerOld::current().showWindowCenterScreen(view);
    // Mends the list that stood out under the quest where it was the taller: the quest covers it.
    view->coverWindowsUnder();
    // Posted after the window is shown, so that a tutorial step waiting for it finds it in place.
    TutorialStream::post(
        TutorialEvent::create(TutorialEventType::WINDOW_SHOWN)->setWindowName(tutorialWindow::kQuestInfo));
}

// The signal reaches the connected cells, and the one that shows the wanted quest puts itself into
// node. The others leave node as it is, so that they do not undo an answer already given.
void QuestCell::getQuestCell(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
    if (filter.name == TutorialGetNodeName::QUEST_CELL && quest_ && filter.id == quest_->id() && node != this) {
        node = this;
    }
}

QuestTable* QuestTable::load() {
    QuestTable* table = loadLayout<QuestTable>("QuestTable");
    // The first fill waits until the layout is loaded, since it writes to the labels and layers
    // that bind() supplies.
    if (table) {
        table->loadDetails();
    }
    return table;
}

QuestTable::~QuestTable() {
    // The model can outlive the list, and would otherwise call loadDetails() on a destroyed one.
    quests().questsSignal.disconnectAll(this);
}

void QuestTable::bind(engine::Binder& layout) {
    layout.member("layerTable", layerTable_);
    layout.member("titleLabel", titleLabel_);
    layout.member("countLabel", countLabel_);
    layout.member("textureWindow", textureWindow_);
}

void QuestTable::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    titleLabel_->setWrapWidth(titleLabel_->contentSize().width);
    titleLabel_->setAlignment(engine::TextAlign::Center);
    titleLabel_->setText(locString(kTitleText));
    textureWindow_->setTextHeader(locString(kHeaderText));
    // The list follows the model from the start, so that it also empties and fills again while it is open.
    quests().questsSignal.connect(this, &QuestTable::loadDetails);
}

void QuestTable::loadDetails() {
    questIds_ = quests().getAvailableQuestIds();
    // Finished quests come first, and within each group the lower order. A finished quest of order
    // 5 thus stands before unfinished ones of order 1 and 3. Quests that tie keep the order in
    // which the model gave them.
    std::stable_sort(questIds_.begin(), questIds_.end(), [](int64_t left, int64_t right) {
        const bool leftFinished = isFinished(left), rightFinished = isFinished(right);
        if (leftFinished != rightFinished) {
            return leftFinished;
        }
        return QuestModel::getQuestDescription(left).order() < QuestModel::getQuestDescription(right).order();
    });
    countLabel_->setText(std::to_string(questIds_.size()));

    // True only when the label does not match the list: no quests and no label yet, or quests and
    // a label left from before. The first case adds the label, the second removes it; otherwise
    // nothing changes.
    if (questIds_.empty() != static_cast<bool>(emptyLabel_)) {
        if (emptyLabel_) {
            emptyLabel_->removeFromParent();
            emptyLabel_ = nullptr;
        } else {
            emptyLabel_ = engine::create<engine::Label>(locString(kEmptyText), fonts::kBody);
            emptyLabel_->setWrapWidth(layerTable_->contentSize().width);
            emptyLabel_->setAlignment(engine::TextAlign::Center);
            emptyLabel_->setPosition(layerTable_->contentSize().center());
            layerTable_->addChild(emptyLabel_);
        }
    }
    // The table is made at the first list that has quests. From then on it is kept and reloaded,
    // also when the list becomes empty, so that old rows go away.
    if (tableView_) {
        tableView_->reloadData();
    } else if (!questIds_.empty()) {
        tableView_ = engine::TableView::create(this, layerTable_->contentSize());
        tableView_->setDelegate(this);
        tableView_->setFillOrder(engine::FillOrder::TopDown);
        tableView_->setTouchPriority(textureWindow_->touchPriority());
        layerTable_->addChild(tableView_);
    }
}

engine::TableCell* QuestTable::tableCellAtIndex(engine::TableView* table, size_t index) {
    // questIds_ can shrink between reloads, so an index past its end yields no cell instead of a
    // read out of range.
    if (index >= questIds_.size()) {
        return nullptr;
    }
    auto* cell = table->dequeueCell<QuestCell>();
    if (!cell) {
        cell = QuestCell::load();
    }
    const pb::quest::QuestDescription& quest = QuestModel::getQuestDescription(questIds_[index]);
    // Set for new and reused cells alike, since a reused one still holds the quest and the look of
    // its former row.
    cell->setQuest(quest);
    cell->setFinished(isFinished(quest.id()));
    return cell;
}

void QuestTable::tableCellTouched(engine::TableView*, engine::TableCell* cell) {
    if (auto* row = dynamic_cast<QuestCell*>(cell)) {
        row->showDetails();
    }
}
