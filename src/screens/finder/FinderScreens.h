#pragma once

/// Registers the target finder's states and views.
void registerFinderScreens();
