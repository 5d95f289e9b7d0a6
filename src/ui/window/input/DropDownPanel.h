/*
 * Builds a drop-down list out of one kind of button, used both for the head and for the rows. The
 * panel observes the manager of the whole list, while each cell observes the manager of its own
 * item, so a change of selection recolours two rows without reloading the table. A full refresh of
 * the items is what rebuilds the table's content.
 */
#pragma once

#include "engine/text/Label.h"
#include "ui/window/ManageableTable.h"
#include "ui/window/button/IconButton.h"
#include "ui/window/input/DropDownPanelManager.h"

/// The head of a drop-down panel, and each of its rows.
class DropDownPanelButton : public IconButton {
public:
    void setText(const std::string& text) { label_->setText(text); }
    void setSelectedFromList(bool selected);

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

private:
    engine::Ref<engine::Label> label_;
    // Holds the label's colour only after `onLayoutLoaded`, so `setSelectedFromList(false)` must
    // not come earlier.
    engine::Color normalColor_;
};

// Shows the text of one item and colours it while the item is selected. The text is set once, when
// a manager is assigned, since an item's text does not change afterwards.
class DropDownPanelCell : public engine::TableCell,
                          public engine::LayoutOwner,
                          public ObservingView<DropDownPanelCellManager, DropDownPanelCellManagerObserver> {
public:
    static constexpr char kLayout[] = "DropDownPanelCell";

    void bind(engine::Binder& layout) override { layout.member("button", button_); }
    void onLayoutLoaded() override { button_->setHighlightEnabled(false); }

private:
    void processManagerAssignment() override;
    void selectingChangeHandle(std::shared_ptr<DropDownPanelCellManager> manager, bool selected) override;

    engine::Ref<DropDownPanelButton> button_;
};

/// A button that shows the selected item, and opens the list of all items below itself.
class DropDownPanel : public engine::Layer,
                      public engine::LayoutOwner,
                      public ObservingView<DropDownPanelManager, DropDownPanelManagerObserver>,
                      private ManageableTableObserver,
                      private SkinnableButtonObserver {
public:
    ~DropDownPanel() override;

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

private:
    using Table = ManageableTable<DropDownPanelCell, DropDownPanelCellManager>;

    void processManagerAssignment() override;
    void refreshDropDownPanelManagerProcessing() override;
    // The index is not needed: the manager has stored the new selection before it notifies, so the
    // text is read from there.
    void changeSelectedDropDownCellProcessing(int) override { refreshSelectedItem(); }
    void changeTableShowingProcessing(bool) override { refreshTableVisibility(); }
    void handleClick(SkinnableButton*) override;
    void selectCell(int index) override;
    // With nothing selected the manager gives an empty text, and the head goes blank.
    void refreshSelectedItem() { selectButton_->setText(manager_->getSelectedItemText()); }
    void refreshTableVisibility();
    void refreshTableContent();

    engine::Ref<DropDownPanelButton> selectButton_;
    engine::Ref<engine::Sprite> stateIndicatorSprite_;
    engine::Ref<engine::Layer> tableLayer_;
    // Made in code and not by the layout, so it is null until `onLayoutLoaded`.
    engine::Ref<Table> table_;
};
