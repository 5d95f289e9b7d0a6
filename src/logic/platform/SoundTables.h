#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "logic/platform/Sounds.h"

/// Which file belongs to a sound, and which sound to a thing of the game. Files are bare names.
namespace soundTables {

struct Track {
    const char* file;
    float seconds;
};

/// The equally likely variants of a one-shot effect; none for a sound that is only an ambience.
std::span<const char* const> effectFiles(Sounds sound);
/// Null for a sound that cannot be looped.
const char* ambienceFile(Sounds sound);
std::span<const Track> playlist();

std::optional<Sounds> ofBuilding(int64_t typeId);
std::optional<Sounds> ofRemoval(int64_t buildingTypeId);
std::optional<Sounds> ofResearch(int64_t buildingTypeId);
std::optional<Sounds> ofUnit(int64_t typeId);
std::optional<Sounds> ofRace(int race);
std::optional<Sounds> ofCamp(int64_t typeId);

}  // namespace soundTables
