#pragma once

#include <stdexcept>
#include <string>

#include "engine/render/Image.h"

struct SDL_Window;

namespace engine {

/// The SDL window with the process's one OpenGL ES 2 context. While it exists, the director's frames are drawn into it.
/// The context outlives the window: a window opened after another draws with the same one, in which the textures and
/// the programs that the renderer keeps stay good.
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
    /// Draws the running scene as it is now and reads it back. An unseen window has no size of its own to keep: it
    /// first takes the director's frame size, which its caller may have changed since, so that the picture is the
    /// whole frame.
    Image screenshot();
    /// Gives the window's drawing surface that size, in pixels, and tells the director.
    void resize(int width, int height);
    /// Tells the director the size of the drawing surface.
    void updateFrameSize();

private:
    /// A new SDL window of that size, with the process's context made current on it. Null on failure, with SDL's error.
    SDL_Window* open(int width, int height);
    [[noreturn]] void fail(const char* what);
    void close();

    std::string title_;
    bool headless_ = false;
    SDL_Window* window_ = nullptr;
};

}  // namespace engine
