#pragma once

#include <span>

#include "screens/map/MapStateId.h"

namespace drive {
class GameRun;
}  // namespace drive
namespace sandbox {
class Realm;
}  // namespace sandbox

/// A state of the world map, the way a player opens it from the idle city, and the window that it shows.
struct MapStateEntry {
    MapStateId state;
    const char* shows;
    void (*open)(drive::GameRun& game);
    /// What the player must have before the login for the way to be there; null for nothing.
    void (*arrange)(sandbox::Realm& realm) = nullptr;
};

/// One entry for each map state that a player opens.
std::span<const MapStateEntry> mapStateEntries();

/// The registered map states that have no entry, each for the reason given where they are listed.
std::span<const MapStateId> mapStatesWithoutEntry();
