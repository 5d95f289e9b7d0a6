#include "app/native/Natives.h"
#include "desktop/java/Classes.h"
#include "logic/ports/Popups.h"

namespace desktop::java {

/// There is no web view here: every page ends at once on an error address, as a refused sign-in does.
void defineWebViewHelper(engine::JavaTable& table, const JavaSideOptions&) {
    using javaClass::kWebViewHelper;
    table.defineObject(kWebViewHelper, "getJavaActivity", "java/lang/Object");
    table.defineInstance(kWebViewHelper, "displayWebView", [](int32_t, int32_t, int32_t, int32_t) {
        Popups::get().showMessage("Web pages are not available on the desktop", engine::kWhite);
    });
    table.defineInstance(kWebViewHelper, "updateUrl", [](const std::string&) { native::pageFinish(); });
    table.defineInstance(kWebViewHelper, "getUrl", [] { return std::string("about:blank?error=no_web_view"); });
    table.defineInstance(kWebViewHelper, "removeWebView", [] {});
    table.defineInstance(kWebViewHelper, "clearCache", [] {});
}

}  // namespace desktop::java
