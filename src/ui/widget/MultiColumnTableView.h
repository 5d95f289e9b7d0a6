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
    /// Where every line fits in a vertical view, its cells grow to fill it, up to half again their size, and stand
    /// spread evenly across and along it, with a last line of fewer cells in the middle; lines that do not fit scroll
    /// at the cells' own size. The view keeps its width whatever the number of cells across.
    void setSpreadsOverView(bool spreads);

protected:
    size_t indexFromOffset(engine::Point offset) override;
    engine::Point offsetFromIndex(size_t index) override;
    void updateContentSize() override;

private:
    engine::Size cellSize();
    /// The room round each cell of a spread view, in the content's units.
    engine::Size spreadGap();

    unsigned colCount_ = 1;
    /// 0 while the count is automatic.
    unsigned fixedColCount_ = 0;
    bool spreads_ = false;
};
