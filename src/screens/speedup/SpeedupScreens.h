#pragma once

/// Registers the speed-up window's layout classes, and installs the `Speedups` port.
void registerSpeedup();
