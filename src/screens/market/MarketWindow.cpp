/*
 * Draws the market window from its data object and passes presses on to the controller. Texts,
 * panel data and the slider's manager are handed over once, when the data is assigned; after that
 * refreshSignal redraws the price, the slider's visibility, the warning and the button. The
 * resource panels get data objects with signals of their own, so a changed count does not pass
 * through this window. Connections to the data and to the controller are made separately and taken
 * back in the destructor.
 */
#include "screens/market/MarketWindow.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "screens/market/MarketResourceItemPanel.h"
#include "screens/market/MarketWindowController.h"
#include "ui/widget/window/TextureWindow.h"
#include "ui/window/TouchPriorities.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/input/SliderBar.h"

// Either pointer may still be unset if the window goes before it was assigned, hence the two
// checks. Disconnecting happens in the body because the panels and the controller, as members, are
// destroyed only after it.
MarketWindow::~MarketWindow() {
    if (controller_) {
        disconnectViewController();
    }
    if (data_) {
        disconnectViewDataSignal();
    }
}

// Ties the names used in the layout to the fields. The other methods use these fields without a
// null check, so this has to run before data or a controller is assigned.
void MarketWindow::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("warehouseTitleLabel", warehouseTitleLabel_);
    layout.member("marketTitleLabel", marketTitleLabel_);
    layout.member("warningLabel", warningLabel_);
    layout.member("warehouseWoodItemPanel", warehouseWoodItemPanel_);
    layout.member("warehouseOreItemPanel", warehouseOreItemPanel_);
    layout.member("warehouseGoldItemPanel", warehouseGoldItemPanel_);
    layout.member("marketWoodItemPanel", marketWoodItemPanel_);
    layout.member("marketOreItemPanel", marketOreItemPanel_);
    layout.member("marketGoldItemPanel", marketGoldItemPanel_);
    layout.member("priceIcon", priceIcon_);
    layout.member("priceRewardLabel", priceRewardLabel_);
    layout.member("priceSpentLabel", priceSpentLabel_);
    layout.member("warehouseSelectedResourcePanel", warehouseSelectedResourcePanel_);
    layout.member("marketSelectedResourcePanel", marketSelectedResourcePanel_);
    layout.member("choiceSliderBar", choiceSliderBar_);
    layout.member("doButton", doButton_);
}

void MarketWindow::assignDataProcessing() {
    textureWindow_->setTouchPriority(kWindowTouchPriority);
    textureWindow_->setTouchPriorityCloseButton(kWindowButtonTouchPriority);
    textureWindow_->setTextHeader(data_->windowTitle);
    descriptionLabel_->setText(data_->descriptionText);
    warehouseTitleLabel_->setText(data_->warehouseTitle);
    warehouseWoodItemPanel_->setViewData(data_->warehouseWoodItemPanelData, graphicsManager_);
    warehouseOreItemPanel_->setViewData(data_->warehouseOreItemPanelData, graphicsManager_);
    warehouseGoldItemPanel_->setViewData(data_->warehouseGoldItemPanelData, graphicsManager_);
    marketTitleLabel_->setText(data_->marketTitle);
    marketWoodItemPanel_->setViewData(data_->marketWoodItemPanelData, graphicsManager_);
    marketOreItemPanel_->setViewData(data_->marketOreItemPanelData, graphicsManager_);
    marketGoldItemPanel_->setViewData(data_->marketGoldItemPanelData, graphicsManager_);
    warehouseSelectedResourcePanel_->setViewData(data_->warehouseSelectedResourcePanelData, graphicsManager_);
    marketSelectedResourcePanel_->setViewData(data_->marketSelectedResourcePanelData, graphicsManager_);
    // The slider works on its manager directly: a drag reaches MarketWindowManager as its observer
    // and not through the controller.
    choiceSliderBar_->setManager(data_->choiceSliderBarManager);
    warningLabel_->setText(data_->warningText);
    doButton_->setText(data_->exchangeButtonText);
    // The signal reports only later changes, so the present state is drawn once by hand before
    // connecting.
    refresh();
    connectViewDataSignal();
}

// The signal does not say what changed, so all three parts are drawn again each time.
void MarketWindow::refresh() {
    renderPricePanelData();
    renderExchangePreparationData();
    renderExchangeAvailableData();
}

void MarketWindow::renderPricePanelData() {
    // Without a complete pair the labels keep their old texts, which renderExchangePreparationData
    // hides.
    if (data_->isExchangePrepared) {
        priceRewardLabel_->setText(data_->priceRewardText);
        priceSpentLabel_->setText(data_->priceSpentText);
    }
}

void MarketWindow::renderExchangePreparationData() {
    const bool prepared = data_->isExchangePrepared;
    priceIcon_->setVisible(prepared);
    priceRewardLabel_->setVisible(prepared);
    priceSpentLabel_->setVisible(prepared);
    choiceSliderBar_->setVisible(prepared);
}

// The two flags are not opposites: with a pair chosen and 0 points, the button is disabled and no
// warning shows.
void MarketWindow::renderExchangeAvailableData() {
    warningLabel_->setVisible(data_->isWarningVisible);
    doButton_->setEnabled(data_->isExchangeAvailable);
}

void MarketWindow::connectViewDataSignal() {
    data_->refreshSignal.connect(this, &MarketWindow::refresh);
}

void MarketWindow::disconnectViewDataSignal() {
    data_->refreshSignal.disconnect(this, &MarketWindow::refresh);
}

// Needs controller_ to be set, and hands its bare pointer to the signals. Each connection made
// here needs its counterpart in disconnectViewController.
void MarketWindow::connectViewController() {
    using Controller = MarketWindowController;
    Controller* controller = controller_.get();
    textureWindow_->closeRequested.connect(controller, &Controller::closeWindow);
    warehouseWoodItemPanel_->clickSignal.connect(controller, &Controller::warehouseWoodItemPanelSelect);
    warehouseOreItemPanel_->clickSignal.connect(controller, &Controller::warehouseOreItemPanelSelect);
    warehouseGoldItemPanel_->clickSignal.connect(controller, &Controller::warehouseGoldItemPanelSelect);
    marketWoodItemPanel_->clickSignal.connect(controller, &Controller::marketWoodItemPanelSelect);
    marketOreItemPanel_->clickSignal.connect(controller, &Controller::marketOreItemPanelSelect);
    marketGoldItemPanel_->clickSignal.connect(controller, &Controller::marketGoldItemPanelSelect);
    doButton_->clickSignal.connect(controller, &Controller::doButtonClick);
}

// Has to name the same signals and methods as connectViewController, while controller_ still holds
// the object that was connected.
void MarketWindow::disconnectViewController() {
    using Controller = MarketWindowController;
    Controller* controller = controller_.get();
    textureWindow_->closeRequested.disconnect(controller, &Controller::closeWindow);
    warehouseWoodItemPanel_->clickSignal.disconnect(controller, &Controller::warehouseWoodItemPanelSelect);
    warehouseOreItemPanel_->clickSignal.disconnect(controller, &Controller::warehouseOreItemPanelSelect);
    warehouseGoldItemPanel_->clickSignal.disconnect(controller, &Controller::warehouseGoldItemPanelSelect);
    marketWoodItemPanel_->clickSignal.disconnect(controller, &Controller::marketWoodItemPanelSelect);
    marketOreItemPanel_->clickSignal.disconnect(controller, &Controller::marketOreItemPanelSelect);
    marketGoldItemPanel_->clickSignal.disconnect(controller, &Controller::marketGoldItemPanelSelect);
    doButton_->clickSignal.disconnect(controller, &Controller::doButtonClick);
}

// Makes the two nested panel classes known to the layout registry under the names given here,
// since they are parts of the window's layout and have no window factory of their own.
void MarketWindowFactory::registerNoWindowLoaders() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<MarketResourceItemPanel>("MarketResourceItemPanel");
    registry.add<MarketSelectedResourceItemPanel>("MarketSelectedResourceItemPanel");
}
