#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/rules/StaticData.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"

namespace {

/// The sample world's places that are drawn with a picture of their own.
class MapPlacePictures : public Online<ViewTest> {
protected:
    MapPlacePictures() { logIn(); }
};

TEST_F(MapPlacePictures, FortressesAreDrawnForTheMapBesideCastlesAndCamps) {
    ContentManager& content = ContentManager::current();
    const engine::SpriteFrame* castle = content.spriteFrameInternal("map_castle_01.png");
    ASSERT_NE(castle, nullptr);
    int fortresses = 0;
    for (const auto& [id, type] : Client::sharedInstance()->getStaticData()->getCampTypeMap()) {
        if (type.morwicktypeid() <= 0) {
            continue;
        }
        ++fortresses;
        SCOPED_TRACE(type.baseresourcename());
        const engine::SpriteFrame* picture = content.spriteFrameInternal(type.baseresourcename() + ".png");
        ASSERT_NE(picture, nullptr);
        // A window's card of the fortress type would stand on the map as a square tile among the drawn places.
        EXPECT_EQ(picture->texture(), castle->texture()) << "not on the page of the map's places";
        const engine::Size size = picture->originalSize();
        EXPECT_GE(size.width, castle->originalSize().width * 0.9f) << "smaller than a castle";
    }
    EXPECT_EQ(fortresses, 3);
}

}  // namespace
