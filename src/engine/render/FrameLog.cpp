#include "engine/render/FrameLog.h"

#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// The list of the frame before is what this frame's nodes may hand over from, where it was drawn on the same target
// and a walk of its own, and every node's quads may be handed over: not while the calls are watched, nor where only
// consecutive quads join, so that such a frame is a walk's.
void FrameLog::start(const RenderTarget& target, bool allowed, const Draw& draw) {
    const bool sameTarget = loggedTarget_.viewport == target.viewport && loggedTarget_.size == target.size &&
                            loggedTarget_.topDown == target.topDown && loggedTarget_.turnedOver == target.turnedOver;
    loggedTarget_ = target;
    logging_ = repeating_ || checking_;
    // Before this frame takes its stamp, so that a node that notes a change instead counts as changed before it.
    if (!patches_.empty()) {
        applyPatches(logging_ && sameTarget && allowed && loggedWalk_ == walk_, draw);
    }
    walk_ += 2;
    std::swap(log_, lastLog_);
    log_.clear();
    // A node's drawing, as a patch is found, may have had every node drawn anew.
    repeatable_ = logging_ && sameTarget && allowed && loggedWalk_ == walk_ - 2;
    anew_ = false;
    // Nothing is handed over from the frame before, nor compared with it.
    if (!repeatable_) {
        lastLog_.clear();
        logged_.clear();
    } else {
        compactLog();
    }
}

void FrameLog::append(Log& log, uint32_t at, uint32_t count) {
    if (count == 0) {
        return;
    }
    const Log::Piece* last = log.pieces.empty() ? nullptr : &log.pieces.back();
    if (!last || last->at + (log.size - last->from) != at) {
        log.pieces.push_back({log.size, at});
    }
    log.size += count;
}

uint32_t FrameLog::at(const Log& log, uint32_t index) {
    const auto after = std::upper_bound(log.pieces.begin(), log.pieces.end(), index,
                                        [](uint32_t wanted, const Log::Piece& piece) { return wanted < piece.from; });
    const Log::Piece& piece = *(after - 1);
    return piece.at + (index - piece.from);
}

// Each frame adds the quads of the nodes walked in it, and what no later frame hands over stays in the room behind.
// Once that is more than the frame before holds, its quads move, in their order, where they take one piece.
void FrameLog::compactLog() {
    constexpr size_t kSlack = 1024;
    constexpr size_t kMostPieces = 1024;
    if (logged_.size() <= 2 * size_t{lastLog_.size} + kSlack && lastLog_.pieces.size() <= kMostPieces) {
        return;
    }
    spareLogged_.clear();
    eachRun(lastLog_, 0, lastLog_.size,
            [&](std::span<Submitted> run) { spareLogged_.insert(spareLogged_.end(), run.begin(), run.end()); });
    logged_.swap(spareLogged_);
    lastLog_.clear();
    append(lastLog_, 0, static_cast<uint32_t>(logged_.size()));
}

void FrameLog::restart() {
    log_.clear();
    repeated_ = 0;
    walk_ += 2;
    repeatable_ = false;
}

void FrameLog::endFrame(bool allowed) {
    loggedWalk_ = logging_ && !anew_ && allowed ? walk_ : 0;
    repeatedShare_ = log_.size == 0 ? 0 : static_cast<float>(repeated_) / static_cast<float>(log_.size);
    repeated_ = 0;
    logging_ = false;
}

void FrameLog::endRecording(Drawn& drawn, const Recording& recording, const Transform& transform, bool inFrame,
                            int faults) {
    // Each node under a moved one must draw as many quads as its record holds, so that every record's place among
    // them holds; its record then tells the transform that drew them.
    if (recording.capturing) {
        const auto count = static_cast<uint32_t>(capturing_->size() - recording.from);
        if (drawn.walk == 0 || count != drawn.to - drawn.from) {
            movedAgrees_ = false;
        } else {
            replaced_.push_back({&drawn, transform});
        }
        return;
    }
    // A visit between frames, without drawing, leaves what the node drew in the frame before as it was: a change since
    // is noted all the same, and the next frame hands over from that frame's quads or checks against them.
    if (!recording.open) {
        if (inFrame) {
            drawn.walk = 0;
        }
        return;
    }
    recording_ = recording.outer;
    if (spoils_ != recording.spoils) {
        drawn.walk = 0;
        return;
    }
    const Drawn now{walk_, recording.from, log_.size, transform, walk_, recording.from};
    if (recording.checked && repeatable_ && faults == recording.faults) {
        const auto same = [](const Submitted& a, const Submitted& b) {
            return a.material == b.material && a.drawer == b.drawer &&
                   std::memcmp(a.quad.data(), b.quad.data(), sizeof(Quad)) == 0;
        };
        bool agrees = now.to - now.from == drawn.to - drawn.from;
        for (uint32_t i = 0; agrees && i < now.to - now.from; ++i) {
            agrees = same(logged(log_, now.from + i), logged(lastLog_, recording.before + i));
        }
        if (!agrees) {
            ++faults_;
            const Node* drawer = now.to > now.from ? logged(log_, now.from).drawer : nullptr;
            log("Assertion failed: a node that noted no change drew otherwise than in the frame before (%s)",
                drawer ? typeid(*drawer).name() : "nothing");
        }
    }
    drawn = now;
}

bool FrameLog::notePatch(Node& node) {
    if (!(repeating_ || checking_) || node.drawn_.walk == 0) {
        return false;
    }
    if (!std::exchange(node.quadsNoted_, true) && !node.placeNoted_) {
        patches_.emplace_back(&node);
    }
    return true;
}

bool FrameLog::noteMove(Node& node) {
    if (!(repeating_ || checking_) || node.drawn_.walk == 0 || !node.parent_ ||
        node.drawn_.to - node.drawn_.from > kMostMovedQuads) {
        return false;
    }
    if (!std::exchange(node.placeNoted_, true) && !node.quadsNoted_) {
        patches_.emplace_back(&node);
    }
    return true;
}

// The node draws in its own space as recorded, which its unchanged ancestors and place keep, into a list of its own:
// what `submit` leaves out and finds for placing is what a walk would, in the same pass of the window. A node that
// moved is drawn, with its descendants, in its parent's space as recorded, which gives the transforms that a walk
// would to the bit.
void FrameLog::applyPatches(bool repeatable, const Draw& draw) {
    patching_.swap(patches_);
    if (repeatable) {
        fetchClimbs();
    }
    for (const Ref<Node>& listed : patching_) {
        Node& node = *listed;
        const bool moved = std::exchange(node.placeNoted_, false);
        node.quadsNoted_ = false;
        const Drawn& drawn = node.drawn_;
        // A frame that hands nothing over walks the node; a change noted in it, or a hidden one, marked whatever
        // is to be walked.
        if (!repeatable || (drawn.walk != 0 && node.changedIn_ >= drawn.walk) || !node.visible_) {
            continue;
        }
        const std::optional<uint32_t> at = moved || node.children_.empty() ? placeInLog(node) : std::nullopt;
        const uint32_t count = drawn.to - drawn.from;
        bool placed = at && *at + count <= log_.size;
        if (placed) {
            const uint64_t spoils = spoils_;
            const uint64_t changedIn = node.changedIn_;
            patched_.clear();
            capturing_ = &patched_;
            if (moved) {
                placed = placeMoved(node, draw);
            } else {
                draw(node, drawn.at, false);
            }
            capturing_ = nullptr;
            // What lay there was drawn by the same nodes.
            placed = placed && spoils_ == spoils && node.changedIn_ == changedIn && patched_.size() == count;
            size_t next = 0;
            if (placed) {
                eachRun(log_, *at, *at + count, [&](std::span<Submitted> run) {
                    for (const Submitted& there : run) {
                        placed = placed && there.drawer == patched_[next++].drawer;
                    }
                });
            }
            if (placed) {
                next = 0;
                eachRun(log_, *at, *at + count, [&](std::span<Submitted> run) {
                    std::copy_n(patched_.begin() + static_cast<ptrdiff_t>(next), run.size(), run.begin());
                    next += run.size();
                });
                for (const auto& [record, now] : replaced_) {
                    record->at = now;
                }
            }
            replaced_.clear();
        }
        if (!placed) {
            node.noteChange();
        }
    }
    patching_.clear();
}

// The parent's record holds the transform that its visit placed its children by, as long as it has not changed since:
// the node's visit from there computes its own and its descendants' as a walk does.
bool FrameLog::placeMoved(Node& node, const Draw& draw) {
    const Node* parent = node.parent_;
    if (!parent || parent->drawn_.walk == 0 || parent->changedIn_ >= parent->drawn_.walk) {
        return false;
    }
    movedAgrees_ = true;
    draw(node, parent->drawn_.at, true);
    return movedAgrees_ && !replaced_.empty() && replaced_.back().record == &node.drawn_;
}

namespace {

/// Asks for the given lines of an object, counted from its start.
void fetchLines(const void* object, size_t end) {
    for (size_t line = 0; line < end; ++line) {
        __builtin_prefetch(static_cast<const char*>(object) + line * 64);
    }
}

}  // namespace

// The listed nodes and their ancestors lie apart in memory, where what the driver drew since the frame before has
// pushed them out of the caches: their lines are asked for level by level, all the nodes of a level at once, so that
// the climbs wait for one level's loads at a time instead of each in turn. A node's stamp, parent and record lie in
// its first lines, and what its drawing reads within its first 384 bytes.
void FrameLog::fetchClimbs() {
    constexpr size_t kRecordLines = 3;
    constexpr size_t kDrawingLines = 6;
    constexpr int kLevels = 6;
    climbing_.clear();
    for (const Ref<Node>& listed : patching_) {
        fetchLines(listed.get(), kDrawingLines);
        climbing_.push_back(listed.get());
    }
    for (int level = 0; level < kLevels; ++level) {
        for (const Node*& node : climbing_) {
            if (node && node->drawn_.walk != loggedWalk_) {
                node = node->parent_;
                if (node) {
                    fetchLines(node, kRecordLines);
                }
            } else {
                node = nullptr;
            }
        }
    }
}

// A record is of the frame in which its node was last visited. An ancestor that handed over its quads in a later
// frame keeps where its own lay in the frame of its last walk, in which its descendants' records were made.
std::optional<uint32_t> FrameLog::placeInLog(const Node& node) const {
    uint64_t walk = node.drawn_.walk;
    uint32_t at = node.drawn_.from;
    if (walk == 0) {
        return std::nullopt;
    }
    for (const Node* above = node.parent_; walk != loggedWalk_; above = above->parent_) {
        if (!above) {
            return std::nullopt;
        }
        const Drawn& drawn = above->drawn_;
        if (drawn.walk == walk) {
            continue;
        }
        if (drawn.walk < walk || drawn.walked != walk || at < drawn.walkedFrom) {
            return std::nullopt;
        }
        at = drawn.from + (at - drawn.walkedFrom);
        walk = drawn.walk;
    }
    return at;
}

}  // namespace engine
