/*
 * Draws buildings and other made things, from houses and towers to flags and wheels. A painter
 * reads its arguments and options from the ModelPart, builds points, quads or a Box in grid units
 * and passes them to helpers that put faces, lines and paths on the canvas. What is drawn later
 * covers what was drawn before, so the helpers work from the far side to the near one. The shades
 * of bricks, tiles and logs come from the part's random sequence, so an extra draw shifts the ones
 * after it. architecturePainters() at the end ties the kind names to the functions.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Model.h"

namespace assets {
namespace {

constexpr Color kTimber{0.36, 0.22, 0.12};
constexpr Color kLamplight{1, 0.84, 0.42};
constexpr Color kIron{0.3, 0.31, 0.35};
// The vertical half-axis, on the screen, of a ground circle with radius 1; Isometric::kRadius
// serves as the horizontal one.
constexpr double kRadiusY = Isometric::kTileHeight / std::numbers::sqrt2;
constexpr double kStorey = 1.7;

// An upright box whose `at` is the bottom corner nearest the viewer, with x and y running away
// from there. corner() takes fractions of the size, so corner(1, 1, 1) is the far top corner. The
// quads start at the bottom left and go round by the bottom right, which is the order that at()
// and part() on a face rely on here.
struct Box {
    Vec at;
    double width, depth, height;

    Vec corner(double x, double y, double z) const { return at + Vec{x * width, y * depth, z * height}; }
    Quad left() const { return {corner(0, 1, 0), corner(0, 0, 0), corner(0, 0, 1), corner(0, 1, 1)}; }
    Quad right() const { return {corner(0, 0, 0), corner(1, 0, 0), corner(1, 0, 1), corner(0, 0, 1)}; }
    Quad top() const { return {corner(0, 0, 1), corner(1, 0, 1), corner(1, 1, 1), corner(0, 1, 1)}; }
};

// How many pieces of about the size `each` fit: 5 / 1.3 = 3.85 gives 4. The minimum of 1 lets
// callers divide by the result even for a very short face.
int countIn(double length, double each) {
    return std::max(1, static_cast<int>(std::lround(length / each)));
}

void drawBox(Isometric& canvas, const Box& box, Color color) {
    for (const Quad& face : {box.left(), box.right(), box.top()}) {
        canvas.quad(face, Isometric::lit(face, color));
    }
}

/// Staggered rows of bricks or roof tiles, each in a shade of its own.
void drawCourses(Isometric& canvas, ModelPart& part, const Quad& face, Color color, double length, double height) {
    // Odd rows start at column -1 and are shifted by half a tile, and the clamping cuts the
    // overhang at both ends. With 4 columns, row 1 has a half tile from 0 to 0.125, three whole
    // ones, and a half tile from 0.875 to 1.
    const int rows = countIn(face.height(), height), columns = countIn(face.width(), length);
    for (int row = 0; row < rows; ++row) {
        for (int column = -(row % 2); column < columns; ++column) {
            const double left = column + row % 2 * 0.5;
            const Quad tile = face.part(std::max(0.0, left / columns), 1.0 * row / rows,
                                        std::min(1.0, (left + 1) / columns), (row + 1.0) / rows);
            canvas.quad(tile, color.shaded(part.random(-0.1, 0.08)), false);
            // Just the lower and left edges are drawn, as the neighbouring tiles supply the other
            // two.
            canvas.line(tile.a, tile.b, color.shaded(-0.45), 1.2, 0.6);
            canvas.line(tile.a, tile.d, color.shaded(-0.4), 1, 0.4);
        }
    }
    canvas.quad(face, color, true, 0);
}

// The colour is lit once here, and drawCourses gets the lit colour, so it must not light it again.
// A style other than the three named leaves the plain face.
void drawWall(Isometric& canvas, ModelPart& part, const Quad& face, Color color, const std::string& style) {
    color = Isometric::lit(face, color);
    canvas.quad(face, color);
    if (style == "stone") {
        drawCourses(canvas, part, face, color, 0.8, 0.42);
    } else if (style == "plank") {
        drawCourses(canvas, part, face, color, 3, 0.32);
    } else if (style == "timber") {
        // These bays and storeys are counted as in drawOpenings, so windows fall midway between
        // posts. The rail at 0.22 of a storey runs below the window sill at 0.34.
        const int bays = countIn(face.width(), 1.3), storeys = countIn(face.height(), kStorey);
        for (int bay = 0; bay <= bays; ++bay) {
            canvas.line(face.at(1.0 * bay / bays, 0), face.at(1.0 * bay / bays, 1), kTimber, 3);
        }
        for (int storey = 0; storey < storeys; ++storey) {
            const double v = (storey + 0.22) / storeys;
            canvas.line(face.at(0, v), face.at(1, v), kTimber, 2.6);
        }
    }
}

/// A pointed arch that fills `frame`.
void drawArch(Isometric& canvas, const Quad& frame, Color color) {
    // The sides rise straight to 0.7 of the height, and two short edges on either side then lead
    // to the point in the middle.
    canvas.polygon({frame.a, frame.b, frame.at(1, 0.7), frame.at(0.82, 0.91), frame.at(0.5, 1), frame.at(0.18, 0.91),
                    frame.at(0, 0.7)},
                   color);
}

// A doorWidth of 0 means no door; doorHeight is then 0 as well, so no window is left out. Sizes in
// grid units are divided by the face's width or height to get the fractions that part() takes.
void drawOpenings(Isometric& canvas, const Quad& face, bool windows, double doorWidth) {
    const double width = face.width(), height = face.height();
    const int bays = countIn(width, 1.3), storeys = countIn(height, kStorey);
    const double doorHeight = std::min(height * 0.82, doorWidth * 1.45);
    for (int storey = 0; windows && storey < storeys; ++storey) {
        for (int bay = 0; bay < bays; ++bay) {
            const double u = (bay + 0.5) / bays, v = (storey + 0.34) / storeys;
            // A window stays if its sill is above the door or if it is far enough to the side. On
            // a wall 4 wide with 3 bays and a door of 0.9, the outer windows lie 1.33 from the
            // middle, beyond the limit of 0.75, while the middle one on the ground floor gives way
            // to the door.
            if (v * height > doorHeight || std::abs(u - 0.5) * width > doorWidth / 2 + 0.3) {
                const Quad window = face.part(u - 0.23 / width, v, u + 0.23 / width, v + 0.42 / storeys);
                drawArch(canvas, window, kLamplight);
                canvas.line(window.at(0.5, 0), window.at(0.5, 1), kTimber, 1);
            }
        }
    }
    if (doorWidth > 0) {
        const Quad door = face.part(0.5 - doorWidth / 2 / width, 0, 0.5 + doorWidth / 2 / width, doorHeight / height);
        // The stone surround is a larger arch, painted first so that the door covers all but its
        // border.
        drawArch(canvas, door.part(-0.12, 0, 1.12, 1.09), {0.55, 0.52, 0.47});
        drawArch(canvas, door, kTimber);
        canvas.line(door.at(0.5, 0), door.at(0.5, 1), kTimber.shaded(-0.6), 1.5);
        canvas.line(door.at(0, 0.25), door.at(1, 0.25), kIron, 2);
        canvas.line(door.at(0, 0.6), door.at(1, 0.6), kIron, 2);
    }
}

void drawSlope(Isometric& canvas, ModelPart& part, const Quad& slope, Color color) {
    if (Isometric::facesViewer(slope)) {
        canvas.quad(slope, Isometric::lit(slope, color));
        drawCourses(canvas, part, slope, Isometric::lit(slope, color), 0.55, 0.42);
    }
}

// "x" runs the ridge along x, "hip" runs it along the longer side, and any other kind runs it
// along y. `walls` supplies the place and size and, for a gable, the end face; the walls
// themselves must already be painted, because the eaves hang over them.
void drawPitchedRoof(Isometric& canvas, ModelPart& part, const Box& walls, const std::string& kind, Color wall,
                     Color tiles) {
    constexpr double kEaves = 0.25;
    const bool alongX = kind == "x" || (kind == "hip" && walls.width >= walls.depth);
    const double span = alongX ? walls.depth : walls.width;
    const double rise = part.number("rise", span * 0.52);
    // The eaves start 0.12 below the top of the walls and stick out 0.25 on each side. The added
    // 0.12 in the height puts the ridge exactly `rise` above the walls.
    const Box eaves{walls.corner(0, 0, 1) - Vec{kEaves, kEaves, 0.12}, walls.width + 2 * kEaves,
                    walls.depth + 2 * kEaves, rise + 0.12};
    // A hip's ridge ends about half the span in from each end. Walls of 4 by 3 give eaves of 4.5
    // by 3.5 and an inset of 0.499 * 3.5 / 4.5 = 0.39, so the ridge runs from 0.39 to 0.61. The
    // factor stays just below a half so that near and far do not coincide over square walls.
    const double inset = kind != "hip" ? 0 : 0.499 * (span + 2 * kEaves) / (alongX ? eaves.width : eaves.depth);
    const Vec near = alongX ? eaves.corner(inset, 0.5, 1) : eaves.corner(0.5, inset, 1);
    const Vec far = alongX ? eaves.corner(1 - inset, 0.5, 1) : eaves.corner(0.5, 1 - inset, 1);
    const Vec front = eaves.corner(0, 0, 0), right = eaves.corner(1, 0, 0), back = eaves.corner(1, 1, 0),
              left = eaves.corner(0, 1, 0);

    // The slope at the back comes first and the one at the front last, with the ends in between,
    // so that nearer surfaces cover farther ones.
    drawSlope(canvas, part, alongX ? Quad{back, left, near, far} : Quad{right, back, far, near}, tiles);
    if (kind == "hip") {
        // The ends of a hip are triangles, given as quads whose last two corners are the same
        // point.
        drawSlope(canvas, part, alongX ? Quad{right, back, far, far} : Quad{back, left, far, far}, tiles);
        drawSlope(canvas, part, alongX ? Quad{left, front, near, near} : Quad{front, right, near, near}, tiles);
    } else {
        // The gable continues the end wall up to the ridge, in the wall's colour. It stands in the
        // plane of the wall, while the ridge reaches 0.25 further out.
        const Quad below = alongX ? walls.left() : walls.right();
        const Vec peak = below.at(0.5, 1) + Vec{0, 0, rise};
        canvas.polygon({below.d, below.c, peak}, Isometric::lit(below, wall));
        canvas.line(below.at(0.5, 1), peak, kTimber, 2.6);
        canvas.beam(alongX ? left : right, near, tiles.shaded(-0.25), 4);
    }
    drawSlope(canvas, part, alongX ? Quad{front, right, far, near} : Quad{left, front, near, far}, tiles);
    canvas.beam(near, far, tiles.shaded(0.2), 2.5);
}

void drawBattlements(Isometric& canvas, const Box& walls, Color color) {
    constexpr double kMerlon = 0.45;
    canvas.quad(walls.top(), color.shaded(-0.12));
    // The spacing is stretched so that the outer merlons end flush with the corners: a side of 4
    // gets merlons 0 to 4, the last at 4 - 0.45 = 3.55.
    const int across = countIn(walls.width, 2 * kMerlon), deep = countIn(walls.depth, 2 * kMerlon);
    for (int x = across; x >= 0; --x) {
        for (int y = deep; y >= 0; --y) {
            // The remainder is 0 just at both ends of a count, which leaves the rim and skips the
            // inside. Counting down paints the far merlons first.
            if (x % across == 0 || y % deep == 0) {
                const Vec offset{(walls.width - kMerlon) * x / across, (walls.depth - kMerlon) * y / deep,
                                 walls.height};
                drawBox(canvas, {walls.at + offset, kMerlon, kMerlon, kMerlon}, color);
            }
        }
    }
}

/// house X Y WIDTH DEPTH HEIGHT
void house(Isometric& canvas, ModelPart& part) {
    const Box walls{part.origin(), part[2], part[3], part[4]};
    const Color wall = part.color("wall", "plaster"), tiles = part.color("top", "red");
    const std::string style = part.word("style", "timber"), roof = part.word("roof", "x"), door = part.word("door", "");
    const double doorWidth = part.number("gate", 0.9);
    const bool windows = part.number("windows", 1) != 0;
    // A house raised by the option `z` stands on something else and casts no ground shadow.
    if (walls.at.z == 0) {
        canvas.castShadow(walls.at, walls.width, walls.depth, std::min(walls.height + 0.8, 3.0));
    }
    // `door` names the side that gets the door; another value, or none, leaves both walls without
    // one. `gate` is the door's width.
    for (const auto& [face, side] : {std::pair{walls.left(), "left"}, {walls.right(), "right"}}) {
        drawWall(canvas, part, face, wall, style);
        drawOpenings(canvas, face, windows, door == side ? doorWidth : 0);
    }
    if (roof == "battlements") {
        drawBattlements(canvas, walls, wall);
    } else if (roof == "flat") {
        canvas.quad(walls.top(), Isometric::lit(walls.top(), wall));
    } else {
        // Any roof name not handled above ends up here, including "hip".
        drawPitchedRoof(canvas, part, walls, roof, wall, tiles);
    }
}

/// shed X Y WIDTH DEPTH HEIGHT: a roof on posts.
void shed(Isometric& canvas, ModelPart& part) {
    const Box space{part.origin(), part[2], part[3], part[4]};
    // The near post comes last, and the far corner at (1, 1) has none.
    for (const auto& [x, y] : {std::pair{1, 0}, {0, 1}, {0, 0}}) {
        canvas.beam(space.corner(x, y, 0), space.corner(x, y, 1), kTimber.shaded(0.2), 4);
    }
    canvas.castShadow(space.at, space.width, space.depth, 1);
    drawPitchedRoof(canvas, part, space, part.word("roof", "x"), kTimber.shaded(0.25), part.color("top", "thatch"));
}

/// block X Y WIDTH DEPTH HEIGHT
void block(Isometric& canvas, ModelPart& part) {
    drawBox(canvas, {part.origin(), part[2], part[3], part[4]}, part.color("color", "stone"));
}

/// crate X Y SIDE
void crate(Isometric& canvas, ModelPart& part) {
    const Box box{part.origin(), part[2], part[2], part[2]};
    drawBox(canvas, box, part.color("color", "#c08a4a"));
    for (const Quad& face : {box.left(), box.right()}) {
        canvas.line(face.a, face.c, kTimber, 1.6);
        canvas.line(face.b, face.d, kTimber, 1.6);
    }
}

// Starts at the left end of the base, follows the near half of the ellipse to the right, then goes
// up and straight back. The flat upper edge is left for drawCylinder to cover with the top
// ellipse.
std::string cylinderPath(double rx, double ry, double height) {
    return text('M', -rx, " 0a", rx, ' ', ry, " 0 0 0 ", 2 * rx, " 0v", -height, "h", -2 * rx, 'z');
}

/// The point of a circle at `turn`: 0 is to the left on the screen, 0.25 nearest, 0.5 to the right.
Vec onCircle(Vec centre, double radius, double turn) {
    // A turn of 0.25 gives 1.25 pi, where x and y are both at their lowest for that direction,
    // about -0.71 of the radius. Turns from 0 to 0.5 are therefore the half that can be seen, and
    // 0.75 is the farthest point.
    const double angle = (turn * 2 + 0.75) * std::numbers::pi;
    return centre + Vec{std::cos(angle), std::sin(angle)} * radius;
}

// Covers turns 0 to 0.5, the visible half, with ten straight pieces.
void drawRing(Isometric& canvas, Vec centre, double radius, Color color, double width, double opacity) {
    constexpr int kSegments = 10;
    for (int i = 0; i < kSegments; ++i) {
        canvas.line(onCircle(centre, radius, 0.5 * i / kSegments), onCircle(centre, radius, 0.5 * (i + 1) / kSegments),
                    color, width, opacity);
    }
}

void drawCylinder(Isometric& canvas, Vec foot, double radius, double height, Color side, Color top) {
    const double rx = radius * Isometric::kRadius, ry = radius * kRadiusY;
    canvas.shape(foot, 1, cylinderPath(rx, ry, height * Isometric::kTileHeight), canvas.rounded(side));
    canvas.shape(foot + Vec{0, 0, height}, 1, Isometric::ellipse(rx, ry), top.hex());
}

void drawRoundRoof(Isometric& canvas, Vec centre, double radius, double rise, bool dome, Color tiles) {
    const double rx = radius * Isometric::kRadius, height = rise * Isometric::kTileHeight;
    const std::string rim = text('M', -rx, " 0a", rx, ' ', radius * kRadiusY, " 0 0 0 ", 2 * rx, " 0");
    // Both outlines begin with the near half of the rim. A dome returns over the top in a half
    // ellipse; a cone returns in two curves through the tip, whose control points at 0.36 of the
    // radius pull the sides inwards and make the eaves flare.
    canvas.shape(centre, 1,
                 rim + (dome ? text('a', rx, ' ', height, " 0 0 0 ", -2 * rx, " 0z")
                             : text('Q', rx * 0.36, ' ', -height * 0.42, " 0 ", -height, 'Q', -rx * 0.36, ' ',
                                    -height * 0.42, ' ', -rx, " 0z")),
                 canvas.rounded(tiles));
    for (const double v : {0.2, 0.4, 0.6}) {
        // The rings follow the outline: at 0.6 of the rise a dome still has 0.8 of its radius,
        // while the cone has 0.4 * 0.85 * 0.95 = 0.32.
        const double share = dome ? std::sqrt(1 - v * v) : (1 - v) * (1 - 0.25 * v) * 0.95;
        drawRing(canvas, centre + Vec{0, 0, rise * v}, radius * share, tiles.shaded(-0.5), 1.2, 0.45);
    }
    canvas.shape(centre + Vec{0, 0, rise}, 1, Isometric::ellipse(3.5, 3.5), kLamplight.hex());
}

/// tower X Y RADIUS HEIGHT
void tower(Isometric& canvas, ModelPart& part) {
    const Vec foot = part.origin(), crown = foot + Vec{0, 0, part[3]};
    const double radius = part[2], height = part[3], rise = part.number("rise", radius * 2.6);
    const Color wall = part.color("wall", "masonry"), tiles = part.color("top", "blue");
    const std::string roof = part.word("roof", "cone");
    if (foot.z == 0) {
        canvas.castRoundShadow(foot, radius, std::min(height, 2.0));
    }
    drawCylinder(canvas, foot, radius, height, wall, wall.shaded(-0.12));
    // Courses are 0.45 high, and the upright joints hang down from the ring above them. A height
    // of 2 gives rings at 0.45, 0.9, 1.35 and 1.8.
    for (int row = 1; row * 0.45 < height; ++row) {
        const Vec level = foot + Vec{0, 0, row * 0.45};
        drawRing(canvas, level, radius, wall.shaded(-0.5), 1.1, 0.45);
        // Joints are 0.1 of a turn apart, and odd rows start 0.05 later, which staggers the
        // stones. The limit of 0.47 stops before the right-hand edge.
        for (double turn = 0.05 + row % 2 * 0.05; turn < 0.47; turn += 0.1) {
            const Vec joint = onCircle(level, radius, turn);
            canvas.line(joint, joint - Vec{0, 0, 0.45}, wall.shaded(-0.5), 1, 0.35);
        }
    }
    // Windows are placed from the top down, one per storey: a height of 4 puts them at 2.75 and
    // 1.05. A tower no higher than 1.85 has none.
    for (double z = height - 1.25; z > 0.6; z -= kStorey) {
        canvas.shape(onCircle(foot, radius, 0.21) + Vec{0, 0, z}, 1, "M-4.5 0v-11q4.5-8 9 0v11z", kLamplight.hex());
    }
    if (roof != "battlements") {
        drawRoundRoof(canvas, crown, radius * 1.18, rise, roof == "dome", tiles);
        return;
    }
    // From the farthest merlon to the nearest one. Subtracting 0.2 in x and y centres each box of
    // 0.4 on the circle.
    for (const double turn : {0.75, 0.625, 0.875, 0.0, 0.5, 0.125, 0.375, 0.25}) {
        drawBox(canvas, {onCircle(crown, radius - 0.18, turn) - Vec{0.2, 0.2}, 0.4, 0.4, 0.45}, wall);
    }
}

/// drum X Y RADIUS HEIGHT: a plinth, a basin or, with hoops, a barrel.
void drum(Isometric& canvas, ModelPart& part) {
    const Color color = part.color("color", "stone");
    drawCylinder(canvas, part.origin(), part[2], part[3], color, color.shaded(0.2));
    const Vec top = part.origin() + Vec{0, 0, part[3]};
    const std::string inside = Isometric::ellipse(part[2] * Isometric::kRadius, part[2] * kRadiusY);
    // color() takes its fallback as text, so the computed shade is passed as a hex string.
    canvas.shape(top, 0.8, inside, part.color("top", color.shaded(0.2).hex()).hex(), false);
    if (part.number("hoops", 0) != 0) {
        drawRing(canvas, top - Vec{0, 0, part[3] * 0.25}, part[2], kIron, 2, 1);
        drawRing(canvas, top - Vec{0, 0, part[3] * 0.75}, part[2], kIron, 2, 1);
    }
}

/// beam X Y Z X Y Z
void beam(Isometric& canvas, ModelPart& part) {
    // The height of both ends is an argument, so origin() is not used and the option `z` has no
    // effect on a beam.
    canvas.beam({part[0], part[1], part[2]}, {part[3], part[4], part[5]}, part.color("color", "oak"),
                part.number("width", 4));
}

/// fence X Y X Y HEIGHT: posts with rails, and with `braced` a scaffold.
void fence(Isometric& canvas, ModelPart& part) {
    // The far end takes its height from the near one, so a fence is level and `z` raises the whole
    // of it.
    const Vec from = part.origin(), to{part[2], part[3], from.z}, up{0, 0, part[4]};
    const Quad face{from, to, to + up, from + up};
    const Color color = part.color("color", "#c08a4a");
    const bool braced = part.number("braced", 0) != 0;
    const int bays = countIn(face.width(), 1);
    for (int bay = 0; braced && bay < bays; ++bay) {
        // A brace climbs across one bay, from just above the ground to the lower rail.
        canvas.beam(face.at(1.0 * bay / bays, 0.05), face.at((bay + 1.0) / bays, 0.42), color.shaded(-0.2), 1.6);
    }
    for (const double v : {0.42, 0.82}) {
        canvas.beam(face.at(0, v), face.at(1, v), color, braced ? 4 : 2);
    }
    for (int post = bays; post >= 0; --post) {
        canvas.beam(face.at(1.0 * post / bays, 0), face.at(1.0 * post / bays, 1), color.shaded(0.1), 3);
    }
}

/// palisade X Y LENGTH HEIGHT: pointed logs along y.
void palisade(Isometric& canvas, ModelPart& part) {
    canvas.castShadow(part.origin(), 0.3, part[2], part[3]);
    // Logs stand 0.5 apart, from the far end to the near one: a length of 2 puts them at 1.75,
    // 1.25, 0.75 and 0.25. The rail is drawn last, as it runs in front of them.
    for (double y = part[2] - 0.25; y > 0; y -= 0.5) {
        const double height = (part[3] + part.random(-0.15, 0.15)) * Isometric::kTileHeight;
        canvas.shape(part.origin() + Vec{0, y}, 1, text("M-7 0q7 6 14 0v", -height, "l-7-11l-7 11z"),
                     canvas.rounded({0.66, 0.45, 0.24}));
    }
    canvas.beam(part.origin() + Vec{-0.25, 0.1, part[3] * 0.6},
                part.origin() + Vec{-0.25, part[2] - 0.1, part[3] * 0.6}, kTimber, 3);
}

/// flag X Y HEIGHT
void flag(Isometric& canvas, ModelPart& part) {
    const Vec top = part.origin() + Vec{0, 0, part[2]};
    const double wave = 7 * std::cos(part.phase() * 2 * std::numbers::pi);
    const double tip = 3 * std::sin(part.phase() * 2 * std::numbers::pi);
    canvas.beam(part.origin(), top, kTimber.shaded(0.3), 2);
    // The lower edge is the upper one reversed: its control points are the same offsets counted
    // from the other end, which keeps the cloth equally wide in every frame. At phase 0 the wave
    // is 7 and the tip 0; at a quarter they are 0 and 3. Phase 1 equals phase 0, so the motion
    // repeats.
    canvas.shape(top, part.number("size", 1),
                 text("M1 2c10 ", -wave, " 18 ", wave, " 30 ", tip, "l-7 8l7 8c-12 ", wave - tip, " -20 ", -wave - tip,
                      " -30 ", -tip, 'z'),
                 canvas.rounded(part.color("color", "red")));
    canvas.shape(top, 1, Isometric::ellipse(3, 3), kLamplight.hex());
}

/// wheel X Y RADIUS: upright, facing left.
void wheel(Isometric& canvas, ModelPart& part) {
    constexpr int kSpokes = 8;
    const Vec hub = part.origin();
    const Color color = part.color("color", "oak");
    const auto rim = [&](double spoke, double share) {
        // Over a full phase the wheel turns by one spoke, an eighth of a circle. It then looks as
        // it did at the start, so the animation loops without a jump.
        const double angle = 2 * std::numbers::pi * (spoke + part.phase()) / kSpokes;
        return hub + Vec{0, std::cos(angle), std::sin(angle)} * (part[2] * share);
    };
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // Spokes reach 1.15 of the radius, so their ends stick out beyond the rim, which covers
        // them between 0.8 and 1.
        canvas.beam(hub, rim(spoke, 1.15), color, 3);
    }
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        canvas.polygon({rim(spoke, 0.8), rim(spoke + 1, 0.8), rim(spoke + 1, 1), rim(spoke, 1)}, color.shaded(0.12));
    }
    canvas.shape(hub, 1, Isometric::ellipse(4, 5), kIron.hex());
}

}  // namespace

// The keys are the words that open a row in a model; drawModel rejects a kind that no set
// contains.
PartPainters architecturePainters() {
    return {{"house", house},       {"shed", shed}, {"block", block}, {"crate", crate},
            {"tower", tower},       {"drum", drum}, {"beam", beam},   {"fence", fence},
            {"palisade", palisade}, {"flag", flag}, {"wheel", wheel}};
}

}  // namespace assets
