#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/scene/Node.h"

namespace drive {

/// Why an action could not be done.
class Failure : public std::runtime_error {
    using runtime_error::runtime_error;
};

/// Where a call of a test's stands, for a failure to name: given by default, it is the caller's.
struct Place {
    Place(const char* file = __builtin_FILE(), int line = __builtin_LINE()) : file(file), line(line) {}
    /// For a caller that names its own place, as a script names its line.
    static Place none() { return {nullptr, 0}; }
    const char* file;
    int line;
};

/// Acts on the running scene as a player does, through the real touch dispatcher. Actions throw `Failure`.
///
/// A name is a layout name, a view's class name or a label's text, and `/` narrows to a descendant. It means the
/// visible node on screen that is drawn last.
class Driver {
public:
    static constexpr float kFrameSeconds = 1.f / 30;

    struct Host {
        /// Runs one frame of that length.
        std::function<void(float seconds)> step;
        /// Writes a picture of the screen; false when it cannot.
        std::function<bool(const std::string& file)> shot;
        /// Whether the game takes no touch for now, as while it waits for its server's answer: a finger waits until it
        /// takes them again. None: it always takes them.
        std::function<bool()> waiting = {};
    };

    /// How long a finger waits at most for the game to take touches again; then it touches all the same.
    static constexpr float kTouchPatienceSeconds = 10;

    /// Told of the inputs as they are made, for a test that follows what each press did.
    class Watcher {
    public:
        virtual ~Watcher() = default;
        /// Before a tap, a drag, a pinch, a key or typed text.
        virtual void input() {}
        /// When the finger of a tap is down and about to lift: the touch dispatcher's followers are what it reaches.
        virtual void lifting() {}
    };

    explicit Driver(Host host) : host_(std::move(host)) {}

    /// One watcher at a time; null for none.
    void watch(Watcher* watcher) { watcher_ = watcher; }

    /// Null when nothing of that name is to be seen.
    engine::Node* find(std::string_view name) const;
    bool shows(std::string_view name) const { return find(name) != nullptr; }
    /// Runs frames until the name is to be seen. A wait that runs out fails with the place of the call.
    engine::Node& wait(std::string_view name, float seconds = 60, Place where = {});
    template <class View>
    View& wait(std::string_view name, Place where = {}) {
        return dynamic_cast<View&>(wait(name, 60, where));
    }
    /// Runs frames until `done`.
    void waitUntil(const std::function<bool()>& done, float seconds = 60, Place where = {});
    /// The same, and a failure names what did not come about: "the reply's letter", say.
    void waitUntil(const std::function<bool()>& done, std::string_view what, float seconds = 60, Place where = {});

    /// Fails when the touch does not reach the node. A tap, a drag and a pinch first wait, as a player's finger does,
    /// while the game waits for its server and takes no touch.
    void tap(std::string_view name);
    void tap(engine::Node& node);
    void tap(engine::Point world);
    void drag(engine::Point from, engine::Point to);
    /// Two fingers that spread apart about `centre` (a factor above 1) or close in (below 1).
    void pinch(engine::Point centre, float factor);
    /// Types into whatever has the focus; a line feed presses return.
    void type(std::string_view text);
    void back();
    void advance(float seconds);
    /// Runs that much time in frames of a second each: for long waits on timers, where no animation matters.
    void leap(float seconds);
    /// Every frame that the driver runs, those of its taps too, takes that many seconds to be shown, as on a game too
    /// busy to keep its frame rate, and the next frame comes that much later; 0 gives the usual frames back.
    void holdFramesBack(float seconds) { drawing_ = seconds; }

    /// The visible tree, with names, texts and rectangles.
    std::string dump() const;
    void shot(const std::string& file);

private:
    void step();
    /// Runs frames while the game takes no touch, up to the patience.
    void awaitTouches();
    bool runUntil(const std::function<bool()>& done, float seconds);

    void input() const {
        if (watcher_) {
            watcher_->input();
        }
    }
    void lifting() const {
        if (watcher_) {
            watcher_->lifting();
        }
    }

    Host host_;
    Watcher* watcher_ = nullptr;
    float drawing_ = 0;
    /// What the last frame took to be shown, which the next one steps on top of its own.
    float late_ = 0;
};

}  // namespace drive
