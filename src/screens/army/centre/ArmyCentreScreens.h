#pragma once

/// Registers the army centre's views.
void registerArmyCentre();
