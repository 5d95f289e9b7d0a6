#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include <unistd.h>

#include "engine/action/ActionRunner.h"
#include "engine/base/MainThread.h"
#include "engine/base/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"

namespace engine {

namespace {

constexpr Rgba kBorderColor{0, 0, 0, 255};

}  // namespace

Director::Director() = default;
Director::~Director() = default;

Director& Director::instance() {
    // Never destroyed: the destructors of views call into singletons that may be gone by then.
    static Director* director = new Director;
    return *director;
}

void Director::runScene(Scene* scene) {
    // A scene that was asked for and never ran would be kept alive by the timers of its nodes.
    if (const Ref<Scene> dropped = std::exchange(next_, scene); dropped && dropped != next_ && dropped != running_) {
        dropped->cleanUp();
        dropped->keepUntilFrameEnd();
    }
}

void Director::step(float seconds, bool render) {
    ++frameNumber_;
    shownFor_ = std::max(0.f, seconds - std::exchange(drawing_, 0.f));
    MainThread::drain();
    Scheduler::instance().update(seconds);
    switchScene();
    ActionRunner::catchUpShown();
    if (render) {
        this->render();
    } else if (running_) {
        running_->visitWithoutDrawing();
    }
    drainAutoreleasePool();
}

void Director::render() {
    Renderer& renderer = Renderer::instance();
    Text::composeWaiting(renderer);
    renderer.render({.viewport = viewport_, .size = windowSize_}, kBorderColor, [&] {
        if (running_) {
            running_->visit(renderer);
        }
    });
    ShaderProgram::releaseCompiler();
}

void Director::shutDown() {
    runScene(nullptr);
    endRunningScene();
    drainAutoreleasePool();
}

void Director::switchScene() {
    const Ref<Scene> next = std::exchange(next_, nullptr);
    if (!next || next == running_) {
        return;
    }
    endRunningScene();
    // The old scene dies before the new one enters, while destructors that ask for the running scene still get one.
    running_ = next;
    drainAutoreleasePool();
    running_->onEnter();
}

void Director::endRunningScene() {
    if (running_) {
        running_->onExit();
        running_->cleanUp();
        running_->keepUntilFrameEnd();
        running_ = nullptr;
    }
}

void Director::purgeCaches() {
    SpriteFrame::dropUnused();
    Texture::dropUnused();
}

size_t Director::memoryInUse() const {
    size_t totalPages = 0;
    size_t residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

void Director::setFrameSize(Size pixels) {
    frameSize_ = pixels;
    if (!hasDesignResolution_) {
        windowSize_ = pixels;
    }
    fitViewport();
}

void Director::setDesignResolution(Size size, ResolutionPolicy policy) {
    hasDesignResolution_ = true;
    windowSize_ = size;
    if (policy == ResolutionPolicy::FixedHeight) {
        windowSize_.width = std::ceil(frameSize_.width * size.height / frameSize_.height);
    }
    fitViewport();
}

// Screens are laid out once, so a frame that changes its shape afterwards gets borders.
void Director::fitViewport() {
    const float scale = std::min(frameSize_.width / windowSize_.width, frameSize_.height / windowSize_.height);
    // A border that comes only from rounding the world's width is stretched away.
    const auto fit = [&](float points, float pixels) {
        return pixels - points * scale <= scale + 1 ? pixels : std::round(points * scale);
    };
    const Size size{fit(windowSize_.width, frameSize_.width), fit(windowSize_.height, frameSize_.height)};
    viewport_ = {{std::floor((frameSize_.width - size.width) / 2), std::floor((frameSize_.height - size.height) / 2)},
                 size};
}

Point Director::screenToWorld(Point screen) const {
    return {(screen.x - viewport_.origin.x) * windowSize_.width / viewport_.size.width,
            (frameSize_.height - screen.y - viewport_.origin.y) * windowSize_.height / viewport_.size.height};
}

Point Director::worldToScreen(Point world) const {
    return {viewport_.origin.x + world.x * viewport_.size.width / windowSize_.width,
            frameSize_.height - viewport_.origin.y - world.y * viewport_.size.height / windowSize_.height};
}

}  // namespace engine
