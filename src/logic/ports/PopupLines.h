#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common.pb.h"

#include "engine/base/Color.h"
#include "logic/ports/Port.h"

namespace engine {
class Node;
}

/// The value line of a popup message. The members are applied in their order.
struct PopupLine {
    struct Label {
        std::string text;
        engine::Color color;
    };

    static constexpr engine::Color kCountColor{93, 53, 0};
    static constexpr const char* kFont = "Tahoma36Bold5Shadow.fnt";

    cm::ObjectType type{};
    int64_t typeId = 0;
    int64_t count = 0;
    bool showName = false;
    bool showCount = false;
    std::optional<Label> labelBefore{};
    /// Repaints every label so far.
    std::optional<engine::Color> fontColor{};
    std::optional<Label> labelAfter{};
};

/// Draws the value lines of popup messages.
class PopupLines : public Port<PopupLines> {
public:
    /// An autoreleased node, or null.
    virtual engine::Node* create(const PopupLine&) { return nullptr; }
};
