/*
 * Declares the two kinds of row in the temple window's tables: a table cell that takes its nodes
 * from a layout and shows one shared graphics data object. A table hands a row its data and then
 * its controller, and may later reuse the same row for another entry, so connections to the old
 * data's signals must not outlast the change. What the player does in a row goes on to the
 * controller, which the whole window shares.
 */
#pragma once

#include <memory>

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "screens/temple/TempleWindowController.h"
#include "screens/temple/TempleWindowGraphicsData.h"
#include "ui/window/BasicManagedView.h"

namespace engine {
// Forward declarations are enough here, since the header names these classes only inside Ref and
// as pointers. Code that calls a method on a node has to include that node's own header.
class Label;
class NineSlice;
class Sprite;
}  // namespace engine

class IconButton;
class LabelButton;

/// One unit type of the upper table: picture, count, the time of its first pack, and a frame while it is selected.
class TempleAggregatorTableCell : public BasicDataView<DeadUnitAggregatorGraphicsData>,
                                  public BasicControllerView<TempleWindowController>,
                                  public engine::LayoutOwner,
                                  public engine::TableCell {
public:
    // Used both to register the cell's loader and to load a cell, so the two names cannot drift
    // apart.
    static constexpr char kLayout[] = "TempleAggregatorTableCell";

    ~TempleAggregatorTableCell() override;

    /// Selects the cell's unit type.
    void select();

    // A reference to the cell's own pointer, which changes when the cell is reused for another
    // unit type. Copy the pointer to hold on to the data for longer.
    const std::shared_ptr<DeadUnitAggregatorGraphicsData>& getData() const { return data_; }

private:
    static constexpr engine::Size kImageBox{100, 100};

    void bind(engine::Binder& layout) override;
    void assignDataProcessing() override;
    void deassignDataProcessing() override { disconnectViewDataSignal(); }

    void updateTimerLabel();
    void updateHighlight();
    void disconnectViewDataSignal();

    engine::Ref<engine::Sprite> image_;
    engine::Ref<engine::NineSlice> selectImage_;
    engine::Ref<engine::Label> timerLabel_;
    engine::Ref<engine::Label> countLabel_;
};

/// One pack of the lower table, which is healed at once or given up after a question.
class TempleAdvancedTableCell : public BasicDataView<DeadUnitPackGraphicsData>,
                                public BasicControllerView<TempleWindowController>,
                                public engine::LayoutOwner,
                                public engine::TableCell {
public:
    static constexpr char kLayout[] = "TempleAdvancedTableCell";

    ~TempleAdvancedTableCell() override;

    // The button still belongs to the row, so the pointer is good only as long as the row keeps
    // it.
    LabelButton* getHealButton() const { return healPriceButton_; }
    IconButton* getDeleteButton() const { return deleteButton_; }
    const std::shared_ptr<DeadUnitPackGraphicsData>& getData() const { return data_; }

private:
    static constexpr TextId kGiveUpTitle{41176248};     // "Give them up?"
    static constexpr TextId kGiveUpQuestion{41176249};  // "These wounded will leave the temple for good."
    static constexpr TextId kYesText{12407};
    static constexpr TextId kNoText{12411};
    static constexpr int kConfirmTag = 0;
    static constexpr int kCloseTag = 1;
    static constexpr engine::Size kHealButtonSize{96, 50};

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void assignDataProcessing() override;
    void deassignDataProcessing() override { disconnectViewDataSignal(); }
    // The tables set the controller after the data, so the row already knows its pack when this
    // runs.
    void assignControllerProcessing() override { connectViewController(); }

    void updateTimeLabel();
    void healUnitPack();
    void showAlertOnRefuse();
    void disconnectViewDataSignal();
    void connectViewController();
    void disconnectViewController();

    engine::Ref<engine::Label> countDescriptionLabel_;
    engine::Ref<engine::Label> countLabel_;
    engine::Ref<engine::Label> timeDescriptionLabel_;
    engine::Ref<engine::Label> timeLabel_;
    engine::Ref<engine::Label> healPriceLabel_;
    engine::Ref<LabelButton> healPriceButton_;
    engine::Ref<IconButton> deleteButton_;
};
