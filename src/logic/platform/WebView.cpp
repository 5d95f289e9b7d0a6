/*
 * Drives the single Java web view through a helper object that is fetched anew for each call.
 * Showing a view records it as the last used instance, which is where the page-finished callback
 * finds its delegate. Removal has two steps: the delegate is dropped at once, and the Java view
 * goes in a scheduled close, which a later show runs early if it is still pending.
 */
#include "logic/platform/WebView.h"

#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Java.h"
#include "logic/platform/JavaClasses.h"

namespace {

constexpr float kCloseDelaySeconds = 0.01f;

template <class Result = void, class... Args>
engine::Java::Outcome<Result> callHelper(const char* method, const Args&... args) {
    const engine::JavaObject helper =
        engine::Java::getObject(javaClass::kWebViewHelper, "getJavaActivity", "java/lang/Object");
    auto outcome = engine::Java::call<Result>(helper, javaClass::kWebViewHelper, method, args...);
    // The log names getJavaActivity when the helper came back null, and otherwise the method that
    // was asked for.
    if (!outcome) {
        engine::log("check call failed (jni:WebView::%s)", helper ? method : "getJavaActivity");
    }
    return outcome;
}

}  // namespace

void WebView::pageFinished() {
    engine::trace("nativePageFinish");
    if (_lastUsedInstance && _lastUsedInstance->delegate_) {
        _lastUsedInstance->delegate_->webViewDidFinishLoad();
    }
}

WebView::~WebView() {
    // Only the view shown last clears the pointer; the end of an older one must not cut the
    // current view off from its callbacks.
    if (_lastUsedInstance == this) {
        _lastUsedInstance = nullptr;
    }
}

void WebView::showWebView(const char* url, float x, float y, float width, float height) {
    // A removal that is still to come would take this view away in place of the earlier one.
    engine::Scheduler& scheduler = engine::Scheduler::instance();
    if (_lastUsedInstance && scheduler.isScheduledForTarget(&WebView::close, _lastUsedInstance)) {
        // Unscheduled first, so that the close runs once, here, and not again after the new view
        // is up.
        scheduler.unschedule(_lastUsedInstance, &WebView::close);
        _lastUsedInstance->close();
    }
    _lastUsedInstance = this;
    callHelper("displayWebView", static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
               static_cast<int32_t>(height));
    updateURL(url);
}

void WebView::updateURL(const char* url) {
    callHelper("updateUrl", url);
}

std::string WebView::getURL() const {
    return callHelper<std::string>("getUrl").value_or("");
}

void WebView::clearCache() {
    engine::trace("WebView::clearCache");
    callHelper("clearCache");
}

void WebView::removeWebView() {
    engine::trace("WebView::removeWebView");
    engine::Scheduler::instance().scheduleOnce(this, &WebView::close, kCloseDelaySeconds);
    // A page that finishes before the close finds no delegate to tell.
    delegate_ = nullptr;
}

void WebView::close() {
    engine::trace("WebView::close");
    callHelper("removeWebView");
}
