#pragma once

#include <cstdint>

/// A cell of the world map, and the location id by which the server names what stands on it: x in the low 16 bits,
/// y in the next 16 (x + y × 65536). These two functions are the only way between them.
struct MapCell {
    int x = 0;
    int y = 0;

    bool operator==(const MapCell&) const = default;
};

constexpr int64_t kMapCellRow = 65536;

constexpr int64_t cellId(int x, int y) {
    return x + int64_t{y} * kMapCellRow;
}

constexpr int64_t cellId(MapCell cell) {
    return cellId(cell.x, cell.y);
}

/// The cell of a location id. Only the id's two low 16-bit fields count, so that an id from a peer always gives a cell
/// of the map's range.
constexpr MapCell cellOfId(int64_t id) {
    const auto bits = static_cast<uint64_t>(id);
    return {static_cast<int>(bits & 0xFFFF), static_cast<int>((bits >> 16) & 0xFFFF)};
}
