#pragma once

#include <memory>
#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/core/ObservableSubject.h"
#include "logic/model/window/WindowState.h"
#include "ui/window/ManageableView.h"
#include "ui/window/input/SliderBar.h"

class ExternalService;
class InventoryItemCell;
class InventoryItemCellManager;
class InventoryModel;
class LabelButton;
class LabelButtonManager;
class Model;
class PricePanel;
class PricePanelManager;
class WindowBasisLayer;
class WindowBasisManager;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class InventoryEditWindowManagerObserver {
public:
    virtual ~InventoryEditWindowManagerObserver() = default;
    virtual void refreshChangeableComponents() = 0;
};

/// Sells an amount of one item, or crafts items from a part: the amount on a slider, its price, and the button that
/// sends the request and closes this window and the info window beneath it.
class InventoryEditWindowManager : public ViewManager,
                                   public ObservableSubject<InventoryEditWindowManagerObserver>,
                                   public std::enable_shared_from_this<InventoryEditWindowManager>,
                                   public SliderBarManagerObserver {
public:
    static constexpr TextId kSellPriceTitle{40320310};   // "You get"
    static constexpr TextId kSellButton{40320315};       // "Sell"
    static constexpr TextId kCraftPriceTitle{40320341};  // "Crafting price"
    static constexpr TextId kCraftButton{672276};        // "Confirm"
    static constexpr TextId kAmountTitle{40320307};      // "Amount"

    InventoryEditWindowManager(std::shared_ptr<Model> model, std::shared_ptr<ExternalService> externalService);

    void setInventoryItemId(int64_t id) { inventoryItemId_ = id; }
    void setInventoryEditType(InventoryEditType type) { inventoryEditType_ = type; }

    void refresh() override;
    void activate() override;
    void updateSliderBar() override { refreshSliderDependedData(); }
    void refreshSliderDependedData();
    /// A sale whose money the stores cannot hold in full asks first, as any gain into full stores does.
    void handleButtonPress();

    /// The held item of the stored id; null once it is gone, and then the slider and the button do nothing.
    InventoryModel* getInventoryModel() const;

    const std::shared_ptr<WindowBasisManager>& getWindowBasisManager() const { return windowBasisManager_; }
    const std::shared_ptr<InventoryItemCellManager>& getFromItemCellManager() const { return fromItemCellManager_; }
    const std::shared_ptr<InventoryItemCellManager>& getToItemCellManager() const { return toItemCellManager_; }
    const std::string& getConvertCountString() const { return convertCountString_; }
    bool isConvertItemsVisible() const { return convertItemsVisible_; }
    const std::string& getSliderDescriptionString() const { return sliderDescriptionString_; }
    const std::string& getSliderCountString() const { return sliderCountString_; }
    const std::shared_ptr<SliderBarManager>& getSliderBarManager() const { return sliderBarManager_; }
    const std::string& getPriceTitleString() const { return priceTitleString_; }
    const std::shared_ptr<PricePanelManager>& getPricePanelManager() const { return pricePanelManager_; }
    const std::shared_ptr<LabelButtonManager>& getButtonManager() const { return buttonManager_; }

private:
    /// Sends the request and closes the windows.
    void send();
    int chosenAmount() const { return static_cast<int>(sliderBarManager_->getValue()); }
    std::string text(TextId id) const;

    std::shared_ptr<Model> model_;
    std::shared_ptr<ExternalService> externalService_;
    std::shared_ptr<WindowBasisManager> windowBasisManager_;
    std::shared_ptr<InventoryItemCellManager> fromItemCellManager_;
    std::shared_ptr<InventoryItemCellManager> toItemCellManager_;
    std::shared_ptr<SliderBarManager> sliderBarManager_ = std::make_shared<SliderBarManager>();
    std::shared_ptr<PricePanelManager> pricePanelManager_;
    std::shared_ptr<LabelButtonManager> buttonManager_;
    int64_t inventoryItemId_ = 0;
    InventoryEditType inventoryEditType_ = InventoryEditType::SELL;
    bool convertItemsVisible_ = false;
    std::string convertCountString_;
    std::string sliderDescriptionString_;
    std::string sliderCountString_;
    std::string priceTitleString_;
};

/// What the player sees of a sale or a craft: the item and the output, the slider and its count, the price and the
/// button, drawn from its manager's figures.
class InventoryEditWindow : public engine::Layer,
                            public engine::LayoutOwner,
                            public ObservingView<InventoryEditWindowManager, InventoryEditWindowManagerObserver> {
public:
    void refreshChangeableComponents() override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void processManagerAssignment() override;

    /// Beside the output when crafting, alone in the middle when selling.
    float fromCellCraftX_ = 0;
    engine::Ref<WindowBasisLayer> basisLayer_;
    engine::Ref<InventoryItemCell> fromItemCell_;
    engine::Ref<InventoryItemCell> toItemCell_;
    engine::Ref<engine::Sprite> convertSprite_;
    engine::Ref<engine::Label> convertCountLabel_;
    engine::Ref<engine::Label> sliderDescriptionLabel_;
    engine::Ref<engine::Label> sliderCountLabel_;
    engine::Ref<SliderBar> sliderBar_;
    engine::Ref<engine::Label> priceTitleLabel_;
    engine::Ref<PricePanel> pricePanel_;
    engine::Ref<LabelButton> button_;
};
