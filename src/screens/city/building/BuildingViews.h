#pragma once

/// Registers the building view's layout classes, and installs the ports through which the model drives the views.
void registerBuildingViews();
