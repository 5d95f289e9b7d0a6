#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of what the director shows. It has the size of the window and ignores its anchor.
class Scene : public Node {
public:
    Scene();
};

}  // namespace engine
