#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Scene;

/// How the design resolution is fitted to the frame.
enum class ResolutionPolicy {
    FixedHeight,  ///< The height is kept and the width follows the frame's shape.
    ShowAll,      ///< The whole design area is shown, between borders if the shapes differ.
};

/// Runs the frames, holds the running scene and maps the world's points to the frame's pixels.
class Director {
public:
    static Director& instance();

    Scene* runningScene() const { return running_.get(); }
    /// Makes the scene the running one in the next frame, in place of any other. The last request wins.
    void runScene(Scene* scene);
    /// Whether another scene takes the running one's place in the next frame: what is added to the running scene now
    /// goes with it.
    bool isLeavingRunningScene() const { return next_ && next_ != running_; }

    /// One frame: posted work, timers and actions, a change of scene, the draw pass, and the release of what was let
    /// go. The draw pass always runs, but reaches GL only if there is a context and `render` is set.
    void step(float seconds, bool render = true);
    /// The draw pass alone, into the GL context if there is one.
    void render();
    /// The frames stepped so far; a draw pass outside `step` belongs to the latest.
    uint64_t frameNumber() const { return frameNumber_; }
    /// The host says how long the frame just stepped took from its start until it stood on the screen.
    void frameShownAfter(float seconds) { drawing_ = seconds; }
    /// How long the previous frame stood on the screen before this one began: the seconds of this `step`, less those
    /// that the previous frame took to be shown. Without word from the host, all of them.
    float previousFrameShownFor() const { return shownFor_; }
    /// Ends the running scene and lets go of it.
    void shutDown();

    float frameInterval() const { return frameInterval_; }
    void setFrameInterval(float seconds) { frameInterval_ = seconds; }
    /// While the frames are stopped the application's loop only waits for events.
    bool framesRunning() const { return framesRunning_; }
    void stopFrames() { framesRunning_ = false; }
    void startFrames() { framesRunning_ = true; }
    /// Asks the application's loop to end after this frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Drops the sprite frames and textures that nothing else holds.
    void purgeCaches();
    /// The resident memory of the process in bytes.
    size_t memoryInUse() const;

    /// The size of the drawing surface in pixels. Until a design resolution is set, a point is a pixel.
    Size frameSize() const { return frameSize_; }
    void setFrameSize(Size pixels);
    int dpi() const { return dpi_; }
    void setDpi(int dpi) { dpi_ = dpi; }
    void setDesignResolution(Size size, ResolutionPolicy policy);

    /// The size of the world in points. Both policies show all of it.
    Size windowSize() const { return windowSize_; }
    Size visibleSize() const { return windowSize_; }
    Point visibleOrigin() const { return {}; }
    /// The part of the frame that shows the world, in pixels from its lower left corner.
    Rect viewport() const { return viewport_; }
    float pixelsPerPoint() const { return viewport_.size.height / windowSize_.height; }

    /// Screen positions are pixels from the frame's upper left corner, as input events have them.
    Point screenToWorld(Point screen) const;
    Point worldToScreen(Point world) const;

private:
    Director();
    ~Director();

    void switchScene();
    void endRunningScene();
    void fitViewport();

    Ref<Scene> running_;
    Ref<Scene> next_;
    float drawing_ = 0;
    float shownFor_ = 0;
    float frameInterval_ = 1.0f / 60;
    uint64_t frameNumber_ = 0;
    bool framesRunning_ = true;
    bool quitRequested_ = false;
    int dpi_ = 160;
    Size frameSize_{1280, 740};
    Size windowSize_ = frameSize_;
    Rect viewport_{{}, frameSize_};
    bool hasDesignResolution_ = false;
};

}  // namespace engine
