#pragma once

#include <string>

#include "engine/base/Object.h"

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;

    virtual void webViewDidFinishLoad() {}
    /// The Java side reports no errors, so `WebView` never calls this.
    virtual void webViewDidFinishLoadWithError() {}
};

/// The device's own web view, laid over the scene. The Java side has only one, which belongs to whoever showed it last.
class WebView : public engine::Object {
public:
    /// Tells the delegate of the view that was shown last.
    static void pageFinished();

    ~WebView() override;

    /// The rectangle is in pixels from the screen's upper left corner.
    void showWebView(const char* url, float x, float y, float width, float height);
    void updateURL(const char* url);
    /// Empty when the Java side cannot tell.
    std::string getURL() const;
    void clearCache();
    /// Forgets the delegate at once, and takes the view off the screen a moment later.
    void removeWebView();

    /// Not owned.
    WebViewDelegate* getDelegate() const { return delegate_; }
    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }

private:
    void close();

    static inline WebView* _lastUsedInstance = nullptr;

    WebViewDelegate* delegate_ = nullptr;
};
