#pragma once

// RapidJSON, which is to be included through this header only. Its iterator class is ambiguous in C++20, and its stack
// adds to a null pointer to find out that it has no room yet.
#define RAPIDJSON_NOMEMBERITERATORCLASS
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#pragma clang attribute pop
