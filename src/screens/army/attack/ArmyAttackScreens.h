#pragma once

/// Registers the attack window, its column tiles and cannons, and the map's attack state.
void registerArmyAttackScreens();
