#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/LeftTimeListener.h"
#include "screens/tavern/TavernWindowState.h"
#include "ui/widget/SpriteHud.h"

namespace engine {
class Label;
class Sprite;
class SpriteFrame;
}  // namespace engine

/// The small picture of a general wherever generals are listed: the portrait, a badge with a caption (a state, a
/// price or a countdown) and a selection frame.
class GeneralPortrait : public engine::Layer, public engine::LayoutOwner, public SpriteHud, public LeftTimeListener {
public:
    static constexpr const char* kDefaultFrameName = "icon_general_00";
    static constexpr const char* kFreeFrameName = "transparent_button";

    static GeneralPortrait* load();

    ~GeneralPortrait() override;

    bool init() override { return true; }

    int64_t getGeneralId() const { return generalId_; }
    /// The portrait only; the badge stays as it is.
    void setGeneralId(int64_t generalId);
    /// A general of the tavern: the portrait, the state or the price on the badge, the selection, which follows the
    /// item, and the countdown of the state.
    void setGeneralData(std::shared_ptr<GeneralItemData> item);
    void updateSelecting();
    /// Empties the badge and restarts the countdown at `finishTime`.
    void setState(GeneralState state, int64_t finishTime);
    /// Counts the badge's caption down to a server time, or stops a countdown that a reused portrait still runs when
    /// the time is 0 or less, so that it cannot overwrite the new caption.
    void showCountdown(int64_t stateEndTime);
    void setVisibleSelectedFrame(bool visible);
    engine::Sprite* getSprite() override { return generalSprite_; }
    engine::Label* getTimeLabel() const { return timeLabel_; }
    engine::Node* getStateLayer() const { return stateLayer_; }
    bool isSelectedFrameVisible() const;
    /// The client's frame of `name` with ".png" appended, or null.
    static engine::SpriteFrame* getFrame(const std::string& name);

    using engine::Layer::update;

protected:
    void update() override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    int64_t generalId_ = 0;
    std::shared_ptr<GeneralItemData> item_;
    engine::Ref<engine::Node> stateLayer_;
    engine::Ref<engine::Sprite> stateSprite_;
    engine::Ref<engine::Node> statePlate_;
    engine::Ref<engine::Sprite> generalSprite_;
    engine::Ref<engine::Label> timeLabel_;
    engine::Ref<engine::Node> selectLayer_;
};
