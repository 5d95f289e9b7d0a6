#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Node;
class SpriteFrame;

/// A fault in a layout file. The reader adds the file and the line.
class LayoutError : public std::runtime_error {
    using runtime_error::runtime_error;
};

/// The attributes of one layout element. Each getter takes its attribute away, gives nothing when there is none, and
/// throws `LayoutError` when it is malformed.
class Properties {
public:
    /// The first value given for a name counts.
    void add(std::string name, std::string value) { values_.emplace(std::move(name), std::move(value)); }
    /// Percentages are shares of this size.
    void setParentSize(Size size) { parentSize_ = size; }
    /// Throws for an attribute that nothing has taken.
    void expectEmpty() const;

    std::optional<std::string> string(std::string_view name);
    std::optional<std::string> text(std::string_view name);
    std::optional<SpriteFrame*> picture(std::string_view name);
    std::optional<bool> flag(std::string_view name);
    std::optional<int> integer(std::string_view name);
    /// A percentage is a share of the parent's width.
    std::optional<float> number(std::string_view name);
    /// Two lengths such as "50%,100%-20"; a single one counts for both.
    std::optional<Point> point(std::string_view name);
    std::optional<Size> size(std::string_view name);
    /// Exactly `count` numbers; none when the attribute is absent.
    std::vector<float> numbers(std::string_view name, size_t count);
    /// "#rrggbb" or "#rrggbbaa".
    std::optional<Rgba> color(std::string_view name);

    template <class T>
    std::optional<T> choice(std::string_view name, std::initializer_list<std::pair<std::string_view, T>> choices) {
        const auto value = string(name);
        for (const auto& [word, result] : choices) {
            if (value == word) {
                return result;
            }
        }
        return value ? throw malformed(name, *value) : std::optional<T>();
    }

private:
    static LayoutError malformed(std::string_view name, std::string_view value);

    std::map<std::string, std::string, std::less<>> values_;
    Size parentSize_;
};

/// Applies the attributes of every standard kind that `node` is or derives from.
void applyStandardProperties(Node& node, Properties& properties);

}  // namespace engine
