#pragma once

class Country;

namespace go {
class User;
}

namespace gameCommand {

/// One copy of the player's state, confirmed or predicted, for a command to act on. Owns nothing.
struct ModelPack {
    go::User* user = nullptr;
    Country* country = nullptr;
};

}  // namespace gameCommand
