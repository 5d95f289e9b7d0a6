#pragma once

union SDL_Event;

namespace engine {

class Window;

/// What the game does at the turns of the app's life. All calls come on the main thread.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    /// Sets up the first scene. False ends the app.
    virtual bool onLaunch() = 0;
    virtual void onBackground() {}
    virtual void onForeground() {}
    /// The platform has started the app anew inside the living process.
    virtual void onRestart() {}
};

/// The frame loop: hands out the window's events and steps the director at its frame interval.
class Application {
public:
    Application(Window& window, ApplicationDelegate& delegate) : window_(window), delegate_(delegate) {}

    /// Launches the delegate and runs until the window is closed, the process is asked to end or the director quits.
    /// False if the launch failed.
    bool run();

    /// Background and foreground alternate: a repeated call does nothing.
    void enterBackground();
    void enterForeground();
    void restart() { delegate_.onRestart(); }

private:
    void handle(const SDL_Event& event);
    void handleWindowEvent(int kind);

    Window& window_;
    ApplicationDelegate& delegate_;
    bool inBackground_ = false;
};

}  // namespace engine
