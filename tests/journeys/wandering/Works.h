#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace sandbox {
class Realm;
}  // namespace sandbox

namespace wandering {

/// A piece of work under way that a question can ask about.
struct Work {
    enum Kind { Research, Training, Construction, March } kind;
    /// The building that does it, or the army that marches.
    int64_t doer = 0;
    /// When a building's work is due; a march's end is left open.
    int64_t finishMs = 0;
};

/// The works under way, by a key that names each: "research 7f3a of building 2", "march of army 4".
using Works = std::map<std::string, Work>;

const char* kindName(Work::Kind kind);

/// The works that the save holds under way at that time: a building's research, training, building or upgrade, and
/// the marches of armies not at home.
Works worksIn(sandbox::Realm& realm, int64_t nowMs);

}  // namespace wandering
