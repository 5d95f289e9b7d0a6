#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "logic/core/TextId.h"

namespace engine {
class Button;
class ColorLayer;
class Label;
class Node;
}  // namespace engine

namespace GraphicUtils {

/// The tag of the holder of a message that `showMessage` floats.
inline constexpr int kMessageTag = 700;

/// A text, after an optional icon, that rises from `point` and fades. It starts below those that are still there.
void showMessage(engine::Node* parent, engine::Point point, const std::string& text, engine::Color color,
                 const std::string& icon = {});

/// The translucent black behind a window. It covers the screen from wherever on it its centre is put.
engine::ColorLayer* createDarkenBackgroundLayer();

/// Gives the button a localised title in the standard look.
void initButton(engine::Button* button, TextId title, int touchPriority);
/// A disabled button is darkened by an overlay.
void setEnableButton(engine::Button* button, bool enabled);

}  // namespace GraphicUtils

/// Keeps the top edge of a vertically centred label where it is.
void setStringAndAlignTop(engine::Label* label, const std::string& text);
/// Shortens the text with "..." to about `maxWidth`. An empty text stands for the label's own.
void alignStringOnMaxWidth(engine::Label* label, float maxWidth, const std::string& text = {});
/// Shows the text whole where it fits, else cut at its end with a sign that it goes on: a label that shrinks to fit
/// shrinks only so far as it stays readable, and no label is wider than `maxWidth` where that is given.
void setTextCutToFit(engine::Label& label, const std::string& text, float maxWidth = 0);
/// Scales the node down into the box; one that fits keeps its scale.
void scaleSpriteBySize(engine::Node* sprite, engine::Size box);
