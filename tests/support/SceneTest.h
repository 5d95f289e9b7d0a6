/*
 * Drives the shared director with a scene of its own: the constructor runs the scene for one
 * frame, tests add nodes and step on by frames of a fixed 1/30 s, and the destructor shuts the
 * director down.
 */
#pragma once

#include <utility>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

/// Runs an empty scene without a display.
class SceneTest : public testing::Test {
protected:
    static constexpr float kFrame = 1.f / 30;

    SceneTest() {
        engine::Director::instance().runScene(scene_);
        step();
    }
    ~SceneTest() override { engine::Director::instance().shutDown(); }

    static void step(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            engine::Director::instance().step(kFrame, false);
        }
    }

    template <class T, class... Args>
    T* add(Args&&... args) {
        T* node = engine::create<T>(std::forward<Args>(args)...);
        scene_->addChild(node);
        return node;
    }

    // Initialised before the constructor's body hands it to the director, and released only after
    // the shutdown.
    engine::Ref<engine::Scene> scene_ = engine::makeRef<engine::Scene>();
};
