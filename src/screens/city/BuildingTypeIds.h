/*
 * Gives the building types compile-time names, so code can compare ids without repeating the
 * numbers; being inline, each constant is one object across all the sources that include it.
 */
#pragma once

#include <cstdint>

/// The building types that the city's screens single out.
namespace buildingType {
inline constexpr int64_t kBarracks = 1700;
inline constexpr int64_t kAcademy = 2171;
inline constexpr int64_t kConquestAltar = 12584;
inline constexpr int64_t kCrystalMine = 12863;
inline constexpr int64_t kWorkerHouse = 46356;
inline constexpr int64_t kClanHouse = 1581857;
inline constexpr int64_t kAltar = 40500437;
inline constexpr int64_t kPortal = 40528478;
inline constexpr int64_t kTemple = 42162436;
inline constexpr int64_t kCentrepiece = 42505270;
inline constexpr int64_t kStorage = 43693612;
}  // namespace buildingType
