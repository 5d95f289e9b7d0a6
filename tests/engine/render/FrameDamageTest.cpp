/*
 * Checks how two drawn frames are compared into marked tiles, and how those marks are read back as
 * areas or asked about for a box. Batches of quads go into a DrawnFrame in drawing order; a
 * FrameDamage is first given its size and scale by a reset, then marks tiles in a comparison, and
 * only then is asked. Comparing with an empty frame is the way used here to mark chosen tiles,
 * since quads that are gone mark where they were. Quads, boxes and areas are in points while the
 * size of the reset is in pixels, which matters where a scale of 2 is tested.
 */
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/FrameDamage.h"

using namespace engine;

namespace {

constexpr float kTile = FrameDamage::kTile;

/// Where a square lies in its tile, and its size: well inside, so that it marks that tile alone, moved by `kShift` too.
constexpr float kInset = kTile / 4;
// A square covers 1/4 to 5/8 of its tile on both axes, and one moved by `kShift` 3/8 to 3/4. So
// the two overlap by a quarter of a tile each way, and neither comes near the tile's edges.
constexpr float kSide = kTile * 3 / 8;
constexpr float kShift = kTile / 8;

/// A square well inside the tile at that column and row.
Quad square(int column, int row) {
    const float x = column * kTile + kInset;
    const float y = row * kTile + kInset;
    const Rgba white{255, 255, 255, 255};
    // The corners go lower left, lower right, upper left, upper right, with y growing upwards;
    // `quadOf` keeps the same order.
    return {{{{x, y}, white, {0, 1}},
             {{x + kSide, y}, white, {1, 1}},
             {{x, y + kSide}, white, {0, 0}},
             {{x + kSide, y + kSide}, white, {1, 0}}}};
}

// Expected areas are made of whole tiles, however little of a tile a quad covers. Row 0 is the
// bottom one.
Rect tile(int column, int row) {
    return {{column * kTile, row * kTile}, {kTile, kTile}};
}

/// The batches of a frame: what each was drawn with, and its quads.
using Batches = std::vector<std::pair<DrawnKind, std::vector<Quad>>>;

// The order of the batches is the order of drawing, which counts where quads overlap, so they are
// added just as they are listed.
DrawnFrame frameOf(const Batches& batches) {
    DrawnFrame frame;
    for (const auto& [kind, quads] : batches) {
        frame.add(kind, quads);
    }
    return frame;
}

// Each call starts from a FrameDamage of its own, so no marks carry over from case to case. Up to
// 16 areas are asked for, well above the two that a case expects at most, so that tiles need not
// be merged into larger squares to keep within the number.
std::vector<Rect> areasBetween(const Batches& before, const Batches& now) {
    FrameDamage damage;
    damage.reset({32 * kTile, 16 * kTile}, {1, 1});
    damage.compare(frameOf(before), frameOf(now));
    return damage.areas(16);
}

TEST(FrameDamageTest, MarksOnlyTheTilesOfWhatDiffersWhereverLongRunsOfAlikeQuadsMeet) {
    const DrawnKind page{.texture = 1};
    const DrawnKind glyphs{.texture = 2};
    // A page's batch of 100 squares, one to a tile, and the glyphs' of 20 over the bottom row.
    std::vector<Quad> pictures;
    // Columns 0 to 24 of rows 1 to 4, while the letters take row 0: the two batches share no tile,
    // so their order makes no difference to the picture.
    for (int i = 0; i < 100; ++i) {
        pictures.push_back(square(i % 25, 1 + i / 25));
    }
    std::vector<Quad> letters;
    for (int i = 0; i < 20; ++i) {
        letters.push_back(square(i, 0));
    }
    const Batches before{{page, pictures}, {glyphs, letters}};

    struct Case {
        std::string name;
        std::function<Batches()> now;
        std::vector<Rect> areas;
    };
    const std::vector<Case> cases = {
        {"alike", [&] { return before; }, {}},
        {"the page's batch in two, as two batches of one page",
         [&] {
             return Batches{{page, {pictures.begin(), pictures.begin() + 37}},
                            {page, {pictures.begin() + 37, pictures.end()}},
                            {glyphs, letters}};
         },
         {}},
        {"one picture moved",
         [&] {
             Batches now = before;
             // Picture 50 lay at column 50 % 25 = 0 and row 1 + 50 / 25 = 3. Both the tile it left
             // and the one it came to must be marked.
             now[0].second[50] = square(30, 10);
             return now;
         },
         {tile(0, 3), tile(30, 10)}},
        {"one picture more, in the middle of its batch",
         [&] {
             Batches now = before;
             // The 40 pictures after this place all move on by one index, yet none of them may
             // count as changed.
             now[0].second.insert(now[0].second.begin() + 60, square(28, 12));
             return now;
         },
         {tile(28, 12)}},
        {"one picture gone, in the middle of its batch",
         [&] {
             Batches now = before;
             now[0].second.erase(now[0].second.begin() + 9);
             return now;
         },
         {tile(9, 1)}},
        {"the glyphs' batch before the page's, which it overlaps nowhere",
         [&] {
             return Batches{{glyphs, letters}, {page, pictures}};
         },
         {}},
        {"the glyphs' batch between two halves of the page's, and a letter gone",
         [&] {
             std::vector<Quad> fewer = letters;
             fewer.erase(fewer.begin() + 7);
             return Batches{{page, {pictures.begin(), pictures.begin() + 50}},
                            {glyphs, fewer},
                            {page, {pictures.begin() + 50, pictures.end()}}};
         },
         {tile(7, 0)}},
        {"the glyphs from another page, at the same places",
         [&] {
             Batches now = before;
             // Every quad stays as it was and only what it is drawn with differs, so all 20
             // letters are marked. Their tiles lie side by side and come back as one area.
             now[1].first.texture = 3;
             return now;
         },
         {Rect{{0, 0}, {20 * kTile, kTile}}}},
        {"the glyphs through a scissor that cuts off all but the first four",
         [&] {
             Batches now = before;
             now[1].first.scissored = true;
             // The right edge lies between the fourth square's end, at 3.625 tiles, and the
             // fifth's start, at 4.25 tiles.
             now[1].first.scissor = Rect{{0, 0}, {4 * kTile - 2, 2 * kTile}};
             return now;
         },
         // Those four differ in their scissor; the rest, cut off, draw nothing now.
         {Rect{{0, 0}, {20 * kTile, kTile}}}},
    };
    // The order in which areas come back is left open here. Comparing the other way must mark the
    // same tiles, as a quad that appears changes the same place as one that goes.
    for (const Case& drawn : cases) {
        EXPECT_THAT(areasBetween(before, drawn.now()), testing::UnorderedElementsAreArray(drawn.areas)) << drawn.name;
        EXPECT_THAT(areasBetween(drawn.now(), before), testing::UnorderedElementsAreArray(drawn.areas))
            << drawn.name << ", the other way";
    }
}

/// A square like `square(column, row)` that lies that many points right of and above it.
Quad shifted(int column, int row, float by) {
    // Only the positions move, so colours and texture coordinates stay those of the plain square.
    Quad quad = square(column, row);
    for (Vertex& vertex : quad) {
        vertex.position = {vertex.position.x + by, vertex.position.y + by};
    }
    return quad;
}

// Two quads that swap their order change the picture only where both of them cover it. So a quad
// that is merely drawn earlier or later must not be marked for that alone.
TEST(FrameDamageTest, QuadsThatChangePlacesMarkOnlyWhereTheyOverlapWhatTheyPass) {
    const DrawnKind page{.texture = 1};
    const DrawnKind glyphs{.texture = 2};
    const DrawnKind icons{.texture = 3};
    // Each frame's batches, and the tiles of the overlaps that change their order, where the squares at (10, 5)
    // overlap in the top right corner of the first.
    struct Case {
        std::string name;
        Batches before;
        Batches now;
        std::vector<Rect> areas;
    };
    std::vector<Quad> many;
    // One square to a tile, over columns 0 to 29 from row 2 up, so that none overlaps another.
    for (int i = 0; i < 100; ++i) {
        many.push_back(square(i % 30, 2 + i / 30));
    }
    std::vector<Quad> raised(many.begin() + 1, many.end());
    // The first square now comes last and the other 99 each stand one index earlier. With no
    // overlap among them the picture is the same, and no tile may be marked.
    raised.push_back(many.front());
    // In the last case the swap itself marks nothing, as the batches overlap nowhere; the marks
    // come from the square that goes from (10, 5) to (12, 5).
    const std::vector<Case> cases = {
        {"two batches swapped, one square of each overlapping",
         {{page, {square(2, 2), square(10, 5)}}, {glyphs, {square(20, 8), shifted(10, 5, kShift)}}},
         {{glyphs, {square(20, 8), shifted(10, 5, kShift)}}, {page, {square(2, 2), square(10, 5)}}},
         {tile(10, 5)}},
        {"a batch moved past one that it overlaps, and past one that it does not",
         {{page, {square(10, 5)}}, {icons, {square(3, 3)}}, {glyphs, {shifted(10, 5, kShift), square(20, 8)}}},
         {{icons, {square(3, 3)}}, {glyphs, {shifted(10, 5, kShift), square(20, 8)}}, {page, {square(10, 5)}}},
         {tile(10, 5)}},
        {"a picture raised above the hundred after it in its batch, which overlap it nowhere",
         {{page, many}},
         {{page, raised}},
         {}},
        {"a picture raised above another that it overlaps, and one that it does not",
         {{page, {square(10, 5), square(3, 3), shifted(10, 5, kShift)}}},
         {{page, {square(3, 3), shifted(10, 5, kShift), square(10, 5)}}},
         {tile(10, 5)}},
        {"two batches swapped, and a square of one moved",
         {{page, {square(2, 2), square(10, 5)}}, {glyphs, {square(20, 8)}}},
         {{glyphs, {square(20, 8)}}, {page, {square(2, 2), square(12, 5)}}},
         {tile(10, 5), tile(12, 5)}},
    };
    for (const Case& drawn : cases) {
        EXPECT_THAT(areasBetween(drawn.before, drawn.now), testing::UnorderedElementsAreArray(drawn.areas))
            << drawn.name;
        EXPECT_THAT(areasBetween(drawn.now, drawn.before), testing::UnorderedElementsAreArray(drawn.areas))
            << drawn.name << ", the other way";
    }
}

TEST(FrameDamageTest, TellsWhetherABoxReachesAMarkedTileInRowsOfMoreThanOneWord) {
    // 75 columns: a row of tiles takes two words.
    FrameDamage damage;
    damage.reset({75 * kTile, 4 * kTile}, {1, 1});
    DrawnFrame before;
    before.add({.texture = 1}, std::vector{square(70, 2), square(3, 0)});
    // Nothing is drawn now, so both squares are gone and mark their tiles: column 70 in the second
    // word of row 2, and column 3 in the first word of row 0.
    damage.compare(before, {});
    // The box stays 2 points inside the outer edges of its first and last tiles, so that it cannot
    // touch a neighbouring column or row.
    const auto columns = [](int first, int last, int row) {
        return Rect{{first * kTile + 2, row * kTile + 2}, {(last - first + 1) * kTile - 4, kTile - 4}};
    };
    // This box starts in the row's first word and ends in the second, where the mark is; the next
    // one lies in the second word alone.
    EXPECT_TRUE(damage.reaches(columns(60, 72, 2)));
    EXPECT_TRUE(damage.reaches(columns(70, 70, 2)));
    EXPECT_TRUE(damage.reaches(columns(0, 74, 0)));
    // Near misses: the box ends one column before the mark at 70, starts one column after it, lies
    // in a row without marks, or starts one column after the mark at 3.
    EXPECT_FALSE(damage.reaches(columns(60, 69, 2)));
    EXPECT_FALSE(damage.reaches(columns(71, 74, 2)));
    EXPECT_FALSE(damage.reaches(columns(0, 74, 1)));
    EXPECT_FALSE(damage.reaches(columns(4, 74, 0)));
    // Two tiles marked of 75 * 4 = 300.
    EXPECT_FLOAT_EQ(damage.markedShare(), 2.0f / 300);
}

TEST(FrameDamageTest, ABoxRoundOthersReachesAMarkedTileWhereverOneOfThemDoesThoughItsSizeRoundsShort) {
    FrameDamage damage;
    damage.reset({8 * kTile, 4 * kTile}, {1, 1});
    DrawnFrame before;
    before.add({.texture = 1}, std::vector{square(1, 1)});
    damage.compare(before, {});
    // A ground from far off to the left up to a little before the window's edge, and a picture whose right edge lies a
    // little short of the centre of the marked tile's first pixel, which the margin takes into it.
    const float y = kTile + kInset;
    // Floats of this size, between 2^24 and 2^25, lie 2 apart. The origin and the width are both
    // even and so exact, and the right edge comes to -32.
    const Rect far{{-26679530, y}, {26679530 - 32, kSide}};
    const Rect near{{kTile - 4, y}, {4.4f, kSide}};
    // The exact width would be 26679530 + `kTile` + 0.4, but the 0.4 is lost in rounding, so the
    // box that should hold both ends short of `near`.
    const Rect round{far.origin, {near.maxX() - far.minX(), kSide}};
    // The checks below mean something only if the rounding did shorten the box, so this is made
    // sure of first.
    ASSERT_LT(round.maxX(), near.maxX());
    EXPECT_TRUE(damage.reaches(near));
    EXPECT_FALSE(damage.reaches(far));
    // `reaches` takes the box as it stands and misses the tile; `reachesAround` allows for the
    // lost part and finds it, as it must if a box round several is to rule them all out at once.
    EXPECT_FALSE(damage.reaches(round));
    EXPECT_TRUE(damage.reachesAround(round));
    EXPECT_FALSE(damage.reachesAround(far));
    // This box too ends at the tile's left edge, but its numbers are small and lose nothing so
    // large in rounding, so the allowance must not carry it into the tile.
    EXPECT_FALSE(damage.reachesAround(Rect{{kTile - 4, y}, {4, kSide}}));
    // The columns of `near`, but one row above the marked tile.
    EXPECT_FALSE(damage.reachesAround(Rect{{kTile - 4, 2 * kTile + kInset}, {4.4f, kSide}}));
}

/// A quad of that box, in points.
Quad quadOf(const Rect& box) {
    // Colours and texture coordinates stay zero, as these quads are compared with an empty frame
    // and only their place matters.
    return {{{box.origin, {}, {}},
             {{box.maxX(), box.minY()}, {}, {}},
             {{box.minX(), box.maxY()}, {}, {}},
             {{box.maxX(), box.maxY()}, {}, {}}}};
}

TEST(FrameDamageTest, ABoxReachesAMarkedTileWhereItMayHoldTheCentreOfOneOfItsPixels) {
    // The tile at column 1 and row 1 marked, in a frame of 8 by 4 tiles, at a point to a pixel and at two pixels.
    // Its pixels run from `kTile` to `2 * kTile`, their centres half a pixel in; an eighth of a pixel is the margin.
    struct Case {
        std::string name;
        Rect box;
        bool reaches;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Keeps a box well inside the marked tile on one axis while its edge on the other axis is
    // tested.
    const float in = kTile + kInset;
    const float first = kTile;
    const float next = 2 * kTile;
    // The first pixel's centre is at `kTile` + 0.5, so with the margin a box must come to `kTile`
    // + 0.375. From 1, a width of `first - 0.7f` ends at `kTile` + 0.3 and misses; `first - 0.6f`
    // ends at `kTile` + 0.4 and reaches. On the far side the limit is 2 * `kTile` - 0.375, which a
    // start 0.3 before the edge misses and one 0.4 before it meets.
    const std::vector<Case> byPixels = {
        {"left of it, up to its edge", {{1, in}, {first - 1, kSide}}, false},
        {"left of it, short of the first pixel's centre by over the margin", {{1, in}, {first - 0.7f, kSide}}, false},
        {"left of it, short of the first pixel's centre within the margin", {{1, in}, {first - 0.6f, kSide}}, true},
        {"right of it, from its edge", {{next, in}, {5, kSide}}, false},
        {"right of it, past the last pixel's centre by over the margin", {{next - 0.3f, in}, {5, kSide}}, false},
        {"right of it, past the last pixel's centre within the margin", {{next - 0.4f, in}, {5, kSide}}, true},
        {"below it, up to its edge", {{in, 1}, {kSide, first - 1}}, false},
        {"below it, short of the first pixel's centre by over the margin", {{in, 1}, {kSide, first - 0.7f}}, false},
        {"below it, short of the first pixel's centre within the margin", {{in, 1}, {kSide, first - 0.6f}}, true},
        {"above it, from its edge", {{in, next}, {kSide, 5}}, false},
        {"above it, past the last pixel's centre by over the margin", {{in, next - 0.3f}, {kSide, 5}}, false},
        {"above it, past the last pixel's centre within the margin", {{in, next - 0.4f}, {kSide, 5}}, true},
        {"from before the frame's first column", {{-50, in}, {50 + first + 1, kSide}}, true},
        {"wholly before the frame's first column", {{-50, in}, {48, kSide}}, false},
        {"beyond the frame's last column", {{9 * kTile, in}, {10, kSide}}, false},
        {"beyond the frame's last row", {{in, 5 * kTile}, {kSide, 10}}, false},
        {"over the whole frame and far beyond it", {{-1e30f, -1e30f}, {2e30f, 2e30f}}, true},
        {"of no number", {{nan, in}, {10, 10}}, false},
        {"of a size below 0, which is taken for the whole frame", {{500, 500}, {-1, 10}}, true},
    };
    for (const float scale : {1.0f, 2.0f}) {
        FrameDamage damage;
        damage.reset({8 * kTile, 4 * kTile}, {scale, scale});
        DrawnFrame before;
        before.add({.texture = 1}, std::vector{quadOf({{in / scale, in / scale}, {kSide / scale, kSide / scale}})});
        damage.compare(before, {});
        // Exactly one of the 8 * 4 tiles must be marked at either scale, or the expected answers
        // below would not hold.
        ASSERT_FLOAT_EQ(damage.markedShare(), 1.0f / 32);
        std::vector<Rect> boxes;
        std::vector<uint32_t> reaching;
        for (size_t i = 0; i < byPixels.size(); ++i) {
            // In points, so that a pixel stays a pixel.
            const Rect& box = byPixels[i].box;
            boxes.push_back(
                {{box.origin.x / scale, box.origin.y / scale}, {box.size.width / scale, box.size.height / scale}});
            EXPECT_EQ(damage.reaches(boxes.back()), byPixels[i].reaches) << byPixels[i].name << ", at " << scale;
            if (byPixels[i].reaches) {
                // Boxes are numbered from the 10 that is handed to `findReaching`: the third case,
                // at index 2, is found as 12.
                reaching.push_back(static_cast<uint32_t>(10 + i));
            }
        }
        std::vector<uint32_t> found;
        // The search over many boxes must agree with `reaches` for each one, and give the numbers
        // in rising order.
        damage.findReaching(boxes, 10, nullptr, found);
        EXPECT_EQ(found, reaching) << scale;
    }
}

TEST(FrameDamageTest, AQuadOnATilesEdgesMarksThatTileAloneAndOnePastThemTheNext) {
    struct Case {
        std::string name;
        Rect box;
        std::vector<Rect> areas;
    };
    // The next pixel's centre lies half a pixel past the edge, so 0.6 covers it. Going past two
    // edges takes in the tile beside, the one above or below, and the one across the corner: four
    // tiles, given as one area of 2 by 2.
    const std::vector<Case> cases = {
        {"on the edges", tile(1, 1), {tile(1, 1)}},
        {"over the centres of the pixels past its right and top edges",
         {{kTile, kTile}, {kTile + 0.6f, kTile + 0.6f}},
         {Rect{{kTile, kTile}, {2 * kTile, 2 * kTile}}}},
        {"over the centres of the pixels before its left and bottom edges",
         {{kTile - 0.6f, kTile - 0.6f}, {kTile + 0.6f, kTile + 0.6f}},
         {Rect{{0, 0}, {2 * kTile, 2 * kTile}}}},
    };
    for (const float scale : {1.0f, 2.0f}) {
        for (const Case& drawn : cases) {
            FrameDamage damage;
            damage.reset({8 * kTile, 4 * kTile}, {scale, scale});
            // The cases are written in pixels. Dividing by 1 or 2 is exact, so a quad meets the
            // same pixels at both scales.
            const auto inPoints = [&](const Rect& box) {
                return Rect{{box.origin.x / scale, box.origin.y / scale},
                            {box.size.width / scale, box.size.height / scale}};
            };
            DrawnFrame before;
            before.add({.texture = 1}, std::vector{quadOf(inPoints(drawn.box))});
            damage.compare(before, {});
            std::vector<Rect> areas;
            for (const Rect& area : drawn.areas) {
                areas.push_back(inPoints(area));
            }
            EXPECT_EQ(damage.areas(16), areas) << drawn.name << ", at " << scale;
        }
    }
}

// `asked` is kept and asked again and again, while `damageOf` builds a new one for each number. An
// answer remembered for one number must not show in that for another, nor outlive a change of the
// marks.
TEST(FrameDamageTest, AreasAskedForInSeveralNumbersAreThoseAskedForAloneUntilTheTilesChange) {
    // Squares along a diagonal: as many areas as squares, fewer when squares of 2, 4, ... tiles count as one.
    DrawnFrame before;
    // The tiles touch at no side, so they make 12 areas. Squares of 2 tiles would pair them into
    // 6, and squares of 4 into 3.
    for (int i = 0; i < 12; ++i) {
        before.add({.texture = 1}, std::vector{square(2 * i, i)});
    }
    DrawnFrame more;
    more.add({.texture = 1}, std::vector{square(30, 0), square(31, 15)});
    const auto damageOf = [&](bool added, bool whole) {
        auto damage = std::make_unique<FrameDamage>();
        damage->reset({32 * kTile, 16 * kTile}, {1, 1});
        damage->compare(before, {});
        if (added) {
            FrameDamage other;
            // Marks are added tile by tile, so the other one takes its size and scale from the one
            // it is added to.
            other.reset(damage->size(), damage->scale());
            other.compare(more, {});
            damage->add(other);
        }
        if (whole) {
            damage->markAll();
        }
        return damage;
    };
    // Neither rising nor falling, so that fine answers are asked for after coarse ones and the
    // reverse; 12 is just the number of areas along the diagonal.
    const std::vector<size_t> numbers = {4, 16, SIZE_MAX, 1, 0, 12, 3};
    FrameDamage asked;
    asked.reset({32 * kTile, 16 * kTile}, {1, 1});
    asked.compare(before, {});
    // The steps build on each other in `asked`: first the diagonal, then two tiles more, then
    // every tile. Their order matters, because marks are only ever added here.
    for (const auto& [added, whole] : std::vector<std::pair<bool, bool>>{{false, false}, {true, false}, {true, true}}) {
        if (added && !whole) {
            FrameDamage other;
            other.reset(asked.size(), asked.scale());
            other.compare(more, {});
            asked.add(other);
        } else if (whole) {
            asked.markAll();
        }
        for (const size_t most : numbers) {
            EXPECT_EQ(asked.areas(most), damageOf(added, whole)->areas(most))
                << most << (added ? ", with more tiles" : "") << (whole ? ", all marked" : "");
        }
    }
    const std::vector<Rect> whole{Rect{{}, {32 * kTile, 16 * kTile}}};
    EXPECT_EQ(asked.areas(SIZE_MAX), whole);
    // A new frame of the same size starts with no tile marked.
    asked.reset({32 * kTile, 16 * kTile}, {1, 1});
    EXPECT_TRUE(asked.areas(16).empty());
    EXPECT_EQ(damageOf(false, false)->areas(SIZE_MAX).size(), 12u);
    EXPECT_LE(damageOf(false, false)->areas(4).size(), 4u);
}

// Squares of 2, 4, ... tiles are found from those of half their side: marks on either side of a word's edge of tiles
// join at every size, the top row of an odd number stands alone, and the last square is cut at the frame's edge.
TEST(FrameDamageTest, SquaresOfSeveralTilesHoldTheMarksOnBothSidesOfAWordsEdgeAndInAnOddTopRow) {
    DrawnFrame marked;
    // Columns 63 and 64 lie on either side of a word's edge, row 4 is the odd top row, and column
    // 129 is the last of the 130.
    marked.add({.texture = 1}, std::vector{square(63, 0), square(64, 0), square(0, 4), square(129, 4)});
    FrameDamage damage;
    damage.reset({130 * kTile, 5 * kTile}, {1, 1});
    damage.compare(marked, {});
    struct Case {
        size_t most;
        std::vector<Rect> areas;
    };
    // With 2 areas allowed, squares of 8 or 16 tiles still give three: one at the left, a joined
    // pair round column 64, and one at the right. At 32, the marks fall in squares 0, 1, 2 and 4,
    // of which the first three join. At 64 they fall in squares 0, 1 and 2, which make the whole
    // frame.
    const std::vector<Case> cases = {
        {SIZE_MAX, {{{63 * kTile, 0}, {2 * kTile, kTile}}, tile(0, 4), tile(129, 4)}},
        // Squares of 32 tiles: the first three across, and the fifth, cut at the frame's right and top edges.
        {2, {{{0, 0}, {96 * kTile, 5 * kTile}}, {{128 * kTile, 0}, {2 * kTile, 5 * kTile}}}},
        {1, {{{0, 0}, {130 * kTile, 5 * kTile}}}},
    };
    for (const Case& c : cases) {
        // The order is checked as well here: areas come from the bottom row up and from left to
        // right.
        EXPECT_EQ(damage.areas(c.most), c.areas) << c.most;
    }
}

}  // namespace
