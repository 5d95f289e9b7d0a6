#include "app/native/Natives.h"
#include "desktop/java/Classes.h"
#include "engine/base/Log.h"

namespace desktop::java {

/// Always signed out.
void defineFacebookSdkAdapter(engine::JavaTable& table, const JavaSideOptions&) {
    table.define(javaClass::kFacebook, "checkApiAccess", [] {});
    table.define(javaClass::kFacebook, "loginIfNeeded",
                 [] { engine::log("Facebook is not available on the desktop"); });
    table.define(javaClass::kFacebook, "logoutIfNeeded", native::facebookLogout);
}

}  // namespace desktop::java
