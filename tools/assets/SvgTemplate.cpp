/*
 * Expands SVG text by replacing its `${...}` holes. The constructor loads the text and collects
 * the declared defaults; expand() lays the caller's values over a copy of them and resolves the
 * holes from left to right. Inside a hole, mistakes are raised as std::invalid_argument without a
 * position, and expand() adds the template line and the place of the user.
 */
#include "SvgTemplate.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace assets {
namespace {

using Parameters = SvgTemplate::Parameters;

// Narrowing to float gives the shortest text that reads back as that float, so 0.1 + 0.2 prints as
// 0.3 and not as 0.30000000000000004.
std::string numberText(double value) {
    char text[32];
    return {text, std::to_chars(text, std::end(text), static_cast<float>(value)).ptr};
}

/// The four operations and parentheses, by recursive descent.
class Arithmetic {
public:
    // The parameters are kept by reference and must outlive this object.
    Arithmetic(std::string text, const Parameters& parameters) : text_(std::move(text)), parameters_(parameters) {
        std::erase(text_, ' ');
    }

    double evaluate() {
        const double value = sum();
        // sum() stops at the first symbol it cannot use. In `(w)3` that is the 3, which would
        // otherwise be dropped silently.
        if (position_ != text_.size()) {
            throw std::invalid_argument("unexpected '" + text_.substr(position_) + "'");
        }
        return value;
    }

private:
    bool accept(char symbol) {
        // At the end of the text this reads the string's terminating null, which matches no
        // symbol, so callers need no bounds check.
        const bool found = text_[position_] == symbol;
        position_ += found;
        return found;
    }

    // Looping instead of recursing groups from the left: 10-4-3 is 3. Operands come from
    // product(), so 2+3*4 is 14.
    double sum() {
        for (double value = product();;) {
            if (accept('+')) {
                value += product();
            } else if (accept('-')) {
                value -= product();
            } else {
                return value;
            }
        }
    }

    double product() {
        for (double value = factor();;) {
            if (accept('*')) {
                value *= factor();
            } else if (accept('/')) {
                value /= factor();
            } else {
                return value;
            }
        }
    }

    double factor() {
        if (accept('-')) {
            return -factor();
        }
        if (accept('(')) {
            const double value = sum();
            if (!accept(')')) {
                throw std::invalid_argument("missing ')'");
            }
            return value;
        }
        // A word runs to the next symbol or the end. After a dangling operator, as in `3+`, it is
        // empty and is refused below as not a number.
        const size_t end = std::min(text_.find_first_of("+-*/()", position_), text_.size());
        const std::string word = text_.substr(position_, end - position_);
        position_ = end;
        const auto parameter = parameters_.find(word);
        if (const auto number = toNumber(parameter == parameters_.end() ? word : parameter->second)) {
            return *number;
        }
        throw std::invalid_argument("'" + word + "' is unknown or not a number");
    }

    std::string text_;
    const Parameters& parameters_;
    size_t position_ = 0;
};

// Tries a colour first, then a parameter's plain text, then arithmetic. With fill=gold, `fill:+30`
// looks up gold in the palette and shades it by 0.3.
std::string fillHole(const std::string& hole, const Parameters& parameters, const Palette& palette) {
    const size_t colon = hole.find(':');
    const auto parameter = parameters.find(hole.substr(0, colon));
    const std::string value = parameter == parameters.end() ? hole.substr(0, colon) : parameter->second;
    if (const auto color = palette.find(value)) {
        if (colon == std::string::npos) {
            return color->hex();
        }
        // The grammar has no unary plus, so the leading 0 turns "+30" into "0+30" and "-30" into
        // "0-30".
        const std::string percent = "0" + hole.substr(colon + 1);
        return color->shaded(Arithmetic(percent, parameters).evaluate() / 100).hex();
    }
    if (colon != std::string::npos) {
        throw std::invalid_argument("'" + value + "' is not a colour");
    }
    // A hole that is just a parameter name gets its value unchanged, which lets values be text
    // that is not a number.
    return parameter != parameters.end() ? value : numberText(Arithmetic(hole, parameters).evaluate());
}

}  // namespace

SvgTemplate::SvgTemplate(const fs::path& file) : file_(file), text_(readFile(file)) {
    constexpr std::string_view kMarker = "<!-- parameters:";
    const size_t start = text_.find(kMarker);
    if (start == std::string::npos) {
        return;
    }
    std::istringstream words(text_.substr(start + kMarker.size()));
    // Words are split at blanks, so a value cannot contain one, and the closing mark has to stand
    // apart to end the list.
    for (std::string word; words >> word && word != "-->";) {
        const size_t equals = word.find('=');
        defaults_[word.substr(0, equals)] = word.substr(equals + 1);
    }
}

std::string SvgTemplate::expand(const Parameters& given, double width, double height, const Palette& palette,
                                const Place& user) const {
    Parameters parameters = defaults_;
    for (const auto& [key, value] : given) {
        const auto declared = defaults_.find(key);
        if (declared == defaults_.end()) {
            throw SourceError(user, file_.filename().string() + " has no parameter '" + key + "'");
        }
        // A default that names a palette colour marks the parameter as a colour, so the given
        // value is looked up as one too. The result is dropped.
        if (palette.find(declared->second)) {
            palette.at(value, user);
        }
        parameters[key] = value;
    }
    // Set last, so that the drawing size wins over a default or a given value of the same name.
    parameters["w"] = numberText(width);
    parameters["h"] = numberText(height);

    std::string svg;
    size_t done = 0;
    // In `x=${w}` the hole opens at 2 and closes at 5, the name is the one character at 4, and
    // copying resumes at 6. Inserted values are not searched for holes again.
    for (size_t open; (open = text_.find("${", done)) != std::string::npos;) {
        const size_t close = text_.find('}', open);
        svg.append(text_, done, open - done);
        try {
            if (close == std::string::npos) {
                throw std::invalid_argument("missing '}'");
            }
            svg += fillHole(text_.substr(open + 2, close - open - 2), parameters, palette);
        } catch (const std::invalid_argument& error) {
            const int line = 1 + static_cast<int>(std::count(text_.data(), text_.data() + open, '\n'));
            throw SourceError({file_, line}, error.what() + (" (used at " + user.str() + ")"));
        }
        done = close + 1;
    }
    return svg.append(text_, done);
}

}  // namespace assets
