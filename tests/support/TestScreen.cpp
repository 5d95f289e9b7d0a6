/*
 * Sets up the screen that fixtures share and judges afterwards whether anything was missing.
 * Opening records the layout faults known so far, sets the Director's frame size and the asset
 * path, and creates a window only when frames are to be drawn. The final check compares the
 * reader's faults with that record, so `open` has to run before it.
 */
#include "support/TestScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/layout/LayoutReader.h"
#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/LocString.h"

namespace {

/// The layout faults that the process had met when the test opened its screen: the reader keeps them for the life
/// of the process, and those of a test of the reader's own faults are no fault of the tests after it.
std::set<std::string>& problemsBefore() {
    static std::set<std::string> problems;
    return problems;
}

}  // namespace

engine::Window* testScreen::open(std::optional<engine::Window>& window, Drawing drawing) {
    problemsBefore() = engine::LayoutReader::problems();
    engine::Window::Options screen{.headless = true};
    if (const char* size = std::getenv("VORN_SIZE")) {
        // A value such as "800" changes the width alone: sscanf stops at the missing x and leaves
        // the height at its default.
        std::sscanf(size, "%dx%d", &screen.width, &screen.height);
    }
    engine::Director::instance().setFrameSize({static_cast<float>(screen.width), static_cast<float>(screen.height)});
    engine::Files::setSearchPaths({VORN_ASSETS});
    // `emplace` builds the window inside the caller's optional, which owns it; the returned
    // pointer is borrowed, and null when nothing is to be drawn.
    return std::getenv("VORN_SHOTS") || drawing == Drawing::Always ? &window.emplace(screen) : nullptr;
}

void testScreen::resize(std::optional<engine::Window>& window, engine::Size screen) {
    engine::Director::instance().setFrameSize(screen);
    if (window) {
        window->resize(static_cast<int>(screen.width), static_cast<int>(screen.height));
    }
}

void testScreen::shot(drive::Driver& driver, const std::string& name) {
    if (const char* folder = std::getenv("VORN_SHOTS")) {
        driver.shot(std::string(folder) + "/" + name + ".png");
    }
}

void testScreen::expectNothingMissing() {
    std::vector<std::string> problems;
    // set_difference needs both ranges sorted. With a and b recorded and a, b and c known now,
    // only c is reported.
    std::ranges::set_difference(engine::LayoutReader::problems(), problemsBefore(), std::back_inserter(problems));
    EXPECT_THAT(problems, testing::IsEmpty());
    EXPECT_THAT(ContentManager::current().missingPictures(), testing::IsEmpty());
    EXPECT_THAT(missingTexts(), testing::IsEmpty());
}

void testScreen::acceptLayoutFaults() {
    problemsBefore() = engine::LayoutReader::problems();
}

void testScreen::listMissing() {
    const auto list = [](const char* kind, const auto& entries) {
        for (const auto& entry : entries) {
            std::cout << kind << ": " << entry << '\n';
        }
    };
    list("Layout fault", engine::LayoutReader::problems());
    list("Missing picture", ContentManager::current().missingPictures());
    list("Missing text", missingTexts());
}
