#pragma once

#include "engine/control/TableView.h"

/// A table with several cells of the source's common size side by side across the scroll direction.
class MultiColumnTableView : public engine::TableView {
public:
    static MultiColumnTableView* create(engine::TableDataSource* source, engine::Size viewSize,
                                        engine::Node* container = nullptr);

    using TableView::TableView;

    /// Fixes the number of cells across, which until then follows the view size, and fits the view to it.
    void setColCount(unsigned count);
    unsigned colCount() const { return colCount_; }
    /// Whether the number of cells across still follows the view size.
    bool followsViewSize() const { return fixedColCount_ == 0; }

protected:
    size_t indexFromOffset(engine::Point offset) override;
    engine::Point offsetFromIndex(size_t index) override;
    void updateContentSize() override;

private:
    engine::Size cellSize();

    unsigned colCount_ = 1;
    /// 0 while the count is automatic.
    unsigned fixedColCount_ = 0;
};
