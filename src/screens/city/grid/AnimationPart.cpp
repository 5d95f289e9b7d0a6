/*
 * Steps a sprite through numbered frames from minframe to maxframe, back again if the description
 * says so, and pauses after repeatcount cycles. update counts timer_ down and moves one number
 * when it falls below zero; endCycle lengthens that same timer for the pause.
 */
#include "screens/city/grid/AnimationPart.h"

#include <algorithm>

#include "engine/base/Random.h"

AnimationPart* AnimationPart::create(const pb::statvalue::BuildingAnim& description) {
    return engine::create<AnimationPart>(description);
}

AnimationPart::AnimationPart(const pb::statvalue::BuildingAnim& description)
    : description_(description),
      current_(description.minframe()),
      interval_(static_cast<float>(1 / description.framerate())),
      cyclesLeft_(std::max(description.repeatcount(), 1)) {
    setAnchor({0, 0});
}

void AnimationPart::turn(bool on) {
    // Turning on grants a full interval and drops what was left of a pause, but current_ stays, so
    // play resumes where it stopped.
    if (on) {
        timer_ = interval_;
        scheduleUpdate();
    } else {
        unscheduleUpdate();
    }
}

void AnimationPart::update(float seconds) {
    timer_ -= seconds;
    if (timer_ >= 0) {
        return;
    }
    const int first = description_.minframe(), last = description_.maxframe();
    if (forward_) {
        current_ = current_ < last ? current_ + 1 : first;
    } else {
        current_ = current_ > first ? current_ - 1 : last;
    }
    // A number without a frame keeps the old picture and leaves the timer expired, so the next
    // update moves on at once.
    if (const auto frame = frames_.find(current_); frame != frames_.end()) {
        setFrame(frame->second);
        timer_ = interval_;
    }
    // With frames 1 to 3 and reverse, the run is 1, 2, 3, 2, 1, and the cycle ends at the final 1;
    // without reverse it ends at 3.
    if (current_ == (forward_ ? last : first)) {
        forward_ = !(forward_ && description_.reverse());
        if (forward_) {
            endCycle();
        }
    }
}

void AnimationPart::endCycle() {
    if (--cyclesLeft_ <= 0) {
        // Added to the interval just set, so the last frame stays for both.
        timer_ += static_cast<float>(description_.delaym() + engine::Random::real(-1, 1) * description_.delayd());
        cyclesLeft_ = std::max(description_.repeatcount(), 1);
    }
}
