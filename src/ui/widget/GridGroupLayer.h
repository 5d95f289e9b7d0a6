#pragma once

#include <vector>

#include "ui/widget/HorizontalGroupLayer.h"

/// Fills rows from its top downwards. Its own children are the rows; what is added to it goes into them.
/// Every setting counts for the children added afterwards.
class GridGroupLayer : public engine::Layer {
public:
    static GridGroupLayer* load();

    GridGroupLayer() { setIgnoresAnchor(false); }

    void setColumnCount(int count) { columnCount_ = count; }
    void setVerticalGap(float gap) { verticalGap_ = gap; }
    void setHorizontalGap(float gap) { horizontalGap_ = gap; }
    /// Also starts a new row when the next child would reach beyond the grid's width.
    void setFixWidth(bool fixed) { fixWidth_ = fixed; }

    /// Ends the present row, and with `toTop` goes on from the top. Removes nothing.
    void clearGrid(bool toTop);
    /// Centres every row in the grid's width.
    void centerAlignment();

    /// Takes every row but the last as full.
    int getElementCount() const;
    /// Sums over the rows, without the gaps between them.
    float getChildrenWidth() const;
    float getChildrenHeight() const;

    using Layer::addChild;
    void addChild(engine::Node* child, int zOrder, int tag) override;

private:
    std::vector<HorizontalGroupLayer*> rows() const;
    void openRow(float height, int zOrder, int tag);

    int columnCount_ = 1;
    float verticalGap_ = 0;
    float horizontalGap_ = 0;
    int count_ = 0;
    float currentY_ = 0;
    bool fixWidth_ = false;
    engine::Ref<HorizontalGroupLayer> currentRow_;
};
