/*
 * Keeps a layer's place among the touch and back key listeners in step with its switches and with
 * the running scene. A switch turned on while the layer is off the scene is only stored; onEnter
 * registers by it and onExit takes the layer out again. While the layer listens, a new mode or
 * priority means leaving and registering afresh.
 */
#include "engine/input/Layer.h"

#include "engine/input/Keyboard.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

Layer::Layer() {
    setAnchor({0.5f, 0.5f});
    setIgnoresAnchor(true);
}

Layer::~Layer() {
    // The keyboard keeps a plain pointer, so the layer must be taken out before it is gone; the
    // dispatcher holds a Ref and needs no such call.
    Keyboard::instance().removeBackKeyListener(this);
}

bool Layer::init() {
    setContentSize(Director::instance().windowSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) {
        return;
    }
    touchEnabled_ = enabled;
    if (!enabled) {
        stopListening();
    } else if (isRunning()) {
        registerForTouches();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) {
        return;
    }
    touchMode_ = mode;
    if (touchEnabled_ && isRunning()) {
        // Leaving first is needed: the dispatcher ignores a handler that is already registered, so
        // the new mode would be lost.
        stopListening();
        registerForTouches();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) {
        return;
    }
    touchPriority_ = priority;
    if (touchEnabled_ && isRunning()) {
        // Registering again lets a subclass that registers in its own way have the last word.
        stopListening();
        registerForTouches();
    }
}

void Layer::setBackKeyEnabled(bool enabled) {
    backKeyEnabled_ = enabled;
    if (enabled && isRunning()) {
        Keyboard::instance().addBackKeyListener(this);
    } else {
        Keyboard::instance().removeBackKeyListener(this);
    }
}

bool Layer::isExposedAt(Point world) const {
    if (!isVisible()) {
        return false;
    }
    for (const Node* ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        // The layer's own clipsAway is not asked, since it cuts off only descendants.
        const auto* layer = dynamic_cast<const Layer*>(ancestor);
        if (!ancestor->isVisible() || (layer && layer->clipsAway(world))) {
            return false;
        }
    }
    return !TouchDispatcher::instance().isCovered(*this, world);
}

void Layer::onEnter() {
    // Before the children, so that among equal priorities they are asked first.
    if (touchEnabled_) {
        registerForTouches();
    }
    Node::onEnter();
    if (backKeyEnabled_) {
        Keyboard::instance().addBackKeyListener(this);
    }
}

void Layer::onExit() {
    if (touchEnabled_) {
        stopListening();
    }
    Keyboard::instance().removeBackKeyListener(this);
    Node::onExit();
}

void Layer::registerForTouches() {
    if (touchMode() == TouchMode::OneByOne) {
        TouchDispatcher::instance().addTargeted(this, touchPriority(), true);
    } else {
        TouchDispatcher::instance().addAllAtOnce(this, touchPriority());
    }
}

void Layer::stopListening() {
    // Comes first, because the removal may release the last hold on the layer.
    touchesAbandoned();
    TouchDispatcher::instance().remove(this);
}

}  // namespace engine
