#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/core/TextId.h"
#include "logic/model/inventory/Inventory.h"

class AdvancedWindow;

namespace engine {
class Button;
class Label;
}  // namespace engine

/// What the sell and the craft dialog share: the item, its frame and the count stepper.
class InventoryCountDialog : public engine::Layer, public engine::LayoutOwner {
public:
    static constexpr int kTouchPriority = static_cast<int>(0x80000045);
    static constexpr TextId kMaxText{40320318};  // "Max"

    void setModel(InventoryModel* model);
    InventoryModel* getModel() const { return model_; }
    int getCount() const { return count_; }
    int getMaxCount() const { return maxCount_; }

protected:
    static constexpr int kConfirmTag = 10;

    template <class Dialog>
    static Dialog* load(const char* layout);

    void bindStepper(engine::Binder& layout);
    void setUpStepper();
    virtual void loadDetails() = 0;
    virtual void updateCount() = 0;
    void close();
    /// Empties the node and puts a price line of that resource and amount into it.
    static void showPriceLine(engine::Node& node, cm::Resource resource, int64_t amount);

    engine::Ref<InventoryModel> model_;
    engine::Weak<AdvancedWindow> window_;
    int count_ = 1;
    int maxCount_ = 1;
    engine::Ref<engine::Label> labelName_;
    engine::Ref<engine::Label> labelCount_;
    engine::Ref<engine::Node> nodePrice_;
    engine::Ref<engine::Node> nodeTotal_;
    engine::Ref<engine::Button> minusButton_;
    engine::Ref<engine::Button> plusButton_;
    engine::Ref<engine::Button> maxButton_;

private:
    void onMinusButtonPress();
    void onPlusButtonPress();
    void onMaxButtonPress();
};

/// Sells a number of pieces of an item, and warns first when the money would not fit into the stores.
class InventorySellView : public InventoryCountDialog {
public:
    bool init() override { return true; }
    static constexpr TextId kTotalHead{40320310};
    static constexpr TextId kPriceHead{40320304};
    static constexpr TextId kCountHead{40320307};
    static constexpr TextId kSellText{40320315};

    static InventorySellView* Load();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void loadDetails() override;
    void updateCount() override;
    void onButtonSellPress();
    void onStorageAnswer(int tag, engine::Object*);
    void sell();

    engine::Ref<engine::Label> labelPriceHead_;
    engine::Ref<engine::Label> labelCountHead_;
    engine::Ref<engine::Label> labelTotalHead_;
    engine::Ref<engine::Node> layerItem_;
    engine::Ref<engine::Button> buttonSell_;
};

/// Turns parts into items of another type, each for a number of parts and an amount of a resource; what is missing of
/// the resource may be paid in diamonds.
class InventoryCraftView : public InventoryCountDialog, public InventoryUpdateProtocol {
public:
    bool init() override { return true; }
    static constexpr TextId kTotalHead{40320341};
    static constexpr TextId kCountHead{40320307};
    static constexpr TextId kCraftText{672276};

    static InventoryCraftView* Load();

    InventoryCraftView();
    ~InventoryCraftView() override;

    void onAddItem(InventoryModel* item) override;
    void onChangeItem(InventoryModel* item) override { onAddItem(item); }
    void onRemoveItem(InventoryModel* item) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void loadDetails() override;
    void updateCount() override;
    void onButtonCraftPress();
    void onDiamondAnswer(int tag, engine::Object* price);
    void craft(int diamonds);
    void openResult();
    cm::Resource resource() const;

    engine::Ref<InventoryModel> resultModel_;
    int unitPrice_ = 0;
    int totalPrice_ = 0;
    int partsPerItem_ = 0;
    int heldCount_ = 0;

    engine::Ref<engine::Label> labelPriceHead_;
    engine::Ref<engine::Label> labelCountHead_;
    engine::Ref<engine::Label> labelItemCount_;
    engine::Ref<engine::Label> labelTotalHead_;
    engine::Ref<engine::Node> layerItemFrom_;
    engine::Ref<engine::Node> layerItemTo_;
    engine::Ref<engine::Button> buttonCraft_;
};
