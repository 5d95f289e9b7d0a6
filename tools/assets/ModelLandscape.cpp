/*
 * Draws the ground, plants, rocks, water and other loose scenery of a model. Flat things such as
 * yards, meadows and rivers are written as SVG in grid coordinates and passed to paintGround,
 * whereas standing things are paths placed at a point with shape(). Places, sizes and shades come
 * from the part's random sequence, so an added draw changes what follows within that part. Crowded
 * scenes are painted from back to front. landscapePainters() at the end ties the kind names to the
 * functions.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Model.h"

namespace assets {
namespace {

constexpr Color kBark{0.42, 0.26, 0.13};

// Centre and radii go into the path in grid units as they are, and the height of the centre is
// ignored.
std::string groundEllipse(Vec centre, double radiusX, double radiusY, Color color, double opacity) {
    return text("<path d='", Isometric::ellipse(radiusX, radiusY, centre.x, centre.y), "' fill='", color.hex(),
                "' opacity='", opacity, "'/>");
}

// For parts whose arguments 2 and 3 are width and depth. The margin keeps the point away from all
// four sides.
Vec somewhereIn(ModelPart& part, double margin = 0) {
    return part.origin() + Vec{part.random(margin, part[2] - margin), part.random(margin, part[3] - margin)};
}

/// Random places in the part's rectangle, from the back to the front.
std::vector<Vec> scatter(ModelPart& part, int count) {
    std::vector<Vec> places;
    std::generate_n(std::back_inserter(places), count, [&] { return somewhereIn(part); });
    // The greater x + y is, the farther away the place lies, so near things get drawn over far
    // ones.
    std::sort(places.begin(), places.end(), [](Vec a, Vec b) { return a.x + a.y > b.x + b.y; });
    return places;
}

/// yard X Y WIDTH DEPTH: trodden or paved ground.
void yard(Isometric& canvas, ModelPart& part) {
    const Color color = part.color("color", "earth");
    const Vec at = part.origin();
    const double rounding = part.number("rounding", 0.9);
    canvas.paintGround(text("<rect x='", at.x, "' y='", at.y, "' width='", part[2], "' height='", part[3], "' rx='",
                            rounding, "' fill='", color.hex(), "' stroke='", color.shaded(-0.15).hex(),
                            "' stroke-opacity='.45' stroke-width='.36'/>"));
    if (part.number("paved", 0) == 0) {
        // The limit is a fraction, so the count rounds up: 4 by 3 gives 7.2 and thus 8 patches.
        // Radii stay below 0.3 and the margin is 0.4, which keeps the patches inside the yard.
        for (int i = 0; i < part[2] * part[3] * 0.6; ++i) {
            const double size = part.random(0.08, 0.3);
            canvas.paintGround(
                groundEllipse(somewhereIn(part, 0.4), size, size, color.shaded(part.random(-0.2, 0.2)), 0.6));
        }
        return;
    }
    // Slabs lie in cells of 1, with odd rows shifted by half a slab. A depth of 4 holds 3 rows,
    // and the spare 1 is split so that they start 0.5 in; the 0.07 centres a slab of 0.86 in its
    // cell.
    for (int row = 0; row + 1 <= part[3] - 0.2; ++row) {
        for (double x = 0.3 + row % 2 * 0.5; x + 1 <= part[2] - 0.1; ++x) {
            canvas.paintGround(
                text("<rect x='", at.x + x, "' y='", at.y + row + 0.07 + (part[3] - std::floor(part[3] - 0.2)) / 2,
                     "' width='.86' height='.86' rx='.2' fill='", color.shaded(part.random(0, 0.3)).hex(), "'/>"));
        }
    }
}

/// meadow X Y WIDTH DEPTH: grass with lighter and darker patches.
void meadow(Isometric& canvas, ModelPart& part) {
    const Color color = part.color("color", "grass");
    canvas.paintGround(text("<rect x='", part[0], "' y='", part[1], "' width='", part[2], "' height='", part[3],
                            "' fill='", color.hex(), "'/>"));
    // One patch for 18 squares and one tuft or flower for 5. Only the centres are kept inside, so
    // a patch with a radius of up to 6 can reach past the edge.
    for (int i = 0; i < part[2] * part[3] / 18; ++i) {
        const Color shade = color.shaded(part.random(-0.3, 0.24));
        canvas.paintGround(groundEllipse(somewhereIn(part), part.random(1, 6), part.random(1, 6), shade, 0.13));
    }
    for (int i = 0; i < part[2] * part[3] / 5; ++i) {
        const Vec at = somewhereIn(part);
        // Every ninth mark is a flower, in the two colours by turns: 0 is yellow, 9 is cream, 18
        // is yellow again. A third of the tuft numbers, those divisible by 3, are lighter than the
        // grass and the rest darker.
        if (i % 9 == 0) {
            canvas.paintGround(groundEllipse(at, 0.14, 0.14, i % 2 ? Color{1, 0.97, 0.85} : Color{1, 0.85, 0.3}, 0.9));
        } else {
            canvas.paintGround(text("<path d='M", at.x, ' ', at.y,
                                    "l.3 .3m-.42-.18l.12 .3m.12-.54l.3 .12' fill='none' stroke='",
                                    color.shaded(i % 3 ? -0.22 : 0.25).hex(), "' stroke-width='.08'/>"));
        }
    }
}

/// river WIDTH X Y X Y X Y ...: a smooth course near the points.
void river(Isometric& canvas, ModelPart& part) {
    const size_t count = part.term().arguments.size();
    std::string course = text('M', part[1], ' ', part[2]);
    // Each inner point becomes the control point of a curve that ends halfway to the next one,
    // which joins the curves without a kink. The points 0 0, 4 0 and 4 6 give a curve from 0 0 to
    // 4 3, so the river stops midway between its last two points. With fewer than three points
    // there is no curve to draw.
    for (size_t i = 3; i + 3 < count; i += 2) {
        course += text('Q', part[i], ' ', part[i + 1], ' ', (part[i] + part[i + 2]) / 2, ' ',
                       (part[i + 1] + part[i + 3]) / 2);
    }
    const Color water = part.color("color", "water");
    // Shares of the width, from the widest to the narrowest. Each band is painted over the one
    // before and leaves a strip of it on both sides: banks first, then the pale edge, then the
    // deeper water.
    const std::pair<double, Color> bands[] = {{1.42, {0.42, 0.55, 0.25}},
                                              {1.3, {0.85, 0.76, 0.52}},
                                              {1.06, water.shaded(0.55)},
                                              {1, water.shaded(0.15)},
                                              {0.72, water},
                                              {0.38, water.shaded(-0.08)}};
    for (const auto& [share, color] : bands) {
        canvas.paintGround(text("<path d='", course, "' fill='none' stroke='", color.hex(), "' stroke-width='",
                                part[0] * share, "'/>"));
    }
    // The streaks reuse the course, moved along x by a share of the width, with gaps of random
    // length between the dashes.
    for (const double side : {-0.25, 0.02, 0.24}) {
        canvas.paintGround(text("<path transform='translate(", side * part[0], " 0)' d='", course,
                                "' fill='none' stroke='#fff' opacity='.45' stroke-width='.12' stroke-dasharray='1.6 ",
                                part.random(3, 7), "'/>"));
    }
}

/// field X Y WIDTH DEPTH: rows of a crop.
void field(Isometric& canvas, ModelPart& part) {
    const Color crop = part.color("color", "thatch");
    canvas.paintGround(text("<rect x='", part[0], "' y='", part[1], "' width='", part[2], "' height='", part[3],
                            "' rx='.6' fill='#85603a'/>"));
    // Both loops count down, so the far plants come first. A width of 3 gives rows at 2.3 and 1.2.
    for (double x = part[2] - 0.7; x > 0.3; x -= 1.1) {
        for (double y = part[3] - 0.6; y > 0.3; y -= 0.55) {
            canvas.shape(part.origin() + Vec{x, y}, part.random(0.9, 1.2), "M-8 0q-3-14 2-12q2-8 6-6q4-2 6 6q5-2 2 12z",
                         crop.shaded(part.random(-0.2, 0.15)).hex(), false);
        }
    }
}

void drawPine(Isometric& canvas, Vec at, double size, Color color) {
    canvas.castRoundShadow(at, 0.7 * size, size);
    canvas.shape(at, size, "M-4 0q4 3 8 0v-20h-8z", canvas.rounded(kBark));
    // The tiers go up from 0.55 to 2.53 times the size while their scale falls from 1 to 0.4.
    // Painting upwards lets each tier overlap the one below, and a little more light is added each
    // time.
    for (int tier = 0; tier < 4; ++tier) {
        canvas.shape(at + Vec{0, 0, size * (0.55 + tier * 0.66)}, size * (1 - tier * 0.2),
                     "M0-42Q-12-16-29-2l10 1l-1 5l11-3l9 6l9-6l11 3l-1-5l10-1Q12-16 0-42z",
                     canvas.rounded(color.shaded(tier * 0.06)));
    }
}

void drawTree(Isometric& canvas, Vec at, double size, Color color) {
    canvas.castRoundShadow(at, 0.9 * size, size);
    canvas.shape(at, size, "M-7 0q7 4 14 0q-4-14-2-36h-10q2 22-2 36z", canvas.rounded(kBark));
    const Vec crown = at + Vec{0, 0, 2.1 * size};
    canvas.shape(crown, size,
                 "M-24 16a17 17 0 0 1-8-28a20 20 0 0 1 22-20a19 19 0 0 1 32 10a19 19 0 0 1 6 34a20 15 0 0 1-26 8a19 14 "
                 "0 0 1-26-4z",
                 canvas.rounded(color));
    // The three light spots form one path, so they share a single fill and opacity.
    canvas.shape(
        crown, size,
        Isometric::ellipse(11, 8, -15, -14) + Isometric::ellipse(10, 7, 4, -24) + Isometric::ellipse(9, 6, -4, 2),
        color.shaded(0.35).hex(), false, 0.6);
}

void drawRock(Isometric& canvas, ModelPart& part, Vec at, double size, Color color) {
    const auto near = [&](double x, double y) {
        return text(x + part.random(-3, 3), ' ', y + part.random(-3, 3), ' ');
    };
    // The corners are moved at random once and kept as text, so the facets share them exactly and
    // no gaps open between them. This uses sixteen numbers of the part's sequence per rock.
    const std::string left = near(-29, -2), shoulder = near(-22, -25), peak = near(-3, -39), ridge = near(19, -29),
                      right = near(30, -3), foot = near(5, 11), toe = near(-16, 9), middle = near(1, -19);
    const std::string whole = "M" + left + shoulder + peak + ridge + right + foot + toe + "z";
    canvas.castRoundShadow(at, size, size * 0.5);
    // The whole outline is filled first and shows through as the left side; the darker right side
    // and the lighter top are laid over it. The last pass repeats the outline without a fill,
    // above the facets.
    canvas.shape(at, size, whole, color.hex(), false);
    canvas.shape(at, size, "M" + middle + ridge + right + foot + "z", color.shaded(-0.33).hex(), false);
    canvas.shape(at, size, "M" + shoulder + peak + ridge + middle + "z", color.shaded(0.28).hex(), false);
    canvas.shape(at, size, whole, "none");
}

/// pine, tree or rock X Y SIZE
void pine(Isometric& canvas, ModelPart& part) {
    drawPine(canvas, part.origin(), part[2], part.color("color", "pine"));
}

void tree(Isometric& canvas, ModelPart& part) {
    drawTree(canvas, part.origin(), part[2], part.color("color", "green"));
}

void rock(Isometric& canvas, ModelPart& part) {
    drawRock(canvas, part, part.origin(), part[2], part.color("color", "granite"));
}

/// wood X Y WIDTH DEPTH COUNT: pines, with the shares `trees` and `rocks` among them.
void wood(Isometric& canvas, ModelPart& part) {
    const double trees = part.number("trees", 0.2), rocks = part.number("rocks", 0.03), size = part.number("size", 1.4);
    const Color needles = part.color("color", "pine"), leaves = part.color("leaves", "#5c9a34"),
                stone = part.color("stone", "granite");
    // The places are all drawn and sorted before the first plant takes its own random numbers, and
    // a fraction in the count is cut off.
    for (const Vec at : scatter(part, static_cast<int>(part[4]))) {
        const double kind = part.random(), scale = size * part.random(0.75, 1.25);
        // Rounding limits the shade to five steps from -0.12 to 0.12; the two outer ones are half
        // as likely as the others.
        const double shade = std::round(part.random(-2, 2)) * 0.06;
        // One number picks the kind: with the default shares, below 0.03 is a rock, below 0.23 a
        // tree, and the rest are pines.
        if (kind < rocks) {
            drawRock(canvas, part, at, scale, stone.shaded(shade));
        } else if (kind < rocks + trees) {
            drawTree(canvas, at, scale, leaves.shaded(shade));
        } else {
            drawPine(canvas, at, scale, needles.shaded(shade));
        }
    }
}

/// flowers X Y WIDTH DEPTH COUNT
void flowers(Isometric& canvas, ModelPart& part) {
    constexpr const char* kPetals[] = {"#ec4f86", "#ffd94a", "#ffffff", "#a070e0", "#f0683c"};
    const std::string leaves = canvas.rounded(part.color("color", "green"));
    for (const Vec at : scatter(part, static_cast<int>(part[4]))) {
        canvas.shape(at, 1, Isometric::ellipse(8, 6, 0, -3), leaves);
        canvas.shape(at, 1, Isometric::ellipse(3.6, 3.2, 0, -8),
                     kPetals[static_cast<int>(part.random(0, std::size(kPetals)))], false);
    }
}

/// heap X Y SIZE: coins or nuggets.
void heap(Isometric& canvas, ModelPart& part) {
    const Color color = part.color("color", "gold");
    canvas.shape(part.origin(), part[2], "M-28 0q28 20 56 0q-10-8-18-22q-10-12-20 0q-8 14-18 22z",
                 canvas.rounded(color));
    for (int i = 0; i < 16; ++i) {
        // The heap narrows upwards, so the sideways range shrinks with the height: 25.2 at -4, but
        // 4.4 at 22. The height is negated below because y points down in the path.
        const double up = part.random(-4, 22), across = part.random(-1, 1) * (22 - up * 0.8);
        canvas.shape(part.origin(), part[2], Isometric::ellipse(3.4, 2.2, across, -up),
                     color.shaded(i % 3 ? 0.45 : -0.35).hex(), false);
    }
}

/// logs X Y LENGTH ROWS: a stack that lies along x.
void logs(Isometric& canvas, ModelPart& part) {
    constexpr double kThickness = 0.5;
    const int rows = static_cast<int>(part[3]);
    canvas.castShadow(part.origin(), part[2], rows * kThickness, 0.6);
    for (int row = 0; row < rows; ++row) {
        // Each row has one log less than the row beneath and is shifted by half a log, so 3 rows
        // hold 3, 2 and 1. Within a row the far log comes first.
        for (int log = rows - row - 1; log >= 0; --log) {
            const Vec end = part.origin() + Vec{0, (log + row * 0.5 + 0.5) * kThickness, 0.25 + row * 0.42};
            canvas.beam(end, end + Vec{part[2]}, kBark.shaded(part.random(0.05, 0.25)), 10);
            // The pale cut goes on after the beam, so it covers the beam's near end.
            canvas.shape(end, 1, Isometric::ellipse(5.6, 6.2), "#edc98a");
            canvas.shape(end, 1, Isometric::ellipse(2.2, 2.6), "#c79a58", false);
        }
    }
}

/// crystal X Y SIZE
void crystal(Isometric& canvas, ModelPart& part) {
    const Color color = part.color("color", "sky");
    for (const char* shard :
         {"M-3 0l-14-14l-2-14l13 5l8 18z", "M3 0l7-24l12-7l1 14l-13 18z", "M-6 2l-3-30l9-14l9 14l-3 30z"}) {
        canvas.shape(part.origin(), part[2], shard, canvas.rounded(color));
    }
    canvas.shape(part.origin(), part[2], "M-4 0l-3-27l6-11v38z", "#fff", false, 0.55);
}

/// glow X Y RADIUS
void glow(Isometric& canvas, ModelPart& part) {
    const Color color = part.color("color", "gold");
    // Discs go from large to small and from dark to light. As they are translucent and overlap,
    // the glow gets denser towards the middle.
    for (const double share : {1.0, 0.75, 0.5, 0.3}) {
        canvas.shape(part.origin(), share * part[2], Isometric::ellipse(25, 25), color.shaded(0.8 - share * 0.6).hex(),
                     false, 0.25);
    }
}

/// smoke X Y
void smoke(Isometric& canvas, ModelPart& part) {
    for (int puff = 0; puff < 3; ++puff) {
        // At phase 1 a puff is where the next one was at phase 0, so the frames loop. The oldest
        // has by then faded out entirely. At puff 1 and phase 0.5 the age is 0.5, which means 23
        // up, 4.5 to the side and an opacity of 0.4.
        const double age = (puff + part.phase()) / 3;
        canvas.shape(part.origin(), 1, Isometric::ellipse(5 + 9 * age, 4 + 7 * age, 18 * age * age, -46 * age),
                     "#f4f1ea", false, 0.8 * (1 - age));
    }
}

/// spray X Y REACH DROP: jets of water that fall on all sides.
void spray(Isometric& canvas, ModelPart& part) {
    constexpr int kJets = 8, kDrops = 5;
    for (int jet = 0; jet < kJets; ++jet) {
        const double angle = 2 * std::numbers::pi * (jet + 0.5) / kJets;
        for (int drop = 0; drop < kDrops; ++drop) {
            // Drops move on by one place per loop, like the puffs of smoke. The height is 0 at the
            // start, rises in an arc and ends at -DROP when t is 1; halfway it is 0.65 minus a
            // quarter of DROP.
            const double t = (drop + part.phase()) / kDrops;
            const Vec at{std::cos(angle) * part[2] * t, std::sin(angle) * part[2] * t,
                         2.6 * t * (1 - t) - part[3] * t * t};
            canvas.shape(part.origin() + at, 1, Isometric::ellipse(1.8, 2.8), "#dff6ff", false, 0.9);
        }
    }
}

/// figure X Y SIZE: a crowned statue with a sword.
void figure(Isometric& canvas, ModelPart& part) {
    const std::string metal = canvas.rounded(part.color("color", "brass"));
    // The pieces share one fill and overlap in this order, so the shield at the end lies over the
    // body.
    for (const char* piece :
         {"M-10-46l-9 44q19 7 36 0l-7-44z", "M-8 0v-22l-2-24q10-6 20 0l-2 24v22h-6l-2-18l-2 18z",
          "M7-46l12-12l4 4l-12 14z", "M19-56v-30l2.5-5l2.5 5v30h4v3h-13v-3z",
          "M-6-54a6 7 0 1 0 12 0v-12l-3 4l-3-5l-3 5l-3-4z", "M-19-40h15v12q-2 8-7.5 10q-5.5-2-7.5-10z"}) {
        canvas.shape(part.origin(), part[2], piece, metal);
    }
}

}  // namespace

// A function added above can be used in a model once it has an entry here. Its name must differ
// from those in the other sets, or the merge in drawModel keeps the earlier one.
PartPainters landscapePainters() {
    return {{"yard", yard}, {"meadow", meadow},   {"river", river}, {"field", field},
            {"pine", pine}, {"tree", tree},       {"rock", rock},   {"wood", wood},
            {"heap", heap}, {"flowers", flowers}, {"logs", logs},   {"crystal", crystal},
            {"glow", glow}, {"smoke", smoke},     {"spray", spray}, {"figure", figure}};
}

}  // namespace assets
