#pragma once

#include <array>
#include <map>
#include <string>

#include "static.pb.h"

#include "engine/base/Invocation.h"
#include "engine/base/Ref.h"
#include "engine/base/Signal.h"
#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/window/WindowManagerOld.h"
#include "ui/widget/Metrics.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

class AdvancedWindow;
class FaqGroup;

/// The settings window: switches, legal links, the language and the social accounts on one tab, help on the other.
/// Every switch is stored at once.
class SettingView : public engine::Layer,
                    public engine::LayoutOwner,
                    public engine::TableDataSource,
                    public engine::TableDelegate,
                    public BackButtonInterface {
public:
    bool init() override { return true; }
    enum TabType { TAB_NONE = 0, TAB_SETTINGS = 2, TAB_HELP = 5 };

    static SettingView* load(TabType tab);
    /// Shows the window on the settings tab. It closes itself.
    static SettingView* openWindow();

    /// Shows and fills the page of the current tab.
    void loadDetails();
    TabType getTab() const { return tab_; }
    AdvancedWindow* getParentWindow() const { return window_; }
    void setParentWindow(AdvancedWindow* window) { window_ = window; }
    ~SettingView() override;

    // The help list (SettingViewHelp.cpp): one row per group, the first on top.
    size_t numberOfCellsInTableView(engine::TableView*) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView*) override;
    void tableCellTouched(engine::TableView* table, engine::TableCell* cell) override;
    void onExit() override;
    /// The help window of a group has closed: another may open.
    void offFAQWindow();

    /// What an account button does. The sender is the boxed provider.
    void setSocialLoginCallback(engine::Invocation callback) { socialLoginCallback_ = std::move(callback); }

    /// The back key closes the open language list before the window.
    void keyBackClicked() override { showLanguageMenu(false); }

    /// After the sound, effects or music switch has changed.
    engine::Signal<> soundSettingsChanged;

private:
    static constexpr int kPagePriority = kFirstTouchPriority + 90;
    static constexpr int kFrontPriority = kFirstTouchPriority + 79;
    static constexpr size_t kLanguageCount = 6;

    enum AlertTag { kRevokeConsentTag = 1, kPrivacyPolicyTag = 2, kChangeLanguageTag = 10 };

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onCloseWindow();
    void onTabButtonPress(engine::Object* sender);
    void alertHandler(int tag);

    void onSoundMuteButtonPress();
    void onEffectMuteButtonPress();
    void onMusicMuteButtonPress();
    void onNotificationButtonPress();
    void onButtonShowUpdateOffPress();
    void onAdButtonPress();
    void saveAndEmitSoundSettings();
    /// Gives a switch its icon and the label that tells its state.
    static void setButton(engine::Button& button, const char* icon);
    static void buttonOn(engine::Button& button, bool on);

    void onTermsButtonPress();
    void onPolicyButtonPress();
    void onTrackButtonPress();
    void revokeConsent();

    // SettingViewAccounts.cpp
    void initAccounts();
    void showAccount(go::AuthProvider provider, bool connected);
    void onAccountPress(go::AuthProvider provider);
    void loginGooglePlay(engine::Object* sender);

    // SettingViewHelp.cpp
    void showHelp();

    // SettingViewLanguages.cpp
    void initLanguages();
    void onLanguageFilterButtonPress();
    /// The open list takes the back key.
    void showLanguageMenu(bool shown);
    void onLanguageMenuButtonPress(engine::Object* sender);
    void changeLanguage();

    engine::Ref<engine::Layer> activeLayer_;
    engine::Ref<engine::Layer> layerSettings_;
    engine::Ref<engine::Button> buttonSoundMute_;
    engine::Ref<engine::Button> buttonEffectMute_;
    engine::Ref<engine::Button> buttonMusicMute_;
    engine::Ref<engine::Button> buttonNotificationOff_;
    engine::Ref<engine::Button> buttonShowUpdateOff_;
    engine::Ref<engine::Button> buttonAd_;
    engine::Ref<engine::Button> buttonTerms_;
    engine::Ref<engine::Button> buttonPrivacyPolicy_;
    engine::Ref<engine::Button> buttonTrack_;
    engine::Ref<engine::Label> labelShowUpdate_;
    engine::Ref<engine::Label> labelSettingsHeader_;
    engine::Ref<engine::Sprite> spriteSettingsHeader_;
    std::map<go::AuthProvider, engine::Ref<engine::Button>> accountButtons_;

    engine::Ref<engine::Button> languageFilterButton_;
    engine::Ref<engine::Label> languageFilterLabel_;
    engine::Ref<engine::Layer> languageMenu_;
    std::array<engine::Ref<engine::Label>, kLanguageCount> languageLabels_;
    std::array<engine::Ref<engine::Button>, kLanguageCount> languageButtons_;
    /// Picked in the menu, and not confirmed yet.
    std::string pendingLanguage_;

    std::map<int64_t, engine::Ref<FaqGroup>> helpGroups_;
    engine::Ref<engine::TableView> helpTable_;
    engine::Size helpRowSize_;
    bool helpWindowOpened_ = false;

    TabType tab_ = TAB_NONE;
    AdvancedWindow* window_ = nullptr;
    engine::Invocation socialLoginCallback_;
};
