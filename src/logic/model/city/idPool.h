#pragma once

#include <string>

/// Hands out ids for the buildings and processes that a prediction makes before the server has named them.
class idPool {
public:
    /// -101, -102 and so on.
    int getBuildingId() { return -++buildings_; }
    /// "fake:101", "fake:102" and so on.
    std::string getProcessId() { return kLocalPrefix + std::to_string(++processes_); }

    /// -1 is not local: it stands for no building.
    static bool isLocal(int buildingId) { return buildingId < -1; }
    static bool isLocal(const std::string& processId) { return processId.starts_with(kLocalPrefix); }

private:
    static constexpr const char* kLocalPrefix = "fake:";

    int buildings_ = 100;
    int processes_ = 100;
};
