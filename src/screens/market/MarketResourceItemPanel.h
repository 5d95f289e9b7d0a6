#pragma once

#include "screens/market/MarketWindowManager.h"
#include "ui/window/BasicManagedView.h"
#include "ui/window/button/SkinnableButton.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// One resource of the warehouse or of the market: a button that is grey while it cannot be chosen, and untouchable
/// but in colour while it is the choice. A press darkens its pictures; its text keeps its colour.
class MarketResourceItemPanel : public SkinnableButton, public BasicDataView<MarketResourceItemPanelData> {
public:
    ~MarketResourceItemPanel() override;

    void bind(engine::Binder& layout) override;

private:
    engine::Layer* getTintLayer() override { return tintLayer_; }
    void assignDataProcessing() override;
    void deassignDataProcessing() override { disconnectViewDataSignals(); }

    void renderInteractiveState();
    void updateShader();
    void renderCountTextData();
    void connectViewDataSignals();
    void disconnectViewDataSignals();

    engine::Ref<engine::Layer> tintLayer_;
    engine::Ref<engine::Sprite> icon_;
    engine::Ref<engine::Label> countLabel_;
};

/// The chosen source or target, and the amount that the exchange spends or brings.
class MarketSelectedResourceItemPanel : public engine::Layer,
                                        public engine::LayoutOwner,
                                        public BasicDataView<MarketSelectedResourceItemPanelData> {
public:
    ~MarketSelectedResourceItemPanel() override;

    void bind(engine::Binder& layout) override;

private:
    void assignDataProcessing() override;
    void deassignDataProcessing() override { disconnectViewDataSignals(); }

    void renderCountText();
    void connectViewDataSignals();
    void disconnectViewDataSignals();

    engine::Ref<engine::Sprite> icon_;
    engine::Ref<engine::Label> countLabel_;
};
