#pragma once

/// Registers the attack window, its column tiles and cannons, the guest city's column tile and the map's attack state.
void registerArmyAttackScreens();
