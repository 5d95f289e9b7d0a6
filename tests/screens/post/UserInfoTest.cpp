/*
 * Measures how the player header lays out its picture, name and clan line, using the world boxes
 * of the nodes on screen. One test goes through four kinds of header with left alignment and
 * compares horizontal edges. The other turns the clan line on, off and on again on one header and
 * compares vertical centres.
 */
#include <gmock/gmock.h>

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "screens/post/UserInfo.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

class UserInfoTest : public ViewTest {};

TEST_F(UserInfoTest, APlacesPictureOfEveryKindStandsBeforeItsName) {
    for (const int kind : {UserInfo::kTreasure, UserInfo::kCastle, UserInfo::kFortress, UserInfo::kInvasion}) {
        auto* header = show(loadLayout<UserInfo>("UserInfo"));
        ASSERT_NE(header, nullptr);
        header->setPosition({100, 300});
        header->setName("Watchtower");
        header->type(kind);
        header->setAligment(UserInfo::kLeft);
        const auto& picture = driver_.wait<engine::Sprite>("campIco");
        const auto& name = driver_.wait<engine::Label>("labelNickname");
        // Half a unit of overlap is allowed: a picture that ends at 140 passes with a name that
        // begins at 139.5, and fails with one at 139.
        EXPECT_LE(picture.worldBoundingBox().maxX(), name.worldBoundingBox().minX() + 0.5f)
            << kind << ": the picture covers the first letters of the name";
        // The old header leaves before the next kind loads, so a search by name cannot find the
        // last kind's nodes.
        header->removeFromParent();
    }
}

TEST_F(UserInfoTest, ANameWithoutItsClanStandsLevelWithThePictureAndOverTheClanWhenThatShows) {
    auto* header = show(loadLayout<UserInfo>("UserInfo"));
    ASSERT_NE(header, nullptr);
    header->setPosition({100, 300});
    cm::ShortUserData mirela;
    mirela.set_id(5);
    mirela.set_nickname("Mirela");
    mirela.set_guildid(3);
    mirela.set_guildname("Ravens");
    header->setShortUserData(mirela);
    header->setAligment(UserInfo::kLeft);
    const auto centreOf = [&](const char* name) {
        const engine::Rect box = driver_.find(name)->worldBoundingBox();
        return box.origin.y + box.size.height / 2;
    };
    header->setClanVisible(true);
    EXPECT_GT(centreOf("labelNickname"), centreOf("rankIco") + 4) << "over the clan's line";
    header->setClanVisible(false);
    EXPECT_NEAR(centreOf("labelNickname"), centreOf("rankIco"), 0.5f);
    // Shown a second time, because a name that moved to the middle must also move back up.
    header->setClanVisible(true);
    EXPECT_GT(centreOf("labelNickname"), centreOf("rankIco") + 4);
}

}  // namespace
