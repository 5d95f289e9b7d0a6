/*
 * Puts a touch-blocking layer over the running scene and finds it again by kTag, not by pointer.
 * activate joins the scene only if the tag is free there, and disactivate removes the child that
 * holds the tag, even if that is another layer.
 */
#include "ui/widget/window/LoadingLayer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/LocString.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/progress/SpinnerComponent.h"

namespace {

constexpr int kTag = 100001;
constexpr float kSpinnerWidth = 56;
constexpr int kZOrder = kTopZOrder - 10;
constexpr TextId kWaitText{40318211};

}  // namespace

LoadingLayer* LoadingLayer::create() {
    return engine::create<LoadingLayer>();
}

LoadingLayer::LoadingLayer()
    : spinner_(SpinnerComponent::Load()),
      label_(engine::create<engine::Label>(locString(kWaitText) + "...", fonts::kLargeShadow)),
      background_(ContentManager::current().sprite("stretching_bg_long.png")) {
    setTouchPriority(kAlertTouchPriority + 1);
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchEnabled(true);

    const engine::Point centre = engine::Director::instance().visibleSize().center();
    background_->setPosition(centre);
    spinner_->setAnchor({0.5f, 0.5f});
    // Centres spinner and text as one group. With the centre at 400, a label 200 wide and
    // scaled(1) as 1, the spinner's middle is at 299 and the label's at 429, so together they span
    // 271 to 529.
    spinner_->setPosition({centre.x - label_->contentSize().width / 2 - scaled(1), centre.y});
    label_->setPosition({centre.x + kSpinnerWidth / 2 + scaled(1), centre.y});
    addChild(background_, 0);
    addChild(label_, 1);
    addChild(spinner_, 1);
}

void LoadingLayer::setCloseCallback(engine::Delegate<> callback) {
    if (callback) {
        onClosed_ = std::move(callback);
    }
}

void LoadingLayer::activate(bool withLook) {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (scene && !scene->childByTag(kTag)) {
        // The layer may still hang in a scene that no longer runs, and a node has only one parent.
        removeFromParent();
        scene->addChild(this, kZOrder, kTag);
    }
    withLook ? spinner_->playAnimation() : spinner_->stopAnimation();
    spinner_->setVisible(withLook);
    background_->setVisible(withLook);
    label_->setVisible(withLook);
}

void LoadingLayer::disactivate() {
    // Comes before the removal, which may destroy this layer and so run the close callback.
    spinner_->stopAnimation();
    if (engine::Scene* scene = engine::Director::instance().runningScene()) {
        scene->removeChildByTag(kTag);
    }
}
