#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class NineSlice;
class SystemLabel;
}  // namespace engine

/// The badge on tabs and buttons: a number or "!" on a coloured ground.
class CountIndicator : public engine::Layer, public engine::LayoutOwner {
public:
    enum class BackgroundType { Disabled = 0, Orange = 1, Red = 2, Green = 3, Stamp = 4 };

    static CountIndicator* Load();

    /// A count below 1 hides the badge. The stamp shows no number.
    void setCount(int count);
    int getCount() const { return count_; }
    void incrementCounter() { setCount(count_ + 1); }
    void decrementCounter() { setCount(count_ - 1); }
    void showAlert();

    /// Whether the badge is shown, with a number or with "!".
    bool isAlert() const { return shown_; }
    void setIsVisible(bool shown);
    void setBackgroundType(BackgroundType type);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override { setCount(0); }

    int count_ = 0;
    bool shown_ = false;
    BackgroundType backgroundType_ = BackgroundType::Red;
    engine::SystemLabel* labelCount_ = nullptr;
    engine::NineSlice* background_ = nullptr;
};
