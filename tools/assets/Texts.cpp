/*
 * Validates the text tables and keeps nothing: it returns quietly or throws at the first bad line.
 * Files are visited in sorted order, which decides which definition counts as the first.
 */
#include "Texts.h"

#include <charconv>
#include <sstream>

#include <utf8cpp/utf8.h>

namespace assets {

void checkTexts(const fs::path& sources) {
    struct Definition {
        Place place;
        std::string text;
    };
    std::map<int64_t, Definition> definitions;

    for (const fs::path& file : listFiles(sources / "texts", ".tsv")) {
        std::istringstream lines(readFile(file));
        Place place{file, 0};
        for (std::string line; std::getline(lines, line);) {
            ++place.line;
            if (line.empty() || line.starts_with('#')) {
                continue;
            }
            int64_t id = 0;
            const auto [end, error] = std::from_chars(line.c_str(), line.c_str() + line.size(), id);
            // Parsing stops at the first character after the digits, which must be the tab. On a
            // line with nothing but an id, `end` points at the terminating null.
            if (error != std::errc() || *end != '\t' || !utf8::is_valid(line)) {
                throw SourceError(place, "expected an id, a tab and a UTF-8 text");
            }
            const std::string text = end + 1;
            // emplace() leaves an existing entry alone, so a repeated id is compared with its
            // first text, and an exact repeat passes.
            const Definition& first = definitions.emplace(id, Definition{place, text}).first->second;
            if (first.text != text) {
                throw SourceError(place,
                                  "text " + std::to_string(id) + " is \"" + first.text + "\" at " + first.place.str());
            }
        }
    }
}

}  // namespace assets
