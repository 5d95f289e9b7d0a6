#pragma once

/// The tavern window and the city state that opens it.
void registerTavernScreens();
