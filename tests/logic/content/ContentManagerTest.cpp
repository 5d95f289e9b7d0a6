/*
 * Checks where the content manager finds a picture, what it returns when there is none and which
 * paths it refuses. The fixture makes a temporary assets folder the sole search path and writes
 * images of different widths, so the width of a returned frame tells its source. A width of 3
 * means the placeholder.
 */
#include <filesystem>

#include <gmock/gmock.h>

#include "static.pb.h"

#include "engine/platform/Files.h"
#include "logic/content/BuiltInAtlases.h"
#include "logic/content/ContentManager.h"
#include "logic/content/SpriteWithMask.h"
#include "logic/platform/JavaClasses.h"
#include "support/LogicTest.h"

using testing::ElementsAre;

namespace {

class ContentManagerTest : public LogicTest {
protected:
    static constexpr float kPlaceholderWidth = 3;

    ContentManagerTest() {
        engine::Files::setSearchPaths({assets_.path()});
        writeImage(assets_.path() + ContentManager::kPlaceholder, kPlaceholderWidth);
    }

    static std::string writeImage(const std::string& path, int width) {
        // One row of pixels with four bytes each.
        engine::Image{width, 1, std::vector<uint8_t>(width * 4)}.savePng(path);
        return path;
    }

    /// An atlas that one picture fills. The picture's width tells which atlas it came from.
    static void writeAtlas(const TempFolder& folder, const std::string& name, const std::string& picture, int width,
                           const std::string& alphaMode = "external") {
        writeImage(folder.path() + name + ".png", width);
        folder.write(name + ".plist", "<plist><dict><key>frames</key><dict><key>" + picture +
                                          "</key><dict><key>frame</key><string>{{0,0},{" + std::to_string(width) +
                                          ",1}}</string></dict></dict><key>metadata</key><dict><key>alphaMode</key>"
                                          "<string>" +
                                          alphaMode + "</string></dict></dict></plist>");
    }

    // Needs a frame to come back, which holds for missing pictures too as long as the placeholder
    // can be loaded.
    float widthOf(const std::string& name) { return content_.spriteFrame(name)->originalSize().width; }

    TempFolder assets_;
    ContentManager content_;
};

TEST_F(ContentManagerTest, TheTableRepeatsOneAtlas) {
    const auto atlases = builtInAtlases();
    EXPECT_EQ(atlases.size(), 415u);
    // One name occurs twice, so code that goes through the table must cope with a duplicate.
    EXPECT_EQ(std::set(atlases.begin(), atlases.end()).size(), 414u);
}

TEST_F(ContentManagerTest, PrefersLaterBuiltInAtlasesThenDownloadedOnesThenFiles) {
    writeAtlas(assets_, "early", "a.png", 10);
    // Also marked "internal", unlike the others, which the sprite checks at the end rely on.
    writeAtlas(assets_, "late", "a.png", 11, "internal");
    writeAtlas(data(), "fetched", "b.png", 12);
    writeImage(assets_.path() + "b.png", 13);
    writeImage(assets_.path() + "c.png", 14);
    // No files exist for "absent", and that must not keep "late" from being used.
    for (const char* atlas : {"early", "absent", "late"}) {
        content_.addAtlasLocalInfo(atlas);
    }
    go::AtlasData fetched;
    fetched.set_id(7);
    fetched.set_name("fetched.png");
    // The atlas has id 7, so frames listed under 6 do not belong to it. The picture b.png appears
    // under both and is found through 7, while orphan.png has no atlas and ends as the
    // placeholder.
    for (const auto& [picture, atlasId] : {std::pair{"a.png", 7}, {"b.png", 6}, {"b.png", 7}, {"orphan.png", 6}}) {
        go::AtlasDataFrame* frame = fetched.add_frames();
        frame->set_basename(picture);
        frame->set_atlasdataid(atlasId);
    }
    content_.addAtlasInfo(&fetched);

    // The downloaded atlas lists a.png as well, but the built-in one added last wins.
    EXPECT_EQ(widthOf("a.png"), 11);
    EXPECT_EQ(widthOf("b.png"), 12);
    EXPECT_EQ(widthOf("c.png"), 14);
    EXPECT_EQ(widthOf("orphan.png"), kPlaceholderWidth);
    EXPECT_TRUE(content_.isSpriteExist("b.png"));
    // A picture that exists merely as a loose file does not count here, although spriteFrame finds
    // it.
    EXPECT_FALSE(content_.isSpriteExist("c.png"));
    EXPECT_EQ(content_.getAtlas("fetched.png").plistFile, "fetched.plist");
    EXPECT_TRUE(dynamic_cast<SpriteWithMask*>(content_.sprite("a.png")));
    EXPECT_FALSE(dynamic_cast<SpriteWithMask*>(content_.sprite("b.png")));
}

TEST_F(ContentManagerTest, ReportsAMissingPictureButNoAvatarOrEmptyName) {
    for (const char* name : {"", ".png", "gone.png"}) {
        EXPECT_EQ(widthOf(name), kPlaceholderWidth);
    }
    // Avatar names give null and no report, and so does the internal lookup below. That leaves
    // gone.png as the one entry and the one tracked event.
    EXPECT_EQ(content_.sprite("my_avatars_1.png"), nullptr);
    EXPECT_EQ(content_.spriteFrameInternal("optional.png"), nullptr);
    EXPECT_THAT(content_.missingPictures(), ElementsAre("gone.png"));
    EXPECT_EQ(java().callsTo(javaClass::kGameAnalytics, "trackEvent").size(), 1u);

    // Without search paths even the placeholder cannot be found, so the result is null and two
    // more events are tracked.
    engine::Files::setSearchPaths({});
    EXPECT_EQ(content_.texture("gone.png"), nullptr);
    EXPECT_EQ(java().callsTo(javaClass::kGameAnalytics, "trackEvent").size(), 3u);
}

TEST_F(ContentManagerTest, LoadsNoFileOutsideItsFolders) {
    const TempFolder elsewhere;
    const std::filesystem::path secret = writeImage(elsewhere.path() + "avatars.png", 20);
    const std::string upwards = secret.lexically_relative(assets_.path());
    // From this directory the bare file name would open if it were handed to the file system as it
    // is.
    std::filesystem::current_path(elsewhere.path());

    // The same file by absolute path, by a path leading up, by one that starts inside the assets
    // and climbs out, and by bare name.
    for (const std::string& name : {secret.string(), upwards, assets_.path() + upwards, secret.filename().string()}) {
        EXPECT_EQ(content_.sprite(name), nullptr) << name;
    }
    // An absolute path within the data folder does load, so neither the form of the path nor the
    // file name is what gets the others refused.
    EXPECT_EQ(widthOf(writeImage(data().path() + "avatars.png", 21)), 21);
}

}  // namespace
