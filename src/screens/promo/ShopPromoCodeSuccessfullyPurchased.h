#pragma once

#include <cstdint>
#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class AdvancedWindow;

/// Announces a promo code that the player has bought or been given: the goods, the code to copy, and the way to the
/// list of codes.
class ShopPromoCodeSuccessfullyPurchased : public engine::Layer, public engine::LayoutOwner {
public:
    static AdvancedWindow* openWindow(int64_t productId, const std::string& code);
    static ShopPromoCodeSuccessfullyPurchased* load();

    void setCode(int64_t productId, const std::string& code);

    void onButtonCopyPress();
    void onButtonLinkPress();
    void onButtonExitPress();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Ref<engine::Layer> layerHolder_;
    engine::Ref<engine::Label> labelHead_;
    engine::Ref<engine::Layer> layerIcon_;
    engine::Ref<engine::Label> labelName_;
    engine::Ref<engine::Label> labelCode_;
    engine::Ref<engine::Button> buttonHideCopy_;
    engine::Ref<engine::Label> labelText_;
    engine::Ref<engine::Button> buttonLink_;
    engine::Weak<AdvancedWindow> window_;
};
