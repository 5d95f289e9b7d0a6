#pragma once

/// Registers the new-letter window.
void registerPostScreens();
