/*
 * Lowercases UTF-8 text one code point at a time and passes malformed bytes through unchanged.
 */
#include <clocale>
#include <cwctype>
#include <iterator>

#include <utf8cpp/utf8.h>

#include "desktop/java/Classes.h"

namespace desktop::java {
namespace {

std::string toLowerCase(const std::string& text) {
    // Made once and kept. It is null where the system has no such locale, and the process's
    // current locale then decides the case mapping.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    std::string lowered;
    for (auto next = text.begin(); next != text.end();) {
        // Bounds the valid run first, since utf8::next throws on malformed input.
        const auto validEnd = utf8::find_invalid(next, text.end());
        while (next != validEnd) {
            const std::wint_t character = utf8::next(next, validEnd);
            utf8::append(unicode ? towlower_l(character, unicode) : std::towlower(character),
                         std::back_inserter(lowered));
        }
        if (next != text.end()) {
            // Copies one bad byte and scans again after it, so the text behind it is still
            // lowercased.
            lowered += *next++;
        }
    }
    return lowered;
}

}  // namespace

void defineNativeString(engine::JavaTable& table, const JavaSideOptions&) {
    table.define(javaClass::kNativeString, "toLowerCase", toLowerCase);
}

}  // namespace desktop::java
