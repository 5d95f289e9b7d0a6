#pragma once

#include <optional>
#include <string>

#include "drive/Driver.h"
#include "engine/base/Geometry.h"
#include "engine/host/Window.h"

/// What the fixtures with a screen share.
namespace testScreen {

/// Whether a fixture's frames are drawn: only for the pictures that VORN_SHOTS asks for, or always.
enum class Drawing { ForShots, Always };

/// Finds the assets and sizes the screen, by VORN_SIZE=WxH if that is set. `window` is opened only for pictures, or
/// for a fixture that always draws.
engine::Window* open(std::optional<engine::Window>& window, Drawing drawing = Drawing::ForShots);
/// Gives the screen another size, and the window for pictures with it where one is open.
void resize(std::optional<engine::Window>& window, engine::Size screen);
/// Writes a picture into the folder that VORN_SHOTS names, if it does.
void shot(drive::Driver& driver, const std::string& name);
/// Fails the test on a layout fault, a missing picture or a missing text.
void expectNothingMissing();
/// Takes the layout faults met so far as meant, for a test of a layout that lacks what it reads on purpose.
void acceptLayoutFaults();
/// Prints them instead.
void listMissing();

}  // namespace testScreen
