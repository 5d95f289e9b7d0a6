#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "journeys/wandering/Check.h"

namespace wandering {
namespace {

/// Frames drawn one after another after each step, as the game draws them. The first is checked against the last
/// one drawn after the step before, for all that changed while the step ran undrawn; the second, against the first,
/// for what changes from one frame to the next, as a counter running or an animation turning its pictures.
constexpr int kDrawnFrames = 2;
constexpr float kFrameSeconds = 1.0f / 30;

/// What the screen draws is what a walk of all its nodes would draw: every node that changed since the frame before
/// noted it, so that none hands over a picture it no longer shows, such as a counter's figure from before a collect.
/// A journey runs its frames without drawing them; after every step this check runs a few more frames and draws each,
/// and a build for testing checks each node that hands over what it drew against its walk.
class DrawingCheck : public Check {
public:
    // As on the desktop, frames are kept, a first cover goes to GL early, and the nodes that did not change hand
    // over what they drew.
    explicit DrawingCheck(WanderingPlayerJourney& player) : Check(player) {
        engine::Renderer::instance().setKeepingFrames(true);
        engine::Renderer::instance().setEarlyHandOff(true);
    }
    ~DrawingCheck() override {
        engine::Renderer::instance().setKeepingFrames(false);
        engine::Renderer::instance().setEarlyHandOff(false);
    }

    void after(const StepTaken& /*taken*/) override {
        engine::Renderer& renderer = engine::Renderer::instance();
        const int faults = renderer.repeatFaults();
        for (int frame = 0; frame < kDrawnFrames; ++frame) {
            player_.step(kFrameSeconds);
            engine::Director::instance().render();
        }
        if (renderer.repeatFaults() != faults) {
            player_.fault("a node drew otherwise than in the frame before without noting a change (the log names it)");
        }
    }
};

const bool registered = registerCheck<DrawingCheck>(5);

}  // namespace
}  // namespace wandering
