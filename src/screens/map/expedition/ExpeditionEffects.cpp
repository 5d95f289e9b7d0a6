/*
 * Binds two smoke sprites from a layout and keeps one endless rotation on each, with the action
 * held so that it can be replaced.
 */
#include "screens/map/expedition/ExpeditionEffects.h"

#include "engine/action/Actions.h"
#include "engine/render/Sprite.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr float kHalfTurnSeconds = 10;
constexpr float kHalfTurn = 180;

// The old action is stopped first because rotations on one sprite add up: 180 degrees in 10
// seconds is 18 a second, and two together would make 36.
void turnForever(engine::Sprite& sprite, engine::Ref<engine::Action>& running, float degrees) {
    if (running) {
        sprite.stopAction(running.get());
    }
    running = engine::action::repeatForever(engine::action::rotateBy(kHalfTurnSeconds, degrees));
    sprite.runAction(running.get());
}

}  // namespace

ExpeditionEffects* ExpeditionEffects::load() {
    return loadLayout<ExpeditionEffects>("ExpeditionEffects");
}

void ExpeditionEffects::bind(engine::Binder& layout) {
    layout.member("spriteSmokeBack", spriteSmokeBack_);
    layout.member("spriteSmokeFront", spriteSmokeFront_);
}

void ExpeditionEffects::startRotate() {
    turnForever(*spriteSmokeBack_, backRotation_, kHalfTurn);
    turnForever(*spriteSmokeFront_, frontRotation_, -kHalfTurn);
}
