#pragma once

#include <stdexcept>
#include <string>

#include "engine/render/Image.h"

struct SDL_Window;

namespace engine {

/// The SDL window with the process's one OpenGL ES 2 context. While it exists, the director's frames are drawn into it.
class Window {
public:
    struct Options {
        std::string title;
        int width = 1280;
        int height = 740;
        bool headless = false;  ///< Draws for real, but needs no display.
    };

    /// Throws `std::runtime_error` with a line for the user if there is no window or context to be had.
    explicit Window(const Options& options);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Shows what the latest frame drew.
    void present();
    void minimize();
    /// Draws the running scene as it is now and reads it back.
    Image screenshot();
    /// Tells the director the size of the drawing surface.
    void updateFrameSize();

private:
    [[noreturn]] void fail(const char* what);
    void close();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
