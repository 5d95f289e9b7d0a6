/*
 * Opens the network's sign-in page in a web view over a window with a spinner, and checks the
 * address after each page load. An address with an error, a code or a token settles the attempt:
 * the result is delivered at once and the browser closes shortly after. Load errors, the close
 * button and the destructor also end in `closeBrowser`, which reports `CODE_CLOSED`. `webView_`
 * and `browser_` are set together and cleared together.
 */
#include "screens/social/SocialStrategyOAuth.h"

#include <limits>
#include <optional>

#include "engine/base/Log.h"
#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/ServiceSettings.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/social/SocialWindows.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/progress/SpinnerComponent.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kLoadingText{10126039};
constexpr float kCloseDelaySeconds = 0.01f;
constexpr float kSpinnerHeight = 44;

/// The value of the first parameter of exactly that name, in the address's query or fragment.
std::optional<std::string> findParameter(const std::string& url, const std::string& name) {
    // The equals sign makes the match exact: looking for "error" does not find
    // "error_description=x".
    const std::string prefix = name + '=';
    // Walks from separator to separator. In "blank.html#access_token=ab&user_id=7" the first pair
    // is "access_token=ab", which gives "ab" for that name. Values are returned as they stand,
    // without percent-decoding.
    for (size_t mark = url.find_first_of("?#"); mark != std::string::npos;) {
        const size_t start = mark + 1;
        mark = url.find_first_of("&#", start);
        // In the last pair `mark` is `npos`, and `substr` then takes the rest of the address.
        const std::string pair = url.substr(start, mark - start);
        if (pair.starts_with(prefix)) {
            return pair.substr(prefix.size());
        }
    }
    return std::nullopt;
}

std::string clientIdOf(go::AuthProvider provider) {
    std::string clientId;
    for (const auto& [id, entry] : StaticData::current().getAuthPrividerDataMap()) {
        if (entry.ap() == provider) {
            // The loop does not stop at a match, so the last entry for the provider wins.
            clientId = entry.clientid();
        }
    }
    return clientId;
}

}  // namespace

SocialStrategyOAuth::SocialStrategyOAuth() : SocialStrategy(go::AP_BASE) {}

SocialStrategyOAuth::~SocialStrategyOAuth() {
    closeBrowser();
}

void SocialStrategyOAuth::Login() {
    // One browser at a time: another press while the page is open is ignored.
    if (browser_) {
        return;
    }
    const engine::Size screen = engine::Director::instance().visibleSize();
    openBrowser(signInAddress(), {{0, 0}, {screen.width, screen.height - scaled(10)}});
}

std::string SocialStrategyOAuth::signInAddress() const {
    const ServiceSettings& services = ServiceSettings::get();
    switch (getProvider()) {
    case go::AP_VK:
        return services.vkOAuthHost + "/authorize?client_id=" + clientIdOf(go::AP_VK) +
               "&scope=notify&redirect_uri=" + services.vkOAuthHost + "/blank.html&display=popup&v=5.107";
    case go::AP_OK: {
        // Debug mode swaps the client id and the redirect address together; the VK address has no
        // such variant.
        const bool debug = ApplicationMetrics::isDebugMode();
        return services.okOAuthHost +
               "/oauth/authorize?client_id=" + (debug ? services.okDebugClientId : clientIdOf(go::AP_OK)) +
               "&scope=SET_STATUS;PHOTO_CONTENT;VALUABLE_ACCESS&redirect_uri=" +
               (debug ? services.okDebugRedirectUrl : services.okRedirectUrl) + "&response_type=code&layout=w";
    }
    default:
        engine::trace("[SocialStrategyOAuth] provider:%s don't supported by this SocialStrategy",
                      go::AuthProvider_Name(getProvider()).c_str());
        return {};
    }
}

void SocialStrategyOAuth::openBrowser(const std::string& url, engine::Rect area) {
    const engine::Size screen = engine::Director::instance().visibleSize();
    const float pointsPerPixel = GraphicUtils::LayoutHelper::sharedInstance()->getScaleDPI();
    webView_ = engine::makeRef<WebView>();
    webView_->clearCache();
    // The delegate is in place before loading starts, so that no load event is missed.
    webView_->setDelegate(this);
    // The web view measures from the top of the screen, the layout from the bottom. With a screen
    // 600 high, an area up to 590 and a scale of 1, the page starts at 600 - 590 + 20 = 30 and is
    // 560 high, leaving 10 at the bottom of the window.
    webView_->showWebView(url.c_str(), (area.minX() + scaled(15)) / pointsPerPixel,
                          (screen.height - area.maxY() + scaled(20)) / pointsPerPixel,
                          (area.size.width - scaled(30)) / pointsPerPixel,
                          (area.size.height - scaled(30)) / pointsPerPixel);

    browser_ = AdvancedWindow::createWithSize(area.size, std::numeric_limits<int>::max());
    browser_->getCloseButton()->setTouchPriority(kSocialButtonPriority);
    browser_->getCloseButton()->addHandler(this, &SocialStrategyOAuth::onBrowserButtonClosePress);
    browser_->setBackgroundTexture("chat_textura_bg.png", AdvancedWindow::FILL_UNCHANGED);
    browser_->setPosition({screen.width / 2, 0});

    const engine::Point centre = browser_->contentSize().center();
    SpinnerComponent* spinner = SpinnerComponent::Load();
    spinner->setPosition(centre);
    browser_->addChild(spinner);
    auto* label = engine::create<engine::Label>(locString(kLoadingText), fonts::kLargeShadow);
    label->setPosition({centre.x, centre.y - kSpinnerHeight - label->contentSize().height});
    browser_->addChild(label);

    engine::Director::instance().runningScene()->addChild(browser_);
    spinner->playAnimation();
}

void SocialStrategyOAuth::webViewDidFinishLoad() {
    // The web view is gone once the browser has been closed, and a late event then has nothing to
    // read.
    if (webView_) {
        oauthParser(webView_->getURL());
    }
}

void SocialStrategyOAuth::webViewDidFinishLoadWithError() {
    // Delivering the error can make the owner drop this strategy, which must live until
    // `closeBrowser` has run.
    keepUntilFrameEnd();
    deliver(CODE_ERROR);
    closeBrowser();
}

void SocialStrategyOAuth::oauthParser(const std::string& url) {
    const bool failed = findParameter(url, "error").has_value();
    const auto code = findParameter(url, "code");
    // A code is preferred to a token, and an error outweighs both. An address with none of them is
    // a step on the way, such as the login form, and the browser stays open.
    const auto secret = code ? code : findParameter(url, "access_token");
    if (!failed && !secret) {
        return;
    }
    keepUntilFrameEnd();
    hasResult_ = true;
    if (failed) {
        deliver(CODE_ERROR);
    } else {
        deliver(CODE_SUCCESS, *secret);
    }
    // The browser is closed from the scheduler, after this load event has returned.
    engine::Scheduler::instance().scheduleOnce(this, &SocialStrategyOAuth::update, kCloseDelaySeconds);
}

void SocialStrategyOAuth::update() {
    // `closeBrowser` clears the flag, so if the player closes the browser before the delay is
    // over, this call leaves a newly opened one alone.
    if (hasResult_) {
        closeBrowser();
    }
}

void SocialStrategyOAuth::onBrowserButtonClosePress() {
    keepUntilFrameEnd();
    closeBrowser();
}

void SocialStrategyOAuth::closeBrowser() {
    hasResult_ = false;
    // The field is emptied before anything is reported, so a nested or repeated call returns early
    // and `CODE_CLOSED` is sent once per browser. The local reference keeps the window alive until
    // it is removed below.
    const engine::Ref<AdvancedWindow> browser = std::exchange(browser_, nullptr);
    if (!browser) {
        return;
    }
    std::exchange(webView_, nullptr)->removeWebView();
    deliver(CODE_CLOSED);
    browser->removeFromParent();
}
