/*
 * Turns the scene's node tree into things that checks can compare: amounts, texts, and names for
 * the trail. The readers of amounts walk down from the running scene, leave out a hidden node with
 * all beneath it, and pass what the labels say through one parser, figuresIn. Other functions look
 * up through a node's parents for its table or its holders. Nothing is kept between calls, so each
 * answer holds only for the moment of the call.
 */
#include "journeys/wandering/Screen.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/control/TableView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/text/RichText.h"
#include "logic/model/window/WindowManagerOld.h"
#include "screens/city/CityView.h"

namespace wandering {

using engine::Node;

namespace {

constexpr int64_t kLargestFigure = std::numeric_limits<int64_t>::max();

}  // namespace

// Scans left to right and keeps the order and repeats of the figures. A short form gives two
// entries, the bare number and the scaled one: "12.5K" gives 12 and 12500. Signs and letters
// before a number are skipped, so "-400" gives 400.
std::vector<int64_t> figuresIn(const std::string& text) {
    std::vector<int64_t> figures;
    // Answers false past the end of the text, which lets the code below look several characters
    // ahead without checks of its own.
    const auto digit = [&](size_t at) {
        return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
    };
    for (size_t at = 0; at < text.size();) {
        if (!digit(at)) {
            ++at;
            continue;
        }
        int64_t value = 0;
        for (;;) {
            // A run of digits longer than any amount, an id or a time stamp, stays at the largest figure.
            while (digit(at)) {
                const int64_t next = text[at++] - '0';
                // The test comes before the multiplication, since signed overflow is undefined.
                // Once at the largest figure, the value fails the test for each further digit and
                // stays there.
                value = value > (kLargestFigure - next) / 10 ? kLargestFigure : value * 10 + next;
            }
            // A thousands separator: a space, a no-break space or a comma before three more digits.
            const size_t gap = text.compare(at, 2, "\u00a0") == 0                         ? 2
                               : at < text.size() && (text[at] == ' ' || text[at] == ',') ? 1
                                                                                          : 0;
            // Exactly three digits must follow: "1 500" is read as 1500, but "1 5000" as 1 and
            // 5000.
            if (gap > 0 && digit(at + gap) && digit(at + gap + 1) && digit(at + gap + 2) && !digit(at + gap + 3)) {
                at += gap;
                continue;
            }
            break;
        }
        figures.push_back(value);
        // A short form: "12.5K", "3M".
        double fraction = 0;
        double scale = 0.1;
        size_t end = at;
        // Only end moves over the fraction. Without a K or M after it, at stays at the point, and
        // "12.5" gives 12 and then 5.
        if (end < text.size() && text[end] == '.' && digit(end + 1)) {
            for (++end; digit(end); ++end, scale /= 10) {
                fraction += (text[end] - '0') * scale;
            }
        }
        // Not the first letter of a word: "500Mirela" runs a figure into a name.
        if (end < text.size() && std::string_view("KkMm").find(text[end]) != std::string_view::npos &&
            !(end + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[end + 1])))) {
            const double unit = text[end] == 'K' || text[end] == 'k' ? 1e3 : 1e6;
            // The half rounds to the nearest whole, as a sum of decimal fractions may fall just
            // short of it. The comparison below comes before the cast, which is undefined for a
            // double too large for the integer.
            const double scaled = (static_cast<double>(value) + fraction) * unit + 0.5;
            figures.push_back(scaled < static_cast<double>(kLargestFigure) ? static_cast<int64_t>(scaled)
                                                                           : kLargestFigure);
            at = end + 1;
        }
    }
    return figures;
}

std::set<int64_t> figuresShown() {
    std::set<int64_t> figures;
    if (const Node* scene = engine::Director::instance().runningScene()) {
        std::function<void(const Node&)> walk = [&](const Node& node) {
            if (!node.isVisible()) {
                return;
            }
            if (const auto* label = dynamic_cast<const engine::Text*>(&node)) {
                for (const int64_t figure : figuresIn(label->text())) {
                    figures.insert(figure);
                }
            }
            // A rich text breaks its runs into labels, "1 " and "500 ", that a player reads as one: "1 500".
            if (dynamic_cast<const engine::RichText*>(&node)) {
                // The walk still goes on to the labels beneath, so "1 " and "500 " leave 1, 500
                // and 1500 in the set.
                for (const int64_t figure : figuresIn(textsUnder(node, ""))) {
                    figures.insert(figure);
                }
            }
            for (const auto& child : node.children()) {
                walk(*child);
            }
        };
        walk(*scene);
    }
    return figures;
}

std::set<int64_t> lossesShown() {
    std::set<int64_t> losses;
    const Node* scene = engine::Director::instance().runningScene();
    if (!scene) {
        return losses;
    }
    std::function<void(const Node&, bool)> walk = [&](const Node& node, bool lossLine) {
        if (!node.isVisible()) {
            return;
        }
        // The flag is passed by value, so it marks everything under the named line but not the
        // line's siblings.
        lossLine = lossLine || node.name() == "storeLossLine";
        if (const auto* label = dynamic_cast<const engine::Text*>(&node)) {
            const std::vector<int64_t> figures = figuresIn(label->text());
            if (lossLine) {
                // On a loss line every figure is itself a loss; elsewhere only the gap between
                // room and amount is, as 400 - 150 = 250.
                losses.insert(figures.begin(), figures.end());
            } else if (label->text().starts_with("Room for ") && figures.size() == 2 && figures[1] > figures[0]) {
                losses.insert(figures[1] - figures[0]);
            }
        }
        for (const auto& child : node.children()) {
            walk(*child, lossLine);
        }
    };
    walk(*scene, false);
    return losses;
}

std::vector<int64_t> lossesIn(const std::string& toast) {
    return toast.starts_with("No room in storage, lost:") ? figuresIn(toast) : std::vector<int64_t>{};
}

// With 500 and 300 shown, both 300 and 800 pass. Only figures below the amount are tried as a
// part, so the other part is always above zero.
bool amongOrSumOfTwo(const std::set<int64_t>& figures, int64_t amount) {
    return figures.contains(amount) || std::ranges::any_of(figures, [&](int64_t figure) {
               return figure < amount && figures.contains(amount - figure);
           });
}

bool cityIsIdle() {
    const CityView* city = CityView::current();
    const WindowManagerOld& windows = WindowManagerOld::current();
    return city && city->isRunning() && city->isInState(CityStateId::Look) && !windows.hasOpenWindow() &&
           !windows.hasOpenAlert();
}

// Goes depth first, a node's own text before its children's, and puts the separator after each
// text, the last included. Visibility is not looked at here.
std::string textsUnder(const engine::Node& node, const std::string& between) {
    std::string out;
    if (const auto* label = dynamic_cast<const engine::Text*>(&node)) {
        out += label->text() + between;
    }
    for (const auto& child : node.children()) {
        out += textsUnder(*child, between);
    }
    return out;
}

bool inItsTable(const Node& row) {
    // The nearest table above the row decides, by whether the row's centre lies within its box, so
    // a row cut by the edge counts while its middle is inside. A node under no table gives false.
    for (const Node* each = row.parent(); each; each = each->parent()) {
        if (dynamic_cast<const engine::TableView*>(each)) {
            return each->worldBoundingBox().contains(row.worldBoundingBox().center());
        }
    }
    return false;
}

std::string nameOf(const Node& node) {
    if (!node.name().empty()) {
        return node.name();
    }
    // The demangled name is allocated with malloc, so the pointer must release it with free. It is
    // null on failure, and the raw type name then serves.
    const std::unique_ptr<char, void (*)(void*)> full(
        abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, nullptr), std::free);
    std::string name = full ? full.get() : typeid(node).name();
    // Template arguments go first, as they may hold colons of their own: "ui::Slot<ui::Icon>"
    // becomes "ui::Slot", then "Slot". With no colon, rfind gives npos, and adding 1 wraps to 0,
    // which keeps the whole name.
    name = name.substr(0, name.find('<'));
    name = name.substr(name.rfind(':') + 1);
    std::function<const engine::Label*(const Node&)> label = [&](const Node& each) -> const engine::Label* {
        if (const auto* found = dynamic_cast<const engine::Label*>(&each); found && !found->text().empty()) {
            return found;
        }
        for (const Node* child : each.children()) {
            if (const engine::Label* found = label(*child)) {
                return found;
            }
        }
        return nullptr;
    };
    if (const engine::Label* text = label(node)) {
        // The cut counts bytes, not letters, and keeps a long label from filling the trail.
        name += " \"" + text->text().substr(0, 30) + "\"";
    }
    return name;
}

std::string ownerOf(const Node& node) {
    std::string out;
    int depth = 0;
    // Stops after four holders, or sooner at the root; a node without a parent gives an empty
    // text.
    for (const Node* each = node.parent(); each && depth < 4; each = each->parent(), ++depth) {
        const std::unique_ptr<char, void (*)(void*)> full(
            abi::__cxa_demangle(typeid(*each).name(), nullptr, nullptr, nullptr), std::free);
        out += (out.empty() ? "" : " in ") + std::string(full ? full.get() : "?");
    }
    return out;
}

std::string describe(engine::Point point) {
    // The casts drop the fraction toward zero: 10.9 is written as 10.
    return std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y));
}

}  // namespace wandering
