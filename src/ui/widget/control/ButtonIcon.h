#pragma once

#include <cstdint>
#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

/// An icon for one trait of a unit type, which a tap explains. It hides itself when the unit lacks the trait.
class ButtonIcon : public engine::Layer, public engine::LayoutOwner {
public:
    enum class Kind { None = 0, Fraction = 1, Class = 2, Race = 3, Invisible = 4, SingleInStack = 5, SingleInArmy = 6 };

    static ButtonIcon* load();
    static void showUnitInvisiblePopup(int touchPriority);

    bool init() override { return true; }

    void setFraction(int64_t unitTypeId);
    void setClass(int64_t unitTypeId);
    void setRace(int64_t unitTypeId);
    void setUnitInvisible(int64_t unitTypeId);
    void setSingleInStack(int64_t unitTypeId);
    void setSingleInArmy(int64_t unitTypeId);
    /// An empty or unknown name hides the control.
    void setIcon(const std::string& name);
    void setTouchPriority(int priority) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onButtonPress();
    void setTrait(Kind kind, int value, const std::string& icon);

    engine::Layer* layerHolder_ = nullptr;
    engine::Sprite* spriteIcon_ = nullptr;
    engine::Button* button_ = nullptr;
    Kind kind_ = Kind::None;
    int value_ = 0;
};
