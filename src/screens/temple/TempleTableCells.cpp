/*
 * Fills two kinds of temple cell from their view data: one selects a unit type, the other heals or
 * gives up a hospital pack. Assigning data writes the texts and connects to the data's signals,
 * which then refresh the time and, in the first kind, the highlight. Presses go to the controller
 * with an id taken from the data; the cells do not change the data themselves.
 */
#include "screens/temple/TempleTableCells.h"

#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/window/button/IconButton.h"
#include "ui/window/button/LabelButton.h"

TempleAggregatorTableCell::~TempleAggregatorTableCell() {
    disconnectViewDataSignal();
}

void TempleAggregatorTableCell::bind(engine::Binder& layout) {
    layout.member("image", image_);
    layout.member("selectImage", selectImage_);
    layout.member("timerLabel", timerLabel_);
    layout.member("countLabel", countLabel_);
}

// Needs data_ to be set and the previous data to be disconnected, or the old item would go on
// redrawing this cell.
void TempleAggregatorTableCell::assignDataProcessing() {
    image_->setFrame(graphicsManager_->getSpriteFrame(data_->imageName));
    // Drops the scale left by an earlier image before the new one is fitted into the box.
    image_->setScale(1);
    scaleSpriteBySize(image_, kImageBox);
    countLabel_->setText(data_->countText);
    updateTimerLabel();
    updateHighlight();
    data_->timerSignal.connect(this, &TempleAggregatorTableCell::updateTimerLabel);
    data_->highlightSignal.connect(this, &TempleAggregatorTableCell::updateHighlight);
}

// Works on what data_ holds now, so it has to run before data_ is replaced.
void TempleAggregatorTableCell::disconnectViewDataSignal() {
    if (data_) {
        data_->timerSignal.disconnectAll(this);
        data_->highlightSignal.disconnectAll(this);
    }
}

void TempleAggregatorTableCell::updateTimerLabel() {
    timerLabel_->setText(data_->timerText);
}

void TempleAggregatorTableCell::updateHighlight() {
    selectImage_->setVisible(data_->isSelected);
}

// Leaves the highlight alone: that changes when the data's highlightSignal calls updateHighlight.
void TempleAggregatorTableCell::select() {
    if (data_ && controller_) {
        controller_->aggregatorItemSelect(data_->unitTypeId);
    }
}

// Both the data's signal and the clicks of the buttons call into this cell, so both are cut here.
TempleAdvancedTableCell::~TempleAdvancedTableCell() {
    disconnectViewDataSignal();
    disconnectViewController();
}

void TempleAdvancedTableCell::bind(engine::Binder& layout) {
    layout.member("countDescriptionLabel", countDescriptionLabel_);
    layout.member("countLabel", countLabel_);
    layout.member("timeDescriptionLabel", timeDescriptionLabel_);
    layout.member("timeLabel", timeLabel_);
    layout.member("healPriceLabel", healPriceLabel_);
    layout.member("healPriceButton", healPriceButton_);
    layout.member("deleteButton", deleteButton_);
}

// The button's look does not depend on the data, so it is set here and not with each assignment.
void TempleAdvancedTableCell::onLayoutLoaded() {
    healPriceButton_->setBackground(LabelButtonManager::kBlueBackground);
    healPriceButton_->setSize(kHealButtonSize);
}

void TempleAdvancedTableCell::assignDataProcessing() {
    countDescriptionLabel_->setText(data_->countDescription);
    countLabel_->setText(data_->countText);
    timeDescriptionLabel_->setText(data_->timeDescription);
    healPriceLabel_->setText(data_->healPriceText);
    healPriceButton_->setText(data_->healButtonText);
    updateTimeLabel();
    data_->timeSignal.connect(this, &TempleAdvancedTableCell::updateTimeLabel);
}

void TempleAdvancedTableCell::disconnectViewDataSignal() {
    if (data_) {
        data_->timeSignal.disconnectAll(this);
    }
}

void TempleAdvancedTableCell::updateTimeLabel() {
    timeLabel_->setText(data_->timeText);
}

// The clicks come to the cell first, because its handlers add the id of the pack shown.
void TempleAdvancedTableCell::connectViewController() {
    healPriceButton_->clickSignal.connect(this, &TempleAdvancedTableCell::healUnitPack);
    deleteButton_->clickSignal.connect(this, &TempleAdvancedTableCell::showAlertOnRefuse);
}

// The buttons are tested because a cell may be destroyed before its layout has filled them.
void TempleAdvancedTableCell::disconnectViewController() {
    if (healPriceButton_) {
        healPriceButton_->clickSignal.disconnect(this, &TempleAdvancedTableCell::healUnitPack);
    }
    if (deleteButton_) {
        deleteButton_->clickSignal.disconnect(this, &TempleAdvancedTableCell::showAlertOnRefuse);
    }
}

// Passes the request on at once; the cell asks no question here, unlike for a refusal.
void TempleAdvancedTableCell::healUnitPack() {
    if (data_ && controller_) {
        controller_->healHospitalUnit(data_->hospitalUnitId);
    }
}

void TempleAdvancedTableCell::showAlertOnRefuse() {
    if (!data_ || !controller_) {
        return;
    }
    // The row may show another pack, or be gone, by the time the player answers: the answer goes to the pack that
    // was asked about, through the controller.
    auto refuse = [controller = controller_, packId = data_->hospitalUnitId](int tag, engine::Object*) {
        // The yes button carries kConfirmTag. The no button carries kCloseTag, and with that or
        // another tag the controller is not called.
        if (tag == kConfirmTag) {
            controller->refuseHealHospitalUnit(packId);
        }
    };
    AlertBoxView::showAlert(
        AlertBox::PIC_ALERT_03, graphicsManager_->getLocalizedString(kGiveUpTitle),
        graphicsManager_->getLocalizedString(kGiveUpQuestion), AlertHandler(std::move(refuse)),
        {AlertBox::button(graphicsManager_->getLocalizedString(kYesText), AlertBox::GREEN, kConfirmTag),
         AlertBox::button(graphicsManager_->getLocalizedString(kNoText), AlertBox::BLUE, kCloseTag)});
}
