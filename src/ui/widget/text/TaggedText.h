#pragma once

#include <string>

#include "common.pb.h"

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine
namespace StringUtils {
struct PartToken;
}

/// Draws letters and descriptions: words, pictures, value lines, action links, nicknames and the server's stock
/// messages.
namespace TaggedText {

/// A layer as wide as `area` and at least as high, whose lower left corner lies at its parent's origin.
/// `data` is a serialised `GetSUDbySocialIds_out` with the nicknames of "[id=...]" tags, or empty.
engine::Layer* renderMessage(const std::string& text, const std::string& data, engine::Size area, engine::Color color,
                             const std::string& font, bool showName, bool showCount, bool showResourceName);

/// The picture of an image tag, or null.
engine::Sprite* pictureOf(const StringUtils::PartToken& token);
cm::ObjectType objectTypeOf(const StringUtils::PartToken& token);

}  // namespace TaggedText
