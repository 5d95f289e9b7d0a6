#pragma once

/// Registers the battle replay, its column tile and its summary.
void registerBattleScreens();
