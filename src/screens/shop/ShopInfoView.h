#pragma once

#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

class AdvancedWindow;

namespace engine {
class Label;
class NineSlice;
}  // namespace engine

/// A small modal window with an item's title and its description in markup. It grows with the description.
class ShopInfoView : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    /// Shows the window in the running scene.
    static ShopInfoView* Load(const std::string& title, const std::string& description, int touchPriority);

    void onCloseButtonPress();

private:
    void bind(engine::Binder& layout) override;
    void loadDetails(const std::string& title, const std::string& description);

    engine::Weak<AdvancedWindow> window_;
    engine::Ref<engine::Label> labelName_;
    engine::Ref<engine::NineSlice> scaleSpriteBack_;
    engine::Ref<engine::Label> labelTitle_;
    engine::Ref<engine::Layer> layerText_;
};
