#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gameCommand {

/// The server's ids for the buildings and processes that a prediction made up.
struct cmdMatchResult {
    struct ProcessIds {
        int buildingId;  ///< The real one.
        std::string fakeId;
        std::string realId;
    };

    int cityId = 0;
    /// Pairs of a temporary and a real id.
    std::vector<std::pair<int, int>> buildings;
    std::vector<ProcessIds> processes;

    /// These give back `id` itself when the match has no replacement for it.
    int realBuildingId(int city, int id) const {
        for (const auto& [fakeId, realId] : buildings) {
            if (city == cityId && fakeId == id) {
                return realId;
            }
        }
        return id;
    }
    std::string realProcessId(int city, int buildingId, const std::string& id) const {
        for (const ProcessIds& ids : processes) {
            if (city == cityId && ids.buildingId == buildingId && ids.fakeId == id) {
                return ids.realId;
            }
        }
        return id;
    }
};

}  // namespace gameCommand
