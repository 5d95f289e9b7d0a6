#pragma once

#include "screens/city/walker/AnimationMovingModel.h"

/// One strip of numbered pictures of a walker.
struct AnimationMovingSingle {
    static constexpr int kFirstFrame = 1;

    /// One of the strips that fit, drawn by weight; null when there is none.
    static const AnimationMovingSingle* getDrawData(pb::walker::WalkerKeyType kind, AnimationMovingDirection direction,
                                                    AnimationMovingType movingType);

    pb::walker::WalkerKeyType kind;
    const char* namePrefix;
    AnimationMovingDirection direction;
    AnimationMovingType movingType;
    int lastFrame;
    float framesPerSecond;
    int weight = 1;
    /// A standing strip that stays on its last picture.
    bool playOnce = false;
};
