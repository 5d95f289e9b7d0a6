/*
 * Projects tile coordinates to pixels and gathers SVG in separate streams for ground, shadows and
 * bodies. elements() joins them in that order, so a shadow never covers a body, whichever was
 * drawn first; within a stream the order of the calls decides.
 */
#include "Isometric.h"

#include <algorithm>
#include <cmath>

namespace assets {
namespace {

constexpr const char* kOutlineColor = "#2a1a10";
constexpr double kOutlineWidth = 1.7;
/// Shadows fall to the right: this far along x, and back along y, for each tile of height.
constexpr double kShadowLength = 0.3;

// The cross product of the lower and left edges points outwards for anticlockwise corners: edges
// along x and y give (0, 0, 1). A face without area has no normal, as its length would be 0.
Vec normalOf(const Quad& face) {
    const Vec u = face.b - face.a, v = face.d - face.a;
    const Vec normal{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    return normal * (1 / normal.length());
}

std::string points(const std::vector<Vec>& corners) {
    std::string list;
    for (const Vec corner : corners) {
        const Isometric::Pixel pixel = Isometric::project(corner);
        list += text(pixel.x, ',', pixel.y, ' ');
    }
    return list;
}

// The path's transform enlarges the stroke too, so the width is divided by the scale: at scale 2,
// 0.85 is written and 1.7 appears.
std::string outline(bool outlined, double scale = 1) {
    return outlined ? text(" stroke='", kOutlineColor, "' stroke-width='", kOutlineWidth / scale, "'") : "";
}

}  // namespace

double Vec::length() const {
    return std::hypot(x, y, z);
}

Color Isometric::lit(const Quad& face, Color color) {
    const Vec normal = normalOf(face);
    // A top face gets +0.18, one turned to -x 0.01 and one turned to -y -0.29, so the light comes
    // from above and the left.
    return color.shaded(-0.13 * normal.x + 0.17 * normal.y + 0.3 * normal.z - 0.12);
}

bool Isometric::facesViewer(const Quad& face) {
    const Vec normal = normalOf(face);
    // The viewer looks from -x, -y and above. A face seen exactly edge-on gives 0 and does not
    // count.
    return normal.z - normal.x - normal.y > 0;
}

void Isometric::polygon(const std::vector<Vec>& corners, Color fill, bool outlined, double opacity) {
    bodies_ << text("<polygon points='", points(corners), "' fill='", fill.hex(), "' fill-opacity='", opacity, "'",
                    outline(outlined), "/>");
}

void Isometric::line(Vec from, Vec to, Color color, double width, double opacity) {
    bodies_ << text("<polyline points='", points({from, to}), "' stroke='", color.hex(), "' stroke-width='", width,
                    "' stroke-opacity='", opacity, "'/>");
}

void Isometric::beam(Vec from, Vec to, Color color, double width) {
    // The wider dark line goes first and shows as a rim on both sides: a beam of 4 lies on a line
    // of 7.4.
    line(from, to, color.shaded(-0.85), width + 2 * kOutlineWidth);
    line(from, to, color, width);
}

void Isometric::shape(Vec at, double scale, const std::string& path, const std::string& fill, bool outlined,
                      double opacity) {
    const Pixel pixel = project(at);
    bodies_ << text("<path transform='translate(", pixel.x, ' ', pixel.y, ") scale(", scale, ")' d='", path, "' fill='",
                    fill, "' fill-opacity='", opacity, "'", outline(outlined, scale), "/>");
}

std::string Isometric::rounded(Color color) {
    const std::string id = "round" + color.hex().substr(1);
    const std::string gradient =
        text("<linearGradient id='", id, "'><stop stop-color='", color.shaded(-0.02).hex(),
             "'/><stop offset='.25' stop-color='", color.shaded(0.14).hex(), "'/><stop offset='1' stop-color='",
             color.shaded(-0.42).hex(), "'/></linearGradient>");
    // Compared by full text, so a colour used again adds no second definition of the same id.
    if (std::find(gradients_.begin(), gradients_.end(), gradient) == gradients_.end()) {
        gradients_.push_back(gradient);
    }
    return "url(#" + id + ")";
}

std::string Isometric::ellipse(double radiusX, double radiusY, double x, double y) {
    // Two half arcs, because an SVG arc that ends where it starts draws nothing.
    const std::string half = text('a', radiusX, ' ', radiusY, " 0 1 0 ");
    return text('M', x - radiusX, ' ', y, half, 2 * radiusX, " 0", half, -2 * radiusX, " 0z");
}

void Isometric::castShadow(Vec corner, double width, double depth, double height) {
    // Equal steps along x and against y cancel on the screen's vertical, so the shadow falls level
    // to the right: 12.75 pixels for a height of 1.
    const Vec fall{height * kShadowLength, -height * kShadowLength};
    const Vec right = corner + Vec{width}, back = corner + Vec{width, depth};
    // The closing edge from `back` to `corner` crosses the footprint, where the body itself
    // stands.
    shadows_ << "<polygon points='" << points({corner, corner + fall, right + fall, back + fall, back}) << "'/>";
}

void Isometric::castRoundShadow(Vec centre, double radius, double height) {
    const Pixel pixel = project(centre);
    const double reach = height * kShadowLength * kTileWidth / 2;
    // Widening by `reach` and moving right by as much keeps the left rim in place and pushes the
    // right one out by twice `reach`, which matches castShadow().
    shadows_ << "<path d='" << ellipse(radius * kRadius + reach, radius * kRadius * 0.58, pixel.x + reach, pixel.y)
             << "'/>";
}

std::string Isometric::elements() const {
    std::string out;
    for (const std::string& gradient : gradients_) {
        out += gradient;
    }
    // The matrix does what project() does at z = 0, so ground elements can stay in tile
    // coordinates. The opacity belongs to the whole shadow group, so overlapping shadows do not
    // darken each other.
    return out + text("<g stroke-linejoin='round' stroke-linecap='round'><g transform='matrix(", kTileWidth / 2, ' ',
                      -kTileHeight / 2, ' ', -kTileWidth / 2, ' ', -kTileHeight / 2, " 0 0)'>", ground_.str(),
                      "</g><g fill='#14200c' opacity='.26'>", shadows_.str(), "</g>", bodies_.str(), "</g>");
}

}  // namespace assets
