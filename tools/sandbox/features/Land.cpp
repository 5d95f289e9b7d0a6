#include "sandbox/features/Land.h"

#include <array>
#include <string>

#include "sandbox/features/People.h"

namespace sandbox {
namespace {

/// The zones of static data, each with the word that starts the names of its pictures.
struct ZoneLand {
    std::int64_t id;
    const char* name;
};
constexpr std::array<ZoneLand, 3> kZones{{{1, "meadow"}, {2, "desert"}, {3, "swamp"}}};

/// Jars come in blocks of this many a side, and a block is all one zone.
constexpr int kBlockJars = 5;
/// Each zone has this many backgrounds, with the ids zone x 100 + 1 and onward.
constexpr int kBackgroundsPerZone = 4;

/// How many pictures of each kind the zone pages hold: `<zone>_<kind>_01` and onward.
struct Decor {
    const char* kind;
    int variants;
};
constexpr Decor kWoods{"woods", 3};
constexpr Decor kRocks{"rocks", 2};
constexpr Decor kLake{"lake", 2};
constexpr Decor kStream{"stream", 2};
constexpr Decor kTree{"tree", 3};
constexpr Decor kBush{"bush", 1};
constexpr Decor kPlants{"plants", 2};
constexpr Decor kPatch{"patch", 3};

/// A picture of a decor item stands on its bottom centre; tall ones keep inside their cell, so that whatever stands
/// on the cell below is drawn in front of them.
constexpr int kCellMargin = 40;
/// Small plants on open cells keep this far from the centre, where a city or a camp stands.
constexpr int kClearing = 140;
/// Whatever stands on an open cell is drawn over all decor, nearer the bottom over farther.
constexpr int kStandingDepth = 10000;
/// Patches of darker or lighter ground lie flat under all other decor.
constexpr int kFlatDepth = -10000;

const ZoneLand* findZone(std::int64_t zoneId) {
    for (const ZoneLand& zone : kZones) {
        if (zone.id == zoneId) {
            return &zone;
        }
    }
    return nullptr;
}

class Painter {
public:
    Painter(go::TmxData& tmx, const ZoneLand& zone) : tmx_(tmx), zone_(zone) {}

    void place(const Decor& decor, int x, int y, std::uint64_t choice) {
        go::Layer& layer = *tmx_.add_layers();
        const int variant = static_cast<int>(choice % decor.variants) + 1;
        layer.set_name("map_" + std::string(zone_.name) + '_' + decor.kind + "_0" + std::to_string(variant));
        layer.set_x(x);
        layer.set_y(y);
        layer.set_z(&decor == &kPatch ? kFlatDepth + y : y);
    }

private:
    go::TmxData& tmx_;
    const ZoneLand& zone_;
};

/// One of woods, rocks, a lake or a stream fills a closed cell, most often woods, with a tree or a bush beside it.
void fillClosedCell(Painter& painter, std::int64_t seed, int left, int top) {
    static constexpr std::array<const Decor*, 10> kKinds{&kWoods, &kWoods, &kWoods, &kWoods, &kWoods,
                                                         &kRocks, &kRocks, &kLake,  &kLake,  &kStream};
    const std::uint64_t roll = landHash(left, top, seed);
    const Decor& main = *kKinds[roll % kKinds.size()];
    const int shift = static_cast<int>(roll / 10 % 41) - 20;
    painter.place(main, left + kCellPixels / 2 + shift, top + kCellPixels - kCellMargin - 20, roll / 500);
    if (roll / 7 % 10 < 7) {
        const bool leftSide = roll / 13 % 2 == 0;
        painter.place(roll / 17 % 3 == 0 ? kBush : kTree, leftSide ? left + 70 : left + kCellPixels - 70,
                      top + kCellPixels - 10, roll / 19);
    }
}

/// Open cells get flowers, bushes and now and then a tree near their corners, away from whatever stands in the
/// middle. Trees keep to the upper corners, behind it.
void decorateOpenCell(Painter& painter, std::int64_t seed, int left, int top) {
    const std::uint64_t roll = landHash(left, top, seed + 1);
    const int centreX = left + kCellPixels / 2;
    const int centreY = top + kCellPixels / 2;
    const auto offset = [&](std::uint64_t bits) { return kClearing + static_cast<int>(bits % 45); };
    if (roll % 3 != 0) {
        const int side = roll / 3 % 2 == 0 ? -1 : 1;
        painter.place(kPlants, centreX + side * offset(roll / 7), centreY + offset(roll / 11), roll / 13);
    }
    if (roll / 17 % 4 == 0) {
        const int side = roll / 19 % 2 == 0 ? -1 : 1;
        painter.place(kBush, centreX + side * offset(roll / 23), centreY + offset(roll / 29), roll / 31);
    }
    if (roll / 37 % 3 == 0) {
        const int side = roll / 41 % 2 == 0 ? -1 : 1;
        painter.place(kTree, centreX + side * offset(roll / 43), centreY - offset(roll / 47), roll / 53);
    }
}

/// Patches of other grass or bare earth, so that the land does not look the same all over from afar.
void layPatch(Painter& painter, std::int64_t seed, int left, int top) {
    const std::uint64_t roll = landHash(left, top, seed + 2);
    if (roll % 5 < 3) {
        constexpr int kInside = kCellPixels - 2 * kCellMargin;
        painter.place(kPatch, left + kCellMargin + static_cast<int>(roll / 5 % kInside),
                      top + kCellMargin + static_cast<int>(roll / 2000 % kInside), roll / 800000);
    }
}

}  // namespace

std::uint64_t landHash(std::int64_t a, std::int64_t b, std::int64_t salt) {
    std::uint64_t z = static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15u ^
                      static_cast<std::uint64_t>(b) * 0xC2B2AE3D27D4EB4Fu ^
                      static_cast<std::uint64_t>(salt) * 0x165667B19E3779F9u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::int64_t zoneOfJar(int jarX, int jarY) {
    const int blockX = jarX / kBlockJars;
    const int blockY = jarY / kBlockJars;
    // The first blocks are fixed, so that a new player finds every zone close to home.
    if (blockX == 0 && blockY == 0) {
        return kZones[0].id;
    }
    if (blockY == 0 && blockX == 1) {
        return kZones[1].id;
    }
    if (blockX == 0 && blockY == 1) {
        return kZones[2].id;
    }
    const std::uint64_t roll = landHash(blockX, blockY, 7) % 6;
    return kZones[roll < 3 ? 0 : roll < 5 ? 1 : 2].id;
}

std::int64_t backgroundOfJar(int jarX, int jarY) {
    // Along a row the variant steps by one and down a column by two, so no two jars that touch share one.
    return zoneOfJar(jarX, jarY) * 100 + 1 + (jarX + 2 * jarY) % kBackgroundsPerZone;
}

std::optional<std::int64_t> zoneOfBackground(std::int64_t backgroundId) {
    const std::int64_t zoneId = backgroundId / 100;
    const std::int64_t variant = backgroundId % 100;
    if (!findZone(zoneId) || variant < 1 || variant > kBackgroundsPerZone) {
        return std::nullopt;
    }
    return zoneId;
}

std::string groundOfZone(std::int64_t zoneId) {
    const ZoneLand* zone = findZone(zoneId);
    return zone ? "map_" + std::string(zone->name) + "_ground" : std::string();
}

std::optional<go::TmxData> background(std::int64_t backgroundId) {
    const auto zoneId = zoneOfBackground(backgroundId);
    if (!zoneId) {
        return std::nullopt;
    }
    go::TmxData tmx;
    tmx.set_id(backgroundId);
    tmx.set_origwidth(kJarPixels);
    tmx.set_origheight(kJarPixels);
    Painter painter(tmx, *findZone(*zoneId));
    // Which cells are open depends only on the cell's place in its jar, so one background suits every jar.
    for (int row = 0; row < kJarCells; ++row) {
        for (int column = 0; column < kJarCells; ++column) {
            const int left = column * kCellPixels;
            const int top = row * kCellPixels;
            layPatch(painter, backgroundId, left, top);
            if (!isOpenCell(column, row)) {
                fillClosedCell(painter, backgroundId, left, top);
                continue;
            }
            decorateOpenCell(painter, backgroundId, left, top);
            for (auto* layers : {tmx.mutable_citylayers(), tmx.mutable_towerlayers()}) {
                go::Layer& place = *layers->Add();
                place.set_x(left + kCellPixels / 2);
                place.set_y(top + kCellPixels / 2);
                place.set_z(kStandingDepth + place.y());
            }
        }
    }
    return tmx;
}

}  // namespace sandbox
