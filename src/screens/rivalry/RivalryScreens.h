#pragma once

/// Registers the rivalry window and its rows.
void registerRivalryScreens();
