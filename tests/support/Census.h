#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drive/Driver.h"
#include "engine/base/Ref.h"
#include "logic/model/notice/PopupMessageCenter.h"

namespace engine {
class Node;
}  // namespace engine

/// The census of buttons: every test that drives the game writes down the buttons that its taps reached and whether
/// each press answered, and the census reads what all of them wrote.
namespace census {

/// What the screen shows, as far as a tap can change it: the visible nodes, their texts, pictures and states, and of
/// the world's own view the camera's place and the menus that stand in it.
std::string screenSignature();
/// What each node adds to the signature of itself, without what holds it or what it holds, by the node's id; what
/// belongs to no node stands under `kNoNode`.
using Pieces = std::map<uint32_t, std::string>;
inline constexpr uint32_t kNoNode = 0;
std::string screenSignature(Pieces* pieces);

/// The class of a node, with its namespace.
std::string classOf(const engine::Node& node);
/// The classes of a node and of the views that hold it, the node's own first, with their namespaces.
std::vector<std::string> classesUp(const engine::Node& node);

/// Hears every message that floats over the screen, however briefly it stays.
class Toasts : public PopupMessageListener {
public:
    ~Toasts() { stop(); }

    /// Listens to the game's messages, again after a restart that made them anew.
    void follow(PopupMessageCenter* centre);
    void stop();
    size_t size() const { return texts_.size(); }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    void onAdd(const PopupMessage& message) override;

    PopupMessageCenter* centre_ = nullptr;
    std::vector<std::string> texts_;
};

/// Counts the replies that the server gave to the game's requests, and those of them that refused.
class Replies;

/// The presses of one button, as a test made them.
struct Presses {
    /// Its layout name, empty for one that has none.
    std::string name;
    /// `classesUp` of the button.
    std::vector<std::string> classes;
    int answered = 0;
    int unanswered = 0;
    /// Presses that changed nothing on screen where no server was there to see what they sent.
    int unseen = 0;
    /// Whether the game, run with its server, ever showed the button where a tap would reach it (`takesATap`).
    bool shown = false;
    /// Presses that took a price or a yes and came to nothing: the server accepted no request, nothing new came on
    /// screen and no message was told; only the alert that asked went.
    int forNothing = 0;
    /// Of the unanswered presses, those whose window or alert left, and nothing else changed.
    int closedOnly = 0;
    /// Of the unanswered presses, those that changed the screen only inside the button itself, its look, its state or
    /// its words, beyond what moves by itself.
    int ownOnly = 0;
};

/// Whether a press of `button` takes a price or a consent: a button of an alert that shows a price or says yes.
bool takesConsent(const engine::Node& button);
/// The name under which the census tells a button of an alert, made by the alert: its words and those of its alert.
std::string alertButtonName(const engine::Node& button);

/// Whether a button's job is to close what holds it: a close, back or cancel button, or a button of an alert whose
/// words say no more than that (OK, No, Later, ...). Its window's leaving is its answer.
bool closes(const engine::Node& button);

/// A press that may rightly change nothing, with the words of its screen that say so.
const char* quietReason(const std::string& name, const std::vector<std::string>& classes);

/// Follows the presses of a driver's taps: the button that each lift reached, and whether the screen, the server or a
/// message answered it before the next input or the end of the test. At its end it writes them for the census.
class Recorder : public drive::Driver::Watcher {
public:
    /// `requests` counts the requests that the server has received, where there is one; without it a press that
    /// changed nothing on screen may have sent one, and is not held against its button.
    Recorder(drive::Driver& driver, std::function<size_t()> requests);
    ~Recorder() override;

    void input() override;
    void lifting() override;
    /// Settles the answer of the last press, before the screen goes.
    void finish();

private:
    struct Before {
        std::string screen;
        size_t requests = 0;
        size_t told = 0;
        const engine::Node* scene = nullptr;
        Pieces pieces;
        /// The nodes shown outside the world's own view, by id.
        std::set<uint32_t> nodes;
        /// What holds each shown node, by id.
        std::map<uint32_t, uint32_t> parents;
        /// The shown nodes that an action moves or changes by itself.
        std::set<uint32_t> animated;
        /// The number of the game's next request, and whether a request was still on its way to the server or its
        /// reply on its way back, which the server may hear or answer only after a later press.
        int64_t numbered = 0;
        bool underway = false;
        size_t replies = 0;
        size_t refusals = 0;
        bool quitting = false;
    };

    Before look() const;
    /// Whether the last press only closed what held its button: the server heard nothing, no message came, and of
    /// the screen only that window left.
    bool closedAlone(const Before& now) const;
    /// Whether the last press changed the screen only inside its own button, and sent and told nothing.
    bool keptToItself(const Before& now) const;
    /// Whether the last press itself sent a request, as the game numbered them, beyond one made before it that the
    /// server heard only after it.
    bool sentByPress(const Before& now) const;
    /// Whether the node `id` was moving by an action before the last press and still is.
    bool moving(const Before& now, uint32_t id) const;
    /// Whether the screen changed since the last press beyond the nodes `excused` and what moves by itself.
    bool changedBeyond(const Before& now, const std::function<bool(uint32_t)>& excused) const;
    /// Notes the buttons that the screen shows where a tap would reach them.
    void noteShown();

    drive::Driver& driver_;
    std::function<size_t()> requests_;
    Toasts toasts_;
    Before before_;
    /// The button that the last tap pressed, until its answer is known.
    std::optional<std::pair<std::string, std::vector<std::string>>> pressed_;
    /// Whether that press took a price or a yes.
    bool consent_ = false;
    /// The ids of that button and of what holds it, the button first, and whether its job is to close.
    std::vector<uint32_t> pressedUp_;
    bool closer_ = false;
    engine::Ref<Replies> replies_;
    std::map<std::pair<std::string, std::vector<std::string>>, Presses> presses_;
};

/// Whether a tap at the middle of a button or menu item would reach it: it is in the running scene, visible with all
/// that holds it, enabled, takes touches, lies inside the window and is covered by no window drawn over it.
bool takesATap(const engine::Node& node);

/// Where each test's presses are written, one file a test.
std::filesystem::path recordOf(const std::string& test);
/// Puts `text` in place of the record at once, so that a reader sees the old record or the new one whole.
void replaceRecord(const std::filesystem::path& record, const std::string& text);
std::vector<Presses> read(const std::filesystem::path& record);

}  // namespace census
