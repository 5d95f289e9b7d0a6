/*
 * Plays a person at the running scene: it looks nodes up by name, sends made-up touches and keys
 * to the engine's dispatcher and keyboard, and runs the host's frames in between so that the game
 * can react. A lookup walks the visible tree against the drawing order and keeps nothing, so a
 * node found before a frame may be gone after it. Touch actions first let the game become ready,
 * tell the watcher, press, run a frame or more, and then lift. What cannot be done is thrown as a
 * `Failure` whose text says what stood in the way.
 */
#include "drive/Driver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include <cxxabi.h>

#include "engine/control/Control.h"
#include "engine/control/Menu.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "logic/core/StringUtils.h"

namespace drive {
namespace {

using engine::Node;
using engine::Point;
using engine::TouchPhase;

constexpr int kDragFrames = 8;
/// A finger that rests before it lifts flings nothing.
constexpr int kRestFrames = 4;

void touch(TouchPhase phase, Point world) {
    engine::TouchDispatcher::instance().dispatch(phase, world);
}

/// What a search by name asks of a node's class, which it asks of every node that it passes: worked out once a class.
struct ClassFacts {
    /// Without namespaces and template arguments.
    std::string name;
    bool isText = false;
};

const ClassFacts& factsOf(const Node& node) {
    // By the address of the class's type information, which stays put for the process: a search passes every node of
    // the scene, and hashing the class's name for each was a good part of it.
    static std::unordered_map<const std::type_info*, ClassFacts> known;
    // Through the reference, `typeid` gives the node's actual class, not `Node`.
    const std::type_info* type = &typeid(node);
    if (const auto facts = known.find(type); facts != known.end()) {
        return facts->second;
    }
    // The demangler allocates the buffer with `malloc`, hence `free` as the deleter.
    const std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(type->name(), nullptr, nullptr, nullptr),
                                                      std::free);
    std::string_view name = full.get();
    // The arguments go first, since they may hold colons of their own: "ns::List<a::B>" becomes
    // "ns::List" and then "List". A name without a colon stays whole, as `npos + 1` is 0.
    name = name.substr(0, name.find('<'));
    // The name is copied into the map before `full` frees the buffer that the view points into.
    // References to the map's elements outlive a rehash, so callers may keep what is returned.
    return known
        .emplace(type, ClassFacts{std::string(name.substr(name.rfind(':') + 1)),
                                  dynamic_cast<const engine::Text*>(&node) != nullptr})
        .first->second;
}

const std::string& className(const Node& node) {
    return factsOf(node).name;
}

// `facts` must be those of this very node: `isText` is what keeps the reference cast below from
// throwing.
std::string_view textOf(const Node& node, const ClassFacts& facts) {
    if (!facts.isText) {
        return {};
    }
    return dynamic_cast<const engine::Text&>(node).text();
}

std::string_view textOf(const Node& node) {
    return textOf(node, factsOf(node));
}

// An empty name matches nothing, or else it would match any node without a name or text. The box
// is worked out last, for nodes whose name already fits.
bool isCalled(const Node& node, std::string_view name) {
    if (name.empty()) {
        return false;
    }
    const ClassFacts& facts = factsOf(node);
    return (node.name() == name || textOf(node, facts) == name || facts.name == name) &&
           node.worldBoundingBox().intersects({{}, engine::Director::instance().windowSize()});
}

Node* findBelow(const Node& parent, std::string_view path);

// Descendants are tried with the whole path before the node itself, and a hidden node hides its
// subtree. For "panel/ok", a node called "panel" passes "ok" on to its descendants at any depth;
// when none fits, the search goes on with the other nodes. As `isCalled` also asks for the screen,
// a "panel" outside the window narrows nothing.
Node* findAtOrBelow(Node& node, std::string_view path) {
    if (!node.isVisible()) {
        return nullptr;
    }
    if (Node* found = findBelow(node, path)) {
        return found;
    }
    // A text such as "3/5" is one name.
    if (isCalled(node, path)) {
        return &node;
    }
    const size_t slash = path.find('/');
    const bool narrows = slash != path.npos && isCalled(node, path.substr(0, slash));
    return narrows ? findBelow(node, path.substr(slash + 1)) : nullptr;
}

Node* findBelow(const Node& parent, std::string_view path) {
    for (auto child = parent.children().rbegin(); child != parent.children().rend(); ++child) {
        if (Node* found = findAtOrBelow(**child, path)) {
            return found;
        }
    }
    return nullptr;
}

// A node contains itself. Running past the root gives false, as does a null ancestor.
bool contains(const Node* ancestor, const Node* node) {
    return node && (node == ancestor || contains(ancestor, node->parent()));
}

/// The control or menu that the node is or belongs to.
const Node* controlOf(const Node* node) {
    const bool found = !node || dynamic_cast<const engine::Control*>(node) || dynamic_cast<const engine::Menu*>(node);
    return found ? node : controlOf(node->parent());
}

/// A tap reaches the control that the node belongs to or lies on, and otherwise any handler above or below it.
bool reaches(const Node& follower, const Node& node) {
    // Within a control, nothing but the nearest one counts: for a label in a button, a scrolling
    // layer around both that took the touch is a miss.
    if (const Node* control = controlOf(&node)) {
        return &follower == control;
    }
    // A follower that is itself a control also counts for nodes under its parent, such as a
    // picture laid beside it over the same spot.
    const bool liesOnIt = controlOf(&follower) == &follower && contains(follower.parent(), &node);
    return liesOnIt || contains(&follower, &node) || contains(&node, &follower);
}

/// What the finger's touch went to instead, for a failure to name.
std::string followersNamed() {
    std::string names;
    for (const engine::TouchHandler* handler : engine::TouchDispatcher::instance().followers()) {
        const auto* follower = dynamic_cast<const Node*>(handler);
        names += (names.empty() ? "" : ", ") + (follower ? className(*follower) + " " + follower->name() : "a handler");
    }
    return names.empty() ? "nothing" : names;
}

bool fingerReaches(const Node& node) {
    const auto followers = engine::TouchDispatcher::instance().followers();
    return std::any_of(followers.begin(), followers.end(), [&](const engine::TouchHandler* handler) {
        const auto* follower = dynamic_cast<const Node*>(handler);
        return follower && reaches(*follower, node);
    });
}

/// The file's name and the line.
std::string placeOf(const Place& where) {
    if (!where.file) {
        return {};
    }
    const std::string_view file = where.file;
    return ", waited for at " + std::string(file.substr(file.rfind('/') + 1)) + ":" + std::to_string(where.line);
}

// Unlike `find`, this lists nodes outside the window too. Children come in their stored order,
// which `find` walks backwards: of several nodes on screen that fit a name without a slash, it
// takes the one lowest in the dump.
void describe(const Node& node, int depth, std::string& out) {
    if (!node.isVisible()) {
        return;
    }
    const engine::Rect box = node.worldBoundingBox();
    out.append(2 * depth, ' ') += className(node);
    out += node.name().empty() ? "" : " " + node.name();
    out += textOf(node).empty() ? "" : " \"" + std::string(textOf(node)) + "\"";
    out += stringFormat(" (%.0f, %.0f) %.0f x %.0f\n", box.minX(), box.minY(), box.size.width, box.size.height);
    for (const Node* child : node.children()) {
        describe(*child, depth + 1, out);
    }
}

}  // namespace

Node* Driver::find(std::string_view name) const {
    Node* scene = engine::Director::instance().runningScene();
    return scene ? findAtOrBelow(*scene, name) : nullptr;
}

// `done` is asked before the first frame and again after the last, so 0 seconds still asks once.
// The limit is a count of frames, 60 for 2 seconds, even when `holdFramesBack` makes them longer.
bool Driver::runUntil(const std::function<bool()>& done, float seconds) {
    for (long frames = std::lround(seconds / kFrameSeconds); !done(); --frames) {
        if (frames <= 0) {
            return false;
        }
        step();
    }
    return true;
}

Node& Driver::wait(std::string_view name, float seconds, Place where) {
    if (!runUntil([&] { return shows(name); }, seconds)) {
        throw Failure("\"" + std::string(name) + "\" did not appear in " + stringFormat("%g", seconds) +
                      " s of the game's time" + placeOf(where));
    }
    // No frame has run since the name was last seen, so it is still found.
    return *find(name);
}

void Driver::waitUntil(const std::function<bool()>& done, float seconds, Place where) {
    waitUntil(done, "what was waited for", seconds, where);
}

void Driver::waitUntil(const std::function<bool()>& done, std::string_view what, float seconds, Place where) {
    if (!runUntil(done, seconds)) {
        throw Failure(std::string(what) + " did not come about in " + stringFormat("%g", seconds) +
                      " s of the game's time" + placeOf(where));
    }
}

void Driver::awaitTouches() {
    // An empty `std::function` would throw when called.
    if (host_.waiting) {
        runUntil([&] { return !host_.waiting(); }, kTouchPatienceSeconds);
    }
}

void Driver::tap(std::string_view name) {
    // Waiting runs frames, which may replace nodes, so the lookup comes after it.
    awaitTouches();
    Node* node = find(name);
    if (!node) {
        throw Failure("\"" + std::string(name) + "\" is not on screen");
    }
    tap(*node);
}

void Driver::tap(Node& node) {
    {
        // What the answer brings may take the node off the screen meanwhile.
        const engine::Ref<Node> kept(&node);
        awaitTouches();
        if (!node.isRunning()) {
            throw Failure(className(node) + " " + node.name() + std::string(textOf(node)) +
                          " left the screen while the game waited for its server");
        }
    }
    // Taken after the wait, whose frames may have moved the node, and kept as a value for the
    // lift.
    const Point centre = node.worldBoundingBox().center();
    input();
    touch(TouchPhase::Began, centre);
    // A node may act on the press itself and be gone by now.
    if (node.isRunning() && !fingerReaches(node)) {
        // Gathered while the finger is still down; the touch is then cancelled so that a caller
        // who catches the failure has no finger left pressing.
        const std::string reached = followersNamed();
        engine::TouchDispatcher::instance().cancelTouches();
        throw Failure("a tap does not reach " + className(node) + " " + node.name() + std::string(textOf(node)) +
                      " but " + reached +
                      (host_.waiting && host_.waiting() ? ", as the game still waits for its server" : ""));
    }
    step();
    lifting();
    touch(TouchPhase::Ended, centre);
    step();
}

// A bare point has no node to check against, so this does not fail when nothing takes the touch.
void Driver::tap(Point world) {
    awaitTouches();
    input();
    touch(TouchPhase::Began, world);
    step();
    lifting();
    touch(TouchPhase::Ended, world);
    step();
}

void Driver::drag(Point from, Point to) {
    awaitTouches();
    input();
    touch(TouchPhase::Began, from);
    for (int frame = 1; frame <= kDragFrames + kRestFrames; ++frame) {
        step();
        // Over 80 units the finger stands at 10 after the first frame, at 70 after the seventh,
        // and exactly at `to` from the eighth to the twelfth.
        touch(TouchPhase::Moved, frame < kDragFrames ? from + (to - from) * frame / kDragFrames : to);
    }
    touch(TouchPhase::Ended, to);
    step();
}

void Driver::pinch(Point centre, float factor) {
    awaitTouches();
    input();
    constexpr float kSpread = 100;
    const auto fingers = [&](float spread) {
        return std::array{engine::Contact{0, centre - Point{spread, 0}}, engine::Contact{1, centre + Point{spread, 0}}};
    };
    engine::TouchDispatcher::instance().dispatch(TouchPhase::Began, fingers(kSpread));
    for (int frame = 1; frame <= kDragFrames + kRestFrames; ++frame) {
        step();
        const float share = std::min(1.f, static_cast<float>(frame) / kDragFrames);
        // The fingers start 100 to each side of the centre. With a factor of 1.5 they are at 125
        // in frame 4 and at 150 from frame 8 on.
        engine::TouchDispatcher::instance().dispatch(TouchPhase::Moved, fingers(kSpread * (1 + (factor - 1) * share)));
    }
    engine::TouchDispatcher::instance().dispatch(TouchPhase::Ended, fingers(kSpread * factor));
    step();
}

void Driver::type(std::string_view text) {
    engine::Keyboard& keyboard = engine::Keyboard::instance();
    if (!keyboard.focus()) {
        throw Failure("nothing takes typing");
    }
    input();
    // "ab\ncd" types "ab", presses return and types "cd", all before the one frame at the end.
    for (size_t end; (end = text.find('\n')) != text.npos; text.remove_prefix(end + 1)) {
        keyboard.type(text.substr(0, end));
        keyboard.pressReturn();
    }
    keyboard.type(text);
    step();
}

void Driver::back() {
    input();
    engine::Keyboard::instance().pressBack();
    step();
}

void Driver::step() {
    // With frames held back by 0.1 s, the first step is still a usual one and the next is 0.1 s
    // longer. After a return to 0, one more long step pays off what is left in `late_`.
    host_.step(kFrameSeconds + std::exchange(late_, drawing_));
    if (drawing_ > 0) {
        engine::Director::instance().frameShownAfter(drawing_);
    }
}

void Driver::advance(float seconds) {
    // The condition never holds, so running out of frames is the expected end and the result is
    // dropped.
    runUntil([] { return false; }, seconds);
}

void Driver::leap(float seconds) {
    for (; seconds >= 1; seconds -= 1) {
        // Goes to the host directly, so held-back time is not added here. 2.5 s make two such
        // frames, and `advance` runs the remaining half second as 15 usual ones.
        host_.step(1);
    }
    advance(seconds);
}

std::string Driver::dump() const {
    std::string out;
    if (const Node* scene = engine::Director::instance().runningScene()) {
        describe(*scene, 0, out);
    }
    return out;
}

void Driver::shot(const std::string& file) {
    if (!host_.shot(file)) {
        throw Failure("cannot write " + file);
    }
}

}  // namespace drive
