#pragma once

/// Registers the layout classes of the HUD's buttons, the user panel and the resource panel.
void registerHudPanels();
