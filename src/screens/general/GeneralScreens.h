#pragma once

/// Registers the general pieces: portraits, the chooser, perk icons and the perk change window.
void registerGeneralScreens();
