#pragma once

#include <cstdint>
#include <string>

#include "common.pb.h"

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Label;
}

/// A tile with the picture of a reward and its amount.
class ElementReward : public engine::Layer, public engine::LayoutOwner {
public:
    static ElementReward* load();

    /// Both are empty when there is no picture.
    static std::string getSpriteName(cm::ObjectType type, int64_t id);
    static std::string getResourcePictureName(int64_t resource);

    /// An amount below 1 is hidden.
    void setReward(cm::ObjectType type, int64_t id, int64_t amount);
    void setReward(const cm::ValuedResource& reward);
    void hideAmount();
    /// Shows the picture alone, for a reward whose amount is not known.
    void clearAmount();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Layer* rewardLayer_ = nullptr;
    engine::Label* rewardLabel_ = nullptr;
};
