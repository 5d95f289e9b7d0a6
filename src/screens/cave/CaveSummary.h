#pragma once

#include <string>

#include "static.pb.h"

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Label;
class NineSlice;
}  // namespace engine

/// One prize of a cave: a resource's picture and name.
class CavePrizeLayer : public engine::Layer, public engine::LayoutOwner {
public:
    static CavePrizeLayer* Load();

    bool init() override { return true; }

    void setResource(cm::Resource resource);
    /// The same, centred on the entry, from a prize of a cave's drop.
    void setCaveDrop(const go::CaveDropItem& item);
    /// "RRGGBB" as a colour; text that does not start with hexadecimal digits gives black.
    static engine::Color colorFromUInt(const std::string& text);

private:
    void bind(engine::Binder& layout) override;

    engine::Ref<engine::Node> prizePictureNode_;
    engine::Ref<engine::Label> nameLabel_;
    engine::Ref<engine::Label> chanceLabel_;
};

/// A cave type at a glance: its name, its description, and the special prizes that its rooms can drop.
class CaveSummary : public engine::Layer, public engine::LayoutOwner {
public:
    static CaveSummary* Load();

    bool init() override { return true; }

    /// A second cave adds its prizes to those shown.
    void setCave(const go::CaveType& cave);
    bool getisFilled() const { return isFilled_; }
    void setisFilled(bool filled) { isFilled_ = filled; }
    engine::Layer* prizesLayer() const { return prizesLayer_; }
    engine::Layer* prizes() const { return prizes_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Ref<engine::Label> caveName_;
    engine::Ref<engine::Label> descriptionHead_;
    engine::Ref<engine::Label> descriptionText_;
    engine::Ref<engine::Layer> prizesLayer_;
    engine::Ref<engine::Label> prizeHead_;
    engine::Ref<engine::Layer> prizes_;
    engine::Ref<engine::NineSlice> prizesBack_;
    engine::Ref<engine::Label> underLabel_;
    bool isFilled_ = false;
};
