#pragma once

#include <string>
#include <vector>

#include "logic/content/TransferLimits.h"

namespace Network {

/// Downloads on the calling thread, which must be the main one. Empty when the transfer fails at any point, or the
/// body grows beyond the kind's limit.
std::vector<char> getBytesCURL(const std::string& url, TransferKind kind);

}  // namespace Network
