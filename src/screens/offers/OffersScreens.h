#pragma once

/// Registers the sale window, the personal offers and the newbie packs, and the city state of the personal offers.
void registerOffersScreens();
