/*
 * Runs the app from launch to shutdown on one thread. Each turn of the loop first hands out the
 * waiting events, then steps and presents a frame if the director wants frames, then sleeps until
 * the next is due. Window and system events also drive one background flag, which decides when the
 * delegate hears of a change.
 */
#include "engine/host/Application.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include <SDL.h>

#include "engine/base/MainThread.h"
#include "engine/host/Window.h"
#include "engine/input/InputTranslator.h"
#include "engine/scene/Director.h"

namespace engine {

bool Application::run() {
    using Time = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<float>;

    Director& director = Director::instance();
    const bool launched = delegate_.onLaunch();
    Time::time_point lastFrame = Time::now();
    Time::time_point due = lastFrame;
    while (launched && !director.quitRequested()) {
        for (SDL_Event event; SDL_PollEvent(&event);) {
            handle(event);
        }
        const Time::time_point now = Time::now();
        // Measured from turn to turn, also while no frames run, so the first frame after a pause
        // is not handed the whole pause as one step.
        const Seconds passed = now - std::exchange(lastFrame, now);
        if (director.framesRunning()) {
            director.step(passed.count());
            window_.present();
            director.frameShownAfter(Seconds(Time::now() - now).count());
        } else {
            MainThread::drain();
        }
        // A late frame is not made up for.
        due = std::max(due + std::chrono::round<Time::duration>(Seconds(director.frameInterval())), now);
        // Returns at once when the time has passed. At a 16 ms interval, a turn due at 100 that
        // begins at 103 is still followed by one at 116, so small delays do not add up.
        std::this_thread::sleep_until(due);
    }
    director.shutDown();
    return launched;
}

void Application::enterBackground() {
    if (!std::exchange(inBackground_, true)) {
        delegate_.onBackground();
    }
}

void Application::enterForeground() {
    // The flag changes before the call, and a focus gain without a background before it stops
    // here.
    if (std::exchange(inBackground_, false)) {
        delegate_.onForeground();
    }
}

void Application::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:  // SDL also turns SIGINT and SIGTERM into this.
        Director::instance().quit();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        enterBackground();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        enterForeground();
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window.event);
        break;
    default:
        break;
    }
    translateInput(event);
}

void Application::handleWindowEvent(int kind) {
    switch (kind) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        window_.updateFrameSize();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        enterBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        enterForeground();
        break;
    }
}

}  // namespace engine
