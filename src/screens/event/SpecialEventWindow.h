#pragma once

#include <string>

#include "engine/layout/Binder.h"
#include "logic/core/TextId.h"
#include "logic/model/LeftTimeListener.h"
#include "screens/hud/HudButtons.h"
#include "ui/widget/window/TextureWindow.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

/// One of the special event's three big buttons: a picture and a label over a button that leads to a part of the
/// event.
class SpecialEventItem : public ButtonHud {
public:
    void setlabelText(const std::string& text);
    /// In place of "Go to".
    void setButtonText(const std::string& text);
    /// Null leaves the picture area empty.
    void setSprite(engine::Sprite* sprite);

private:
    std::string getButtonHudSelectorName() const override { return "onEventButtonPress"; }
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Label* eventLabel_ = nullptr;
    engine::Layer* eventSpriteLayer_ = nullptr;
    engine::Button* eventButton_ = nullptr;
};

/// The running special event: its picture, the time left until it ends, and the three buttons to its parts. It
/// closes itself when the event ends.
class SpecialEventWindow : public engine::Layer,
                           public engine::LayoutOwner,
                           public TextureWindowLayer,
                           public LeftTimeListener {
public:
    static SpecialEventWindow* load();

    ~SpecialEventWindow() override;

    void setTextHeader(const std::string& text);
    /// Counts down to that server time. A time already reached closes the window on the clock's next tick, so that
    /// whoever is filling it can finish first.
    void setFinishTime(int64_t serverTimeMs);
    void setDetailText(const std::string& text);
    SpecialEventItem* getSpecialItemFirst() const { return specialItemFirst_; }
    SpecialEventItem* getSpecialItemSecond() const { return specialItemSecond_; }
    SpecialEventItem* getSpecialItemThird() const { return specialItemThird_; }
    TextId getDetailButtonLocId() const;

private:
    using Layer::update;
    void update() override;
    void finish() override;
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onDetailButtonPress();

    /// Set while `setFinishTime` runs.
    bool settingTime_ = false;

    TextureWindow* textureWindow_ = nullptr;
    engine::Layer* imageLayer_ = nullptr;
    engine::Layer* detailLayer_ = nullptr;
    engine::Label* detailLabel_ = nullptr;
    engine::Button* detailButton_ = nullptr;
    engine::Layer* timeLayer_ = nullptr;
    engine::Label* leftLabel_ = nullptr;
    engine::Label* timeLabel_ = nullptr;
    SpecialEventItem* specialItemFirst_ = nullptr;
    SpecialEventItem* specialItemSecond_ = nullptr;
    SpecialEventItem* specialItemThird_ = nullptr;
};
