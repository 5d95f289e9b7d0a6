/*
 * Declares the item window as a manager that decides what is shown and a view that draws it. The
 * view takes its contents through the manager's getters and hears of changes through the
 * observer's reload. The manager in turn listens to the inventory and hands its own methods to the
 * buttons as callbacks. A caller picks the item by id first, then refreshes, since the getters
 * give useful values only after that.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/core/ObservableSubject.h"
#include "logic/model/inventory/Inventory.h"
#include "ui/window/ManageableView.h"
#include "ui/window/button/LabelButtonManager.h"
#include "ui/window/root/PlacedWindow.h"

class ExternalService;
class HorizontalLayer;
class InventoryItemCell;
class InventoryItemCellManager;
class Model;
class PricePanel;
class PricePanelManager;
class WeakFunction;
class WindowBasisLayer;
class WindowBasisManager;

namespace engine {
class Label;
}

// The manager's single signal to its view. It carries no data: the view reads the getters again.
class InventoryInfoWindowManagerObserver {
public:
    virtual ~InventoryInfoWindowManagerObserver() = default;
    virtual void reload() = 0;
};

/// One item of the bag: its cell, description and sale price, and the buttons that use or sell it.
class InventoryInfoWindowManager : public ViewManager,
                                   public ObservableSubject<InventoryInfoWindowManagerObserver>,
                                   public std::enable_shared_from_this<InventoryInfoWindowManager>,
                                   public InventoryUpdateProtocol {
public:
    static constexpr TextId kPriceTitle{40320304};  // "Sale price"
    static constexpr TextId kSellButton{40320315};  // "Sell"

    InventoryInfoWindowManager(std::shared_ptr<Model> model, std::shared_ptr<ExternalService> externalService);
    // Ends the inventory registration made by activate, if there was one.
    ~InventoryInfoWindowManager() override;

    /// False for an id that the inventory lacks: such a window closes at once.
    bool setInventoryItemId(int64_t id);

    // Has no effect until setInventoryItemId has found an item.
    void refresh() override;
    void activate() override;
    void onChangeItem(InventoryModel*) override;
    void onRemoveItem(InventoryModel*) override;

    void useInventoryItem();
    void craft();
    void showTeleportCoordinatesWindow();
    void showConfirmationRandomTeleport();
    void randomTeleport();
    void tryBufActivate();
    void confirmBufActivate();
    void sellInventoryItem();
    /// The use button's action for the item's command.
    std::shared_ptr<WeakFunction> getUsingCallback();

    void addButton(LabelButtonColor color, TextId labelId, bool enabled, std::shared_ptr<WeakFunction> callback);
    // Drops only the managers; the button widgets stay in the view until its manager is
    // deassigned.
    void removeButtons() { buttonManagers_.clear(); }

    const std::shared_ptr<WindowBasisManager>& getWindowBasisManager() const { return windowBasisManager_; }
    // Null before the first refresh with an item, and replaced by each later one.
    const std::shared_ptr<InventoryItemCellManager>& getInventoryItemCellManager() const { return itemCellManager_; }
    const std::string& getPriceString() const { return priceString_; }
    const std::shared_ptr<PricePanelManager>& getPricePanelManager() const { return pricePanelManager_; }
    const std::string& getDescriptionString() const { return descriptionString_; }
    const std::vector<std::shared_ptr<LabelButtonManager>>& getButtonManagerVector() const { return buttonManagers_; }

private:
    std::shared_ptr<WeakFunction> callback(void (InventoryInfoWindowManager::*action)());
    void sendUse();

    // A counted reference, so the item outlives its removal from the inventory for as long as this
    // window needs it. Null when the id wasn't found.
    engine::Ref<InventoryModel> item_;
    // Must stay declared before windowBasisManager_: members are initialised in order of
    // declaration, and that one is built from model_.
    std::shared_ptr<Model> model_;
    std::shared_ptr<ExternalService> externalService_;
    std::shared_ptr<WindowBasisManager> windowBasisManager_;
    std::shared_ptr<InventoryItemCellManager> itemCellManager_;
    // Empty for an item that can't be sold, which also hides the price plaque.
    std::string priceString_;
    std::shared_ptr<PricePanelManager> pricePanelManager_;
    std::string descriptionString_;
    std::vector<std::shared_ptr<LabelButtonManager>> buttonManagers_;
    // True once activate has registered this manager with the inventory.
    bool listening_ = false;
};

// Keeps no item data of its own, so a reload is a plain deassignment followed by an assignment.
class InventoryInfoWindow : public engine::Layer,
                            public engine::LayoutOwner,
                            public ObservingView<InventoryInfoWindowManager, InventoryInfoWindowManagerObserver>,
                            public PlacedWindow {
public:
    void reload() override;
    /// The bag would show around the item's smaller window as a rim of its own.
    void windowPlaced() override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void processManagerAssignment() override;
    void processManagerDeassignment() override;

    // These references are filled by bind and can't be used before the layout is loaded.
    engine::Ref<WindowBasisLayer> basisLayer_;
    engine::Ref<InventoryItemCell> itemCell_;
    engine::Ref<engine::Label> priceLabel_;
    engine::Ref<PricePanel> pricePanel_;
    engine::Ref<engine::Node> pricePlaque_;
    engine::Ref<engine::Layer> descriptionLayer_;
    // Its children are made in processManagerAssignment and removed in processManagerDeassignment.
    engine::Ref<HorizontalLayer> buttonLayer_;
};
