/*
 * Centres a scene's anchor and takes the director's window size once, at construction.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene::Scene() {
    setIgnoresAnchor(true);
    Node::setAnchor({0.5f, 0.5f});
    Node::setContentSize(Director::instance().windowSize());
}

}  // namespace engine
