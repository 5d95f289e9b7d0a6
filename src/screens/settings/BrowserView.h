#pragma once

#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/platform/WebView.h"

namespace engine {
class Label;
}

namespace GraphicUtils {
class ModalView;
}

class AdvancedWindow;
class SpinnerComponent;

/// A modal window around the device's web view, with a spinner until the first page has loaded.
class BrowserView : public engine::Layer, public engine::LayoutOwner, public WebViewDelegate {
public:
    bool init() override { return true; }
    /// Opens the window over the running scene.
    static BrowserView* Load();

    ~BrowserView() override;

    void setUrl(const std::string& url);
    void onBrowserButtonClosePress();

    void webViewDidFinishLoad() override;
    void webViewDidFinishLoadWithError() override;
    void onExit() override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void endWaiting(const std::string& error);
    void dropWebView();

    engine::Ref<engine::Layer> webRect_;
    engine::Ref<SpinnerComponent> spinner_;
    engine::Ref<engine::Label> errorLabel_;
    engine::Ref<engine::Label> labelWait_;
    AdvancedWindow* window_ = nullptr;
    engine::Ref<WebView> webView_;
    engine::Ref<GraphicUtils::ModalView> modalView_;
};
