#pragma once

#include <cstdint>
#include <map>

#include "guild.pb.h"

#include "engine/base/Ref.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Label;
}

/// A clan's emblem: the sign picture of each zone, stacked by the layout, and the clan's level on a badge.
class TabardIconBig final : public engine::Layer, public engine::LayoutOwner {
public:
    static constexpr int kZones = 6;

    bool init() override { return true; }

    /// Draws the signs that the emblem names, zone by zone; zones it does not name keep what they show.
    void setIcon(const pb::guild::GuildIcon& icon);
    /// An unknown sign changes nothing; a sign without a picture empties its zone.
    void setImageForLayer(int64_t signItemId);
    /// Below 1 hides the badge.
    void setLevel(int level);
    engine::Layer* getZoneLayer(int zone) const;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override { setLevel(-1); }

    std::map<int, engine::Ref<engine::Layer>> zoneLayers_;
    engine::Layer* layerLevel_ = nullptr;
    engine::Label* labelLevel_ = nullptr;
};
