#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class ColorLayer;
class Label;
}  // namespace engine
class ShopPromoCodesTable;
class WindowHelpView;

/// The frame of the newer shop: an active zone for the cards, a node for the tabs, a message for an empty section, a
/// help overlay that comes once, and the panel of promo codes. Its owner fills the zones.
class ShopView : public engine::Layer, public engine::LayoutOwner {
public:
    static ShopView* load();

    engine::Layer* getActiveLayer() const;
    void setActiveLayer(engine::Layer* layer);
    engine::ColorLayer* getLayerWindowSize() const;
    engine::Node* getNodeTab() const;
    void setNodeTab(engine::Node* node);
    engine::Label* getEmptyMessage() const;
    void setEmptyMessage(engine::Label* label);
    WindowHelpView* getHelpView() const;
    ShopPromoCodesTable* getPromoCodesTable() const;

    void setVisiblePromoCodesTable(bool visible);
    void showWindowHelp();
    void onButtonHelpClosePress();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Ref<engine::Layer> activeZone_;
    engine::Ref<engine::ColorLayer> layerWindowSize_;
    engine::Ref<engine::Node> nodeTab_;
    engine::Ref<engine::Label> labelEmptyMessage_;
    engine::Ref<WindowHelpView> layerFastHelp_;
    engine::Ref<ShopPromoCodesTable> promoCodesTable_;
};
