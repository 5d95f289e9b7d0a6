/*
 * Reads the line-based source tables and holds the file helpers around them. readRows() splits a
 * file into words that remember their place, and Term::parse() groups a row's words into terms. A
 * consumer then takes the options it knows and calls finish(), which rejects what is left.
 */
#include "Table.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <utility>

namespace assets {

// From word 1, `chime harp C4 step=0.2 + drum C2` gives a harp with the argument C4 and one
// option, then a drum with C2. A repeated key keeps its last value.
std::vector<Term> Term::parse(const Row& row, size_t first) {
    std::vector<Term> terms(1);
    for (size_t i = first; i < row.words.size(); ++i) {
        const std::string& word = row.words[i];
        Term& term = terms.back();
        if (word == "+") {
            terms.emplace_back();
        } else if (term.kind.empty()) {
            term.kind = word;
        } else if (const size_t equals = word.find('='); equals != std::string::npos) {
            term.options_[word.substr(0, equals)] = word.substr(equals + 1);
        } else {
            term.arguments.push_back(word);
        }
    }
    for (Term& term : terms) {
        term.place = row.place;
        // Catches a leading, doubled or trailing "+", and a row with no words from `first` on.
        if (term.kind.empty()) {
            throw SourceError(row.place, "the entry is incomplete");
        }
    }
    return terms;
}

// Extracting removes the option, so a second take of the same key finds nothing.
std::optional<std::string> Term::take(const std::string& key) {
    auto option = options_.extract(key);
    return option ? std::optional(std::move(option.mapped())) : std::nullopt;
}

double Term::takeNumber(const std::string& key, double fallback) {
    const auto text = take(key);
    if (!text) {
        return fallback;
    }
    // The fallback covers a missing option only; `step=` with nothing after it is an error.
    if (const auto number = toNumber(*text)) {
        return *number;
    }
    throw SourceError(place, "'" + key + "' needs a number, not '" + *text + "'");
}

std::map<std::string, std::string> Term::takeRest() {
    return std::exchange(options_, {});
}

const std::string& Term::onlyArgument() const {
    if (arguments.size() != 1) {
        throw SourceError(place, "'" + kind + "' takes exactly one argument");
    }
    return arguments.front();
}

void Term::finish() const {
    if (!options_.empty()) {
        throw SourceError(place, "'" + kind + "' has no option '" + options_.begin()->first + "'");
    }
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void writeFile(const fs::path& file, std::string_view bytes) {
    // Made absolute first, because a bare file name has an empty parent path.
    fs::create_directories(fs::absolute(file).parent_path());
    // Written beside the target and then renamed over it, so a failed write leaves the old file
    // intact.
    const fs::path temporary = file.string() + ".tmp";
    std::ofstream out(temporary, std::ios::binary);
    out << bytes;
    // Closing flushes the stream, so late write errors show in the check below.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    fs::rename(temporary, file);
}

std::vector<fs::path> listFiles(const fs::path& folder, std::string_view extension) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension)) {
                files.push_back(entry.path());
            }
        }
    }
    // Directory iteration has no fixed order; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Row> readRows(const fs::path& file) {
    std::vector<Row> rows;
    std::istringstream lines(readFile(file));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        bool continues = line.starts_with(' ') && !rows.empty();
        std::istringstream words(line);
        for (std::string word; words >> word && word != "#";) {
            // The first word of an unindented line opens a row and later words join it. Blank and
            // comment lines thus add no row, and every row has at least one word. A continued row
            // keeps the place of its first line.
            if (!std::exchange(continues, true)) {
                rows.push_back({{file, number}, {}});
            }
            rows.back().words.push_back(word);
        }
    }
    return rows;
}

std::optional<double> toNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12px", "+5" and an empty text are all refused.
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

}  // namespace assets
