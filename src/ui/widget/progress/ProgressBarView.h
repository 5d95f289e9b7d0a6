#pragma once

#include <cstdint>

#include "ui/widget/progress/ProcessBar.h"

namespace engine {
class Label;
}

/// The bar over a busy building, centred on its position. Its values are seconds.
class ProgressBarView : public ProcessBar {
public:
    /// Any other value looks like an upgrade.
    enum class Actions { Hire = 2, Wait = 3, Upgrade = 4, Repair = 6, Destroy = 7, Science = 9, Altar = 10 };

    static ProgressBarView* createFromLayout();

    void setAction(Actions action);
    void setHeader(const std::string& text);
    /// These redraw only for a new number, and only while the bar is visible.
    void setValue(int64_t value);
    void setMaxValue(int64_t maximum);
    /// Fills the bar and shows the done text. It stays so while `done` is set.
    void setDone(bool done);
    /// Whether the label counts the time left. A bar that only plays the end of a work that is already finished, in
    /// steps of its own, counts none.
    void setTimeShown(bool shown);
    void refresh();

private:
    void bind(engine::Binder& layout) override;
    void store(int64_t& field, int64_t number);

    engine::Label* label_ = nullptr;
    engine::Layer* fillSizeLayer_ = nullptr;
    engine::Label* header_ = nullptr;
    int64_t value_ = 0;
    int64_t maximum_ = 0;
    bool done_ = false;
    bool timeShown_ = true;
};
