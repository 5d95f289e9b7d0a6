#pragma once

#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/window/WindowManagerOld.h"

namespace GraphicUtils {
class ModalView;
}

/// A store pack for new players in a modal window of its own design. Buying closes it and starts the payment.
class NewbiePack : public engine::Layer, public engine::LayoutOwner, public BackButtonInterface {
public:
    /// The layout gives the size.
    bool init() override { return true; }
    /// 1 has a product and a view, but nothing offers it.
    enum PackType : int32_t { kSmall = 0, kTroops = 1, kBig = 2, kFirstPurchase = 3 };

    /// Shows the pack over the running scene.
    static NewbiePack* Load(PackType type);

    NewbiePack();
    ~NewbiePack() override;

    void loadDetails();
    PackType getPackType() const { return type_; }
    const std::string& getProductId() const { return productId_; }

    void onBuyButtonPress();
    void onCloseButtonPress();
    void keyBackClicked() override { onCloseButtonPress(); }
    /// The touch blocker holds the pack: a pack that leaves the scene with it lets go of both.
    void onExit() override;

private:
    engine::Ref<GraphicUtils::ModalView> modalView_;
    PackType type_ = kSmall;
    std::string productId_;
};
