/*
 * Ties the table of Java answers to the lifetime of one object. The constructor sets the data
 * folder, lets each class define its methods, and only then makes the full table the backend of
 * the bridge; the destructor takes it away again.
 */
#include "desktop/java/JavaSide.h"

#include <stdexcept>

#include <sys/stat.h>

#include "desktop/java/Classes.h"
#include "engine/platform/Files.h"

namespace desktop {
namespace {

constexpr const char* kPrivateFolder = "device/";

}  // namespace

JavaSide::JavaSide(JavaSideOptions options) {
    // Has to come before the class functions, since some of them open private files below the
    // writable path while they define their methods.
    if (!engine::Files::setWritablePath(options.dataDir)) {
        throw std::runtime_error("cannot create the data folder " + options.dataDir);
    }
    engine::Files::removeStaleTemporaries(engine::Files::writablePath() + kPrivateFolder);
    for (java::DefineClass* define : java::kClasses) {
        define(*table_, options);
    }
    engine::Java::setBackend(table_);
}

JavaSide::~JavaSide() {
    engine::Java::setBackend(nullptr);
}

std::string java::privateFile(const std::string& name) {
    // The parts are joined without a separator, so the writable path has to end in a slash.
    const std::string folder = engine::Files::writablePath() + kPrivateFolder;
    ::mkdir(folder.c_str(), 0700);
    return folder + name;
}

}  // namespace desktop
