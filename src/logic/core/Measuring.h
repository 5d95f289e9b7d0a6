#pragma once

#include <string>

/// Starts, or restarts, measuring processor time and memory under a name. Main thread only.
void startMeasuring(const std::string& name);
/// Ends the measurement and logs it as a debug line of the given place. An unknown name logs nothing.
void stopMeasuring(const char* file, const char* function, int line, const std::string& name);
