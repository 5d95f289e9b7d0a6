#pragma once

/// Registers the scene of a neighbour's city and its column tiles.
void registerGuestScreen();
