/*
 * Turns the id of a held item and a mode, sale or craft, into the limits of a slider, a price and
 * a request, and shows them in a window. The id and the mode are set first; refresh then fills
 * what depends on the item and ends in refreshSliderDependedData, which runs again whenever the
 * slider reports a change. That method notifies the window, which redraws the count and the
 * output. The item is looked up afresh at each step, because it can leave the inventory while the
 * window is open.
 */
#include "screens/inventory/InventoryEditWindow.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/ItemCommands.h"
#include "logic/core/WeakFunction.h"
#include "logic/model/Bill.h"
#include "logic/model/BillConverter.h"
#include "logic/model/Client.h"
#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/Model.h"
#include "screens/city/storage/StorageRoomAlert.h"
#include "screens/inventory/InventoryItemCell.h"
#include "ui/window/bill/PricePanel.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/frame/WindowBasisLayer.h"
#include "ui/window/frame/WindowBasisManager.h"

InventoryEditWindowManager::InventoryEditWindowManager(std::shared_ptr<Model> model,
                                                       std::shared_ptr<ExternalService> externalService)
    : model_(std::move(model)),
      externalService_(std::move(externalService)),
      windowBasisManager_(std::make_shared<WindowBasisManager>(model_->getWindowModel(), WindowState::INVENTORY_EDIT)),
      fromItemCellManager_(std::make_shared<InventoryItemCellManager>(model_, externalService_)),
      toItemCellManager_(std::make_shared<InventoryItemCellManager>(model_, externalService_)),
      pricePanelManager_(std::make_shared<PricePanelManager>()),
      buttonManager_(std::make_shared<LabelButtonManager>(model_)) {}

std::string InventoryEditWindowManager::text(TextId id) const {
    return model_->getLocaleModel()->getLocalizedString(id);
}

InventoryModel* InventoryEditWindowManager::getInventoryModel() const {
    const auto& items = Client::sharedInstance()->getInventory()->getItems();
    const auto found = items.find(static_cast<int>(inventoryItemId_));
    // The inventory keeps ownership of the item, so callers use the pointer within one call and do
    // not store it.
    return found == items.end() ? nullptr : found->second.get();
}

void InventoryEditWindowManager::refresh() {
    InventoryModel* item = getInventoryModel();
    if (!item) {
        return;
    }
    windowBasisManager_->setTitleId(TextId{item->getItemType().titleid()});
    fromItemCellManager_->setInventoryItemId(item->getId());
    if (inventoryEditType_ == InventoryEditType::SELL) {
        convertItemsVisible_ = false;
        sliderBarManager_->setMinValue(1);
        sliderBarManager_->setMaxValue(item->getCount());
        priceTitleString_ = text(kSellPriceTitle);
        buttonManager_->setLabelId(kSellButton);
    } else {
        convertItemsVisible_ = true;
        const int64_t perOutput = item->getIntByKey(go::ICK_REQUIRED_ITEMS_COUNT);
        convertCountString_ = std::to_string(perOutput);
        // A held item may have the number of the output's type; the output is always shown as that type.
        toItemCellManager_->setVirtualItemType(item->getIntByKey(go::ICK_OUTPUT_ITEM));
        sliderBarManager_->setMinValue(1);
        // The division is on whole numbers, before the cast: 7 parts at 3 for each output give 2
        // crafts, and 2 parts give 0. A requirement of 0 is caught first, as it would divide by
        // zero.
        sliderBarManager_->setMaxValue(perOutput == 0 ? 0 : static_cast<double>(item->getCount() / perOutput));
        priceTitleString_ = text(kCraftPriceTitle);
        buttonManager_->setLabelId(kCraftButton);
    }
    // The slider starts at the largest amount the item allows.
    sliderBarManager_->updateValue(sliderBarManager_->getMaxValue());
    sliderDescriptionString_ = text(kAmountTitle);
    // Called directly, so the figures are filled in whether or not the slider is observed yet.
    refreshSliderDependedData();
}

void InventoryEditWindowManager::activate() {
    // The slider gets a weak pointer, so it does not keep its own owner alive in a cycle.
    // shared_from_this needs a shared owner to exist already, which is why this is not done in the
    // constructor.
    sliderBarManager_->addObserver(std::weak_ptr<SliderBarManagerObserver>(shared_from_this()));
    buttonManager_->setCallback(
        WeakFunction::create(shared_from_this(), &InventoryEditWindowManager::handleButtonPress));
}

void InventoryEditWindowManager::refreshSliderDependedData() {
    InventoryModel* item = getInventoryModel();
    if (!item) {
        return;
    }
    const int amount = chosenAmount();
    sliderCountString_ = std::to_string(amount);
    std::shared_ptr<Bill> price;
    if (inventoryEditType_ == InventoryEditType::SELL) {
        price = BillConverter().convertBill(item->getSellResouce(), item->getSellPrice());
        buttonManager_->setEnabled(true);
    } else {
        price = BillConverter().convertBill(static_cast<cm::Resource>(item->getIntByKey(go::ICK_REQUIRED_RESOURCE)),
                                            item->getIntByKey(go::ICK_REQUIRED_RESOURCE_COUNT));
        // With too few parts for one output the amount can be 0, and then there is nothing to
        // confirm.
        buttonManager_->setEnabled(amount > 0);
        // Each craft makes one: the output shows as many as the chosen amount makes, not one.
        toItemCellManager_->setVirtualItemType(item->getIntByKey(go::ICK_OUTPUT_ITEM), std::max(amount, 1));
        toItemCellManager_->refresh();
    }
    // The bill so far is for one piece or one craft: a price of 50 and an amount of 3 make 150.
    price->multiply(amount);
    pricePanelManager_->setPrice(price);
    // Sent last, because the window reads the count string and the output cell as soon as it is
    // told.
    notifyObservers(&InventoryEditWindowManagerObserver::refreshChangeableComponents);
}

void InventoryEditWindowManager::handleButtonPress() {
    InventoryModel* item = getInventoryModel();
    if (!item) {
        return;
    }
    // When ask returns true the request is left to its callback, so sending here as well would
    // sell twice. A craft skips the question altogether.
    if (inventoryEditType_ == InventoryEditType::SELL &&
        StorageRoomAlert::ask({{item->getSellResouce(), item->getSellPrice() * chosenAmount()}},
                              WeakFunction::create(shared_from_this(), &InventoryEditWindowManager::send))) {
        return;
    }
    send();
}

void InventoryEditWindowManager::send() {
    // Looked up again, as time may have passed between the press and the answer to the alert.
    InventoryModel* item = getInventoryModel();
    if (!item) {
        return;
    }
    const int amount = chosenAmount();
    if (inventoryEditType_ == InventoryEditType::SELL) {
        gameCommand::ItemsSale::create(item->getId(), amount)->execute(false);
    } else {
        // The command takes one list entry for each part used: 2 crafts at 3 parts make a list of
        // 6 equal ids. A negative product is raised to 0, since as a size_t it would become a huge
        // length.
        const int64_t pieces = amount * item->getIntByKey(go::ICK_REQUIRED_ITEMS_COUNT);
        const std::vector<int> parts(static_cast<size_t>(std::max<int64_t>(pieces, 0)), item->getId());
        gameCommand::ItemsUse::create(parts, cm::OT_UNDEFINED, item->getCommandId(),
                                      item->getIntByKey(go::ICK_OUTPUT_ITEM), 0, 0, -1)
            ->execute(false);
    }
    model_->getWindowModel()->removeState(WindowState::INVENTORY_EDIT);
    model_->getWindowModel()->removeState(WindowState::INVENTORY_INFO);
}

void InventoryEditWindow::bind(engine::Binder& layout) {
    layout.member("basisLayer", basisLayer_);
    layout.member("fromItemCell", fromItemCell_);
    layout.member("toItemCell", toItemCell_);
    layout.member("convertSprite", convertSprite_);
    layout.member("convertCountLabel", convertCountLabel_);
    layout.member("sliderDescriptionLabel", sliderDescriptionLabel_);
    layout.member("sliderCountLabel", sliderCountLabel_);
    layout.member("sliderBar", sliderBar_);
    layout.member("priceTitleLabel", priceTitleLabel_);
    layout.member("pricePanel", pricePanel_);
    layout.member("button", button_);
}

void InventoryEditWindow::onLayoutLoaded() {
    // Saved before a sale can move the cell to the middle, so that a craft can put it back beside
    // the output.
    fromCellCraftX_ = fromItemCell_->position().x;
}

void InventoryEditWindow::processManagerAssignment() {
    observeManager();
    basisLayer_->setManager(manager_->getWindowBasisManager());
    fromItemCell_->setManager(manager_->getFromItemCellManager());
    // The mode and the titles are copied here and not on later notifications, so the manager must
    // have been refreshed by now.
    const bool converts = manager_->isConvertItemsVisible();
    if (converts) {
        toItemCell_->setManager(manager_->getToItemCellManager());
        convertCountLabel_->setText(manager_->getConvertCountString());
    }
    fromItemCell_->setPosition({converts ? fromCellCraftX_ : contentSize().width / 2, fromItemCell_->position().y});
    toItemCell_->setVisible(converts);
    convertCountLabel_->setVisible(converts);
    convertSprite_->setVisible(converts);
    sliderDescriptionLabel_->setText(manager_->getSliderDescriptionString());
    sliderBar_->setManager(manager_->getSliderBarManager());
    priceTitleLabel_->setText(manager_->getPriceTitleString());
    pricePanel_->setManager(manager_->getPricePanelManager());
    button_->setManager(manager_->getButtonManager());
    refreshChangeableComponents();
}

void InventoryEditWindow::refreshChangeableComponents() {
    sliderCountLabel_->setText(manager_->getSliderCountString());
    // The window starts observing before the output cell has its manager, and in a sale the cell
    // gets none, so both are checked.
    if (manager_->isConvertItemsVisible() && toItemCell_->getManager()) {
        toItemCell_->redraw();
    }
}
