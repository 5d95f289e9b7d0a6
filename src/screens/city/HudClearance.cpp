#include "screens/city/HudClearance.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "engine/base/Ref.h"
#include "engine/control/Control.h"
#include "engine/control/ScrollView.h"
#include "engine/control/TableView.h"
#include "engine/input/ColorLayer.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeAs.h"
#include "engine/text/Text.h"
#include "logic/model/window/RootView.h"
#include "screens/city/CityHud.h"
#include "screens/hud/Hud.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/UserPanel.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/FrameStack.h"
#include "ui/widget/window/SelectionTableWindow.h"
#include "ui/widget/window/TextureWindow.h"

namespace hudClearance {
namespace {

/// Between the window and the HUD.
constexpr float kGap = 4;
/// What a window that grows into the band keeps short of it, in points on the screen.
constexpr float kRoundingGuard = 0.01f;

bool hasArea(const engine::Rect& box) {
    return box.size.width > 0 && box.size.height > 0;
}

engine::Rect drawnBoxWithin(const engine::Node& node, std::optional<engine::Rect> clip) {
    const bool drawn = engine::nodeAs<engine::Sprite>(&node) || engine::nodeAs<engine::NineSlice>(&node) ||
                       engine::nodeAs<engine::Text>(&node);
    engine::Rect box = drawn ? node.worldBoundingBox() : engine::Rect{};
    if (clip && hasArea(box)) {
        box = box.intersection(*clip);
    }
    if (const auto* list = engine::nodeAs<engine::ScrollView>(&node); list && list->clips()) {
        const engine::Rect view = list->worldBoundingBox();
        clip = clip ? clip->intersection(view) : view;
    }
    for (const engine::Node* child : node.children()) {
        if (const engine::Rect inner = child->isVisible() ? drawnBoxWithin(*child, clip) : engine::Rect{};
            hasArea(inner)) {
            box = hasArea(box) ? box.united(inner) : inner;
        }
    }
    return box;
}

/// A window placed again for another page of itself, or for rows that came, and where its top edge stood on the screen
/// before: a player taps its tabs and its close button where he saw them.
struct KeptTop {
    const engine::Node* window = nullptr;
    float top = 0;
    /// Whether it may grow into the band above its foot where its foot meets the buttons, as for rows that come to a
    /// window just opened, or only into the room under its foot.
    bool rises = false;
};

KeptTop& keptTop() {
    static KeptTop kept;
    return kept;
}

/// The windows that fit the page that shows, each once.
std::vector<engine::Weak<engine::Node>>& windowsOfPages() {
    static auto* windows = new std::vector<engine::Weak<engine::Node>>;
    return *windows;
}

bool fitsItsPages(const engine::Node& window) {
    return std::ranges::any_of(windowsOfPages(), [&window](const auto& each) { return each.get() == &window; });
}

/// Places the window again on the scene, its top edge at `top`, where it stood before it changed.
void placeKeepingTop(RootView& scene, engine::Node& window, float top, bool rises) {
    // A window that is not on the screen yet stands nowhere: its first place is the one that the band gives it.
    keptTop() = {.window = window.parent() ? &window : nullptr, .top = top, .rises = rises};
    scene.placeWindow(window);
    keptTop() = {};
}

/// The dims that a window lays over the whole screen, with what they cover.
void collectDims(engine::Node& node, const engine::Rect& screen,
                 std::vector<std::pair<engine::Node*, engine::Rect>>& dims) {
    if (dynamic_cast<engine::ColorLayer*>(&node)) {
        // Within half a point: a frame in the middle of an odd screen lies off the whole points.
        if (const engine::Rect box = node.worldBoundingBox();
            box.minX() <= screen.minX() + 0.5f && box.minY() <= screen.minY() + 0.5f &&
            box.maxX() >= screen.maxX() - 0.5f && box.maxY() >= screen.maxY() - 0.5f) {
            dims.emplace_back(&node, box);
            return;
        }
    }
    for (engine::Node* child : node.children()) {
        collectDims(*child, screen, dims);
    }
}

/// Lays a dim over what it covered before its window moved.
void restore(engine::Node& dim, const engine::Rect& covered) {
    const engine::Node* parent = dim.parent();
    if (const engine::Rect now = dim.worldBoundingBox(); now.size.width > 0) {
        dim.setScale(dim.scale() * covered.size.width / now.size.width);
    }
    const engine::Rect now = dim.worldBoundingBox();
    const engine::Point at = parent->toWorld(dim.position());
    dim.setPosition(parent->toLocal({at.x + covered.midX() - now.midX(), at.y + covered.midY() - now.midY()}));
}

/// The highest point that a picture or a text under the node reaches, in the world: the ribbon of a window's title
/// stands out of its frame.
float drawnTop(const engine::Node& node, float top) {
    for (const engine::Node* child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        if (dynamic_cast<const engine::Sprite*>(child) || dynamic_cast<const engine::NineSlice*>(child) ||
            dynamic_cast<const engine::Text*>(child)) {
            top = std::max(top, child->worldBoundingBox().maxY());
        }
        top = drawnTop(*child, top);
    }
    return top;
}

std::vector<engine::Weak<engine::TableView>>& growingLists() {
    static auto* lists = new std::vector<engine::Weak<engine::TableView>>;
    return *lists;
}

std::vector<engine::Weak<engine::Node>>& partsAtTheTop() {
    static auto* parts = new std::vector<engine::Weak<engine::Node>>;
    return *parts;
}

bool keepsToTheTop(const engine::Node& node) {
    return std::ranges::any_of(partsAtTheTop(), [&node](const auto& each) { return each.get() == &node; });
}

/// The growing lists whose rows come after their window has opened.
std::vector<engine::Weak<engine::TableView>>& listsOfRowsToCome() {
    static auto* lists = new std::vector<engine::Weak<engine::TableView>>;
    return *lists;
}

/// The first list under the node that grows into room and shows.
engine::TableView* growingListIn(engine::Node& node) {
    if (!node.isVisible()) {
        return nullptr;
    }
    if (auto* list = dynamic_cast<engine::TableView*>(&node)) {
        const auto& lists = growingLists();
        return std::ranges::any_of(lists, [list](const auto& each) { return each.get() == list; }) ? list : nullptr;
    }
    for (engine::Node* child : node.children()) {
        if (engine::TableView* list = growingListIn(*child)) {
            return list;
        }
    }
    return nullptr;
}

bool holds(const engine::Node& outer, const engine::Node& inner) {
    for (const engine::Node* node = &inner; node; node = node->parent()) {
        if (node == &outer) {
            return true;
        }
    }
    return false;
}

/// A page that grows at a line of its own: under the top of `line`, or else `height` up the page.
struct OwnLine {
    engine::Weak<engine::Node> page;
    engine::Weak<engine::Node> line;
    float height = 0;
    bool byLine = false;
};

std::vector<OwnLine>& ownLines() {
    static auto* lines = new std::vector<OwnLine>;
    return *lines;
}

void addOwnLine(OwnLine line) {
    auto& lines = ownLines();
    std::erase_if(lines, [&line](const OwnLine& each) { return !each.page || each.page.get() == line.page.get(); });
    lines.push_back(std::move(line));
}

/// The page's own line, in its own units, with what stands for the list in it, if it has one.
std::optional<std::pair<float, const engine::Node*>> ownLineOf(const engine::Node& page) {
    for (const OwnLine& each : ownLines()) {
        if (each.page.get() != &page) {
            continue;
        }
        const engine::Node* line = each.line.get();
        if (!each.byLine) {
            return std::pair{each.height, &page};
        }
        if (!line) {
            return std::nullopt;
        }
        const auto* list = dynamic_cast<const engine::ScrollView*>(line);
        const float top = list ? list->viewSize().height : line->contentSize().height;
        return std::pair{page.toLocal(line->toWorld({0, top})).y - 1, line};
    }
    return std::nullopt;
}

void stretchAt(engine::Node& node, float split, float extra, float screenWidth, const engine::Node& list);

/// Makes the part, which the line at `split` in its parent's space crosses, taller by `extra` in its parent's units,
/// its foot where it was, and what it holds with it: at the page's own line where it has one.
void growAcross(engine::Node& child, float split, float extra, float screenWidth, const engine::Node& list) {
    const engine::Rect box = child.boundingBox();
    const float own = child.scaleY() > 0 ? extra / child.scaleY() : 0;
    const engine::Size size = child.contentSize();
    if (auto* panel = dynamic_cast<engine::NineSlice*>(&child)) {
        panel->setPreferredSize({size.width, size.height + own});
    } else if (auto* scroll = dynamic_cast<engine::ScrollView*>(&child)) {
        scroll->setViewSize({size.width, size.height + own});
    } else {
        child.setContentSize({size.width, size.height + own});
    }
    if (!child.ignoresAnchor()) {
        child.setPositionY(child.position().y + child.anchor().y * extra);
    }
    if (auto* table = dynamic_cast<engine::TableView*>(&child)) {
        table->reloadData();
    } else if (!dynamic_cast<engine::ScrollView*>(&child)) {
        if (const auto line = ownLineOf(child)) {
            stretchAt(child, line->first, own, screenWidth, *line->second);
        } else {
            stretchAt(child, (split - box.minY()) / (child.scaleY() > 0 ? child.scaleY() : 1), own, screenWidth, list);
        }
    }
}

/// Makes what the line at `split`, in the node's space, crosses taller by `extra` at that line: the parts above it
/// move up, those that it crosses grow with their feet where they were, and those below stay. A dim over the whole
/// screen, a picture, a text and a control keep their sizes, and so does what the list does not lie in. A page with a
/// line of its own grows at that line.
void stretchAt(engine::Node& node, float split, float extra, float screenWidth, const engine::Node& list) {
    for (engine::Node* child : node.children()) {
        const engine::Rect box = child->boundingBox();
        if (dynamic_cast<engine::ColorLayer*>(child) && child->worldBoundingBox().size.width >= screenWidth - 0.5f) {
            continue;
        }
        if (hasArea(box) && ownLineOf(*child)) {
            growAcross(*child, split, extra, screenWidth, list);
            continue;
        }
        // Within a page that grows at a height of its own, rather than at a list, what the line crosses grows.
        const bool holdsList = holds(*child, list) || holds(list, node);
        if (!holdsList && keepsToTheTop(*child)) {
            child->setPositionY(child->position().y + extra);
            continue;
        }
        // A part that cannot grow, or that the list does not lie in, goes with the side that holds most of it, as a
        // close button over the frame's edge or a help's frame round a row.
        const bool fixed = dynamic_cast<engine::Sprite*>(child) || dynamic_cast<engine::Text*>(child) ||
                           dynamic_cast<engine::Control*>(child);
        if (box.minY() >= split || (!holdsList && box.midY() >= split)) {
            child->setPositionY(child->position().y + extra);
            continue;
        }
        if (box.maxY() <= split || !hasArea(box) || fixed) {
            continue;
        }
        growAcross(*child, split, extra, screenWidth, list);
    }
}

/// A window that grew into room: the height that it had before, in its own units, and the line at which it last grew.
struct Grown {
    engine::Weak<engine::Node> window;
    float from = 0;
    float split = 0;
};

std::vector<Grown>& grownWindows() {
    static auto* windows = new std::vector<Grown>;
    return *windows;
}

Grown* grownEntryOf(const engine::Node& window) {
    auto& windows = grownWindows();
    std::erase_if(windows, [](const Grown& each) { return !each.window; });
    const auto found =
        std::ranges::find_if(windows, [&window](const Grown& each) { return each.window.get() == &window; });
    return found == windows.end() ? nullptr : &*found;
}

/// Just under the list's top, in the window's units.
float splitUnder(const engine::Node& window, const engine::TableView& list) {
    return window.toLocal(list.toWorld({0, list.viewSize().height})).y - 1;
}

/// Makes the window taller by `extra`, in its own units, at its list's top: what stands above the list moves up, and
/// the list grows.
bool stretchWindow(engine::Node& window, engine::TableView& list, float extra) {
    const float split = splitUnder(window, list);
    stretchAt(window, split, extra, engine::Director::instance().visibleSize().width, list);
    const engine::Size size = window.contentSize();
    if (Grown* grown = grownEntryOf(window)) {
        grown->split = split;
    } else {
        grownWindows().push_back({.window = &window, .from = size.height, .split = split});
    }
    window.setContentSize({size.width, size.height + extra});
    // A frame's buttons hang over its top edge, half of them over the list: they go up with the edge.
    if (auto* frame = dynamic_cast<AdvancedWindow*>(&window)) {
        frame->takeSizeGiven();
    }
    return true;
}

/// The first frame of an older window in the node.
void collectFrame(engine::Node& node, const TextureWindow*& frame) {
    if (frame) {
        return;
    }
    if (const auto* found = dynamic_cast<const TextureWindow*>(&node)) {
        frame = found;
        return;
    }
    for (engine::Node* child : node.children()) {
        collectFrame(*child, frame);
    }
}

/// The first strip of cells in the node that shows.
void collectStrip(engine::Node& node, MultiColumnTableView*& strip) {
    if (strip || !node.isVisible()) {
        return;
    }
    if (auto* found = dynamic_cast<MultiColumnTableView*>(&node)) {
        strip = found;
        return;
    }
    for (engine::Node* child : node.children()) {
        collectStrip(*child, strip);
    }
}

/// Makes the window taller, by at most `room` on the screen, where a list in it that grows into room has rows below
/// its view; true if it did.
bool growIntoRoom(engine::Node& window, float room) {
    engine::TableView* list = growingListIn(window);
    auto* strip = dynamic_cast<MultiColumnTableView*>(list);
    const bool across = list && list->direction() == engine::ScrollDirection::Horizontal;
    if (!list && dynamic_cast<SelectionTableWindow*>(&window)) {
        // A chooser's strip of items that follows its view's height lays them in as many rows as it takes, on a
        // screen where the window it was opened over leaves room too: where that one takes the whole band, as on a
        // phone, the chooser keeps its strip.
        collectStrip(window, strip);
        list = strip;
        const TextureWindow* frame = nullptr;
        collectFrame(window, frame);
        const std::optional<engine::Rect> under = frame ? FrameStack::coveredBox(*frame) : std::nullopt;
        if (under) {
            room = std::min(room, room + drawnBox(window).size.height - under->size.height);
        }
    }
    if (!list || !list->container() || (across && !(strip && strip->followsViewSize()))) {
        return false;
    }
    const float worldScale = window.toWorld({0, 1}).y - window.toWorld({0, 0}).y;
    const float listScale = list->toWorld({0, 1}).y - list->toWorld({0, 0}).y;
    engine::TableDataSource* source = list->dataSource();
    if (list->direction() == engine::ScrollDirection::Horizontal) {
        // The items that the strip's width leaves out go into rows under those it shows, whole rows only.
        if (!source) {
            return false;
        }
        const engine::Size cell = source->cellSizeForTable(list);
        const size_t count = source->numberOfCellsInTableView(list);
        const float row = cell.height * listScale;
        if (cell.width <= 0 || row <= 0 || count == 0) {
            return false;
        }
        const auto perRow = std::max<size_t>(1, static_cast<size_t>(list->viewSize().width / cell.width));
        const float view = list->viewSize().height * listScale;
        const float needed = static_cast<float>((count + perRow - 1) / perRow) * row;
        const float reach = std::min(needed, std::floor((view + room - 1) / row) * row);
        if (reach - view < 1 || worldScale <= 0) {
            return false;
        }
        return stretchWindow(window, *list, (reach - view) / worldScale);
    }
    const float hidden = (list->container()->contentSize().height - list->viewSize().height) * listScale;
    // A hair short of the band, lest the window be found too tall for it by a rounding. Mends a whole point kept
    // back, which left the league at 2000x1500 a fifth of a point short of one more row and that row's room bare.
    float extra = std::min(room - kRoundingGuard, hidden);
    if (source && extra < hidden) {
        // Where the band cannot take all the rows, the list, which opens on its top, ends at the foot of one rather
        // than across it; the mail's rows differ in height.
        const float view = list->viewSize().height * listScale;
        const size_t count = source->numberOfCellsInTableView(list);
        float reach = 0;
        for (size_t step = 0; step < count; ++step) {
            const size_t index = list->fillOrder() == engine::FillOrder::TopDown ? step : count - 1 - step;
            const float row = source->tableCellSizeForIndex(list, index).height * listScale;
            if (reach + row > view + extra) {
                break;
            }
            reach += row;
        }
        extra = reach - view;
    }
    if (extra < 1 || worldScale <= 0) {
        return false;
    }
    return stretchWindow(window, *list, extra / worldScale);
}

}  // namespace

bool sideBySide(const engine::Rect& one, const engine::Rect& other) {
    const float gap = scaled(kGap);
    return one.maxX() + gap <= other.minX() || other.maxX() + gap <= one.minX();
}

void growsIntoRoom(engine::TableView& list) {
    auto& lists = growingLists();
    std::erase_if(lists, [](const auto& each) { return each.get() == nullptr; });
    lists.emplace_back(&list);
}

void growsIntoRoomOnceItsRowsCome(engine::TableView& list) {
    growsIntoRoom(list);
    auto& lists = listsOfRowsToCome();
    std::erase_if(lists, [](const auto& each) { return each.get() == nullptr; });
    lists.emplace_back(&list);
}

namespace {

/// The framed window that holds the view, where it may be placed again: a window that another stands over stays where
/// that one was placed to cover it, and without its header, which it hides while covered, it would be placed otherwise.
AdvancedWindow* placeableFrameOf(engine::Node& view) {
    for (engine::Node* frame = view.parent(); frame; frame = frame->parent()) {
        if (auto* window = dynamic_cast<AdvancedWindow*>(frame)) {
            return FrameStack::isCovered(*window) ? nullptr : window;
        }
    }
    return nullptr;
}

/// The window of the older frame that holds its frame rather than stands in one, as the target finder, where it may be
/// placed again: shown, and in no framed window.
engine::Node* placeableHolderOf(engine::Node& view) {
    for (const engine::Node* frame = view.parent(); frame; frame = frame->parent()) {
        if (dynamic_cast<const AdvancedWindow*>(frame)) {
            return nullptr;
        }
    }
    const TextureWindow* frame = nullptr;
    collectFrame(view, frame);
    return frame && view.parent() && !FrameStack::isCovered(*frame) ? &view : nullptr;
}

}  // namespace

void placeAgainWithRows(engine::Node& view) {
    RootView* scene = RootView::current();
    engine::Node* window = scene ? placeableFrameOf(view) : nullptr;
    if (!window && scene) {
        window = placeableHolderOf(view);
    }
    if (window) {
        placeKeepingTop(*scene, *window, window->worldBoundingBox().maxY(), true);
    }
}

void fitToRows(engine::Node& view) {
    RootView* scene = RootView::current();
    engine::Node* window = scene ? placeableFrameOf(view) : nullptr;
    if (!window && scene) {
        window = placeableHolderOf(view);
    }
    if (!window) {
        return;
    }
    if (!fitsItsPages(*window)) {
        auto& windows = windowsOfPages();
        std::erase_if(windows, [](const auto& each) { return each.get() == nullptr; });
        windows.emplace_back(window);
    }
    const float top = window->worldBoundingBox().maxY();
    Grown* grown = grownEntryOf(*window);
    const float worldScale = window->toWorld({0, 1}).y - window->toWorld({0, 0}).y;
    if (!grown || window->contentSize().height - grown->from < 1 || worldScale <= 0) {
        placeKeepingTop(*scene, *window, top, false);
        return;
    }
    // What the window grew by, less what the rows that show now still need of it: a page without such rows takes the
    // window's own height.
    float shrink = window->contentSize().height - grown->from;
    float split = grown->split;
    engine::TableView* list = growingListIn(*window);
    if (list && (!list->container() || list->direction() != engine::ScrollDirection::Vertical)) {
        list = nullptr;
    }
    if (list) {
        const float listScale = list->toWorld({0, 1}).y - list->toWorld({0, 0}).y;
        const float shown = list->viewSize().height * listScale;
        float bare = shown - list->container()->contentSize().height * listScale;
        if (engine::TableDataSource* source = list->dataSource(); source && bare < 0) {
            // Rows out of sight: the list ends at the foot of the last one that it shows whole from its top, as it
            // would had it grown for them, rather than across one that the height of another page cuts.
            const size_t count = source->numberOfCellsInTableView(list);
            float reach = 0;
            for (size_t step = 0; step < count; ++step) {
                const size_t index = list->fillOrder() == engine::FillOrder::TopDown ? step : count - 1 - step;
                const float row = source->tableCellSizeForIndex(list, index).height * listScale;
                if (reach + row > shown + 0.5f) {
                    break;
                }
                reach += row;
            }
            bare = shown - reach;
        }
        shrink = std::clamp(bare / worldScale, 0.0f, shrink);
        split = splitUnder(*window, *list);
    }
    if (shrink >= 1) {
        const engine::Point offset = list ? list->contentOffset() : engine::Point{};
        const float before = list ? list->viewSize().height : 0;
        std::vector<std::pair<engine::Node*, engine::Rect>> dims;
        collectDims(*window, {{}, engine::Director::instance().visibleSize()}, dims);
        stretchAt(*window, split, -shrink, engine::Director::instance().visibleSize().width,
                  list ? static_cast<engine::Node&>(*list) : *window);
        const engine::Size size = window->contentSize();
        window->setContentSize({size.width, size.height - shrink});
        if (auto* framed = dynamic_cast<AdvancedWindow*>(window)) {
            framed->takeSizeGiven();
        }
        for (const auto& [dim, covered] : dims) {
            restore(*dim, covered);
        }
        // The list gave up its view at its top: the rows that stood there stay in sight.
        if (list) {
            list->setContentOffsetClamped({offset.x, offset.y - (before - list->viewSize().height)});
        }
    }
    placeKeepingTop(*scene, *window, top, false);
}

void growsAtItsOwnLine(engine::Node& page, engine::Node& line) {
    addOwnLine({.page = &page, .line = &line, .byLine = true});
}

void growsAtItsOwnLine(engine::Node& page, float height) {
    addOwnLine({.page = &page, .height = height});
}

void stretchPage(engine::Node& page, float extra) {
    if (extra >= 1 && ownLineOf(page)) {
        growAcross(page, 0, extra, engine::Director::instance().visibleSize().width, page);
    }
}

void keepsToTheTop(engine::Node& part) {
    auto& parts = partsAtTheTop();
    std::erase_if(parts, [](const auto& each) { return each.get() == nullptr; });
    parts.emplace_back(&part);
}

engine::Rect drawnBox(const engine::Node& node) {
    return drawnBoxWithin(node, std::nullopt);
}

void keepClear(engine::Node& window, const CityHud& hud) {
    keepClear(window, Surround{.counters = {hud.getResourcePanel(), hud.getShieldBar(), hud.getUserPanel()},
                               .bar = {hud.getBar(), hud.getBtnChat()}});
}

void keepClear(engine::Node& window, const Surround& hud) {
    engine::Node* parent = window.parent();
    engine::Rect drawn = drawnBox(window);
    if (!parent || !hasArea(drawn)) {
        return;
    }
    // The counters and the player's plate always stay in sight: they say what the window's prices are paid from, and
    // the buttons along the foot stay within reach. What stands beside the window leaves it the whole height.
    const auto bandBeside = [&hud](const engine::Rect& window) {
        const float gap = scaled(kGap);
        std::pair<float, float> band{0, engine::Director::instance().visibleSize().height};
        for (const engine::Node* counter : hud.counters) {
            if (counter && counter->isVisible()) {
                if (const engine::Rect box = drawnBox(*counter); hasArea(box) && !sideBySide(box, window)) {
                    band.second = std::min(band.second, box.minY() - gap);
                }
            }
        }
        for (const engine::Node* bar : hud.bar) {
            if (bar && bar->isVisible()) {
                if (const engine::Rect box = drawnBox(*bar); hasArea(box) && !sideBySide(box, window)) {
                    band.first = std::max(band.first, box.maxY() + gap);
                }
            }
        }
        return band;
    };
    auto [floor, ceiling] = bandBeside(drawn);
    if (ceiling - floor <= 0) {
        return;
    }
    // The dim stays over the whole screen: only what stands on it moves.
    std::vector<std::pair<engine::Node*, engine::Rect>> dims;
    collectDims(window, {{}, engine::Director::instance().visibleSize()}, dims);
    // A window of a phone's height would leave most of a tall screen empty while its list cut off its last rows.
    float room = ceiling - floor - drawn.size.height;
    // Mends the league that rose by a third of the screen under the finger when its rows came: a window whose list
    // waits for rows that a row's room is left for hangs from the band's top, so that they grow it downwards.
    bool rowsToCome = false;
    if (engine::TableView* list = growingListIn(window);
        list && list->dataSource() && list->dataSource()->numberOfCellsInTableView(list) == 0 &&
        std::ranges::any_of(listsOfRowsToCome(), [list](const auto& each) { return each.get() == list; })) {
        const float listScale = list->toWorld({0, 1}).y - list->toWorld({0, 0}).y;
        rowsToCome = room >= list->dataSource()->tableCellSizeForIndex(list, 0).height * listScale;
    }
    if (const KeptTop& kept = keptTop(); kept.window == &window && !kept.rises) {
        // Fitted to another page, or to rows that came while the player uses it, it grows only under its foot, there
        // where it stands once its top edge is back: a top that rose would take its tabs and its close button from
        // under the player's finger.
        room = std::min(room, drawn.minY() + kept.top - window.worldBoundingBox().maxY() - floor);
    }
    if (room >= 1 && growIntoRoom(window, room)) {
        drawn = drawnBox(window);
        std::tie(floor, ceiling) = bandBeside(drawn);
    }
    if (const float factor = (ceiling - floor) / drawn.size.height; factor < 1) {
        window.setScale(window.scale() * factor);
        drawn = drawnBox(window);
        // Made narrower, it may stand beside what it had to keep under or above.
        std::tie(floor, ceiling) = bandBeside(drawn);
    }
    // In the middle of the band, whether its owner put it in the middle of the screen or at its foot: a window that
    // fills a screen of the game's own height would leave half of a taller one empty above it.
    float lift = (floor + ceiling) / 2 - drawn.midY();
    if (fitsItsPages(window) || rowsToCome) {
        // A window that fits the page that shows grows for another page only under its foot, its top and tabs kept:
        // it hangs from the band's top, so that the room that a tall screen leaves lies under it, where pages grow.
        lift = ceiling - drawn.maxY();
    }
    if (const KeptTop& kept = keptTop(); kept.window == &window) {
        // Placed again, it grows or shrinks downwards from where its top edge stood, and moves up only as far as its
        // foot needs to keep above the buttons.
        lift = kept.top - window.worldBoundingBox().maxY();
        lift = std::min(std::max(lift, floor - drawn.minY()), ceiling - drawn.maxY());
    }
    const engine::Point at = parent->toWorld(window.position());
    window.setPosition(parent->toLocal({at.x, at.y + lift}));
    for (const auto& [dim, covered] : dims) {
        restore(*dim, covered);
    }
}

std::vector<const engine::Node*> buttonsAlongFoot(const CityHud& hud) {
    std::vector<const engine::Node*> buttons{hud.getBtnChat()};
    if (const engine::Node* bar = hud.getBar(); bar && bar->isVisible()) {
        for (const auto& button : bar->children()) {
            buttons.push_back(button.get());
        }
    }
    return buttons;
}

bool bringIntoView(LayerPanZoom& camera, const engine::Rect& shown, const std::vector<engine::Rect>& hud, float gap) {
    const engine::Rect screen{{}, engine::Director::instance().visibleSize()};
    // Along each way, the least move that leaves the place whole with a gap to the edge, where the screen holds it.
    const auto inside = [gap](float low, float high, float size) {
        if (high - low + 2 * gap > size) {
            return 0.f;
        }
        return low < gap ? gap - low : high > size - gap ? size - gap - high : 0.f;
    };
    const engine::Point fit{inside(shown.minX(), shown.maxX(), screen.size.width),
                            inside(shown.minY(), shown.maxY(), screen.size.height)};
    if (fit == engine::Point{}) {
        return false;
    }
    // How far the camera goes of a way: it holds its content within its own bounds.
    const engine::Point from = camera.position();
    const auto reach = [&](engine::Point way) {
        camera.setPosition(from + way);
        const engine::Point reached = camera.position() - from;
        camera.setPosition(from);
        return reached;
    };
    const auto moved = [&](engine::Point way) {
        engine::Rect box = shown;
        box.origin = box.origin + way;
        return box;
    };
    const auto area = [](const engine::Rect& one, const engine::Rect& other) {
        const engine::Rect common = one.intersection(other);
        return common.size.width * common.size.height;
    };
    const auto cost = [&](engine::Point way) {
        const engine::Rect box = moved(way);
        float covered = 0;
        for (const engine::Rect& part : hud) {
            covered += area(box, part);
        }
        // Where the camera cannot bring it whole, as at the town's edge, what stays off the screen counts first, so
        // that a way past the buttons never takes the place out of sight.
        const float off = std::max(0.f, box.size.width * box.size.height - area(box, screen));
        return std::tuple{off > 0.5f ? off : 0.f, covered, way.length()};
    };
    // Brought in from an edge, a place comes to lie under the buttons there: the ways past each of them.
    std::vector<engine::Point> ways{reach(fit)};
    const engine::Rect there = moved(fit);
    for (const engine::Rect& part : hud) {
        if (area(there, part) > 0) {
            for (const engine::Point past : {engine::Point{0, part.maxY() + gap - there.minY()},
                                             engine::Point{0, part.minY() - gap - there.maxY()},
                                             engine::Point{part.maxX() + gap - there.minX(), 0},
                                             engine::Point{part.minX() - gap - there.maxX(), 0}}) {
                ways.push_back(reach(fit + past));
            }
        }
    }
    const engine::Point way =
        *std::ranges::min_element(ways, [&](engine::Point a, engine::Point b) { return cost(a) < cost(b); });
    if (way == engine::Point{}) {
        return false;
    }
    camera.setPosition(from + way);
    return true;
}

void keepNearMiddle(engine::Node& window, const Surround& hud, float barGap) {
    engine::Node* parent = window.parent();
    if (!parent) {
        return;
    }
    const engine::Point middle = parent->toWorld(window.position());
    const engine::Rect drawn = drawnBox(window);
    const float top = drawnTop(window, window.worldBoundingBox().maxY());
    float ceiling = engine::Director::instance().visibleSize().height;
    for (const engine::Node* counter : hud.counters) {
        if (counter && counter->isVisible()) {
            if (const engine::Rect box = counter->worldBoundingBox(); hasArea(box) && !sideBySide(box, drawn)) {
                ceiling = std::min(ceiling, box.minY() - scaled(kGap));
            }
        }
    }
    float floor = drawn.minY();
    for (const engine::Node* button : hud.bar) {
        if (button && button->isVisible()) {
            if (const engine::Rect box = drawnBox(*button); box.size.width > 0 && !sideBySide(box, drawn)) {
                floor = std::max(floor, box.maxY() + scaled(barGap));
            }
        }
    }
    if (ceiling <= floor || (top <= ceiling && drawn.minY() >= floor)) {
        return;
    }
    // Small enough for the band, and as near to the middle as it leaves it.
    const float factor = std::min(1.0f, (ceiling - floor) / (top - drawn.minY()));
    const float high = middle.y + (top - middle.y) * factor;
    const float low = middle.y - (middle.y - drawn.minY()) * factor;
    const float lift = std::min(std::max(0.0f, floor - low), ceiling - high);
    setPlace(window, parent->toLocal({middle.x, middle.y + lift}), window.scale() * factor);
}

void setPlace(engine::Node& window, engine::Point position, float scale) {
    std::vector<std::pair<engine::Node*, engine::Rect>> dims;
    collectDims(window, {{}, engine::Director::instance().visibleSize()}, dims);
    window.setScale(scale);
    window.setPosition(position);
    for (const auto& [dim, covered] : dims) {
        restore(*dim, covered);
    }
}

}  // namespace hudClearance
