#pragma once

#include <map>

#include "static.pb.h"

#include "engine/render/Sprite.h"

/// A moving piece of a building, such as smoke or a flag. It plays its frames in cycles, with a pause after every few.
class AnimationPart : public engine::Sprite {
public:
    static AnimationPart* create(const pb::statvalue::BuildingAnim& description);

    explicit AnimationPart(const pb::statvalue::BuildingAnim& description);

    void addFrame(engine::SpriteFrame* frame, int index) { frames_[index] = frame; }
    void removeFrame(int index) { frames_.erase(index); }
    void removeAllFrames() { frames_.clear(); }
    bool hasFrames() const { return !frames_.empty(); }
    int getCurrentFrame() const { return current_; }

    void turn(bool on);
    void update(float seconds) override;

private:
    void endCycle();

    pb::statvalue::BuildingAnim description_;
    std::map<int, engine::Ref<engine::SpriteFrame>> frames_;
    int current_;
    float timer_ = -1;
    float interval_;
    bool forward_ = true;
    int cyclesLeft_;
};
