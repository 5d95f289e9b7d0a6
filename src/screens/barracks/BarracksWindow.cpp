#include "screens/barracks/BarracksWindow.h"

#include <algorithm>

#include "logic/model/tutorial/TutorialStream.h"
#include "screens/barracks/BarracksCell.h"
#include "ui/window/ManageableTable.h"
#include "ui/window/TouchPriorities.h"
#include "ui/window/button/IconButton.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/frame/WindowBasisLayer.h"

BarracksWindow::~BarracksWindow() {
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
    const auto inView = [&] {
        const engine::TableCell* cell = table_->cellAtIndex(index);
        const engine::Rect shown = table_->worldBoundingBox();
        const engine::Rect box = cell ? cell->worldBoundingBox() : engine::Rect();
        return cell && shown.contains(box.origin) && shown.contains({box.maxX(), box.maxY()});
    };
    if (!inView()) {
        // The rows stand from the bottom up, so the offset that shows a row at the bottom is minus its own height.
        const float height = ManageableTable<BarracksCell, BarracksCellManager>::getCellSize().height;
        table_->setContentOffsetClamped({0, -static_cast<float>(index) * height});
    }
    return dynamic_cast<BarracksCell*>(table_->cellAtIndex(index));
}
