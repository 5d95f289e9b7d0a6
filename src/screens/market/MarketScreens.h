#pragma once

/// The market window and the city state that opens it.
void registerMarketScreens();
