#pragma once

#include <string>

#include "engine/base/Signal.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/window/RootView.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The splash screen of every start. A `PreloadController` runs the load sequence behind it.
class LoadingScene : public engine::Layer, public engine::LayoutOwner, public RootView {
public:
    /// Builds the screen, centred in a new scene that becomes the running one.
    static LoadingScene* show();

    bool init() override;
    void onEnter() override;

    void showDescription(const std::string& text);
    void setProgressView(float fraction);
    void showRandomTips();
    /// Only a restart leaves this look.
    void showMaintenance(const std::string& text);
    /// Acts on the button of an alert that is shown over this screen.
    void alertHandler(int tag);

    engine::Node* getNodeScreenCenter() const override { return screenCenter_; }

    /// Emitted one frame after the screen has appeared.
    engine::Signal<> showCompleteSignal;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void updateScale();
    void addBuildInfoWidget();
    void signalShowComplete() { showCompleteSignal.emit(); }
    void showMaintenanceLook();

    engine::Label* progressLabel_ = nullptr;
    engine::Sprite* splash_ = nullptr;
    engine::Label* maintenanceLabel_ = nullptr;
    engine::Node* tipsBackground_ = nullptr;
    engine::Label* tipsLabel_ = nullptr;
    engine::Node* progressBack_ = nullptr;
    engine::Node* progressFill_ = nullptr;
    engine::Node* screenCenter_ = nullptr;
};
