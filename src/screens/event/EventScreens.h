#pragma once

/// Registers the flag event's and the special event's windows and the special event's state.
void registerEventScreens();
