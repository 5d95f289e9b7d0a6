#include "app/native/Natives.h"
#include "desktop/java/Classes.h"
#include "logic/ports/Popups.h"

namespace desktop::java {

/// Always signed out: a login is answered as a logout, so that no one waits for it.
void defineFacebookSdkAdapter(engine::JavaTable& table, const JavaSideOptions&) {
    table.define(javaClass::kFacebook, "checkApiAccess", [] {});
    table.define(javaClass::kFacebook, "loginIfNeeded", [] {
        Popups::get().showMessage(noSignInText("Facebook"), engine::kWhite);
        native::facebookLogout();
    });
    table.define(javaClass::kFacebook, "logoutIfNeeded", native::facebookLogout);
}

}  // namespace desktop::java
