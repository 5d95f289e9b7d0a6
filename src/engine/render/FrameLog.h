#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Batches.h"
#include "engine/render/Quad.h"

namespace engine {

class Node;

/// Lists what each node draws in the window's frames, so that a node that has not changed since the frame before,
/// placed as it was then, hands over the quads that it and its descendants drew then instead of being walked; and
/// puts in place, between frames, the new quads of a node whose own quads alone changed, or whose position alone did.
/// In its checking mode every node is walked, and one that draws otherwise than it could have handed over is
/// reported.
///
/// Owns the lists of the frame under way and of the frame before, with the quads that they hold, the nodes listed
/// between frames and the count of the window's frames. It is handed each quad that a node asks for, and hands those
/// of an unchanged node, in runs, to whoever places them; it is handed a way to draw a listed node between frames.
class FrameLog {
public:
    /// What a node's visit drew in a window's frame: where its quads lie in the list of that frame's quads, and the
    /// transform that placed the node; and the frame in which it was last walked, and where its quads lay then, so
    /// that its descendants, whose own records are of that frame, find theirs among the quads that it handed over
    /// since.
    struct Drawn {
        uint64_t walk = 0;
        uint32_t from = 0;
        uint32_t to = 0;
        Transform at;
        uint64_t walked = 0;
        uint32_t walkedFrom = 0;
    };
    /// What a visit that may be recorded needs to know at its end.
    struct Recording {
        bool open = false;
        bool checked = false;
        /// Whether the node's quads of the frame before are known, and where they begin in that frame's list.
        bool known = false;
        uint32_t before = 0;
        uint32_t from = 0;
        uint64_t spoils = 0;
        /// The differences found so far, so that those of a descendant are not told again for its ancestors.
        int faults = 0;
        /// Whether the node is drawn anew between frames, as a moved one or its descendant.
        bool capturing = false;
        /// The node's record, and the recording of the nearest ancestor being walked.
        const Drawn* drawn = nullptr;
        const Recording* outer = nullptr;
    };
    /// Draws a listed node between frames in the space `at`: its content alone, or where `whole`, its whole visit.
    using Draw = std::function<void(Node& node, const Transform& at, bool whole)>;

    /// The stamp that a change noted now takes. A node whose stamp is below the walk that drew its quads has not
    /// changed since.
    static uint64_t changeStamp() { return walk_ + 1; }

    void setRepeating(bool repeating) { repeating_ = repeating; }
    void setChecking(bool checking) { checking_ = checking; }
    bool checking() const { return checking_; }
    /// The differences that checking found.
    int faults() const { return faults_; }
    /// The share of the latest window's frame's quads that nodes handed over from the frame before.
    float repeatedShare() const { return repeatedShare_; }
    /// Nothing is handed over from what was drawn so far.
    void drawAllAnew() {
        repeatable_ = false;
        anew_ = true;
        loggedWalk_ = 0;
    }
    /// Counts what a record cannot replay: a scissor, stencil or shading of its own, a pass inside the frame, a flush.
    void spoil() { ++spoils_; }

    /// Starts the list of what a window's frame on that target draws, after the nodes listed between frames are put in
    /// place, drawn by `draw`. Nothing is handed over unless `allowed`: where quads join only consecutive ones, or
    /// calls are watched, the frame is a walk's.
    void start(const RenderTarget& target, bool allowed, const Draw& draw);
    /// The window's frame is drawn again from its start, as a frame of its own from which nothing is handed over.
    void restart();
    /// Ends the window's frame, which the next one hands over from where `allowed`.
    void endFrame(bool allowed);
    /// Whether the window's frame under way lists what it draws.
    bool isLogging() const { return logging_; }
    /// Whether what is drawn now is collected for a node drawn between frames, instead of being placed.
    bool isCapturing() const { return capturing_ != nullptr; }
    void capture(const Submitted& quad) { capturing_->push_back(quad); }
    /// Adds a quad that the window's frame draws plainly.
    void add(const Submitted& quad) {
        logged_.push_back(quad);
        append(log_, static_cast<uint32_t>(logged_.size() - 1), 1);
    }

    /// At the start of a node's visit, drawn `plainly` in the space `transform`: hands over to `place`, in runs, what
    /// the node drew in the frame before, and returns true, where it has not changed since (its stamp `changedIn`)
    /// and is placed as it was; else starts the record. `faults` are those found so far.
    template <typename Place>
    bool repeat(Drawn& drawn, uint64_t changedIn, Recording& recording, bool plainly, const Transform& transform,
                int faults, const Place& place);
    /// At the end of the visit: keeps what it drew, where it can be handed over in the next frame. `inFrame` where a
    /// pass is under way.
    void endRecording(Drawn& drawn, const Recording& recording, const Transform& transform, bool inFrame, int faults);

    /// Lists, between frames, a node whose own quads alone have changed; false where it must note a change at once.
    bool notePatch(Node& node);
    /// The same for a node whose place alone has changed by its position.
    bool noteMove(Node& node);

private:
    /// What a window's frame drew, in order, as pieces of `logged_`: a node that hands over what it drew adds the
    /// pieces that held its quads in the frame before, so that they are not copied from frame to frame.
    struct Log {
        /// The quads of the frame from `from` on, up to the next piece's, lie in `logged_` from `at` on.
        struct Piece {
            uint32_t from = 0;
            uint32_t at = 0;
        };
        std::vector<Piece> pieces;
        uint32_t size = 0;

        void clear() {
            pieces.clear();
            size = 0;
        }
    };
    /// Adds to the log the `count` quads of `logged_` from `at` on.
    static void append(Log& log, uint32_t at, uint32_t count);
    /// Calls `each` with the runs of `logged_` that hold the log's quads from `from` to `to`, in order.
    template <typename Each>
    void eachRun(const Log& log, uint32_t from, uint32_t to, const Each& each);
    Submitted& logged(const Log& log, uint32_t index) { return logged_[at(log, index)]; }
    /// Where the log's quad lies in `logged_`.
    static uint32_t at(const Log& log, uint32_t index);
    /// Moves the quads of the frame before into fresh room, where what no log holds any more has taken too much.
    void compactLog();
    /// Puts the listed nodes' new quads in place in the list of the frame before, `log_` still, or has each note a
    /// change where that cannot be done, unless nothing of that list may be handed over.
    void applyPatches(bool repeatable, const Draw& draw);
    /// Where a node's quads lie in the list of the frame before, by its record and those of its ancestors.
    std::optional<uint32_t> placeInLog(const Node& node) const;
    /// Draws a moved node and its descendants at its new place into the list that `capturing_` names, and tells
    /// whether each drew as many quads as its record holds.
    bool placeMoved(Node& node, const Draw& draw);
    /// Asks for the memory that finding the listed nodes' places and drawing them reads.
    void fetchClimbs();

    bool repeating_ = false;
    bool checking_ = false;
    /// The recording of the node being walked, innermost first.
    const Recording* recording_ = nullptr;
    int faults_ = 0;
    size_t repeated_ = 0;
    float repeatedShare_ = 0;
    /// The window's frames are counted in steps of two, so that a change noted during a frame's walk counts as after
    /// it. A node's quads may be handed over only from the frame before, `loggedWalk_`, and while nothing since
    /// asked for every node to be drawn anew.
    static inline uint64_t walk_ = 2;
    uint64_t loggedWalk_ = 0;
    bool repeatable_ = false;
    /// Whether every node was to be drawn anew since the window's frame under way began.
    bool anew_ = false;
    /// Whether the window's frame under way lists what it draws.
    bool logging_ = false;
    /// What the window's frame under way has drawn, and the frame before, with the target that it drew on; the quads
    /// that they hold, and the room that `compactLog` moves them to.
    Log log_;
    Log lastLog_;
    std::vector<Submitted> logged_;
    std::vector<Submitted> spareLogged_;
    RenderTarget loggedTarget_;
    /// The nodes whose new quads the next window's frame puts in place, and what one of them draws now, which
    /// `capture` collects there while it is not null.
    std::vector<Ref<Node>> patches_;
    std::vector<Ref<Node>> patching_;
    std::vector<Submitted> patched_;
    std::vector<Submitted>* capturing_ = nullptr;
    /// The records of the nodes that a moved node's drawing drew anew, with the transforms that drew them, and whether
    /// each drew as many quads as before.
    struct Replaced {
        Drawn* record;
        Transform at;
    };
    std::vector<Replaced> replaced_;
    bool movedAgrees_ = true;
    /// The most quads that a moved node may have drawn, with its descendants, to be drawn anew between frames: a larger
    /// one is walked with its parent.
    static constexpr uint32_t kMostMovedQuads = 128;
    /// Where each listed node's climb through its ancestors has come, as their memory is asked for.
    std::vector<const Node*> climbing_;
    uint64_t spoils_ = 0;
};

template <typename Each>
void FrameLog::eachRun(const Log& log, uint32_t from, uint32_t to, const Each& each) {
    if (from >= to) {
        return;
    }
    auto piece = std::upper_bound(log.pieces.begin(), log.pieces.end(), from,
                                  [](uint32_t wanted, const Log::Piece& known) { return wanted < known.from; }) -
                 1;
    for (; from < to; ++piece) {
        const uint32_t end = piece + 1 == log.pieces.end() ? to : std::min(to, (piece + 1)->from);
        each(std::span(logged_).subspan(piece->at + (from - piece->from), end - from));
        from = end;
    }
}

// A node's quads of the frame before, handed to be placed again as they came, take every step from there on as a walk
// would: whatever came before them in this frame, they batch, hide and are hidden alike. The transform that placed
// the node, the plain state of the pass and the node's stamp tell that the walk would give them again.
//
// A node's record may be older than the frame before, where an ancestor handed over its quads in the frames between:
// those held this node's at the same place among them, so the nearest ancestor being walked tells where they lie.
template <typename Place>
bool FrameLog::repeat(Drawn& drawn, uint64_t changedIn, Recording& recording, bool plainly, const Transform& transform,
                      int faults, const Place& place) {
    // A moved node and its descendants are drawn anew at its new place between frames (`placeMoved`).
    if (capturing_) {
        recording.capturing = true;
        recording.from = static_cast<uint32_t>(capturing_->size());
        return false;
    }
    recording.open = plainly;
    if (!recording.open) {
        return false;
    }
    recording.from = log_.size;
    recording.spoils = spoils_;
    recording.faults = faults;
    if (repeatable_ && drawn.walk != 0 && drawn.walk == loggedWalk_) {
        recording.known = true;
        recording.before = drawn.from;
    } else if (const Recording* outer = recording_;
               repeatable_ && outer && outer->known && drawn.walk != 0 && drawn.walk == outer->drawn->walked) {
        recording.known = true;
        recording.before = outer->before + (drawn.from - outer->drawn->walkedFrom);
    }
    const bool unchanged =
        recording.known && changedIn < drawn.walk && std::memcmp(&drawn.at, &transform, sizeof(Transform)) == 0;
    recording.checked = unchanged && checking_;
    if (!unchanged || checking_) {
        recording.drawn = &drawn;
        recording.outer = std::exchange(recording_, &recording);
        return false;
    }
    // They were drawn in a plain pass too, and passed what is asked of a quad before it is placed: with the same
    // target and texels, they pass it again, and what placing them found of them holds.
    const uint32_t from = recording.before;
    const uint32_t to = from + (drawn.to - drawn.from);
    eachRun(lastLog_, from, to, [&](std::span<Submitted> run) {
        append(log_, static_cast<uint32_t>(run.data() - logged_.data()), static_cast<uint32_t>(run.size()));
        place(std::span<const Submitted>(run));
    });
    repeated_ += to - from;
    drawn.walk = walk_;
    drawn.from = recording.from;
    drawn.to = log_.size;
    return true;
}

}  // namespace engine
