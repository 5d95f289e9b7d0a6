#pragma once

#include <string>

#include "logic/core/TextId.h"

/// What depends on the player's language before any language pack is there.
namespace LangUtils {

/// The file name of the language pack for the language in the settings.
std::string getLangBinName();
std::string getNewsBinName();
/// The built-in text that the loading screens fall back on; empty for an id that has none.
std::string getPredefinedLocString(TextId id);

}  // namespace LangUtils
