#include "desktop/java/Classes.h"

namespace desktop::java {

// The desktop has no crash reporter, and a killed process is no reason to open the support window.
void defineSystemData(engine::JavaTable& table, const JavaSideOptions&) {
    table.define(javaClass::kSystemData, "hasCrashInPreviousSession", [] { return false; });
}

}  // namespace desktop::java
