/*
 * Shows a web page in a window over the running scene. Load builds the window and adds it to the
 * scene, and setUrl, which needs that window for its geometry, then starts the page under a
 * spinner. The load callbacks end the waiting with the page or an error text. Leaving the scene
 * removes the web view and resumes the modal view.
 */
#include "screens/settings/BrowserView.h"

#include "engine/base/Log.h"
#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/TouchPriority.h"
#include "ui/widget/progress/SpinnerComponent.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/ModalView.h"

namespace {

constexpr TextId kWaitText{10126039};
constexpr TextId kErrorText{10892};
constexpr int kCloseButtonPriority = kFirstTouchPriority + 79;

}  // namespace

BrowserView* BrowserView::Load() {
    auto* view = loadLayout<BrowserView>("BrowserView");
    engine::Director& director = engine::Director::instance();

    view->window_ = AdvancedWindow::createWindow(view, kLastTouchPriority, view->contentSize());
    view->window_->getCloseButton()->setTouchPriority(kCloseButtonPriority);
    view->window_->getCloseButton()->addHandler(view, &BrowserView::onBrowserButtonClosePress);
    view->window_->setPosition({director.visibleSize().width / 2, 0});

    view->modalView_ = GraphicUtils::ModalView::create(view, kWindowTouchPriority);
    // The modal view's out event uses the same handler as the close button, so both ways of
    // closing end alike.
    view->modalView_->setOnOut({view, &BrowserView::onBrowserButtonClosePress, engine::Control::kTouchUpInside});
    director.runningScene()->addChild(view->window_);
    return view;
}

BrowserView::~BrowserView() {
    dropWebView();
}

void BrowserView::bind(engine::Binder& layout) {
    layout.member("webRect", webRect_);
    layout.member("spinner", spinner_);
    layout.member("errorLabel", errorLabel_);
    layout.member("labelWait", labelWait_);
}

void BrowserView::onLayoutLoaded() {
    labelWait_->setText(locString(kWaitText));
}

void BrowserView::setUrl(const std::string& url) {
    // A web view from an earlier call is removed first, so there is at most one.
    dropWebView();
    webView_ = engine::makeRef<WebView>();
    // Set before loading starts, so that the result is reported to this view.
    webView_->setDelegate(this);

    const float pointsPerPixel = GraphicUtils::LayoutHelper::sharedInstance()->getScaleDPI();
    const auto [width, height] = webRect_->contentSize();
    // The window is centred on its x position, so half its width is subtracted. With the window at
    // 500, 800 wide, and webRect at 20, left is 500 - 400 + 20 = 120; at pointsPerPixel 2 the web
    // view gets 60.
    const float left = webRect_->position().x + window_->position().x - window_->contentSize().width / 2;
    // The scene counts y from the bottom and the web view from the top: with a height of 600, y 50
    // and a rectangle 400 high, top is 150.
    const float top = engine::Director::instance().visibleSize().height - webRect_->position().y - height;
    webView_->showWebView(url.c_str(), left / pointsPerPixel, top / pointsPerPixel, width / pointsPerPixel,
                          height / pointsPerPixel);

    spinner_->setVisible(true);
    spinner_->playAnimation();
    errorLabel_->setText("");
    webRect_->setVisible(false);
}

void BrowserView::webViewDidFinishLoad() {
    // Only a successful load shows webRect; after an error it stays hidden behind the error text.
    webRect_->setVisible(true);
    endWaiting("");
}

void BrowserView::webViewDidFinishLoadWithError() {
    engine::trace("[BrowserView] error");
    endWaiting(locString(kErrorText));
}

// Common end of both outcomes; an empty string clears the error label.
void BrowserView::endWaiting(const std::string& error) {
    spinner_->setVisible(false);
    spinner_->stopAnimation();
    labelWait_->setVisible(false);
    errorLabel_->setText(error);
}

void BrowserView::onBrowserButtonClosePress() {
    if (window_) {
        window_->removeFromParent();
    }
}

void BrowserView::onExit() {
    Layer::onExit();
    dropWebView();
    // The field is emptied before resume is called, so a repeated exit does not resume twice.
    if (const auto modal = std::exchange(modalView_, nullptr)) {
        modal->resume();
    }
}

void BrowserView::dropWebView() {
    // Does nothing when there is no web view, so setUrl, onExit and the destructor can all call it
    // in any order.
    if (const auto webView = std::exchange(webView_, nullptr)) {
        webView->removeWebView();
    }
}
