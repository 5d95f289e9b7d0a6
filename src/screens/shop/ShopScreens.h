#pragma once

/// Registers the shop's layouts and its city state.
void registerShopScreens();
