#pragma once

namespace engine {

/// Tells whether the player's own touch or key is being handled, with whatever it sets off before it returns: what a
/// tap asks of the server is the player's, and what a timer or an answer asks on its own is not.
class PlayerInput {
public:
    static bool isBeingHandled() { return depth_ > 0; }

    /// Held by what hands a touch or a key to the game, for as long as it does.
    class Scope {
    public:
        Scope() { ++depth_; }
        ~Scope() { --depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

private:
    /// Each thread counts its own: what a platform callback asks on a thread of its own is never the player's tap.
    static inline thread_local int depth_ = 0;
};

}  // namespace engine
