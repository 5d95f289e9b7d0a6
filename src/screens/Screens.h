#pragma once

/// Registers the loaders, windows and ports of every screen folder. Call it once, after `LayoutHelper::init`.
void registerScreens();
