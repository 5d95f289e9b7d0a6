#pragma once

#include "engine/base/Color.h"
#include "engine/base/Signal.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "screens/shop/ShopItemDisplay.h"

class HorizontalGroupLayer;

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

/// A card of a shop's grid. It shows the name, time, price and status of whatever its display holds, and leaves it to
/// its window what buying means.
class ShopItem : public engine::Layer, public engine::LayoutOwner {
public:
    static ShopItem* load();

    /// Null leaves the card without a display.
    void setDisplayItem(ShopItemDisplay* display);
    void showItem(int64_t itemId);
    void showPrice();
    void showSpecialStatus();

    int64_t getItemId() const { return display_ ? display_->getItemId() : 0; }
    engine::Button* getBuyButton() const { return buyButton_; }

    engine::Signal<ShopItemDisplay&> buySignal;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void addPriceEntry(const ShopItemDisplay::ResourceItem& entry);
    void addLabelToHorizontalGroup(const std::string& text, engine::Color color);
    void showFlag(const char* picture, const std::string& text, const char* font);
    void onInfoButtonPress();
    void onBuyButtonPress();

    engine::Ref<ShopItemDisplay> display_;
    engine::Ref<engine::Label> nameLabel_;
    engine::Ref<engine::Layer> displayLayer_;
    engine::Ref<engine::Button> infoButton_;
    engine::Ref<engine::Button> buyButton_;
    engine::Ref<engine::Layer> timeLayer_;
    engine::Ref<engine::Label> timeLabel_;
    engine::Ref<HorizontalGroupLayer> horizontalLayer_;
    engine::Ref<engine::Layer> flagLayer_;
    engine::Ref<engine::Sprite> flagSprite_;
    engine::Ref<engine::Label> flagLabel_;
    engine::Ref<engine::Label> errorLabel_;
    engine::Ref<engine::Layer> lossLayer_;
};
