find_package(PkgConfig REQUIRED)
find_package(Protobuf REQUIRED)
find_package(JNI REQUIRED COMPONENTS JVM)

pkg_check_modules(EngineLibraries REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer glesv2 freetype2 pugixml)
# Only the engine reads PNGs itself, so only its sources see the decoder's headers.
pkg_check_modules(Png REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(GameLibraries REQUIRED IMPORTED_TARGET libcurl libcrypto zlib RapidJSON)

# SDL2_mixer's flags carry a feature macro of its MIDI library, which would clash with the precompiled headers.
get_target_property(engine_flags PkgConfig::EngineLibraries INTERFACE_COMPILE_OPTIONS)
list(FILTER engine_flags EXCLUDE REGEX "^-D_(XOPEN|DEFAULT)_SOURCE")
set_target_properties(PkgConfig::EngineLibraries PROPERTIES INTERFACE_COMPILE_OPTIONS "${engine_flags}")
