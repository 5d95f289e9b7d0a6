#pragma once

/// Registers the promo-code lists and windows with the layout registry.
void registerPromoScreens();
