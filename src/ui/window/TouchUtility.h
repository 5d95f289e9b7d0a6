#pragma once

namespace engine {
class Node;
}

/// Switches touches off in a whole tree, and later back on for just the layers that it switched off. Those are marked
/// through their user data. Null is allowed.
class TouchUtility {
public:
    static void touchDisableRecursive(engine::Node* node);
    static void touchEnableRecursive(engine::Node* node);
};
