// Linked into every program of a build with race checks.

extern "C" void __tsan_init();

/// The shared race-check runtime starts in a library constructor, and some libraries that start before it already
/// allocate. A program's pre-initialisers run before any library's constructor.
[[gnu::section(".preinit_array"), gnu::used]] static void (*const startRaceChecks)() = __tsan_init;
