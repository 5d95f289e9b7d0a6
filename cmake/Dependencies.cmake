find_package(PkgConfig REQUIRED)
find_package(Protobuf REQUIRED)
find_package(JNI REQUIRED COMPONENTS JVM)

pkg_check_modules(EngineLibraries REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer glesv2 freetype2 pugixml)
pkg_check_modules(GameLibraries REQUIRED IMPORTED_TARGET libcurl zlib RapidJSON)
