#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace assets {

namespace fs = std::filesystem;

/// A line of a source file.
struct Place {
    fs::path file;
    int line = 0;

    std::string str() const { return file.string() + ":" + std::to_string(line); }
};

/// A mistake in the sources, worded as a compiler would word it.
struct SourceError : std::runtime_error {
    SourceError(const Place& place, const std::string& message)
        : std::runtime_error(place.str() + ": error: " + message) {}
};

struct Row {
    Place place;
    std::vector<std::string> words;
};

/// One ingredient of a picture or a sound: `kind argument... key=value...`.
/// Options are taken out as they are read, so that a misspelt one is left over for finish() to report.
class Term {
public:
    /// The terms that a row joins with "+", from the word at `first` on.
    static std::vector<Term> parse(const Row& row, size_t first);

    std::optional<std::string> take(const std::string& key);
    double takeNumber(const std::string& key, double fallback);
    std::map<std::string, std::string> takeRest();
    const std::string& onlyArgument() const;
    void finish() const;

    Place place;
    std::string kind;
    std::vector<std::string> arguments;

private:
    std::map<std::string, std::string> options_;
};

std::string readFile(const fs::path& file);
void writeFile(const fs::path& file, std::string_view bytes);

/// The files below a folder, sorted; none when there is no such folder.
std::vector<fs::path> listFiles(const fs::path& folder, std::string_view extension = {});

/// The blank-separated words of each line. A lone "#" starts a comment; an indented line continues the one above.
std::vector<Row> readRows(const fs::path& file);

std::optional<double> toNumber(std::string_view text);

}  // namespace assets
