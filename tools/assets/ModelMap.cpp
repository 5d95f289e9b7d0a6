/*
 * Draws the pieces of a map scene by turning one part's numbers and options into SVG shapes on an
 * isometric canvas. The table at the end maps a word to a painter, and every painter in it takes
 * just the canvas and the part. Flat water is written as ground markup, while standing things are
 * built from paths, polygons and beams. Plants are drawn by functions that also take a position
 * and a size, so the same code serves a single plant and a scattered grove. Within a painter the
 * order of calls is the stacking order: what should lie in front is drawn later.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Model.h"

namespace assets {
namespace {

constexpr Color kBark{0.42, 0.26, 0.13};
constexpr Color kLog{0.66, 0.45, 0.24};

// Only builds the markup; nothing appears until the caller hands it to paintGround. Position and
// radii are in ground units.
std::string groundEllipse(double x, double y, double radiusX, double radiusY, Color color, double opacity = 1) {
    return text("<ellipse cx='", x, "' cy='", y, "' rx='", radiusX, "' ry='", radiusY, "' fill='", color.hex(),
                "' opacity='", opacity, "'/>");
}

/// pond X Y RADIUS-X RADIUS-Y: still water in a ring of bank and shallows.
void pond(Isometric& canvas, ModelPart& part) {
    const double x = part[0], y = part[1], rx = part[2], ry = part[3];
    const Color water = part.color("color", "water"), bank = part.color("bank", "earth");
    // The ellipses go from the widest inwards, since each later one covers the middle of the one
    // before. With rx = 2 the radii along x are 2.55, 2.3, 2, 1.72 and 1.1.
    canvas.paintGround(groundEllipse(x, y, rx + 0.55, ry + 0.55, bank.shaded(-0.08)));
    canvas.paintGround(groundEllipse(x, y, rx + 0.3, ry + 0.3, bank.shaded(0.25)));
    canvas.paintGround(groundEllipse(x, y, rx, ry, water.shaded(0.35)));
    // The shift makes the shallows uneven. With rx = 2 this ellipse spans x - 1.82 to x + 1.62,
    // which leaves a rim of 0.18 on one side and 0.38 on the other.
    canvas.paintGround(groundEllipse(x - 0.1, y - 0.1, rx * 0.86, ry * 0.86, water));
    canvas.paintGround(groundEllipse(x - 0.25, y - 0.25, rx * 0.55, ry * 0.55, water.shaded(-0.12)));
    for (int i = 0; i < 5; ++i) {
        // Offsets of at most half a radius keep the ripple's middle inside the ellipse even at the
        // corners, as 0.25 + 0.25 is below 1. The stroke is 1 wide, so starting 0.5 to the left
        // centres it on the chosen point.
        const double u = part.random(-0.5, 0.5), v = part.random(-0.5, 0.5);
        canvas.paintGround(text("<path d='M", x + u * rx - 0.5, ' ', y + v * ry,
                                "q.5 .35 1 0' fill='none' stroke='#fff'", " stroke-width='.09' opacity='.7'/>"));
    }
    for (int i = 0; i < 6; ++i) {
        // A random angle at a fixed 0.7 of both radii puts the green pads on a ring inside the
        // bank. With rx = 2 a pad's centre is at most 1.4 from the middle along x.
        const double angle = part.random(0, 2 * std::numbers::pi);
        canvas.paintGround(groundEllipse(x + std::cos(angle) * rx * 0.7, y + std::sin(angle) * ry * 0.7, 0.35, 0.3,
                                         Color{0.36, 0.6, 0.3}, 0.9));
    }
}

/// brook WIDTH X Y X Y ...: a narrow stream between the points, which starts and ends in a pool.
void brook(Isometric& canvas, ModelPart& part) {
    // Argument 0 is the width, so the points start at index 1 and the last one sits at count - 2
    // and count - 1.
    const size_t count = part.term().arguments.size();
    std::string course = text('M', part[1], ' ', part[2]);
    // Inner points serve as control points, and each curve ends halfway to the next point, so
    // neighbouring curves meet without a kink. Three points give count = 7: one curve bends at the
    // second point and ends midway to the third, then the closing line runs to the third. With two
    // points the loop is skipped and the brook is straight.
    for (size_t i = 3; i + 3 < count; i += 2) {
        course += text('Q', part[i], ' ', part[i + 1], ' ', (part[i] + part[i + 2]) / 2, ' ',
                       (part[i + 1] + part[i + 3]) / 2);
    }
    course += text('L', part[count - 2], ' ', part[count - 1]);
    const Color water = part.color("color", "water"), bank = part.color("bank", "earth");
    // Multiples of the brook's width, widest first, because the same course is stroked once per
    // band and each stroke must leave the edges of the last one showing.
    const std::pair<double, Color> bands[] = {
        {1.7, bank.shaded(-0.08)}, {1.35, bank.shaded(0.25)}, {1, water.shaded(0.35)}, {0.7, water}};
    for (const auto& [share, color] : bands) {
        canvas.paintGround(text("<path d='", course, "' fill='none' stroke='", color.hex(), "' stroke-width='",
                                part[0] * share, "'/>"));
    }
    canvas.paintGround(text("<path d='", course, "' fill='none' stroke='#fff' opacity='.5' stroke-width='.1'",
                            " stroke-dasharray='.8 1.9'/>"));
}

/// reeds X Y SIZE: rushes with brown heads.
void drawReeds(Isometric& canvas, ModelPart& part, Vec at, double size) {
    // The plant reads its options from the part it is given. In a grove that is the grove's own
    // part, so one `color` option there tints both reeds and willows.
    const Color green = part.color("color", "#6f9a3a");
    for (int i = 0; i < 7; ++i) {
        // Initialisers in braces are evaluated from left to right, so x takes the first random
        // number and y the second. Arguments of a function call would have no such fixed order.
        const Vec stalk = at + Vec{part.random(-0.4, 0.4), part.random(-0.4, 0.4)};
        const double lean = part.random(-6, 6), height = part.random(22, 34);
        canvas.shape(stalk, size,
                     text("M-1.5 0q", lean / 2, ' ', -height / 2, ' ', lean, ' ', -height, "l2 0q", -lean / 2, ' ',
                          height / 2, " 1.5 ", height, "z"),
                     green.shaded(part.random(-0.2, 0.15)).hex());
        // Stalks 0, 2, 4 and 6 get a head. Upwards is negative y: with a height of 30 the head
        // runs from -21 to -29, just below the tip.
        if (i % 2 == 0) {
            canvas.shape(stalk, size, text("M", lean - 1.8, ' ', -height + 9, "h3.6v-8h-3.6z"), "#7a4d28");
        }
    }
}

/// palm X Y SIZE: a leaning trunk and a crown of fronds.
void drawPalm(Isometric& canvas, ModelPart& part, Vec at, double size) {
    // The same lean feeds the trunk, its rings and the crown, so they stay joined.
    const double lean = part.random(-9, 9);
    canvas.castRoundShadow(at, 0.8 * size, 2 * size);
    canvas.shape(at, size, text("M-4 0q", lean * 0.6, " -24 ", lean - 2.5, " -50h5q", -lean * 0.4, " 26 ", "3 50z"),
                 canvas.rounded(Color{0.62, 0.45, 0.27}));
    // The sideways shift grows with the square of the height, to follow the bend of the trunk.
    // With lean = 9, ring 1 is shifted by 0.36 at y = -10 and ring 4 by 5.76 at y = -40.
    for (int ring = 1; ring < 5; ++ring) {
        const double y = -ring * 10, x = lean * (ring / 5.0) * (ring / 5.0);
        canvas.shape(at, size, text("M", x - 3.5, ' ', y, "q3.5 2 7 0"), "none");
    }
    const double topX = lean, topY = -50;
    for (int frond = 0; frond < 8; ++frond) {
        // Dividing by 7 spreads the eight fronds over the full half circle, both ends included.
        // Without the random part, frond 0 points to dx = -34 and dy = 16, while a frond in the
        // middle would have a dy near 8, so the outer ones droop furthest.
        const double angle = std::numbers::pi * (frond / 7.0) + part.random(-0.12, 0.12);
        const double dx = -std::cos(angle) * 34, dy = -std::sin(angle) * 8 + 16;
        const double tipX = topX + dx, tipY = topY + dy;
        // The upper edge arches above the crown before it falls to the tip, and the lower edge
        // returns to a point 5 below the start, which makes the frond thick at its base and
        // pointed at its end.
        canvas.shape(at, size,
                     text("M", topX, ' ', topY - 2, "Q", topX + dx * 0.5, ' ', topY + dy * 0.2 - 16, ' ', tipX, ' ',
                          tipY, "Q", topX + dx * 0.55, ' ', topY + dy * 0.5 + 4, ' ', topX, ' ', topY + 3, "z"),
                     canvas.rounded(Color{0.3, 0.6, 0.22}.shaded(frond % 2 ? 0.12 : -0.06)));
    }
    // Drawn last to cover the spot where the fronds meet.
    canvas.shape(at, size, Isometric::ellipse(4, 3, topX, topY + 1), "#6b4a22");
}

/// cactus X Y SIZE
void drawCactus(Isometric& canvas, ModelPart&, Vec at, double size) {
    // The part has no name here because nothing is read from it; the parameter stays so that the
    // function fits Draw. The snag does the same, so neither plant varies in outline.
    canvas.castRoundShadow(at, 0.4 * size, 1.6 * size);
    const std::string skin = canvas.rounded(Color{0.36, 0.6, 0.3});
    canvas.shape(at, size, "M6 -18h8q4 0 4 -4v-12q0-3 3-3q3 0 3 3v13q0 9-9 9h-9z", skin);
    canvas.shape(at, size, "M-6 -24h-8q-4 0-4-4v-8q0-3-3-3q-3 0-3 3v9q0 9 9 9h9z", skin);
    // The arms start at x = 6 and -6, exactly at the trunk's sides, and the trunk follows them so
    // that its edge closes the joints.
    canvas.shape(at, size, "M-6 0v-44q0-6 6-6q6 0 6 6v44q-6 3-12 0z", skin);
    for (const double x : {-3.0, 0.0, 3.0}) {
        canvas.shape(at, size, text("M", x, " -2v-44"), "none", false);
        canvas.shape(at, size, text("M", x - 0.5, " -2v-44h1v44z"), "#2c5a26", false, 0.5);
    }
    canvas.shape(at, size, Isometric::ellipse(2.5, 2, 0, -49), "#f06a9a", true);
}

/// willow X Y SIZE: a swamp tree with a drooping crown.
void drawWillow(Isometric& canvas, ModelPart& part, Vec at, double size) {
    canvas.castRoundShadow(at, 1.1 * size, 2 * size);
    canvas.shape(at, size, "M-8 0q6 4 16 0q-6-6-4-14q-1-12 2-24h-10q2 14-1 24q1 8-3 14z",
                 canvas.rounded(kBark.shaded(-0.1)));
    const Color leaves = part.color("color", "#5b7d36");
    canvas.shape(at, size,
                 "M-34-14q-6-22 10-32q4-16 24-14q20-4 26 12q16 8 8 32q-4 6-8 2q-2 8-8 4q-4 8-10 2q-6 8-12 1q-6 6-10-1"
                 "q-6 6-10-2q-8 4-10-4z",
                 canvas.rounded(leaves));
    // Strands start at y = -22 and are 10 to 20 long, so they end between -12 and -2, still above
    // the ground at 0.
    for (const double x : {-24.0, -12.0, 0.0, 12.0, 22.0}) {
        const double length = part.random(10, 20);
        canvas.shape(at, size, text("M", x, " -22q-1 ", length / 2, ' ', x > 0 ? 2 : -2, ' ', length), "none", false);
        canvas.shape(at, size,
                     text("M", x - 1, " -22q-1 ", length / 2, " 0 ", length, "h2q1 ", -length / 2, " 0 ", -length, "z"),
                     leaves.shaded(-0.2).hex(), false);
    }
    // Both ellipses are joined into one path, so they form a single shape with one colour and one
    // opacity.
    canvas.shape(at, size, Isometric::ellipse(12, 6, -8, -46) + Isometric::ellipse(8, 4, 10, -40),
                 leaves.shaded(0.3).hex(), false, 0.55);
}

/// snag X Y SIZE: a dead tree.
void drawSnag(Isometric& canvas, ModelPart&, Vec at, double size) {
    canvas.castRoundShadow(at, 0.5 * size, 2 * size);
    canvas.shape(at, size,
                 "M-5 0q5 3 10 0l-2-22l9-12l1-9l-3 0l-1 7l-8 9l-1-14l5-8l-3-1l-4 7l-2-4l-3 1l3 8l0 14l-7-7l-1-8l-3 0l1 "
                 "10l9 9z",
                 canvas.rounded(Color{0.47, 0.4, 0.33}));
}

/// stakes X Y X Y HEIGHT: a line of pointed logs, with a rail behind them.
void stakes(Isometric& canvas, ModelPart& part) {
    // The end takes its z from the start, so the line of logs is level.
    const Vec from = part.origin(), to{part[2], part[3], from.z};
    const double length = (to - from).length();
    // Counts the gaps, not the logs. A length of 3.2 gives 6 gaps and 7 logs about 0.53 apart. The
    // minimum of 1 keeps the division below valid when the ends are closer than 0.5.
    const int count = std::max(1, static_cast<int>(length / 0.5));
    const Color color = part.color("color", "#a8733d");
    std::vector<Vec> places;
    for (int i = 0; i <= count; ++i) {
        // The factor 1.0 forces a floating-point division; with whole numbers i / count would be 0
        // for each log but the last.
        places.push_back(from + (to - from) * (1.0 * i / count));
    }
    // A larger x + y is further back, so these logs are drawn first and nearer ones overlap them.
    // The line may be given in either direction.
    std::sort(places.begin(), places.end(), [](Vec a, Vec b) { return a.x + a.y > b.x + b.y; });
    canvas.beam(from + Vec{0, 0, part[4] * 0.6}, to + Vec{0, 0, part[4] * 0.6}, kBark, 3);
    for (const Vec at : places) {
        // The height varies by up to 0.15 before it is scaled to shape units. The pointed tip then
        // adds another 11 units on top.
        const double height = (part[4] + part.random(-0.15, 0.15)) * Isometric::kTileHeight;
        canvas.shape(at, 1, text("M-7 0q7 6 14 0v", -height, "l-7-11l-7 11z"), canvas.rounded(color));
    }
}

/// tent X Y SIZE: a ridge tent of canvas that faces the viewer.
void tent(Isometric& canvas, ModelPart& part) {
    // The floor is a square with its corner at the origin, and the ridge runs along y above the
    // middle of x. A size of 2 puts the ridge at x = 1 and 2.2 high.
    const double size = part[2], height = size * 1.1;
    const Vec o = part.origin();
    const Color cloth = part.color("color", "parchment");
    const Vec a = o, b = o + Vec{size}, c = o + Vec{size, size}, d = o + Vec{0, size};
    const Vec ridgeFront = o + Vec{size / 2, 0, height}, ridgeBack = o + Vec{size / 2, size, height};
    canvas.castShadow(o, size, size, height);
    const Quad left{d, a, ridgeFront, ridgeBack};
    // The front is a triangle, but the lighting takes a Quad, so the last corner is repeated.
    const Quad right{a, b, ridgeFront, ridgeFront};
    canvas.polygon({a, ridgeFront, ridgeBack, d}, Isometric::lit(left, cloth));
    canvas.polygon({b, c, ridgeBack, ridgeFront}, Isometric::lit(Quad{b, c, ridgeBack, ridgeFront}, cloth));
    canvas.polygon({a, b, ridgeFront}, Isometric::lit(right, cloth.shaded(-0.05)));
    // The opening comes after the front wall that it lies on. With a size of 2 it reaches from x =
    // 0.7 to 1.3 and up to 1.54, which stays inside the gable.
    canvas.polygon({o + Vec{size * 0.35}, o + Vec{size * 0.65}, o + Vec{size / 2, 0, height * 0.7}},
                   Color{0.2, 0.12, 0.07});
    canvas.line(ridgeFront, ridgeFront + Vec{0, 0, 0.35}, kBark, 2);
}

/// campfire X Y
void campfire(Isometric& canvas, ModelPart& part) {
    const Vec at = part.origin();
    for (int i = 0; i < 6; ++i) {
        // Six steps of 60 degrees close the ring of stones. The crossed logs and then the flames
        // are drawn over it.
        const double angle = i * std::numbers::pi / 3;
        canvas.shape(at + Vec{std::cos(angle) * 0.35, std::sin(angle) * 0.35}, 1, Isometric::ellipse(4, 3), "#8a8580");
    }
    canvas.beam(at + Vec{-0.3, -0.1, 0.1}, at + Vec{0.3, 0.1, 0.1}, kLog, 4);
    canvas.beam(at + Vec{-0.1, 0.3, 0.1}, at + Vec{0.1, -0.3, 0.1}, kLog, 4);
    canvas.shape(at, 1, "M-6-2q-3-10 4-18q0 7 4 9q2-5 0-9q8 6 4 18q-6 4-12 0z", "#f08a24");
    canvas.shape(at, 1, "M-3-3q-1-7 3-11q1 6 3 6q1 3 0 5q-3 2-6 0z", "#ffd94a", false);
}

/// cave X Y SIZE: a rocky hill with the mouth of a mine in its face.
void cave(Isometric& canvas, ModelPart& part) {
    const double size = part[2];
    const Vec at = part.origin();
    const Color stone = part.color("color", "granite");
    canvas.castRoundShadow(at, 2.6 * size, 0.6 * size);
    // Kept in a variable because the hill is drawn twice: first filled, then with no fill after
    // the dark and light patches, which would otherwise cover its outline.
    const std::string hill = "M-120 0q-10-40 20-60q0-36 40-46q20-26 56-14q34-6 50 26q40 10 36 50q20 20 4 44z";
    canvas.shape(at, size, hill, stone.hex());
    canvas.shape(at, size, "M-4-120q34-6 50 26q40 10 36 50q20 20 4 44h-76q10-40-6-70q-20-30-8-50z",
                 stone.shaded(-0.28).hex(), false);
    canvas.shape(at, size, "M-100-60q0-36 40-46q20-26 56-14q-20 10-26 30q-30 4-40 34q-14 6-30-4z",
                 stone.shaded(0.3).hex(), false);
    canvas.shape(at, size, "M-60-50l10 6M20-96l14 8M50-40l16-4M-90-24l14-2", "none");
    canvas.shape(at, size, hill, "none");
    canvas.shape(at, size, "M-30 0v-40q0-22 26-24q26 2 26 24v40z", "#1c120b");
    canvas.shape(at, size, "M-22 0v-36q0-16 18-18q18 2 18 18v36z", "#0b0705", false);
    // The posts stand on the edges of the mouth, at x = -30 and 22, and so come after it. The
    // lintel follows to cross them near the top, and the slab at the end hides their feet.
    for (const double x : {-32.0, 22.0}) {
        canvas.shape(at, size, text("M", x, " 0v-46h8v46z"), canvas.rounded(kLog));
    }
    canvas.shape(at, size, "M-38-44h68v9h-68z", canvas.rounded(kLog));
    canvas.shape(at, size, "M-44 4l10-8h74l10 8z", "#8a7558");
}

/// ogre X Y SIZE: a hulking troll with a club, who leads the invaders.
void ogre(Isometric& canvas, ModelPart& part) {
    const double size = part[2];
    const Vec at = part.origin();
    canvas.castRoundShadow(at, 1.2 * size, 2.4 * size);
    const std::string skin = canvas.rounded(part.color("color", "#6f9a5a"));
    // The legs reach up to -20 and the body starts at -18, so drawing the body second hides the
    // joint. The head likewise follows the body because it overlaps its top.
    canvas.shape(at, size, "M-16 0l2-20h10l2 20zM4 0l2-20h10l2 20z", canvas.rounded(Color{0.36, 0.24, 0.16}));
    canvas.shape(at, size, "M-22-18q-6-30 22-36q28 6 22 36z", canvas.rounded(Color{0.5, 0.32, 0.18}));
    canvas.shape(at, size, "M-30-44q-6 14 2 24l8-2q-4-10 0-20z", skin);
    canvas.shape(at, size, "M30-44q10 4 14 14l-6 4q-6-6-12-10z", skin);
    canvas.shape(at, size, "M36-30l18-34q6-4 10 2l-20 36z", canvas.rounded(Color{0.55, 0.36, 0.2}));
    canvas.shape(at, size, "M-14-50q-2-18 14-20q16 2 14 20q-14 8-28 0z", skin);
    canvas.shape(at, size, "M-8-60l4 2M8-60l-4 2", "none");
    canvas.shape(at, size, Isometric::ellipse(2, 2, -5, -57) + Isometric::ellipse(2, 2, 5, -57), "#ffd94a", false);
    canvas.shape(at, size, "M-6-50l3-4l3 3l3-3l3 4z", "#fff6dc");
}

using Draw = void (*)(Isometric&, ModelPart&, Vec, double);

/// grove X Y WIDTH DEPTH COUNT: plants scattered from the back to the front, with the shares `palm`, `cactus`,
/// `willow`, `snag` and `reeds` among them.
void grove(Isometric& canvas, ModelPart& part) {
    const std::pair<const char*, Draw> kinds[] = {
        {"palm", drawPalm}, {"cactus", drawCactus}, {"willow", drawWillow}, {"snag", drawSnag}, {"reeds", drawReeds}};
    std::vector<std::pair<double, Draw>> shares;
    double total = 0;
    for (const auto& [name, draw] : kinds) {
        if (const double share = part.number(name, 0); share > 0) {
            // Each entry stores the running total instead of its own share. With palm 3 and reeds
            // 1 the entries are 3 and 4, so a pick of 3.5 passes over the palm and lands on the
            // reeds. Shares need not add up to 1.
            shares.emplace_back(total += share, draw);
        }
    }
    const double size = part.number("size", 1);
    std::vector<Vec> places;
    for (int i = 0; i < part[4]; ++i) {
        places.push_back(part.origin() + Vec{part.random(0, part[2]), part.random(0, part[3])});
    }
    // The places are sorted before kinds are picked, so plants are drawn back to front whatever
    // their kind.
    std::sort(places.begin(), places.end(), [](Vec a, Vec b) { return a.x + a.y > b.x + b.y; });
    for (const Vec at : places) {
        const double pick = part.random(0, total);
        // Finds the first running total above the pick. If the part names no shares the list is
        // empty, the search returns the end, and nothing is planted.
        const auto chosen =
            std::find_if(shares.begin(), shares.end(), [&](const auto& share) { return pick < share.first; });
        if (chosen != shares.end()) {
            chosen->second(canvas, part, at, size * part.random(0.8, 1.2));
        }
    }
}

// The plant is a template argument, not a run-time one, so each use becomes a plain function with
// the two-parameter signature that the table needs. The size is the part's third argument.
template <Draw draw>
void single(Isometric& canvas, ModelPart& part) {
    draw(canvas, part, part.origin(), part[2]);
}

}  // namespace

// Plants appear both here and in the list inside grove. A new plant needs an entry in each to work
// alone and as a share of a grove.
PartPainters mapPainters() {
    return {{"pond", pond},
            {"brook", brook},
            {"grove", grove},
            {"reeds", single<drawReeds>},
            {"palm", single<drawPalm>},
            {"cactus", single<drawCactus>},
            {"willow", single<drawWillow>},
            {"snag", single<drawSnag>},
            {"stakes", stakes},
            {"tent", tent},
            {"cave", cave},
            {"campfire", campfire},
            {"ogre", ogre}};
}

}  // namespace assets
