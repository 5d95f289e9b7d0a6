#include "support/TestScreen.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <gmock/gmock.h>

#include "engine/layout/LayoutReader.h"
#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/LocString.h"

engine::Window* testScreen::open(std::optional<engine::Window>& window, Drawing drawing) {
    engine::Window::Options screen{.headless = true};
    if (const char* size = std::getenv("VORN_SIZE")) {
        std::sscanf(size, "%dx%d", &screen.width, &screen.height);
    }
    engine::Director::instance().setFrameSize({static_cast<float>(screen.width), static_cast<float>(screen.height)});
    engine::Files::setSearchPaths({VORN_ASSETS});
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
    EXPECT_THAT(engine::LayoutReader::problems(), testing::IsEmpty());
    EXPECT_THAT(ContentManager::current().missingPictures(), testing::IsEmpty());
    EXPECT_THAT(missingTexts(), testing::IsEmpty());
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
