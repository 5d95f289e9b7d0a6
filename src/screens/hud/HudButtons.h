#pragma once

#include <string>

#include "engine/base/Signal.h"
#include "engine/control/Control.h"
#include "engine/layout/Binder.h"
#include "logic/model/LeftTimeListener.h"
#include "ui/widget/SpriteHud.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class CountIndicator;

/// A button that knows nothing of what its press does: it answers one selector of its layout by emitting a signal.
class ButtonHud : public engine::Layer, public engine::LayoutOwner {
public:
    engine::Signal<> pressSignal;

protected:
    virtual std::string getButtonHudSelectorName() const = 0;
    void bind(engine::Binder& layout) override {
        layout.selector(getButtonHudSelectorName(), &ButtonHud::buttonHudPress);
    }

private:
    void buttonHudPress() { pressSignal.emit(); }
};

/// A label that counts down to a server time, and is empty from then on.
class TimerHud : public engine::Layer, public engine::LayoutOwner, public LeftTimeListener {
public:
    static TimerHud* load();

    engine::Signal<> finishSignal;

private:
    using Layer::update;
    void bind(engine::Binder& layout) override;
    void update() override;
    void finish() override;

    engine::Ref<engine::Label> timeLabel_;
};

/// The big button in a lower corner.
class ActionButtonHud : public ButtonHud, public SpriteHud {
public:
    enum ActionType { ATTACK = 0, MAP = 1, TOWN = 2 };

    static ActionButtonHud* load();

    void setButtonStyle(ActionType style);
    void setButtonFrame(const std::string& name, engine::ControlState state);
    void mirrorSprite(bool mirrored) { actionSprite_->setScaleX(mirrored ? -1 : 1); }
    engine::Sprite* getSprite() override { return actionSprite_; }

private:
    std::string getButtonHudSelectorName() const override { return "onActionButtonPress"; }
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override { setButtonStyle(ATTACK); }

    engine::Ref<engine::Sprite> actionSprite_;
    engine::Ref<engine::Button> actionButton_;
};

/// A button of the column of events, with a counter and a countdown.
class EventButtonHud : public ButtonHud, public SpriteHud {
public:
    static EventButtonHud* load();

    void setCount(int count);
    /// The timer runs by itself, and hides at its end.
    void startTimer(int64_t finishMs);
    void stopTimer();
    /// For a caller that follows the clock itself. Time left also shows the button.
    void updateByTime(int64_t finishMs);
    int64_t getLeftTime() const { return timerHud_->getLeftTime(); }
    int64_t getFinishTime() const { return timerHud_->getFinishTime(); }

    void mirrorSprite(bool mirrored) { eventSprite_->setScaleX(mirrored ? -1 : 1); }
    void showDiscountFlag(bool shown) { discountSprite_->setVisible(shown); }
    void addNodeToSprite(engine::Node* node);
    engine::Sprite* getSprite() override { return eventSprite_; }

private:
    std::string getButtonHudSelectorName() const override { return "onEventButtonPress"; }
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Ref<TimerHud> timerHud_;
    engine::Ref<engine::Sprite> eventSprite_;
    engine::Ref<engine::Sprite> discountSprite_;
    engine::Ref<CountIndicator> notificationCounter_;
};

/// A square button with either a badge or a "2/5".
class SquareButtonHud : public ButtonHud, public SpriteHud {
public:
    static SquareButtonHud* load();

    /// A positive `value` shows "count/value" in place of the badge.
    void setCount(int count, int value);
    void showAlert(bool shown);
    bool isAlert() const;
    void showDiscountFlag(bool shown) { discountSprite_->setVisible(shown); }
    engine::Sprite* getSprite() override { return hudSprite_; }

private:
    std::string getButtonHudSelectorName() const override { return "onHudButtonPress"; }
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Ref<engine::Sprite> hudSprite_;
    engine::Ref<engine::Layer> progressLayer_;
    engine::Ref<engine::Label> progressLabel_;
    engine::Ref<engine::Sprite> discountSprite_;
    engine::Ref<CountIndicator> notificationCounter_;
};

/// A button of the top settings panel.
class SettingButtonHud : public ButtonHud, public SpriteHud {
public:
    static SettingButtonHud* load();

    void setVisibleNotification(bool shown) { notificationSprite_->setVisible(shown); }
    void setTouchPriority(int priority) override;
    /// A disabled button takes no touch and is drawn faded, so that it does not look as if a press would do something.
    void setEnabled(bool enabled);
    engine::Sprite* getSprite() override { return settingSprite_; }

private:
    std::string getButtonHudSelectorName() const override { return "onSettingButtonPress"; }
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override { setVisibleNotification(false); }

    engine::Ref<engine::Button> settingButton_;
    engine::Ref<engine::Sprite> settingSprite_;
    engine::Ref<engine::Sprite> notificationSprite_;
};

/// Opens the chat, and counts its unread messages.
class ChatButton : public ButtonHud, public ProcessCenter::ServerTimeListener {
private:
    std::string getButtonHudSelectorName() const override { return "onChatButtonPress"; }
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onServerTime(int64_t serverTimeMs) override;

    engine::Ref<CountIndicator> countIndicator_;
};

/// The city's shield, with the time that it still protects.
class ShieldIcon : public ButtonHud {
public:
    void setShieldState(bool active) { shieldInActive_->setVisible(active); }
    void updateByTime(int64_t finishMs);

private:
    std::string getButtonHudSelectorName() const override { return "onAddShieldButtonPress"; }
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override { setShieldState(false); }

    engine::Ref<TimerHud> timerHud_;
    /// The active look, which is drawn over the inactive one.
    engine::Ref<engine::Layer> shieldInActive_;
};
