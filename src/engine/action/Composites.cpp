/*
 * Builds actions out of other actions. Sequences, parallels and repeats become one `Timeline`,
 * which turns its own progress into a time and passes each part the progress that falls to it;
 * endless loops become a `Forever`, which restarts its action at the end of a round. A part is
 * started when its time comes and stopped once it finishes, so a sequence's later parts see the
 * node as the earlier ones left it.
 */
#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"

namespace engine::action {
namespace {

/// Runs its parts on one time line. Sequences, parallels and repeats differ only in where the parts begin.
class Timeline : public IntervalAction {
public:
    struct Track {
        float end() const { return begin + action->duration(); }

        Ref<IntervalAction> action;
        float begin = 0;
    };

    // The length is taken before the tracks are moved away, as the base is initialised ahead of
    // the members.
    explicit Timeline(std::vector<Track> tracks) : IntervalAction(lengthOf(tracks)), tracks_(std::move(tracks)) {}

    void start(Node* target) override {
        IntervalAction::start(target);
        ++run_;
        phases_.assign(tracks_.size(), Phase::Waiting);
    }

    void stop() override {
        // A new run number tells an `update` further up the call stack that the phases are no
        // longer those it was working on.
        ++run_;
        for (size_t i = 0; i < phases_.size(); ++i) {
            // The phase changes before the part is told to stop, so a stop that comes back here
            // from inside does not stop the part twice.
            if (std::exchange(phases_[i], Phase::Finished) == Phase::Running) {
                tracks_[i].action->stop();
            }
        }
        IntervalAction::stop();
    }

    void update(float progress) override {
        const unsigned run = run_;
        const float time = std::max(progress, 0.f) * duration();
        // A long frame can pass through several parts in order. With ends at 1, 2 and 3 seconds
        // and a jump from 0.9 to 2.5, the first gets 1, the second starts and gets 1, and the
        // third starts and gets 0.5.
        for (size_t i = 0; i < phases_.size(); ++i) {
            const Track& track = tracks_[i];
            if (phases_[i] == Phase::Finished || time < track.begin) {
                continue;
            }
            if (std::exchange(phases_[i], Phase::Running) == Phase::Waiting) {
                track.action->start(target());
            }
            // A part without length finishes at its beginning, which also keeps its duration of
            // zero out of the division.
            const bool finishing = time >= track.end();
            track.action->update(finishing ? 1 : (time - track.begin) / track.action->duration());
            if (run != run_) {
                return;  // a callback stopped or restarted this action
            }
            if (finishing) {
                phases_[i] = Phase::Finished;
                track.action->stop();
            }
        }
    }

    IntervalAction* copy() const override {
        std::vector<Track> tracks;
        for (const Track& track : tracks_) {
            tracks.push_back({track.action->copy(), track.begin});
        }
        return createIfWhole(std::move(tracks));
    }

    IntervalAction* reverse() const override {
        std::vector<Track> tracks;
        for (auto track = tracks_.rbegin(); track != tracks_.rend(); ++track) {
            // Each part begins as far from the start as it used to end from the finish. For parts
            // of 1 and 2 seconds in sequence, the second now begins at 3 - 3 = 0 and the first at
            // 3 - 1 = 2.
            tracks.push_back({track->action->reverse(), duration() - track->end()});
        }
        return createIfWhole(std::move(tracks));
    }

private:
    enum class Phase { Waiting, Running, Finished };

    static float lengthOf(const std::vector<Track>& tracks) {
        float length = 0;
        for (const Track& track : tracks) {
            length = std::max(length, track.end());
        }
        return length;
    }

    // Null if a part could not be copied or reversed, so one `moveTo` makes a whole sequence
    // irreversible.
    static IntervalAction* createIfWhole(std::vector<Track> tracks) {
        const bool whole = std::all_of(tracks.begin(), tracks.end(), [](const Track& track) { return track.action; });
        return whole ? create<Timeline>(std::move(tracks)) : nullptr;
    }

    std::vector<Track> tracks_;
    std::vector<Phase> phases_;
    unsigned run_ = 0;
};

class Forever : public Action {
public:
    Forever(IntervalAction* action, bool waitsWhileHidden) : action_(action), waitsWhileHidden_(waitsWhileHidden) {}

    void start(Node* target) override {
        Action::start(target);
        action_->start(target);
    }

    void stop() override {
        action_->stop();
        Action::stop();
    }

    void step(float seconds) override {
        action_->step(seconds);
        // The step may have run a callback that stopped this action, and then there is no target
        // to begin another round on.
        if (!target() || !action_->isDone()) {
            return;
        }
        // The rest of the frame goes to the next round, so that a loop does not stutter; skipped rounds are dropped.
        const float length = action_->duration();
        // Read before the restart. With a length of 2 and 5 seconds elapsed, the rest is 3 modulo
        // 2, so 1 second goes to the next round and a whole round is skipped. A length of zero
        // would make the remainder NaN.
        const float rest = length > 0 ? std::fmod(action_->elapsed() - length, length) : 0;
        action_->stop();
        action_->start(target());
        if (rest > 0) {
            action_->step(rest);
        }
    }

    bool isDone() const override { return false; }
    bool waitsWhileHidden() const override { return waitsWhileHidden_; }
    Action* copy() const override { return (waitsWhileHidden_ ? pulse : repeatForever)(action_->copy()); }

private:
    Ref<IntervalAction> action_;
    bool waitsWhileHidden_;
};

}  // namespace

IntervalAction* sequence(const std::vector<IntervalAction*>& actions) {
    std::vector<Timeline::Track> tracks;
    for (IntervalAction* action : actions) {
        if (action) {
            // Begins at the exact end of the part before, so the last end equals the duration and
            // progress 1 finishes the last part.
            tracks.push_back({action, tracks.empty() ? 0 : tracks.back().end()});
        }
    }
    return create<Timeline>(std::move(tracks));
}

IntervalAction* parallel(const std::vector<IntervalAction*>& actions) {
    std::vector<Timeline::Track> tracks;
    for (IntervalAction* action : actions) {
        if (action) {
            tracks.push_back({action});
        }
    }
    return create<Timeline>(std::move(tracks));
}

IntervalAction* repeat(IntervalAction* action, unsigned times) {
    // The same action stands in all the tracks. This works because a part is stopped before the
    // next one starts. Zero times gives an empty action of no length.
    return sequence(std::vector(times, action));
}

Action* repeatForever(IntervalAction* action) {
    return action ? create<Forever>(action, false) : nullptr;
}

Action* pulse(IntervalAction* action) {
    return action ? create<Forever>(action, true) : nullptr;
}

}  // namespace engine::action
