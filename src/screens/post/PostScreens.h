#pragma once

/// Registers the mail window, its rows, the new-letter window and the city's mail state.
void registerPostScreens();
