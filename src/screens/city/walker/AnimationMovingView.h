#pragma once

#include "engine/input/Layer.h"
#include "screens/city/walker/AnimationMovingModel.h"

namespace engine {
class Sprite;
}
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
    const std::string& getPictureName() const { return pictureName_; }
    void update(float seconds) override;

private:
    void startStrip();
    int advanceStrip();
    void showPicture(int number);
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
    std::string pictureName_;
    /// The strip and frame that `pictureName_` was made from.
    const AnimationMovingSingle* shownStrip_ = nullptr;
    int shownNumber_ = -1;
};
