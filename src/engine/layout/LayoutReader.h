#pragma once

#include <set>
#include <string>

#include "engine/layout/Binder.h"

namespace engine {

/// Builds node trees from layout files; docs/layouts.md has the format. Reading is re-entrant.
class LayoutReader {
public:
    /// The autoreleased root of the layout, or null after logging the file, the line and the cause.
    ///
    /// Names bind to the root. With an `owner` they bind to that instead, and it hears `onLayoutLoaded` last.
    static Node* read(const std::string& name, LayoutOwner* owner = nullptr);
    /// The same for bytes at hand; `name` is for the messages.
    static Node* parse(const std::string& name, const std::string& bytes, LayoutOwner* owner = nullptr);

    /// Null also when the root is of another class.
    template <class View>
    static View* read(const std::string& name) {
        return dynamic_cast<View*>(read(name));
    }

    /// Every distinct error and binding fault so far.
    static const std::set<std::string>& problems();
};

}  // namespace engine
