#pragma once

#include <cstdint>
#include <optional>

#include "static.pb.h"

namespace sandbox {

/// The world is this many jars wide and high.
inline constexpr int kWorldJars = 1000;
/// The side of a jar's background, in its pixels.
inline constexpr int kJarPixels = 4000;

/// The zone that jar (jarX, jarY) belongs to. Zones are blocks of jars; the first block is the green land.
std::int64_t zoneOfJar(int jarX, int jarY);

/// The background that jar (jarX, jarY) shows. Each zone has a few, laid out so that neighbouring jars differ.
std::int64_t backgroundOfJar(int jarX, int jarY);

/// The zone whose land a background shows, or nothing for an id that names no background.
std::optional<std::int64_t> zoneOfBackground(std::int64_t backgroundId);

/// The picture that repeats under the whole of a zone's jars, without ".png".
std::string groundOfZone(std::int64_t zoneId);

/// A background, drawn from its id: woods, rocks and water on the cells where nothing may stand, small plants
/// elsewhere, and a depth for whatever stands on the open cells. Nothing for an id that names no background.
std::optional<go::TmxData> background(std::int64_t backgroundId);

/// A small number that depends on nothing but its arguments: the land looks the same in every run.
std::uint64_t landHash(std::int64_t a, std::int64_t b, std::int64_t salt);

}  // namespace sandbox
