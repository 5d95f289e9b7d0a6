#pragma once

#include "engine/layout/Binder.h"
#include "logic/net/Router.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

/// The shop's panel of promo codes: how many the player holds, and the way to the list of them.
class ShopPromoCodesTable : public Router::RouterListener, public engine::LayoutOwner {
public:
    static ShopPromoCodesTable* load();

    engine::Label* getCountLabel() const { return labelCount_; }

    void onButtonActivatePress();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onGetPromoCodes(const GameServer::rttiMsg& envelope);

    engine::Ref<engine::Layer> layerHolder_;
    engine::Ref<engine::Label> labelActivate_;
    engine::Ref<engine::Button> buttonActivate_;
    engine::Ref<engine::Label> labelCount_;
};
