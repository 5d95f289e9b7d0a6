#pragma once

#include <cstdint>

namespace engine {

/// A count that moves whenever a node's visibility or its parent changes, and with it whatever `Node::isShown` may
/// answer: an answer kept with the count stands while the count does.
class ShownRevision {
public:
    static uint64_t current() { return current_; }

private:
    friend class Node;

    static void advance() { ++current_; }

    inline static uint64_t current_ = 1;
};

}  // namespace engine
