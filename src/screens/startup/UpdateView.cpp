/*
 * Builds the update prompt and handles its two buttons. OpenWindow() loads the layout, which binds
 * the members and then fills them in onLayoutLoaded(), and puts the result in a window over the
 * running scene. The settings decide between a required update and an optional one, and showForm()
 * lays out either.
 */
#include "screens/startup/UpdateView.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/net/Router.h"
#include "logic/net/ServerMonitor.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kUpdateText{40928993};
constexpr TextId kOkText{40175125};
constexpr TextId kRequiredText{40928997};
constexpr TextId kOptionalText{41933451};

// The window and both of its buttons share this priority.
constexpr int kTouchPriority = kFirstTouchPriority + 30;

}  // namespace

UpdateView* UpdateView::Load() {
    // Relies on registerStartup() having tied this layout name to the class.
    return loadLayout<UpdateView>("UpdateView");
}

AdvancedWindow* UpdateView::OpenWindow() {
    AdvancedWindow* window = AdvancedWindow::createWindow(Load(), kTouchPriority);
    // Without a close button, the player can answer only through the form's own buttons.
    window->getCloseButton()->setVisible(false);
    const engine::Size screen = engine::Director::instance().visibleSize();
    // On a 960 by 640 screen, a window 400 high is placed at {480, 120}.
    window->setPosition({screen.width / 2, (screen.height - window->contentSize().height) / 2});
    engine::Director::instance().runningScene()->addChild(window);
    return window;
}

// These names are the link to the layout and have to match it. onLayoutLoaded() uses the members
// without null checks.
void UpdateView::bind(engine::Binder& layout) {
    layout.member("buttonRefresh", refreshButton_);
    layout.member("buttonContinue", continueButton_);
    layout.member("labelHeader", headerLabel_);
    layout.member("labelDescription", descriptionLabel_);
    layout.member("layerMessage", messageLayer_);
    layout.selector("onButtonRefreshPress", &UpdateView::onButtonRefreshPress);
    layout.selector("onButtonContinuePress", &UpdateView::onButtonContinuePress);
}

void UpdateView::onLayoutLoaded() {
    for (engine::Button* button : {refreshButton_, continueButton_}) {
        button->setTouchPriority(kTouchPriority);
        button->setTitleFont(fonts::kLargeShadow);
    }
    refreshButton_->setTitle(locString(kUpdateText));
    continueButton_->setTitle(locString(kOkText));

    const Settings* settings = Settings::sharedInstance();
    // Tested first, so a required update wins when both conditions hold, and the continue button
    // stays hidden.
    if (settings->isCurrentVersionOutdated()) {
        showForm(locString(kRequiredText), "troll_local.png", false);
    } else if (settings->isNewVersionAvailable()) {
        showForm(locString(kOptionalText), "image_alert_03.png", true);
    }
    // Wrapping at the parent's width keeps a long translation within it.
    descriptionLabel_->setWrapWidth(descriptionLabel_->parent()->contentSize().width);
    descriptionLabel_->setAlignment(engine::TextAlign::Center);
}

void UpdateView::showForm(const std::string& description, const std::string& picture, bool mayContinue) {
    headerLabel_->setText(locString(kUpdateText));
    descriptionLabel_->setText(description);
    continueButton_->setVisible(mayContinue);
    if (mayContinue) {
        // Moves the refresh button as far to one side of its old place as the continue button is
        // on the other. With refresh at 300 and continue at 460, it goes to 140. Without a
        // continue button it stays put.
        refreshButton_->setPositionX(2 * refreshButton_->position().x - continueButton_->position().x);
    }
    engine::Sprite* sprite = ContentManager::current().sprite(picture);
    sprite->setPosition({messageLayer_->contentSize().width / 2, messageLayer_->contentSize().height / 2});
    messageLayer_->addChild(sprite);
}

void UpdateView::onButtonRefreshPress() {
    // Set before the store opens, as that may send the game to the background.
    Client::sharedInstance()->setReloginAfterForeGround(true);
    ApplicationMetrics::gotoStore();
}

void UpdateView::onButtonContinuePress() {
    // The setting is changed before the restart is requested.
    Settings::sharedInstance()->setIsShowNewVersion(false);
    Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::RESTART_REQUESTED);
}
