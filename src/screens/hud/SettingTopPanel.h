#pragma once

#include "logic/model/mail/PostOffice.h"
#include "screens/hud/HudButtons.h"

/// The background of the strip.
class SettingTopPanelTexture : public engine::Layer {};

/// The strip of news, sound, achievements, settings and support.
class SettingTopPanel : public engine::Layer, public engine::LayoutOwner {
public:
    static SettingTopPanel* load();

    engine::Signal<>& getNewsPressSignal() { return newsButton_->pressSignal; }
    engine::Signal<>& getSoundPressSignal() { return soundButton_->pressSignal; }
    engine::Signal<>& getAchievementPressSignal() { return achievementButton_->pressSignal; }
    engine::Signal<>& getSettingPressSignal() { return settingButton_->pressSignal; }
    engine::Signal<>& getSupportPressSignal() { return supportButton_->pressSignal; }

    void changeSoundSprite(bool on);
    void setVisibleAchievementNotification(bool visible) { achievementButton_->setVisibleNotification(visible); }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Ref<SettingButtonHud> newsButton_;
    engine::Ref<SettingButtonHud> soundButton_;
    engine::Ref<SettingButtonHud> achievementButton_;
    engine::Ref<SettingButtonHud> settingButton_;
    engine::Ref<SettingButtonHud> supportButton_;
};

/// What the strip's buttons do. Each scene owns one, and also opens these windows through it.
class SettingTopPanelController final : public PostOfficeProtocol, public ProcessCenter::ServerTimeListener {
public:
    explicit SettingTopPanelController(SettingTopPanel& panel);
    ~SettingTopPanelController() override;

    void showNews();
    void showAchievement();
    void showSetting();
    void showSupport();
    void closeCurrentWindow();

    /// Switches sound, effects and music together.
    void switchSound();
    /// Whether any of the three is on.
    static bool getSoundEnable();
    void updateSoundSprite() { panel_->changeSoundSprite(getSoundEnable()); }
    void updateMailCounter();
    void updateAchievementCounter();

private:
    void onPostChanged() override { updateMailCounter(); }
    void onServerTime(int64_t) override { updateAchievementCounter(); }

    static void playClickSound();

    engine::Ref<SettingTopPanel> panel_;
    /// The news or achievements window that was opened last.
    engine::Weak<engine::Layer> currentWindow_;
};
