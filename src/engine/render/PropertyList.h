#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A value of an XML property list: a dictionary, or the text of a string, a number or a truth value ("true", "false").
///
/// An atlas is described by "frames", a dictionary from picture name to a dictionary whose "frame" is
/// "{{x,y},{width,height}}", and by "metadata" with its "textureFileName". A trimmed frame also has "sourceSize",
/// "{width,height}" of the whole picture, and "offset", "{x,y}" from the whole picture's centre to the frame's, y up.
class PropertyList {
public:
    using Entries = std::map<std::string, PropertyList, std::less<>>;

    /// A missing file is quiet; a broken one is logged with its name.
    static std::optional<PropertyList> load(const std::string& file);

    const std::string& text() const { return text_; }
    const Entries& entries() const { return entries_; }
    /// An absent key gives an empty value.
    const PropertyList& operator[](std::string_view key) const;

private:
    struct Reader;

    std::string text_;
    Entries entries_;
};

}  // namespace engine
