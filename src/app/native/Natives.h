#pragma once

/// What the Java side can ask of the library, in plain C++. Each function may be called on any thread and only posts
/// its effect to the main thread. The exported JNI functions convert their arguments and call these; the desktop's Java
/// side calls them directly.
namespace native {

/// The device is short of memory.
void clearCache();

}  // namespace native
