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
        EXPECT_LE(picture.worldBoundingBox().maxX(), name.worldBoundingBox().minX() + 0.5f)
            << kind << ": the picture covers the first letters of the name";
        header->removeFromParent();
    }
}

}  // namespace
