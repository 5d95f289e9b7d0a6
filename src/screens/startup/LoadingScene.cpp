/*
 * Builds the start-up splash in a scene of its own, shows load progress, text and tips on it, and
 * can turn it into a maintenance screen. Creating the layer silences sound and clears any scene
 * transition, so that a restart begins from a known state. Loading the layout then sets the
 * widgets to their empty look, and entering the scene schedules the signal that the screen is up.
 * Alerts shown over the screen report back by tag, and most of those tags end in a new login
 * through the server monitor.
 */
#include "screens/startup/LoadingScene.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/content/ShaderCollection.h"
#include "logic/model/Client.h"
#include "logic/net/Router.h"
#include "logic/net/ServerMonitor.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/SoundMgr.h"
#include "logic/ports/Session.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/startup/LoadingView.h"
#include "screens/startup/widgetBuildInfo.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

using engine::Director;

namespace {

constexpr int kLayerTag = 8000;
constexpr int kBuildInfoZOrder = 100;
constexpr float kBuildInfoDrop = 100;
// The bar is drawn at least this full, as a share of the width of its background.
constexpr float kLeastProgress = 0.1f;
constexpr float kTipsWidthShare = 0.9f;

// The alert tags beside those of `Session`.
constexpr int kResetAndAuthorizeTag = 8;
// Shares one switch in `alertHandler` with the tags of `Session`, so a value equal to one handled
// there would not compile.
constexpr int kBackgroundTag = -100;

/// The first and the last tip come half as often again as the others.
size_t drawTipIndex(size_t count) {
    const float share = static_cast<float>(engine::Random::next()) * 0x1p-31f;
    // Stretches the share over one more than the count and shifts it by half, so that both ends
    // get an extra half. With 4 tips the position runs from -0.5 to 4.5: below 1 gives tip 0, then
    // one unit each for tips 1 and 2, and from 3 up gives tip 3, which is 30, 20, 20 and 30
    // percent.
    const double position = share * static_cast<float>(count + 1) - 0.5;
    // The lower clamp comes before the cast, because converting a negative number of -1 or less to
    // an unsigned type is undefined and the range should not depend on rounding. The upper one
    // folds the last half unit back. `count` must not be zero, or `count - 1` would wrap.
    return std::min(static_cast<size_t>(std::max(position, 0.0)), count - 1);
}

}  // namespace

LoadingScene* LoadingScene::show() {
    auto* layer = loadLayout<LoadingScene>("screenStart");
    const engine::Size window = Director::instance().windowSize();
    const engine::Size size = layer->contentSize();
    layer->setTag(kLayerTag);
    // Centres by halving what is left over: a layer 800 wide in a window of 1000 is placed at 100.
    // A layer larger than the window gets a negative offset and overhangs evenly.
    layer->setPosition({(window.width - size.width) / 2, (window.height - size.height) / 2});

    auto* scene = engine::create<engine::Scene>();
    scene->addChild(layer);
    engine::trace("Preloader show");
    Director::instance().runScene(scene);
    return layer;
}

bool LoadingScene::init() {
    if (!Layer::init()) {
        return false;
    }
    SoundMgr::sharedInstance()->stopAll();
    // Also disowns a transition screen left from before a restart: its delayed loader finds that
    // it is no longer the current screen and builds nothing.
    LoadingView::reset();
    return true;
}

void LoadingScene::bind(engine::Binder& layout) {
    layout.member("labelProgress", progressLabel_);
    layout.member("spriteSplashScreen", splash_);
    layout.member("labelMaintanence", maintenanceLabel_);
    layout.member("spriteTipsBackground", tipsBackground_);
    layout.member("labelTips", tipsLabel_);
    layout.member("spriteProgressBack", progressBack_);
    layout.member("spriteProgressFill", progressFill_);
    layout.member("nodeScreenCenter", screenCenter_);
}

void LoadingScene::onLayoutLoaded() {
    progressLabel_->setText("");
    tipsBackground_->setVisible(false);
    tipsLabel_->setText("");
    // The wrap width follows the tip background, so a background 600 wide gives lines of up to 540
    // and leaves a margin at the sides.
    tipsLabel_->setWrapWidth(kTipsWidthShare * tipsBackground_->contentSize().width);
    tipsLabel_->setAlignment(engine::TextAlign::Center);
    progressBack_->setVisible(true);
    progressFill_->setVisible(true);
    updateScale();
    addBuildInfoWidget();
    setProgressView(kLeastProgress);
}

void LoadingScene::updateScale() {
    // Fits the height alone: a layout 768 high in a window of 1536 is doubled, and its width
    // follows whether or not it matches the window.
    setScale(Director::instance().windowSize().height / contentSize().height);
}

void LoadingScene::addBuildInfoWidget() {
    auto* widget = loadLayout<widgetBuildInfo>("widgetBuildInfo");
    widget->setPosition({0, contentSize().height - scaled(kBuildInfoDrop)});
    widget->setAnchor({0, 1});
    // The anchor at the top left corner counts for the position only when it is not ignored.
    widget->setIgnoresAnchor(false);
    widget->widgetInit();
    addChild(widget, kBuildInfoZOrder);
}

void LoadingScene::onEnter() {
    Layer::onEnter();
    // Scheduled instead of emitted here, so that listeners start their work after this call has
    // returned and not in the middle of entering the scene.
    scheduleOnce(&LoadingScene::signalShowComplete, Director::instance().frameInterval());
}

void LoadingScene::showDescription(const std::string& text) {
    progressLabel_->setText(text);
}

void LoadingScene::setProgressView(float fraction) {
    const engine::Size full = progressBack_->contentSize();
    // Measured against the background on each call, so the result does not depend on earlier
    // calls. On a background 400 wide, 0.05 is raised to 0.1 and gives 40, while 0.5 gives 200.
    // Only the lower end is clamped; the caller keeps the fraction at 1 or below.
    progressFill_->setContentSize({full.width * std::max(fraction, kLeastProgress), full.height});
}

void LoadingScene::showRandomTips() {
    const std::vector<int64_t>& tips = StaticData::current().getTipsLocId();
    // Without tips the background stays hidden, and `drawTipIndex` is never asked to choose from
    // nothing.
    if (!tips.empty()) {
        tipsLabel_->setText(locString(TextId{tips[drawTipIndex(tips.size())]}));
        tipsBackground_->setVisible(true);
    }
}

void LoadingScene::showMaintenance(const std::string& text) {
    maintenanceLabel_->setText(text);
    // The text is set at once, but the change of look runs from the scheduler, outside the
    // caller's own work.
    scheduleOnce(&LoadingScene::showMaintenanceLook);
}

void LoadingScene::showMaintenanceLook() {
    Router::sharedInstance()->getServerMonitor()->disactivate();

    // Under the saturation program green is the saturation and blue the brightness.
    if (engine::ShaderProgram* program = ShaderCollection::current().getProgramm(ShaderCollection::SATURATION)) {
        splash_->setShader(program);
        splash_->setColor({0, 0, 255});
    } else {
        splash_->setColor({166, 166, 166});
    }
    using engine::action::tintTo;
    // With the shader, green stays 0, so the picture is grey from the start; only the brightness
    // moves, from 255 to 220 in half a second and on to 127 in one more.
    splash_->runAction(engine::action::sequence({tintTo(0.5f, {0, 0, 220}), tintTo(1, {0, 0, 127})}));

    maintenanceLabel_->setVisible(true);
    for (Node* node :
         std::initializer_list<Node*>{progressLabel_, progressBack_, progressFill_, tipsBackground_, tipsLabel_}) {
        node->setVisible(false);
    }
}

void LoadingScene::alertHandler(int tag) {
    ServerMonitor* monitor = Router::sharedInstance()->getServerMonitor();
    switch (tag) {
    case Session::kRestart:
        monitor->reloginHard(ServerMonitor::RESTART_REQUESTED);
        break;
    case Session::kQuit:
        Director::instance().quit();
        break;
    case Session::kResetCredentials:
    case kResetAndAuthorizeTag:
        // The stored user and the last login code are cleared before the login starts, so that it
        // does not run with the old ones. Both tags share these steps and differ only in the
        // reason given to the monitor.
        Client::sharedInstance()->resetUserInfo();
        GameServer::sharedInstance()->setLastLoginCode(cm::OK);
        monitor->reloginHard(tag == kResetAndAuthorizeTag ? ServerMonitor::CREDENTIALS_RESET
                                                          : ServerMonitor::RESTART_REQUESTED);
        break;
    case kBackgroundTag:
        ApplicationMetrics::sendToBackground();
        break;
    }
}
