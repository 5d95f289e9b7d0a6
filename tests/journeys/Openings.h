#pragma once

#include <span>

/// A short cut from the idle city to one kind of window, whatever the player would have to do to get there.
struct Opening {
    /// What is to be seen afterwards, as the driver names it.
    const char* shows;
    void (*open)();
};

/// The windows that the fault journey drops the connection under, and that random play is let loose on.
std::span<const Opening> openings();
