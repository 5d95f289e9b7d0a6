#pragma once

/// The temple window and the city state that opens it.
void registerTempleScreens();
