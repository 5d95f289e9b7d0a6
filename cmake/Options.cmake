set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

# Library and programs get the same code generation flags, or they could not share a precompiled header.
add_compile_options(-fPIC -pthread "SHELL:-Xclang -fno-pch-timestamp" -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
# Inline functions stay out of the library's exports: whoever calls one compiles it.
string(APPEND CMAKE_CXX_FLAGS " -fvisibility-inlines-hidden")
add_link_options(-fuse-ld=mold -pthread)

# Link this to compile as the project's own code: strict warnings, includes from src/, the preset's sanitizers.
add_library(vorn-options INTERFACE)
target_include_directories(vorn-options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(vorn-options INTERFACE
    -Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-overloaded-virtual)
if(VORN_SANITIZERS)
    # The shared runtime lets the library be linked with every symbol resolved.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-runtime-dir
        OUTPUT_VARIABLE sanitizer_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    target_compile_options(vorn-options INTERFACE
        -fsanitize=${VORN_SANITIZERS} -fno-sanitize-recover=all -fno-sanitize=vptr,function -fno-omit-frame-pointer)
    target_link_options(vorn-options INTERFACE
        -fsanitize=${VORN_SANITIZERS} -shared-libsan LINKER:-rpath,${sanitizer_runtime})
    if(VORN_SANITIZERS MATCHES "thread")
        target_sources(vorn-options INTERFACE
            $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${PROJECT_SOURCE_DIR}/cmake/StartRaceChecks.cpp>)
    endif()
endif()
if(VORN_FUZZ)
    if(NOT VORN_SANITIZERS)
        message(FATAL_ERROR "The fuzzers need VORN_SANITIZERS, as the fuzz preset sets it")
    endif()
    # Coverage for the fuzzer to steer by; only the fuzzers themselves link its driver.
    target_compile_options(vorn-options INTERFACE -fsanitize=fuzzer-no-link)
endif()

set(VORN_STANDARD_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <deque> <functional> <list> <map> <memory> <mutex>
    <optional> <set> <span> <sstream> <string> <string_view> <unordered_map> <unordered_set> <utility> <variant>
    <vector>)

# vorn_glob(VARIABLE FOLDER...): every source file below the folders.
function(vorn_glob variable)
    list(TRANSFORM ARGN APPEND /*.cpp)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# vorn_use_messages(TARGET): compiles the target as the project's own code, with the precompiled standard library and
# generated messages. Their code comes from linking either `vorn-library` or `vorn-messages`, never both.
function(vorn_use_messages target)
    target_link_libraries(${target} PUBLIC vorn-options vorn-message-headers)
    target_precompile_headers(${target} REUSE_FROM vorn-pch)
endfunction()
