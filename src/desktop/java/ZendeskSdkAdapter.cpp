#include "desktop/java/Classes.h"
#include "logic/ports/Popups.h"

namespace desktop::java {

/// No help desk answers here: its buttons say so where they stand.
void defineZendeskSdkAdapter(engine::JavaTable& table, const JavaSideOptions&) {
    for (const char* method : {"showFaq", "showRequestsList", "createRequest"}) {
        table.define(javaClass::kHelpDesk, method, [] {
            Popups::get().showMessage("The help desk is not available on the desktop", engine::kWhite);
        });
    }
}

}  // namespace desktop::java
