/*
 * Turns presses on the five-button strip into actions and keeps its sound icon and achievement
 * mark up to date. The view binds its buttons from a layout and hands out their press signals,
 * which the controller connects to its own handlers. After that the controller is driven by those
 * presses, by mail changes and by the server time, which rescans the achievements. Its constructor
 * already reads the buttons, so the panel must come from load() with its layout bound.
 */
#include "screens/hud/SettingTopPanel.h"

#include <algorithm>

#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/Settings.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/StaticData.h"
#include "screens/achievement/AchievementView.h"
#include "screens/hud/HudManager.h"
#include "screens/news/NewsView.h"
#include "screens/settings/SettingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/window/root/ViewModel.h"

namespace {

void setIcon(SettingButtonHud& button, const std::string& picture) {
    button.setSpriteFrame(ContentManager::current().spriteFrame(picture));
}

// Looks for a level that is complete but whose prize was not delivered. The delivered list may be
// shorter than the complete one, and a level beyond its end counts as undelivered: with complete
// {1, 1, 0} and delivered {1}, level 0 is settled and level 1 gives true. Unknown achievements and
// social ones never count.
bool hasRewardWaiting(const go::AchievementCounter& counter) {
    const auto* type = StaticData::find(StaticData::current().getAchievementMap(), counter.achievementid());
    if (!type || type->achievementtype() == go::ACT_SOCIAL) {
        return false;
    }
    for (int level = 0; level < counter.complete_size(); ++level) {
        const bool delivered = level < counter.prizedelivered_size() && counter.prizedelivered(level) != 0;
        if (counter.complete(level) != 0 && !delivered) {
            return true;
        }
    }
    return false;
}

}  // namespace

SettingTopPanel* SettingTopPanel::load() {
    return loadLayout<SettingTopPanel>("SettingTopPanel");
}

void SettingTopPanel::bind(engine::Binder& layout) {
    layout.member("newsButton", newsButton_);
    layout.member("soundButton", soundButton_);
    layout.member("achievementButton", achievementButton_);
    layout.member("settingButton", settingButton_);
    layout.member("supportButton", supportButton_);
}

void SettingTopPanel::onLayoutLoaded() {
    setIcon(*newsButton_, "ico_news.png");
    setIcon(*achievementButton_, "ico_achivments.png");
    setIcon(*settingButton_, "ico_setting.png");
    setIcon(*supportButton_, "ico_question.png");
    // Only a starting picture: the controller's constructor replaces it with the state read from
    // the settings.
    changeSoundSprite(true);
}

void SettingTopPanel::changeSoundSprite(bool on) {
    setIcon(*soundButton_, on ? "ico_music_on.png" : "ico_music_off.png");
}

SettingTopPanelController::SettingTopPanelController(SettingTopPanel& panel) : panel_(&panel) {
    updateSoundSprite();
    updateMailCounter();
    updateAchievementCounter();
    // From here on callbacks can arrive, so the three refreshes above have already given the strip
    // its first state.
    Client::sharedInstance()->getPostOffice()->addDelegate(this);
    Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::EVERY_UPDATE);

    panel.getNewsPressSignal().connect(this, &SettingTopPanelController::showNews);
    panel.getSoundPressSignal().connect(this, &SettingTopPanelController::switchSound);
    panel.getAchievementPressSignal().connect(this, &SettingTopPanelController::showAchievement);
    panel.getSettingPressSignal().connect(this, &SettingTopPanelController::showSetting);
    panel.getSupportPressSignal().connect(this, &SettingTopPanelController::showSupport);
}

SettingTopPanelController::~SettingTopPanelController() {
    Client::sharedInstance()->getPostOffice()->removeDelegate(this);
    // The panel is reference-counted and can outlive this controller, so its signals must let go
    // of the handlers here, or a later press would call into a destroyed object.
    for (engine::Signal<>* signal :
         {&panel_->getNewsPressSignal(), &panel_->getSoundPressSignal(), &panel_->getAchievementPressSignal(),
          &panel_->getSettingPressSignal(), &panel_->getSupportPressSignal()}) {
        signal->disconnectAll(this);
    }
}

void SettingTopPanelController::showNews() {
    playClickSound();
    NewsView* news = NewsView::load();
    news->loadNews();
    news->setIgnoresAnchor(false);
    news->getCloseSignal().connect(this, &SettingTopPanelController::closeCurrentWindow);
    WindowManagerOld::current().showWindowCenterScreen(news);
    // closeCurrentWindow() finds the window through this member, so a window whose close signal is
    // connected to it must also be stored here.
    currentWindow_ = news;
}

void SettingTopPanelController::showAchievement() {
    playClickSound();
    AchievementView* achievements = AchievementView::load();
    achievements->setIgnoresAnchor(false);
    achievements->getCloseSignal().connect(this, &SettingTopPanelController::closeCurrentWindow);
    WindowManagerOld::current().showWindowCenterScreen(achievements);
    currentWindow_ = achievements;
}

void SettingTopPanelController::showSetting() {
    playClickSound();
    // This window is not stored in currentWindow_. Its signal repaints the strip's icon when the
    // sound options change there.
    SettingView::openWindow()->soundSettingsChanged.connect(this, &SettingTopPanelController::updateSoundSprite);
}

void SettingTopPanelController::showSupport() {
    playClickSound();
    Game::getModel()->getWindowModel()->replaceState(WindowState::SUPPORT);
}

void SettingTopPanelController::closeCurrentWindow() {
    // The member is emptied before the removal, so a second close signal finds null and does
    // nothing, as does one for a window that is already gone.
    if (engine::Layer* window = std::exchange(currentWindow_, {}).get()) {
        window->removeFromParent();
    }
}

// Flips the combined state, not each setting. With music on and the other two off,
// getSoundEnable() is true, so the first press turns all three off and the next turns all three
// on.
void SettingTopPanelController::switchSound() {
    playClickSound();
    const bool on = !getSoundEnable();
    Settings* settings = Settings::sharedInstance();
    settings->setSoundEnable(on);
    settings->setEffectEnable(on);
    settings->setMusicEnable(on);
    settings->saveSettings();
    panel_->changeSoundSprite(on);
    // Comes after the settings hold the new values, so the music is changed to match them.
    SoundMgr::sharedInstance()->changeMusicState();
}

bool SettingTopPanelController::getSoundEnable() {
    const Settings* settings = Settings::sharedInstance();
    return settings->getMusicEnable() || settings->getSoundEnable() || settings->getEffectEnable();
}

// The strip shows no mail count itself, so the work goes to the HUD manager, which must exist by
// the time the controller is constructed.
void SettingTopPanelController::updateMailCounter() {
    Game::getViewModel()->getHudManager()->refreshPostButtonManager();
}

// Runs at each server time callback. The scan stops at the first waiting reward, and with no
// counters the mark is hidden.
void SettingTopPanelController::updateAchievementCounter() {
    const auto& counters = Client::sharedInstance()->getCountry()->getAchievementCounters();
    panel_->setVisibleAchievementNotification(std::any_of(
        counters.begin(), counters.end(), [](const auto& entry) { return hasRewardWaiting(entry.second); }));
}

void SettingTopPanelController::playClickSound() {
    SoundMgr::sharedInstance()->playEffect(Sounds::Click);
}
