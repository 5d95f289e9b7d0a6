#pragma once

class City;

/// How long a march from a city takes, as the server times it: the straight way across the cells at the city's speed,
/// never shorter than the least attack time, and never longer than the longest way to a fortress when it goes to one.
namespace marchTime {

/// The city's marching speed, the town hall's `UNIT_SPEED`, before any booster: 1 without the stat.
float citySpeed(const City& city);

/// The seconds that an army of `city` at `speed` takes to reach the cell (x, y).
float seconds(const City& city, int x, int y, float speed, bool toFortress);

}  // namespace marchTime
