#pragma once

#include <string>
#include <string_view>

#include "logic/core/TextId.h"

/// What depends on the player's language before any language pack is there.
namespace LangUtils {

/// The file name of the language pack for the player's language, as the settings hold it.
std::string getLangBinName(std::string_view language);
/// `platform` is one of `pb::user::PLATFORM`.
std::string getNewsBinName(int platform);
/// The built-in text that the loading screens fall back on; empty for an id that has none.
std::string getPredefinedLocString(TextId id, std::string_view language);

}  // namespace LangUtils
