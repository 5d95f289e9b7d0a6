#include "desktop/java/Classes.h"
#include "engine/base/Log.h"

namespace desktop::java {

void defineZendeskSdkAdapter(engine::JavaTable& table, const JavaSideOptions&) {
    for (const char* method : {"showFaq", "showRequestsList", "createRequest"}) {
        table.define(javaClass::kHelpDesk, method,
                     [] { engine::log("The help desk is not available on the desktop"); });
    }
}

}  // namespace desktop::java
