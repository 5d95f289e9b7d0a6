/*
 * Turns SDL's events into touches for the dispatcher and into keys and text for the keyboard.
 * Mouse, fingers and wheel all end up as contacts in world space, told apart by their ids, so the
 * receivers need not know the device. The wheel has no contact of its own: it plays a short pinch
 * around the place where the mouse was last seen.
 */
#include "engine/input/InputTranslator.h"

#include <array>
#include <cmath>
#include <string>

#include <SDL.h>

#include "engine/input/Keyboard.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

// Real fingers count from 0.
constexpr int kMouseFinger = -1;
// Two ids of their own keep the pinch apart from the mouse and from real fingers.
constexpr std::array kPinchFingers{-2, -3};
constexpr float kPinchRadius = 4;
constexpr float kZoomPerWheelNotch = 1.1f;

// Updated by motion without a button too, since a wheel event is handled from this position.
Point pointer;

void mouseAt(TouchPhase phase, Uint32 device, int x, int y) {
    // SDL also reports touches as mouse events under this id; taken here, a finger would count
    // twice.
    if (device != SDL_TOUCH_MOUSEID) {
        pointer = Director::instance().screenToWorld({static_cast<float>(x), static_cast<float>(y)});
        TouchDispatcher::instance().dispatch(phase, pointer, kMouseFinger);
    }
}

void fingerAt(TouchPhase phase, const SDL_TouchFingerEvent& finger) {
    // Only a direct device, such as a touchscreen, gives positions on the window.
    if (SDL_GetTouchDeviceType(finger.touchId) != SDL_TOUCH_DEVICE_DIRECT) {
        return;
    }
    const Director& director = Director::instance();
    // SDL gives fractions of the window: x = 0.25 in a frame 1280 wide is 320.
    const Point screen{finger.x * director.frameSize().width, finger.y * director.frameSize().height};
    TouchDispatcher::instance().dispatch(phase, director.screenToWorld(screen), static_cast<int>(finger.fingerId));
}

/// The clipboard's text as typing: a box holds one line, so line breaks and tabs become spaces and other control
/// characters go.
void paste(Keyboard& keyboard) {
    char* clipboard = SDL_GetClipboardText();
    if (!clipboard) {
        return;
    }
    std::string text;
    for (const char* at = clipboard; *at != '\0'; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte == '\n' || byte == '\t') {
            text += ' ';
        } else if (byte >= 0x20 && byte != 0x7f) {
            // Bytes from 0x80 up pass, which keeps multi-byte UTF-8 characters whole. A "\r\n"
            // becomes one space, as the '\r' is dropped.
            text += *at;
        }
    }
    SDL_free(clipboard);
    if (!text.empty()) {
        keyboard.type(text);
    }
}

bool isPaste(const SDL_Keysym& key) {
    // Ctrl together with Alt does not count, as some layouts report AltGr that way.
    const bool control = (key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0;
    return (control && key.sym == SDLK_v) || ((key.mod & KMOD_SHIFT) != 0 && key.sym == SDLK_INSERT) ||
           key.sym == SDLK_PASTE;
}

void keyDown(const SDL_KeyboardEvent& key) {
    Keyboard& keyboard = Keyboard::instance();
    // Tested before the repeat check, so a held backspace goes on deleting while the other keys
    // act once a press.
    if (key.keysym.sym == SDLK_BACKSPACE) {
        keyboard.pressBackspace();
    } else if (key.repeat != 0) {
        return;
    } else if (isPaste(key.keysym)) {
        paste(keyboard);
    } else if (key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_AC_BACK) {
        keyboard.pressBack();
    } else if (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) {
        keyboard.pressReturn();
    }
}

}  // namespace

void translateInput(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            mouseAt(event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended, event.button.which,
                    event.button.x, event.button.y);
        }
        break;
    case SDL_MOUSEMOTION:
        mouseAt(TouchPhase::Moved, event.motion.which, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEWHEEL:
        // A wheel turn during a touch is dropped, so its pinch cannot mix with contacts that are
        // already down.
        if (event.wheel.y != 0 && !TouchDispatcher::instance().isTouched()) {
            // Two notches up give 1.1 * 1.1 = 1.21, one notch down about 0.91.
            pinchAt(pointer, std::pow(kZoomPerWheelNotch, static_cast<float>(event.wheel.y)));
        }
        break;
    case SDL_FINGERDOWN:
        fingerAt(TouchPhase::Began, event.tfinger);
        break;
    case SDL_FINGERMOTION:
        fingerAt(TouchPhase::Moved, event.tfinger);
        break;
    case SDL_FINGERUP:
        fingerAt(TouchPhase::Ended, event.tfinger);
        break;
    case SDL_KEYDOWN:
        keyDown(event.key);
        break;
    case SDL_TEXTINPUT:
        Keyboard::instance().type(event.text.text);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The release may go to another window, which would leave a contact down here.
            TouchDispatcher::instance().cancelTouches();
        }
        break;
    default:
        break;
    }
}

// Plays a whole gesture within one call, both fingers in each report. They stay level and equally
// far from the centre, so only their distance changes: a factor of 1.1 takes it from 8 to 8.8.
void pinchAt(Point centre, float factor) {
    const auto report = [&](TouchPhase phase, float radius) {
        const std::array fingers{Contact{kPinchFingers[0], centre - Point{radius, 0}},
                                 Contact{kPinchFingers[1], centre + Point{radius, 0}}};
        TouchDispatcher::instance().dispatch(phase, fingers);
    };
    report(TouchPhase::Began, kPinchRadius);
    report(TouchPhase::Moved, kPinchRadius * factor);
    // Cancelling takes the contacts away without reporting a lift.
    report(TouchPhase::Cancelled, kPinchRadius * factor);
}

}  // namespace engine
