#include "engine/host/Window.h"

#include <utility>

#include <SDL.h>
#include <sched.h>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

/// A software driver draws with threads of its own, about one a core, which it starts with the window's context and
/// wakes when a frame is finished, while the game's thread waits for them: on that thread's core they would evict its
/// caches, and the next frame's own work would wait on memory. While it lives, the threads that the calling thread
/// starts keep off the last core that it may run on, and then the calling thread goes on there, free to move as
/// before. The last core, since a driver that places its threads itself counts the cores it may use and takes the
/// first ones. Where that would leave the driver fewer than two cores, nothing changes.
class DriverThreadsKeepOff {
public:
    DriverThreadsKeepOff() {
        if (sched_getaffinity(0, sizeof(allowed_), &allowed_) != 0 || CPU_COUNT(&allowed_) < 3) {
            return;
        }
        for (int core = CPU_SETSIZE - 1; core >= 0 && core_ < 0; --core) {
            if (CPU_ISSET(core, &allowed_)) {
                core_ = core;
            }
        }
        cpu_set_t others = allowed_;
        CPU_CLR(core_, &others);
        narrowed_ = sched_setaffinity(0, sizeof(others), &others) == 0;
    }
    DriverThreadsKeepOff(const DriverThreadsKeepOff&) = delete;
    DriverThreadsKeepOff& operator=(const DriverThreadsKeepOff&) = delete;
    ~DriverThreadsKeepOff() {
        if (!narrowed_) {
            return;
        }
        // Onto the core kept first, where it goes on unless the machine's scheduler moves it.
        cpu_set_t own;
        CPU_ZERO(&own);
        CPU_SET(core_, &own);
        sched_setaffinity(0, sizeof(own), &own);
        sched_setaffinity(0, sizeof(allowed_), &allowed_);
    }

private:
    cpu_set_t allowed_{};
    int core_ = -1;
    bool narrowed_ = false;
};

/// The process's one context, made with its first window and never deleted: the renderer, the textures and the programs
/// keep GL's names of it for as long as the process lives, so a window opened after another draws with it too.
SDL_GLContext processContext = nullptr;

}  // namespace

Window::Window(const Options& options) : title_(options.title), headless_(options.headless) {
    const DriverThreadsKeepOff keepOff;
    if (options.headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    // Many GLX drivers refuse an ES context.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail("cannot open the display");
    }
    // SDL falls back to drawing unseen, which a player would take for a hang.
    if (!options.headless && std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen" &&
        !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        SDL_SetError("there is none");
        fail("cannot open the display");
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // The stencil holds the clipping nodes' shapes and the kept frames' masks of changed tiles.
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    window_ = open(options.width, options.height);
    if (!window_) {
        fail("cannot create an OpenGL ES 2 context");
    }
    // The desktop has no keyboard of its own to show, so typing stays on: SDL drops the text of a key that it reads
    // while typing is off, and the keys typed with the tap that focuses a box are read before the tap is handled.
    SDL_StartTextInput();
    Renderer::instance().setHasContext(true);
    // The unseen window is a buffer off the screen, which a swap leaves as it is.
    Renderer::instance().setWindowKeepsPixels(options.headless);
    Renderer::instance().forgetWindowPixels();
    updateFrameSize();
}

Window::~Window() {
    Renderer::instance().setHasContext(false);
    close();
}

SDL_Window* Window::open(int width, int height) {
    SDL_Window* window = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window) {
        return nullptr;
    }
    if (processContext) {
        if (SDL_GL_MakeCurrent(window, processContext) == 0) {
            return window;
        }
    } else if ((processContext = SDL_GL_CreateContext(window))) {
        // The driver stays loaded until the process ends: unloaded, it would leave its own allocations behind as
        // leaks.
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_LoadLibrary(nullptr);
        return window;
    }
    const std::string error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_SetError("%s", error.c_str());
    return nullptr;
}

void Window::present() {
    SDL_GL_SwapWindow(window_);
}

void Window::minimize() {
    SDL_MinimizeWindow(window_);
}

Image Window::screenshot() {
    if (headless_) {
        const Size frame = Director::instance().frameSize();
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window_, &width, &height);
        if (width != static_cast<int>(frame.width) || height != static_cast<int>(frame.height)) {
            resize(static_cast<int>(frame.width), static_cast<int>(frame.height));
        }
    }
    Director::instance().render();
    return Renderer::instance().readPixels(Director::instance().frameSize());
}

void Window::resize(int width, int height) {
    if (headless_) {
        // The buffer of an unseen window keeps the size that it was made with: one of the new size takes the context
        // over, and draws from its first frame whole.
        SDL_Window* resized = open(width, height);
        if (!resized) {
            throw std::runtime_error(std::string("cannot resize the window: ") + SDL_GetError());
        }
        SDL_DestroyWindow(std::exchange(window_, resized));
        Renderer::instance().forgetWindowPixels();
    } else {
        SDL_SetWindowSize(window_, width, height);
    }
    updateFrameSize();
}

void Window::updateFrameSize() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (width > 0 && height > 0) {
        Director::instance().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    }
}

void Window::fail(const char* what) {
    const std::string line = std::string(what) + ": " + SDL_GetError();
    close();
    throw std::runtime_error(line);
}

void Window::close() {
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine
