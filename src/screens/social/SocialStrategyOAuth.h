#pragma once

#include "engine/base/Geometry.h"
#include "logic/platform/WebView.h"
#include "logic/platform/social/SocialStrategy.h"

class AdvancedWindow;

/// Signs in to VK or Odnoklassniki on their own page, in a web view, and reads the result from the address to which
/// that page redirects. Every browser that it opens ends in one `CODE_CLOSED`.
class SocialStrategyOAuth : public SocialStrategy, public WebViewDelegate {
public:
    SocialStrategyOAuth();
    ~SocialStrategyOAuth() override;

    void Login() override;

    void webViewDidFinishLoad() override;
    void webViewDidFinishLoadWithError() override;

private:
    std::string signInAddress() const;
    void openBrowser(const std::string& url, engine::Rect area);
    void oauthParser(const std::string& url);
    void update();
    void onBrowserButtonClosePress();
    void closeBrowser();

    engine::Ref<WebView> webView_;
    engine::Ref<AdvancedWindow> browser_;
    bool hasResult_ = false;
};
