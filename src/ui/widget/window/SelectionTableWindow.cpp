#include "ui/widget/window/SelectionTableWindow.h"

#include <algorithm>

#include "engine/text/Label.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"

SelectionTableWindow* SelectionTableWindow::load(SelectionTableDelegate* delegate) {
    auto* window = loadLayout<SelectionTableWindow>("SelectionTableWindow");
    window->delegate_ = delegate;
    return window;
}

void SelectionTableWindow::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("selectionTableLayer", selectionTableLayer_);
    layout.member("selectionLabel", selectionLabel_);
}

void SelectionTableWindow::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    textureWindow_->setTouchPriority(kFirstTouchPriority);
}

void SelectionTableWindow::onEnter() {
    Layer::onEnter();
    auto* table = MultiColumnTableView::create(this, selectionTableLayer_->contentSize());
    table->setDirection(engine::ScrollDirection::Horizontal);
    table->setTouchPriority(kFirstTouchPriority);
    table->setDelegate(this);
    table->setFillOrder(engine::FillOrder::TopDown);
    selectionTableLayer_->removeAllChildren();
    selectionTableLayer_->addChild(table);
}

void SelectionTableWindow::sortItems() {
    if (delegate_) {
        std::sort(ids_.begin(), ids_.end(), [this](int64_t a, int64_t b) { return delegate_->compareItems(a, b); });
    }
}

void SelectionTableWindow::setLabelText(const std::string& text) {
    selectionLabel_->setText(text);
}

engine::Size SelectionTableWindow::cellSizeForTable(engine::TableView*) {
    return delegate_ ? delegate_->cellSizeForTable() : engine::Size();
}

engine::TableCell* SelectionTableWindow::tableCellAtIndex(engine::TableView* table, size_t index) {
    return delegate_ ? delegate_->tableCellAtIndex(table, ids_[index]) : engine::create<engine::TableCell>();
}

void SelectionTableWindow::tableCellTouched(engine::TableView*, engine::TableCell* cell) {
    if (delegate_) {
        itemSelected.emit(delegate_->getIdFromCell(cell));
    }
}
