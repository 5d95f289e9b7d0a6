#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Renderer;

/// Removes the last UTF-8 character; false when there is none.
bool removeLastCharacter(std::string& text);

/// Draws the mark at which typing goes on, standing on `foot`.
void drawCaret(Renderer& renderer, Point foot, float height, Color color);

}  // namespace engine
