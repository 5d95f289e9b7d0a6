/*
 * Runs a drop-down menu whose state sits in one shared `DropDownMenuData`: the controller changes
 * the data and emits a signal, and the menu redraws from the data. A press on the head flips the
 * open flag, while a press on a row hands that row's text to the controller. The rows are built
 * anew from `valueVector` whenever the list opens or the vector is reported changed.
 */
#include "ui/window/input/DropDownMenu.h"

#include <algorithm>

#include "logic/core/Logger.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/window/TouchPriorities.h"

namespace {

constexpr float kListMargins = 20;

}  // namespace

void DropDownMenuControllerAbstract::invertIsValueVectorShowed() {
    // The flag is flipped before the signal goes out, because the menu reads it from the data and
    // not from the signal.
    data_->isValueVectorShowed = !data_->isValueVectorShowed;
    data_->valueVectorShowedChangedSignal.emit();
}

void DropDownMenuControllerAbstract::selectMenuItem(const std::string& item) {
    // A second owner keeps the data alive to the end of the call, whatever the hook or a listener
    // does to `data_`.
    const auto data = data_;
    if (std::find(data->valueVector.begin(), data->valueVector.end(), item) == data->valueVector.end()) {
        LOG_ERROR("Not dound item %s", item.c_str());
        return;
    }
    if (item != data->selectedItem) {
        // No signal goes out for the flag here: `updateSelectedItem` hides the list itself when it
        // hears of the new selection.
        data->isValueVectorShowed = false;
        // Copied before the hook and the signal run. `item` can refer to the pressed row's own
        // string, which may go away if they cause the list to be rebuilt.
        data->selectedItem = item;
        processingChangeSelectedItem();
        data->selectedItemChangedSignal.emit();
    }
}

void DropDownMenuItem::bind(engine::Binder& layout) {
    layout.member("button", button_);
    layout.member("label", label_);
    layout.selector("onButtonPress", &DropDownMenuItem::onButtonPress);
}

void DropDownMenuItem::onLayoutLoaded() {
    button_->setTouchPriority(kWindowButtonTouchPriority);
}

void DropDownMenuItem::assignDataProcessing() {
    // Mends a name too long for its row, which ran out of it: it is cut there with a sign, at a size that still reads.
    setTextCutToFit(*label_, *data_);
}

void DropDownMenuItem::onButtonPress() {
    if (controller_) {
        controller_->selectMenuItem(*data_);
    }
}

void DropDownMenu::bind(engine::Binder& layout) {
    layout.member("selectedItemButton", selectedItemButton_);
    layout.member("selectedItemLabel", selectedItemLabel_);
    layout.member("itemListBackgroundLayer", itemListBackgroundLayer_);
    layout.member("itemListBackground", itemListBackground_);
    layout.member("itemListLayer", itemListLayer_);
    layout.selector("onSelectedItemButtonPress", &DropDownMenu::onSelectedItemButtonPress);
}

void DropDownMenu::onLayoutLoaded() {
    selectedItemButton_->setTouchPriority(kWindowButtonTouchPriority);
    itemListLayer_->contentSizeChangedSignal.connect(this, &DropDownMenu::resizeBackground);
}

void DropDownMenu::assignDataProcessing() {
    // Mends a chosen name too long for the chip, which ran out of it: it is cut there with a sign, as in the list.
    setTextCutToFit(*selectedItemLabel_, data_->selectedItem);
    // Draws the present state first, since the signals tell only of later changes.
    updateExpandingMenu();
    data_->valueVectorShowedChangedSignal.connect(this, &DropDownMenu::updateExpandingMenu);
    data_->selectedItemChangedSignal.connect(this, &DropDownMenu::updateSelectedItem);
    data_->valueVectorChangedSignal.connect(this, &DropDownMenu::renderItemVector);
}

void DropDownMenu::deassignDataProcessing() {
    // The signals belong to the data, which is shared and may outlive this view, so each
    // connection made in `assignDataProcessing` is undone here.
    data_->valueVectorShowedChangedSignal.disconnectAll(this);
    data_->selectedItemChangedSignal.disconnectAll(this);
    data_->valueVectorChangedSignal.disconnectAll(this);
}

void DropDownMenu::onSelectedItemButtonPress() {
    if (controller_) {
        controller_->invertIsValueVectorShowed();
    }
}

void DropDownMenu::updateExpandingMenu() {
    if (data_->isValueVectorShowed) {
        // The rows are made before the list is shown. Closing leaves them in place, hidden, until
        // the next rebuild removes them.
        renderItemVector();
    }
    itemListBackgroundLayer_->setVisible(data_->isValueVectorShowed);
}

void DropDownMenu::updateSelectedItem() {
    setTextCutToFit(*selectedItemLabel_, data_->selectedItem);
    itemListBackgroundLayer_->setVisible(false);
}

void DropDownMenu::renderItemVector() {
    itemListLayer_->removeAllChildren();
    for (const std::string& text : data_->valueVector) {
        if (auto* item = loadLayout<DropDownMenuItem>("DropDownMenuItem")) {
            // Each row owns a copy of its text, so a later change of `valueVector` does not touch
            // the rows that still stand.
            item->setViewData(std::make_shared<std::string>(text), graphicsManager_);
            // A row takes the controller as it is now; one set on the menu later reaches the rows
            // only at the next rebuild.
            item->setViewController(controller_);
            itemListLayer_->addChild(item);
        }
    }
    itemListLayer_->refresh();
}

void DropDownMenu::resizeBackground() {
    // The width is the menu's own and the height follows the rows: a list 200 high gets a
    // background of 220.
    itemListBackground_->setPreferredSize({contentSize().width, itemListLayer_->contentSize().height + kListMargins});
}
