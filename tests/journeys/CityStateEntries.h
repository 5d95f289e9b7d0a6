#pragma once

#include <span>

#include "screens/city/CityStateId.h"

/// A city state, the way a player opens it, and the window that it shows.
struct CityStateEntry {
    CityStateId state;
    const char* name;
    const char* shows;
    void (*open)();
    /// The sign-in window closes only by its own button.
    const char* closeButton = "closeButton";
    bool backCloses = true;
};

/// One entry for each city state that shows a window of its own and that a player opens by a tap.
std::span<const CityStateEntry> cityStateEntries();

/// The registered states that have no entry, each for the reason given where they are listed.
std::span<const CityStateId> cityStatesWithoutEntry();
