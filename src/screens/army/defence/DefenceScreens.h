#pragma once

/// The garrison window and the city state that opens it.
void registerDefenceScreens();
