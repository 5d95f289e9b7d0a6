#pragma once

#include <string>
#include <vector>

namespace Network {

/// Downloads on the calling thread, which must be the main one. Empty when the transfer fails at any point.
std::vector<char> getBytesCURL(const std::string& url);

}  // namespace Network
