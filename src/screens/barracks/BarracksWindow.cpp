#include "screens/barracks/BarracksWindow.h"

#include <algorithm>
#include <optional>

#include "logic/model/tutorial/TutorialStream.h"
#include "screens/barracks/BarracksCell.h"
#include "ui/window/ManageableTable.h"
#include "ui/window/TouchPriorities.h"
#include "ui/window/button/IconButton.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/frame/WindowBasisLayer.h"

BarracksWindow::~BarracksWindow() {
    if (table_ && manager_) {
        manager_->rememberOffset(table_->contentOffset().y);
    }
    TutorialStream::getInstance()->nodeSignal.disconnectAll(this);
    TutorialStream::post(
        TutorialEvent::create(TutorialEventType::WINDOW_HIDDEN)->setWindowName(tutorialWindow::kBarracks));
}

void BarracksWindow::bind(engine::Binder& layout) {
    layout.member("basisLayer", basisLayer_);
    layout.member("tableLayer", tableLayer_);
}

void BarracksWindow::onLayoutLoaded() {
    TutorialStream::getInstance()->nodeSignal.connect(this, &BarracksWindow::passNodeToSignal);
}

void BarracksWindow::processManagerAssignment() {
    basisLayer_->setManager(manager_->getBasisManager());
    // The rows keep the order of the model's list, from the bottom up.
    using Table = ManageableTable<BarracksCell, BarracksCellManager>;
    Table* table = Table::create(tableLayer_->contentSize());
    table->setTouchPriority(kWindowContentTouchPriority);
    table->setCellManagers(manager_->getCellManagerVector());
    table->reloadData();
    tableLayer_->addChild(table);
    table_ = table;
    // The list opens where the player left it, or else at the first unit that he may train: the table would show its
    // top, the last rows, which are the units that the barracks trains only at higher levels.
    const auto& rows = manager_->getCellManagerVector();
    if (const std::optional<float> offset = manager_->rememberedOffset()) {
        table->setContentOffsetClamped({0, *offset});
    } else if (const auto usable =
                   std::find_if(rows.begin(), rows.end(), [](const auto& row) { return !row->checkRestriction(); });
               usable != rows.end()) {
        table->scrollToShow(static_cast<size_t>(usable - rows.begin()));
    }
    TutorialStream::post(
        TutorialEvent::create(TutorialEventType::WINDOW_SHOWN)->setWindowName(tutorialWindow::kBarracks));
}

void BarracksWindow::processManagerDeassignment() {
    table_ = nullptr;
    tableLayer_->removeAllChildren();
}

void BarracksWindow::passNodeToSignal(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
    if (filter.name == TutorialGetNodeName::BARRACKS_CLOSE_BUTTON && basisLayer_) {
        IconButton* close = basisLayer_->getCloseButton();
        if (node != close) {
            node = close;
        }
    } else if (filter.name == TutorialGetNodeName::BARRACKS_CELL_HIRE_BUTTON ||
               filter.name == TutorialGetNodeName::BARRACKS_CELL_RECRUIT_BUTTON ||
               filter.name == TutorialGetNodeName::BARRACKS_CELL_SPEEDUP_BUTTON) {
        // A lesson points at a row's button while every other touch is locked, so the player could not scroll to it.
        BarracksCell* row = bringIntoView(filter.id);
        if (row && node != row->getDoButton()) {
            node = row->getDoButton();
        }
    }
}

BarracksCell* BarracksWindow::bringIntoView(int64_t unitTypeId) {
    if (!table_ || !manager_) {
        return nullptr;
    }
    const auto& rows = manager_->getCellManagerVector();
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row->getUnitTypeId() == unitTypeId; });
    if (found == rows.end()) {
        return nullptr;
    }
    const auto index = static_cast<size_t>(found - rows.begin());
    table_->scrollToShow(index);
    return dynamic_cast<BarracksCell*>(table_->cellAtIndex(index));
}
