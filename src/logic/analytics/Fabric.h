#pragma once

#include <string>
#include <utility>
#include <vector>

/// The crash reporter, a separate library that not every device has. It captures crashes by itself once it is loaded;
/// neither log lines nor non-fatal reports are passed on to it. Any thread may call these.
namespace fabric {

/// The first call loads the crash reporter.
void log(const std::string& message);
void nonFatals(const std::string& message, const std::vector<std::pair<std::string, std::string>>& details);

}  // namespace fabric
