#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Signal.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "ui/widget/SpriteHud.h"

namespace engine {
class Button;
class GradientLayer;
class NineSlice;
class Sprite;
}  // namespace engine

/// What the icon of one slot of a general shows. The tavern fills it.
struct GeneralPerkData {
    int64_t slotId = 0;
    /// 0 when the slot shows no perk.
    int64_t perkId = 0;
    int32_t level = 0;
    /// A `pb::general::SlotType`.
    int32_t slotType = 0;
    std::string title;
    std::string description;
    std::string iconName;
    /// The name and the value of each stat at the level.
    std::vector<std::pair<std::string, std::string>> statLines;
};

/// The square icon of one perk slot: the perk's picture on a ground whose colour tells the slot's kind, a selection
/// frame, and a button that reports a press.
class GeneralPerk : public engine::Layer, public engine::LayoutOwner, public SpriteHud {
public:
    static GeneralPerk* load();

    bool init() override { return true; }

    void setPerkData(const GeneralPerkData& data);
    const GeneralPerkData& getPerkData() const { return data_; }
    void setVisibleSelectedFrame(bool visible);
    bool isSelectedFrameVisible() const;
    engine::Sprite* getSprite() override { return perkSprite_; }
    /// The end colour of the ground, which tells the slot's kind.
    engine::Color getGroundColor() const { return groundColor_; }

    engine::Signal<const GeneralPerkData&> perkPressedSignal;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onPerkButtonPress();

    engine::Ref<engine::Sprite> perkSprite_;
    engine::Ref<engine::Button> perkButton_;
    engine::Ref<engine::GradientLayer> background_;
    engine::Ref<engine::NineSlice> selectFrameSprite_;
    GeneralPerkData data_;
    engine::Color groundColor_;
};
