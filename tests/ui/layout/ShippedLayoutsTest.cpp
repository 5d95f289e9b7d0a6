/*
 * Builds each .layout file below the first search path and checks the screen metrics worked out
 * for four displays. Both tests drive LayoutHelper: the first through its shared instance, the
 * second through a new helper per display, whose init() runs after the frame size and dpi are set
 * on the Director.
 */
#include <filesystem>

#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

using GraphicUtils::LayoutHelper;
using ShippedLayouts = ViewTest;

TEST_F(ShippedLayouts, EveryOneBuildsAndBinds) {
    std::set<std::string> names;
    for (const auto& file :
         std::filesystem::recursive_directory_iterator(engine::Files::searchPaths()[0] + "/Layout")) {
        if (file.path().extension() == ".layout") {
            // The lookup gets the bare file name without its folder, so a name may occur once in
            // the whole tree.
            const std::string name = file.path().stem();
            EXPECT_TRUE(names.insert(name).second) << "two layouts are called " << name;
            EXPECT_TRUE(LayoutHelper::sharedInstance()->getClassByLayoutFilename(name)) << name;
            driver_.advance(kFrameSeconds);
        }
    }
    // With no layout found the loop would pass without checking anything.
    EXPECT_FALSE(names.empty());
}

TEST_F(LogicTest, ScreenMetricsFollowTheDisplay) {
    // In the first row 740 / 1080 scales a width of 1920 to 1315.6, which is expected as 1316.
    const struct {
        engine::Size frame;
        int dpi;
        engine::Size world;
        float scaleDpi, controlScale;
    } displays[] = {{{1920, 1080}, 480, {1316, 740}, 740.f / 1080, 1.4f},
                    {{1920, 1440}, 400, {987, 740}, 740.f / 1440, 1.2f},
                    {{2560, 1600}, 320, {1600, 1000}, 0.625f, 1},
                    {{1280, 800}, 160, {1280, 800}, 1, 1}};
    for (const auto& display : displays) {
        engine::Director::instance().setFrameSize(display.frame);
        engine::Director::instance().setDpi(display.dpi);
        LayoutHelper helper;
        EXPECT_EQ(helper.init(), 2);
        EXPECT_EQ(engine::Director::instance().windowSize(), display.world) << display.dpi;
        EXPECT_FLOAT_EQ(helper.getScaleDPI(), display.scaleDpi);
        EXPECT_FLOAT_EQ(helper.getControlScale(), display.controlScale);
        EXPECT_EQ(helper.getTileSize(), (engine::Size{21.25f, 12.5f}));
    }
}

}  // namespace
