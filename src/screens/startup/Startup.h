#pragma once

/// Registers the views and windows of this folder.
void registerStartup();
