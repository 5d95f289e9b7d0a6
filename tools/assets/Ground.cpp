/*
 * Builds an SVG tile of land in layers: a flat base colour, soft patches of a darker and a lighter
 * tone, then the details of the chosen land. The land table supplies the colours and the function
 * that draws the details, while Ground gathers the SVG and wraps every element around the edges.
 * All random numbers come from one seeded generator, so adding or dropping a single draw changes
 * everything drawn after it.
 */
#include "Ground.h"

#include <map>
#include <random>
#include <set>

#include "Isometric.h"

namespace assets {
namespace {

/// The look of one kind of land: its colour, its patches of lighter and darker ground, and its small details.
struct Land {
    const char* base;
    const char* dark;
    const char* light;
    void (*details)(class Ground&);
};

/// Draws a picture that repeats without a seam: whatever crosses an edge comes in again at the opposite one.
class Ground {
public:
    Ground(Size size, unsigned seed) : size_(size), random_(seed) {}

    double random(double low, double high) {
        return low + (high - low) * std::uniform_real_distribution<double>(0, 1)(random_);
    }
    double x() { return random(0, size_.width); }
    double y() { return random(0, size_.height); }
    double area() const { return static_cast<double>(size_.width) * size_.height; }

    /// An element drawn at (0, 0), moved to (x, y) and to the eight places that tile around it.
    void add(double x, double y, const std::string& element) {
        for (const int across : {-1, 0, 1}) {
            for (const int down : {-1, 0, 1}) {
                svg_ += text("<g transform='translate(", x + across * size_.width, ' ', y + down * size_.height, ")'>",
                             element, "</g>");
            }
        }
    }
    /// A patch that fades out towards its rim, so that no edge shows where patches meet.
    void blob(const std::string& color, double radius, double opacity) {
        // The id is the colour without its `#`, as `#8dbb58` gives `soft8dbb58`, so colours must
        // be written in that form.
        const std::string id = "soft" + color.substr(1);
        // Each colour's gradient is defined once, however many patches use it.
        if (gradients_.insert(id).second) {
            defs_ += text(
                "<radialGradient id='", id, "'><stop stop-color='", color, "'/><stop offset='.55' stop-color='", color,
                "' stop-opacity='.7'/><stop offset='1' stop-color='", color, "' stop-opacity='0'/></radialGradient>");
        }
        // Patches lie flat on the land, so they are twice as wide as they are deep.
        add(x(), y(),
            text("<ellipse rx='", radius, "' ry='", radius * random(0.42, 0.58), "' fill='url(#", id, ")' opacity='",
                 opacity, "'/>"));
    }
    // Covers whatever was added before it, so it has to come first.
    void fill(const std::string& color) {
        svg_ += text("<rect width='", size_.width, "' height='", size_.height, "' fill='", color, "'/>");
    }

    std::string svg() const {
        return text("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 ", size_.width, ' ', size_.height, "'><defs>",
                    defs_, "</defs>", svg_, "</svg>");
    }

private:
    Size size_;
    std::mt19937 random_;
    std::string svg_;
    std::string defs_;
    std::set<std::string> gradients_;
};

// Counts follow the area, which keeps the density equal at any size: 300 by 300 pixels get 100
// tufts and 10 flowers. The three blades of a tuft share one lean, and small offsets spread their
// tips.
void grassDetails(Ground& ground) {
    for (int i = 0; i < ground.area() / 900; ++i) {
        const double lean = ground.random(-2, 2);
        // Every third tuft is the lighter one.
        const char* color = i % 3 == 0 ? "#a9cf6f" : "#5f9338";
        ground.add(ground.x(), ground.y(),
                   text("<path d='M-3 0q", lean, " -5 ", lean - 1, " -9M0 0q", lean, " -6 ", lean + 1, " -11M3 0q",
                        lean, " -4 ", lean + 2, " -8' fill='none' stroke='", color,
                        "' stroke-width='1.3' stroke-linecap='round'/>"));
    }
    for (int i = 0; i < ground.area() / 9000; ++i) {
        const char* petals = i % 3 == 0 ? "#fff6dc" : i % 3 == 1 ? "#ffd94a" : "#f3a0c0";
        ground.add(ground.x(), ground.y(),
                   text("<circle r='2.2' fill='", petals, "'/><circle r='0.9' fill='#e3a321'/>"));
    }
}

// Ripples come first, then stones, then dry tufts, so the later ones lie over the earlier.
void sandDetails(Ground& ground) {
    for (int i = 0; i < ground.area() / 6000; ++i) {
        const double width = ground.random(18, 46);
        ground.add(ground.x(), ground.y(),
                   text("<path d='M", -width, " 0q", width / 2, " -6 ", width, " 0t", width, " 0' fill='none' stroke='",
                        i % 2 ? "#c9a565" : "#f3dfae", "' stroke-width='1.6' stroke-linecap='round' opacity='.7'/>"));
    }
    // Each stone is a darker ellipse with a small pale one set towards its top, as if lit from
    // above.
    for (int i = 0; i < ground.area() / 2500; ++i) {
        const double radius = ground.random(1, 2.6);
        ground.add(ground.x(), ground.y(),
                   text("<ellipse rx='", radius * 1.4, "' ry='", radius, "' fill='", i % 2 ? "#b2956a" : "#9c8462",
                        "'/><ellipse rx='", radius * 0.7, "' ry='", radius * 0.4, "' cy='", -radius * 0.35,
                        "' fill='#e9d8b4'/>"));
    }
    for (int i = 0; i < ground.area() / 30000; ++i) {
        ground.add(ground.x(), ground.y(),
                   "<path d='M-4 0l-3-8M0 0v-10M4 0l3-8' fill='none' stroke='#a89250' stroke-width='1.3' "
                   "stroke-linecap='round'/>");
    }
}

void mossDetails(Ground& ground) {
    for (int i = 0; i < ground.area() / 14000; ++i) {
        const double radius = ground.random(6, 14);
        // Three ellipses lie on one another: a pale rim, a darker middle and a highlight to the
        // upper left. At radius 10 the rim measures 18 by 8 and the middle 16 by 6.5, which leaves
        // a border of 2 pixels at the sides and 1.5 above and below.
        ground.add(
            ground.x(), ground.y(),
            text("<ellipse rx='", radius * 1.8, "' ry='", radius * 0.8, "' fill='#8da36c'/><ellipse rx='", radius * 1.6,
                 "' ry='", radius * 0.65, "' fill='#4d6b5c'/><ellipse rx='", radius * 0.7, "' ry='", radius * 0.2,
                 "' cx='", -radius * 0.4, "' cy='", -radius * 0.2, "' fill='#a9c2b4' opacity='.6'/>"));
    }
    // The blades follow the ellipses so that they stand in front of them. One in four is of the
    // paler colour.
    for (int i = 0; i < ground.area() / 1100; ++i) {
        const double lean = ground.random(-2, 2);
        ground.add(ground.x(), ground.y(),
                   text("<path d='M-2 0q", lean, " -6 ", lean, " -12M2 0q", lean, " -5 ", lean + 2,
                        " -9' fill='none' stroke='", i % 4 ? "#52703a" : "#9cad62",
                        "' stroke-width='1.3' stroke-linecap='round'/>"));
    }
}

// The keys are the names that a source may write. A further land needs an entry here and a details
// function declared above.
const std::map<std::string, Land> kLands{
    {"meadow", {"#8dbb58", "#76a646", "#a5cc6c", grassDetails}},
    {"desert", {"#e2c487", "#d3af6e", "#efd8a4", sandDetails}},
    {"swamp", {"#6f8b4b", "#5c7840", "#869d5c", mossDetails}},
};

}  // namespace

std::string drawGround(Term& term, Size size) {
    const auto land = kLands.find(term.onlyArgument());
    if (land == kLands.end()) {
        throw SourceError(term.place, "there is no land '" + term.onlyArgument() + "'");
    }
    // Without a seed the term counts as seed 1, so leaving it out still gives a repeatable
    // sequence.
    Ground ground(size, static_cast<unsigned>(term.takeNumber("seed", 1)));
    ground.fill(land->second.base);
    // Patches alternate between light and dark, starting with light. An area of 90000 gives 22.5,
    // hence 23 patches, and even a tiny tile gets one.
    for (int i = 0; i < ground.area() / 4000; ++i) {
        ground.blob(i % 2 ? land->second.dark : land->second.light, ground.random(30, 90), 0.7);
    }
    land->second.details(ground);
    return ground.svg();
}

}  // namespace assets
