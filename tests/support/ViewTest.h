#pragma once

#include <optional>
#include <string>

#include "drive/Driver.h"
#include "engine/host/Window.h"
#include "engine/scene/Scene.h"
#include "support/Census.h"
#include "support/LogicTest.h"

/// A device with a screen but no connection: the assets, the sample world's static data and texts, every registered
/// view and an empty running scene. The test fails on a layout fault, a missing picture or a missing text.
///
/// With VORN_SHOTS=FOLDER in the environment `shot` writes pictures there; VORN_SIZE=WxH changes the screen.
class ViewTest : public LogicTest {
protected:
    ViewTest();
    ~ViewTest() override;

    /// One frame of the scene.
    void step(float seconds = kFrameSeconds) override;

    template <class View>
    View* show(View* view) {
        scene_->addChild(view);
        return view;
    }
    void shot(const std::string& name);

    std::optional<engine::Window> window_;
    engine::Ref<engine::Scene> scene_;
    drive::Driver driver_;

private:
    census::Recorder presses_{driver_, {}};
};
