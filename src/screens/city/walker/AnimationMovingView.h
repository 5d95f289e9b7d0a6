#pragma once

#include <string>
#include <vector>

#include "engine/input/Layer.h"
#include "screens/city/walker/AnimationMovingModel.h"

namespace engine {
class Sprite;
class SpriteFrame;
}  // namespace engine
struct AnimationMovingSingle;

/// The figure of a walker, with its shadow and its bubble. It follows its model in every frame.
class AnimationMovingView : public engine::Layer {
public:
    static AnimationMovingView* create() { return engine::create<AnimationMovingView>(); }

    AnimationMovingView();

    AnimationMovingModel* getModel() const { return model_.get(); }
    void setModel(AnimationMovingModel* model);

    bool getIsClickable() const { return isClickable_; }
    /// Set false by a tap; the view takes taps again once its bubble has hidden.
    void setIsClickable(bool clickable) { isClickable_ = clickable; }
    /// On the figure or the bubble, while the bubble shows and the view is clickable.
    bool isTouchInside(const engine::Touch& touch) const;

    /// Empty for a kind that has no pictures.
    std::string getPictureName() const;
    void update(float seconds) override;

private:
    void startStrip();
    int advanceStrip();
    void showPicture(int number);
    engine::SpriteFrame* pictureOf(int number);
    void placeShadows(bool flipped);

    engine::Sprite* figure_;
    engine::Node* bubbleLayer_;
    engine::Sprite* bubbleBack_;
    engine::Sprite* shadow_;
    engine::Sprite* secondShadow_;
    bool isClickable_ = true;
    engine::Ref<AnimationMovingModel> model_;
    const AnimationMovingSingle* currentStrip_ = nullptr;
    float stripTime_ = 0;
    /// The strip and frame whose picture the figure shows.
    const AnimationMovingSingle* shownStrip_ = nullptr;
    int shownNumber_ = -1;

    /// The pictures of a strip that this view has shown, by frame number, each found by name once. They are held
    /// weakly: a picture that the cache drops is looked up again, and a missing one is looked up every time.
    struct StripPictures {
        const AnimationMovingSingle* strip;
        std::vector<engine::Weak<engine::SpriteFrame>> frames;
    };
    std::vector<StripPictures> stripPictures_;
};
