#pragma once

#include "engine/base/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class Node;

/// A new texture that holds the node as drawn over `background`, one pixel to the point, with the origin of the node's
/// parent space at the lower left corner. Without a GL context it is blank.
Texture* renderToTexture(Node& node, int width, int height, Rgba background);

}  // namespace engine
