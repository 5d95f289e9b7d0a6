#pragma once

#include <string>

#include "engine/base/Invocation.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "ui/widget/SpriteHud.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

/// One resource in the HUD: its picture, an amount that runs to a new value, and a button that offers more.
/// It runs only once its owner has scheduled its update.
class ResourceBar : public engine::Layer, public engine::LayoutOwner, public SpriteHud {
public:
    int64_t getAmount() const { return amount_; }
    /// Shows the amount at once, cut to the maximum.
    void setAmount(int64_t amount);
    /// Runs to the amount in half a second, also beyond the maximum.
    void amountUpdate(int64_t amount);
    /// 0 stands for none.
    void setMaxAmount(int64_t maximum);
    bool isLessMax(int64_t value) const { return maximum_ == 0 || value < maximum_; }

    /// Until this is called, the button shows while there is room for more.
    void setVisibleAddButton(bool visible);
    void setLabelColor(engine::Color color);
    /// These two reach the add button and the bar as a whole.
    void setButtonTag(int tag);
    void addTargetWithActionForControlEvents(const engine::EventHandler& handler, int events);

    engine::Sprite* getSprite() override { return resourceSprite_; }
    void update(float seconds) override;

private:
    void bind(engine::Binder& layout) override;
    void showAddButton(int64_t value);
    /// A deferred value reaches the label in the next frame.
    void setValue(int64_t value, bool deferred);

    int64_t amount_ = 0;
    int64_t maximum_ = 0;
    double shown_ = 0;
    /// Per second; 0 while there is no run.
    double speed_ = 0;
    std::string pendingText_;
    bool automaticAddButton_ = true;

    engine::Ref<engine::Label> amountLabel_;
    engine::Ref<engine::Sprite> resourceSprite_;
    engine::Ref<engine::Button> addButton_;
    engine::Ref<engine::Button> layerButton_;
};
