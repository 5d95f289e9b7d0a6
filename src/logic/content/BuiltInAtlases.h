#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kAtlasPrefix = "graphics_active_";

/// The names under which the application may ship atlases, in the order of their registration.
std::vector<std::string> builtInAtlases();
