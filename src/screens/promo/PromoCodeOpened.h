#pragma once

#include <cstdint>
#include <string>

#include "engine/action/Action.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine
class AdvancedWindow;

/// What an activated promo code has given: the goods, the gems and the item, over a turning light. Only OK closes it.
class PromoCodeOpened : public engine::Layer, public engine::LayoutOwner {
public:
    static AdvancedWindow* openWindow(int64_t productId);
    static PromoCodeOpened* load();
    /// The line of a bank item's contents, in markup: its gems, then its item.
    static std::string contentsOf(int64_t productId);

    ~PromoCodeOpened() override;

    void setProductID(int64_t productId);
    void startRotateLight();
    void stopRotateLight();

    void onButtonOKPress() { onButtonExitPress(); }
    void onButtonExitPress();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Ref<engine::Layer> layerHolder_;
    engine::Ref<engine::Sprite> spriteBackLight_;
    engine::Ref<engine::Label> labelHead1_;
    engine::Ref<engine::Label> labelHead2_;
    engine::Ref<engine::Label> labelName_;
    engine::Ref<engine::Layer> layerIcon_;
    engine::Ref<engine::Layer> layerContain_;
    engine::Ref<engine::Button> buttonOK_;
    engine::Weak<AdvancedWindow> window_;
    engine::Ref<engine::Action> rotation_;
};
