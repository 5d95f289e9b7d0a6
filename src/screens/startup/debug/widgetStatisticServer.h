#pragma once

#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
}

/// A developer's overlay: the queue of predicted commands, their state and the average request times.
class widgetStatisticServer : public engine::Node, public engine::LayoutOwner {
public:
    bool init();
    void update(float seconds) override;

private:
    void bind(engine::Binder& layout) override;

    engine::Label* queueLabel_ = nullptr;
    engine::Label* normalTimeLabel_ = nullptr;
    engine::Label* delayedTimeLabel_ = nullptr;
    engine::Label* stateLabel_ = nullptr;
};
