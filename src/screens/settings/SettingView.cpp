/*
 * Builds the settings window and answers its switches, legal links and consent question. The
 * layout fills the bound members, onLayoutLoaded dresses them once, and loadDetails then shows the
 * page of the current tab. A press on a stored switch flips the flag in Settings, saves it and
 * calls loadDetails again, so those buttons are drawn from the stored flags and keep no copy that
 * could drift. Answers to the consent question and to the language question both end in
 * alertHandler, which tells them apart by tag.
 */
#include "screens/settings/SettingView.h"

#include "engine/base/Log.h"
#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/ads/AdModel.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/PreferencesModel.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/net/PreferencesServerDelegate.h"
#include "logic/net/Router.h"
#include "logic/net/Server.h"
#include "logic/net/ServerMonitor.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/Settings.h"
#include "logic/platform/SoundMgr.h"
#include "logic/platform/notifications/LocalNotifications.h"
#include "logic/rules/LocString.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kSettingsTabText{20333735};
constexpr TextId kHelpTabText{42046082};
constexpr TextId kHeaderText{40535560};
constexpr TextId kOnText{40169502};
constexpr TextId kOffText{40169505};
constexpr TextId kShowUpdateText{40555962};
constexpr TextId kAdText{42333503};
constexpr TextId kTrackText{43855267};
constexpr TextId kTermsText{40169510};
constexpr TextId kPolicyText{40169513};
constexpr TextId kTermsAddress{40169672};
constexpr TextId kPolicyAddress{40169675};
constexpr TextId kConsentTitle{43855268};
constexpr TextId kConsentQuestion{43855269};
constexpr TextId kNoConsentToWithdrawText{44197731};  // "You gave no consent that could be withdrawn: ..."
constexpr TextId kYesText{12407};
constexpr TextId kDetailsText{28144};

// buttonOn finds the state label by this tag, so a label that shall read on or off must be added
// with it.
constexpr int kStateLabelTag = 10;
constexpr int kIconTag = 20;
constexpr int kCaptionZOrder = 10;
constexpr int kDecorationZOrder = 100;
constexpr auto kPolicyButtonStyle = static_cast<AlertBox::AButtons>(6);

Settings& settings() {
    return *Settings::sharedInstance();
}

AdModel& ads() {
    return *Client::sharedInstance()->getAdModel();
}

// Wraps the text at nine tenths of the given width, so 200 gives lines of at most 180, and sets it
// slightly above the middle of the button. The label gets no tag: buttonOn does not find it and
// leaves its text alone.
void addCaption(engine::Button& button, TextId text, float width) {
    auto* caption = engine::create<engine::Label>(locString(text), fonts::kLargeShadow);
    caption->setWrapWidth(0.9f * width);
    caption->setPosition(button.contentSize().center() + engine::Point{0, scaled(2)});
    button.addChild(caption, kCaptionZOrder);
}

// The consent events share the "ui" and "gdpr" fields and differ by name: "accept_window_opened"
// goes out when the question is shown, "consent_cancelled" when a Yes really withdraws something.
void sendConsentEvent(const std::string& name) {
    std::make_shared<UpsightEvent>()->setSt1("ui")->setSt2("gdpr")->setName(name)->sendEvent();
}

}  // namespace

// The tab is only noted here. Neither page is shown or filled for it until the caller runs
// loadDetails.
SettingView* SettingView::load(TabType tab) {
    auto* view = loadLayout<SettingView>("SettingView");
    view->tab_ = tab;
    return view;
}

// Order matters here: the parent window must be set before onCloseWindow can close anything, and
// the account callback before an account button can do its work. Both are in place before the
// window is shown.
SettingView* SettingView::openWindow() {
    SettingView* view = load(TAB_SETTINGS);
    view->setPosition({});

    AdvancedWindow* window = AdvancedWindow::createWindow(view, kWindowTouchPriority);
    window->setHeaderIcon("icon_settings_big.png");
    window->getCloseButton()->addHandler(view, &SettingView::onCloseWindow);
    window->getCloseButton()->setTouchPriority(kFrontPriority);
    // Both tabs share one handler, which reads the number of the pressed tab from its boxed
    // sender.
    const engine::Invocation onTab(view, &SettingView::onTabButtonPress, engine::Control::kTouchUpInside);
    window->addTab(onTab, TAB_SETTINGS, locString(kSettingsTabText), "icon_tab_settings.png", true);
    window->addTab(onTab, TAB_HELP, locString(kHelpTabText), "icon_tab_encyclopedia.png", true);
    window->setTab(TAB_SETTINGS);

    // The view keeps a plain pointer to the window that contains it, and does not own it.
    view->setParentWindow(window);
    // Despite its name, loginGooglePlay serves all the account buttons; it tells them apart by the
    // boxed provider.
    view->setSocialLoginCallback({view, &SettingView::loginGooglePlay, engine::Control::kTouchUpInside});
    view->loadDetails();
    WindowManagerOld::current().showWindow(window, true);

    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateSettings, view);
    TutorialLayer::sharedController()->playTutorial();
    return view;
}

// The strings are the keys by which the layout names its nodes and actions. They must match it
// letter for letter, "swithTab" included, so a name can only be changed in both places together.
void SettingView::bind(engine::Binder& layout) {
    layout.member("activeLayer", activeLayer_);
    layout.member("layerSettings", layerSettings_);
    layout.member("buttonSoundMute", buttonSoundMute_);
    layout.member("buttonEffectMute", buttonEffectMute_);
    layout.member("buttonMusicMute", buttonMusicMute_);
    layout.member("buttonNotificationOff", buttonNotificationOff_);
    layout.member("buttonShowUpdateOff", buttonShowUpdateOff_);
    layout.member("buttonAd", buttonAd_);
    layout.member("buttonTerms", buttonTerms_);
    layout.member("buttonPrivacyPolicy", buttonPrivacyPolicy_);
    layout.member("buttonTrack", buttonTrack_);
    layout.member("labelShowUpdate", labelShowUpdate_);
    layout.member("labelSettingsHeader", labelSettingsHeader_);
    layout.member("spriteSettingsHeader", spriteSettingsHeader_);
    // The subscript creates the map entry that the layout then fills. initAccounts walks over
    // these entries, so a network bound here also needs its row in kNetworks.
    layout.member("buttonGooglePlus", accountButtons_[go::AP_GPLUS]);
    layout.member("buttonFacebook", accountButtons_[go::AP_FB]);
    layout.member("buttonVkontakte", accountButtons_[go::AP_VK_SDK]);
    layout.member("buttonOdnoklassniki", accountButtons_[go::AP_OK]);
    layout.member("languageFilterButton", languageFilterButton_);
    layout.member("languageFilterLabel", languageFilterLabel_);
    layout.member("languageMenu", languageMenu_);
    // The layout counts from 1 and the arrays from 0: i = 0 binds "languageMenuLabel1" and
    // "languageMenuButton1", i = 5 the pair that ends in 6.
    for (size_t i = 0; i < kLanguageCount; ++i) {
        layout.member("languageMenuLabel" + std::to_string(i + 1), languageLabels_[i]);
        layout.member("languageMenuButton" + std::to_string(i + 1), languageButtons_[i]);
    }

    layout.selector("swithTab", &SettingView::onTabButtonPress);
    layout.selector("onSoundMuteButtonPress", &SettingView::onSoundMuteButtonPress);
    layout.selector("onEffectMuteButtonPress", &SettingView::onEffectMuteButtonPress);
    layout.selector("onMusicMuteButtonPress", &SettingView::onMusicMuteButtonPress);
    layout.selector("onNotificationButtonPress", &SettingView::onNotificationButtonPress);
    layout.selector("onButtonShowUpdateOffPress", &SettingView::onButtonShowUpdateOffPress);
    layout.selector("onAdButtonPress", &SettingView::onAdButtonPress);
    layout.selector("onPolicyButtonPress", &SettingView::onPolicyButtonPress);
    layout.selector("onTermsButtonPress", &SettingView::onTermsButtonPress);
    layout.selector("onTrackButtonPress", &SettingView::onTrackButtonPress);
    // One method handles the four networks, so each action is wrapped in a lambda that fixes its
    // provider.
    layout.selector("onGooglePlusPress", {this, [this] { onAccountPress(go::AP_GPLUS); }});
    layout.selector("onFacebookPress", {this, [this] { onAccountPress(go::AP_FB); }});
    layout.selector("onVkontaktePress", {this, [this] { onAccountPress(go::AP_VK_SDK); }});
    layout.selector("onOdnoklassnikiPress", {this, [this] { onAccountPress(go::AP_OK); }});
    layout.selector("onLanguageFilterButtonPress", &SettingView::onLanguageFilterButtonPress);
    layout.selector("onLanguageMenuButtonPress", &SettingView::onLanguageMenuButtonPress);
}

// One-time dressing of the bound nodes. Children are added to the buttons here, so a second run
// would put a second set of icons and captions on them. The on and off states of the stored
// switches are left to loadDetails.
void SettingView::onLayoutLoaded() {
    labelSettingsHeader_->setText(locString(kHeaderText));
    labelSettingsHeader_->setWrapWidth(scaled(180));
    spriteSettingsHeader_->reset(ContentManager::current().spriteFrame("image_alert_10.png"));

    for (engine::Button* button : {buttonSoundMute_, buttonEffectMute_, buttonMusicMute_, buttonNotificationOff_,
                                   buttonShowUpdateOff_, buttonAd_, buttonTrack_, buttonTerms_, buttonPrivacyPolicy_}) {
        button->setTouchPriority(kPagePriority);
    }
    setButton(*buttonSoundMute_, "icon_noise.png");
    setButton(*buttonEffectMute_, "icon_music.png");
    setButton(*buttonMusicMute_, "icon_sound.png");
    setButton(*buttonNotificationOff_, "icon_notification.png");

    addCaption(*buttonTrack_, kTrackText, buttonTerms_->contentSize().width);
    addCaption(*buttonTerms_, kTermsText, buttonTerms_->contentSize().width);
    addCaption(*buttonPrivacyPolicy_, kPolicyText, buttonPrivacyPolicy_->contentSize().width);

    labelShowUpdate_->setText(locString(kShowUpdateText));
    // This switch does not go through setButton and has no icon, so its state label is made by
    // hand. It carries the same tag, and its first text lasts until buttonOn replaces it with on
    // or off.
    auto* state = engine::create<engine::Label>(locString(kShowUpdateText), fonts::kBodyShadow);
    state->setAnchor({0.5f, 0.3f});
    state->setPosition(buttonShowUpdateOff_->contentSize().center());
    buttonShowUpdateOff_->addChild(state, kDecorationZOrder, kStateLabelTag);

    addCaption(*buttonAd_, kAdText, buttonAd_->contentSize().width);
    // The button has a caption but no state label, so here buttonOn changes the colour only.
    buttonOn(*buttonAd_, ads().isAdEnableInSettings());
    buttonAd_->setVisible(false);

    initAccounts();
    initLanguages();

    // Loading the layout already counts as having viewed the news: the current time is stored in
    // the client data and saved, whether or not the window is shown afterwards.
    Client* client = Client::sharedInstance();
    client->getClientData().set_newsviewedms(ProcessCenter::now());
    client->saveClientData();
}

// Safe to repeat: it only sets visibility and redraws from the stored flags. Exactly one page is
// visible for the two real tabs; with TAB_NONE both stay hidden.
void SettingView::loadDetails() {
    layerSettings_->setVisible(tab_ == TAB_SETTINGS);
    activeLayer_->setVisible(tab_ == TAB_HELP);
    if (tab_ == TAB_SETTINGS) {
        buttonOn(*buttonSoundMute_, settings().getSoundEnable());
        buttonOn(*buttonEffectMute_, settings().getEffectEnable());
        buttonOn(*buttonMusicMute_, settings().getMusicEnable());
        buttonOn(*buttonNotificationOff_, settings().getNotificationEnable());
        buttonOn(*buttonShowUpdateOff_, settings().getShowUpdateFlag());
    }
    if (tab_ == TAB_HELP) {
        showHelp();
    }
}

// A number that is neither tab leaves the current one in place, but the language list is still
// closed and the page redrawn.
void SettingView::onTabButtonPress(engine::Object* sender) {
    if (const int tab = engine::unbox<int>(sender); tab == TAB_SETTINGS || tab == TAB_HELP) {
        tab_ = static_cast<TabType>(tab);
    }
    // The list must not stay open across a change of page. Closing it this way also ends its hold
    // on the back key.
    showLanguageMenu(false);
    loadDetails();
}

void SettingView::onCloseWindow() {
    // There is no window when the view came from load alone and setParentWindow was not called.
    if (window_) {
        window_->removeFromParent();
    }
}

// Puts the icon at the left edge and a state label near the middle. Without a sprite for the icon
// it returns before the label is made, and buttonOn then shows the state by colour alone.
void SettingView::setButton(engine::Button& button, const char* icon) {
    engine::Sprite* picture = ContentManager::current().sprite(icon);
    if (!picture) {
        return;
    }
    const engine::Point centre = button.contentSize().center();
    // Half the icon's width plus a margin: an icon 40 wide is placed at 20 + scaled(7), level with
    // the centre of the button.
    picture->setPosition({picture->contentSize().width / 2 + scaled(7), centre.y});
    button.addChild(picture, kDecorationZOrder, kIconTag);

    // The text is a placeholder until the first buttonOn. The anchor is at the left edge, so the
    // words for on and off begin at the same spot however long they are.
    auto* state = engine::create<engine::Label>("<>", fonts::kBodyShadow);
    state->setAnchor({0, 0.5f});
    state->setPosition(centre + engine::Point{-scaled(12.5f), scaled(2)});
    button.addChild(state, kDecorationZOrder, kStateLabelTag);
}

// Draws a state and stores nothing. The account buttons use it too, merely for the colours, as
// they have no label with the tag.
void SettingView::buttonOn(engine::Button& button, bool on) {
    if (auto* state = dynamic_cast<engine::Label*>(button.childByTag(kStateLabelTag))) {
        state->setText(locString(on ? kOnText : kOffText));
    }
    using engine::ControlState;
    // The file name is put together from colour and suffix: off and highlighted gives
    // "button_red_big_over.png".
    const std::string picture = on ? "button_green_big" : "button_red_big";
    for (const auto& [state, suffix] : {std::pair{ControlState::Normal, ".png"},
                                        {ControlState::Highlighted, "_over.png"},
                                        {ControlState::Disabled, "_disable.png"}}) {
        // A state whose picture is not found keeps the background it had.
        if (engine::SpriteFrame* frame = ContentManager::current().spriteFrame(picture + suffix)) {
            button.setBackgroundFrame(frame, state);
        }
    }
}

// The three sound switches flip their flag in memory only; saveAndEmitSoundSettings stores it and
// spreads the change.
void SettingView::onSoundMuteButtonPress() {
    settings().setSoundEnable(!settings().getSoundEnable());
    saveAndEmitSoundSettings();
}

void SettingView::onEffectMuteButtonPress() {
    settings().setEffectEnable(!settings().getEffectEnable());
    saveAndEmitSoundSettings();
}

void SettingView::onMusicMuteButtonPress() {
    settings().setMusicEnable(!settings().getMusicEnable());
    saveAndEmitSoundSettings();
}

// Runs after the flag has been flipped. The signal comes last, so that its listeners find the new
// flag saved, the buttons redrawn and SoundMgr already told. SoundMgr is told for all three
// switches, not just for the music.
void SettingView::saveAndEmitSoundSettings() {
    settings().saveSettings();
    loadDetails();
    SoundMgr::sharedInstance()->changeMusicState();
    soundSettingsChanged.emit();
}

void SettingView::onNotificationButtonPress() {
    // Must be read before the flip: a flag that is still on means that the player is switching
    // off, and the local notifications are cleared. Switching on sets up none here.
    if (settings().getNotificationEnable()) {
        LocalNotifications::clear();
    }
    settings().setNotificationEnable(!settings().getNotificationEnable());
    settings().saveSettings();
    loadDetails();
}

void SettingView::onButtonShowUpdateOffPress() {
    engine::trace("NewsView::onButtonShowUpdateOffPress");
    settings().setShowUpdateFlag(!settings().getShowUpdateFlag());
    settings().saveSettings();
    loadDetails();
}

// This flag lives in AdModel and not in Settings, and loadDetails does not draw it, so the button
// is redrawn here.
void SettingView::onAdButtonPress() {
    ads().switchAdEnableInSettings();
    buttonOn(*buttonAd_, ads().isAdEnableInSettings());
}

void SettingView::onTermsButtonPress() {
    // The address is looked up by text id like a caption, so it is changed in the texts and not
    // here.
    ApplicationMetrics::openUrl(locString(kTermsAddress));
}

void SettingView::onPolicyButtonPress() {
    ApplicationMetrics::openUrl(locString(kPolicyAddress));
}

// Only asks. Consent is untouched until alertHandler receives the tag of the pressed button; the
// event counts the opening, whatever the answer.
void SettingView::onTrackButtonPress() {
    sendConsentEvent("accept_window_opened");
    AlertBoxView::showAlert(AlertBox::PIC_NONE, locString(kConsentTitle), locString(kConsentQuestion),
                            {this, &SettingView::alertHandler},
                            {AlertBox::button(locString(kYesText), AlertBox::GREEN, kRevokeConsentTag),
                             AlertBox::button(locString(kDetailsText), kPolicyButtonStyle, kPrivacyPolicyTag)});
}

// Tag 1 withdraws consent for an EU citizen and shows a notice to anyone else, 2 opens the policy,
// and 10 comes from the language question and applies the pending language. Other tags do nothing.
// As both questions share this handler, their tags must stay distinct.
void SettingView::alertHandler(int tag) {
    if (tag == kRevokeConsentTag && Game::getModel()->getPreferencesModel()->isEUCitizen()) {
        sendConsentEvent("consent_cancelled");
        revokeConsent();
    } else if (tag == kRevokeConsentTag) {
        // Mends a Yes that only closed the question where no consent was ever asked for: the player hears that
        // nothing was withdrawn.
        Client::sharedInstance()->getPopupMessageCenter()->addMessage({.text = locString(kNoConsentToWithdrawText)});
    } else if (tag == kPrivacyPolicyTag) {
        onPolicyButtonPress();
    } else if (tag == kChangeLanguageTag) {
        changeLanguage();
    }
}

// The relogin stays last: when the restart is requested, the model already holds the refusal and
// the request has been handed to the server delegate.
void SettingView::revokeConsent() {
    LOG_DEBUG("Revoke policy agrement");
    Game::getModel()->getPreferencesModel()->updatePrivacePolicyAcception(false);
    Game::getExternalService()->getServer()->getPreferencesServerDelegate()->sendRevokeConsentRequest();
    Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::RESTART_REQUESTED);
}
