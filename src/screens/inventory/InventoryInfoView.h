#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/core/TextId.h"
#include "logic/model/inventory/Inventory.h"

class AdvancedWindow;
class CoordInputView;

namespace engine {
class Button;
class Label;
class NineSlice;
}  // namespace engine

/// The framed window of one item in the older screens: its cell, name, description, sale price and requirements, and
/// the buttons that sell or use it. Any removal from the inventory closes it.
class InventoryInfoView : public engine::Layer, public engine::LayoutOwner, public InventoryUpdateProtocol {
public:
    bool init() override { return true; }
    static constexpr int kTouchPriority = static_cast<int>(0x80000045);
    static constexpr int kTeleportPriority = static_cast<int>(0x80000064);
    static constexpr int kTeleportClosePriority = static_cast<int>(0x8000003b);
    static constexpr TextId kPriceHead{40320304};     // "Sale price"
    static constexpr TextId kSellText{40320315};      // "Sell"
    static constexpr TextId kRequiredText{20073008};  // "Requires: "
    static constexpr TextId kNoCaveText{40323439};
    static constexpr TextId kNoDefenceText{1197743};  // "Not garrisoned"

    static InventoryInfoView* Load();

    InventoryInfoView();
    ~InventoryInfoView() override;

    /// The texts and buttons are laid out for the first item only.
    void setModel(InventoryModel* model);
    InventoryModel* getModel() const { return model_; }

    void onAddItem(InventoryModel* item) override;
    void onChangeItem(InventoryModel* item) override;
    void onRemoveItem(InventoryModel* item) override;

private:
    enum AlertTag { kConfirmTag = 10 };

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void loadDetails();
    void initItem();
    void layOutRequirement(bool met);
    void renderDescription();
    void close();

    void onButtonSellPress();
    void onUse();
    void onCraft();
    void onBuff();
    void onBuffAnswer(int tag, engine::Object*);
    void onTeleport();
    /// The coordinate input closed: by itself once it took coordinates (then `sender` is the input), or by its frame.
    void onTeleportConfirm(engine::Object* sender);
    void onRandomTeleport();

    /// Kept alive while the window is open.
    engine::Ref<InventoryModel> model_;
    engine::Weak<AdvancedWindow> window_;
    engine::Weak<AdvancedWindow> teleportWindow_;
    engine::Weak<CoordInputView> coordView_;
    bool firstLoad_ = true;

    engine::Ref<engine::Label> labelName_;
    engine::Ref<engine::Label> labelPriceHead_;
    engine::Ref<engine::Node> nodePrice_;
    engine::Ref<engine::Node> layerItem_;
    engine::Ref<engine::Node> layerText_;
    engine::Ref<engine::Node> layerDescritpion_;
    engine::Ref<engine::NineSlice> scaleSpriteBack_;
    engine::Ref<engine::Node> layerRequired_;
    engine::Ref<engine::Label> labelRequired_;
    engine::Ref<engine::Node> layerError_;
    engine::Ref<engine::Label> labelError_;
    engine::Ref<engine::Node> layerButtons_;
    engine::Ref<engine::Button> buttonSell_;
    engine::Ref<engine::Button> buttonUse_;
};
