/*
 * Finds where the last UTF-8 character begins so that it goes whole, and paints the caret as a
 * thin opaque bar.
 */
#include "engine/control/TextEditing.h"

#include "engine/render/Renderer.h"

namespace engine {

bool removeLastCharacter(std::string& text) {
    if (text.empty()) {
        return false;
    }
    size_t start = text.size() - 1;
    // Continuation bytes are 10xxxxxx.
    while (start > 0 && (text[start] & 0xC0) == 0x80) {
        --start;
    }
    text.resize(start);
    return true;
}

void drawCaret(Renderer& renderer, Point foot, float height, Color color) {
    constexpr float kWidth = 1.5f;
    renderer.fillRect({foot, {kWidth, height}}, {color.r, color.g, color.b, 255});
}

}  // namespace engine
