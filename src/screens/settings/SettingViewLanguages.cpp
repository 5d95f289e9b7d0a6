/*
 * Runs the language list, from the pick to the restart in the new language. A pick is only held in
 * pendingLanguage_; once the player confirms, alertHandler calls changeLanguage, which stores it
 * and logs in again. Visibility of the list and its hold on the back key are changed together in
 * showLanguageMenu.
 */
#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/net/Router.h"
#include "logic/net/ServerMonitor.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "screens/settings/SettingView.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

/// In the order of the menu, whose buttons have the tags 1 to 6.
constexpr struct {
    // Compared with and stored as the language in Settings, so the spelling must be the same
    // there.
    const char* code;
    TextId name;
} kLanguages[] = {{"ru", 40193260}, {"en", 40193257}, {"fr", 42111719},
                  {"de", 42111716}, {"it", 42268186}, {"uk", 41178465}};

}  // namespace

void SettingView::initLanguages() {
    static_assert(std::size(kLanguages) == kLanguageCount);
    languageFilterButton_->setTouchPriority(kFrontPriority);
    for (size_t i = 0; i < kLanguageCount; ++i) {
        engine::Button& button = *languageButtons_[i];
        engine::Label& label = *languageLabels_[i];
        button.setTouchPriority(kFrontPriority);
        label.setText(locString(kLanguages[i].name));
        // The label moves from its place in the layout into the button, to be positioned relative
        // to it. The reference in languageLabels_ holds it while it has no parent.
        label.removeFromParent();
        label.setAnchor({0, 0.4f});
        label.setPosition({scaled(1.8f), button.contentSize().height / 2});
        button.addChild(&label);
        // A stored language outside the table matches no row: the filter label keeps its layout
        // text and pendingLanguage_ stays empty.
        if (Settings::sharedInstance()->getLanguage() == kLanguages[i].code) {
            languageFilterLabel_->setText(label.text());
            pendingLanguage_ = kLanguages[i].code;
        }
    }
    languageMenu_->setVisible(false);
}

void SettingView::onLanguageFilterButtonPress() {
    showLanguageMenu(!languageMenu_->isVisible());
}

void SettingView::showLanguageMenu(bool shown) {
    languageMenu_->setVisible(shown);
    // An open list is registered to receive the back key, which ends in keyBackClicked and closes
    // it.
    if (shown) {
        WindowManagerOld::current().registerWindow(this);
    } else {
        WindowManagerOld::current().unregisterWindow(this);
    }
}

void SettingView::onLanguageMenuButtonPress(engine::Object* sender) {
    showLanguageMenu(false);
    // Tags 1 to 6 become 0 to 5. Tag 0 wraps round to a huge unsigned value and fails the same
    // check as 7 does.
    if (const size_t index = dynamic_cast<engine::Node&>(*sender).tag() - 1; index < kLanguageCount) {
        pendingLanguage_ = kLanguages[index].code;
    }
    // Picking the language in use asks nothing. Otherwise the pick waits for the answer, and
    // Settings stay unchanged until then.
    if (pendingLanguage_ != Settings::sharedInstance()->getLanguage()) {
        AlertBoxView::showAlertDefault(AlertPreset::ChangeLanguage, {this, &SettingView::alertHandler},
                                       kChangeLanguageTag);
    }
}

// The language is saved before the restart is requested, and the monitor is deactivated before the
// new login.
void SettingView::changeLanguage() {
    Settings::sharedInstance()->setLanguage(pendingLanguage_);
    Settings::sharedInstance()->saveSettings();
    const auto monitor = Router::sharedInstance()->getServerMonitor();
    monitor->disactivate();
    monitor->reloginHard(ServerMonitor::RESTART_REQUESTED);
}
