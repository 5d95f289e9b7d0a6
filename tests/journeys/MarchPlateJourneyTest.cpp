/*
 * Puts an army that is already on the march into the sandbox realm, logs in, opens the map and
 * measures the march's plate as it is drawn. The test sends no march itself, so the army has to be
 * in the realm before enterCity. The checks compare boxes in world coordinates first and drawn
 * pixels last, and the whole run repeats for each screen shape.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "army_command.pb.h"

#include "engine/scene/Director.h"
#include "engine/text/Text.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "sandbox/Realm.h"
#include "screens/map/MapView.h"
#include "screens/map/march/MapArmyMarch.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/Messages.h"
#include "support/Shape.h"
#include "ui/widget/LayerPanZoom.h"

// The plate that slides along a march's line holds its countdown whole, beside its army's picture and across its
// middle, even with a day's march left.
namespace {

constexpr int64_t kDayMs = 24 * 3'600'000;
/// Out for seven minutes of a day's march: "23h 53m" left.
constexpr int64_t kOutMs = 7 * 60'000;

class MarchPlateJourney : public JourneyTest, public testing::WithParamInterface<Shape> {
protected:
    // Runs before the test body, so the frame already has its shape when enterCity is called.
    MarchPlateJourney() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }
};

TEST_P(MarchPlateJourney, TheCountdownOfADaysMarchStandsWholeOnItsPlateBesideTheArmy) {
    server().with([&](sandbox::Realm& realm) {
        const int cityX = realm.city().x();
        const int cityY = realm.city().y();
        auto army = message<pb::army::Army>(R"(
            id: 1 columns { id: 1 unit { unitTypeId: 4993 count: 10 level: 1 columnId: 1 } }
            targetData { targetType: TT_CITY towerTypeId: 0 sud { id: 77 nickName: "Brannoch" } }
            attackFtId: "march-1")");
        army.mutable_targetdata()->set_wx(cityX + 3);
        army.mutable_targetdata()->set_wy(cityY + 2);
        army.set_cityid(realm.city().id());
        army.set_starttime(kStartTimeMs - kOutMs);
        army.set_pathtime(kDayMs);
        // Arrival is the start plus the path time: at kStartTimeMs, 24 h less 7 min remain, which
        // is 23h 53m.
        army.set_attacktime(kStartTimeMs - kOutMs + kDayMs);
        // Three quarters of a day is 18 h, so this moment is still 17 h 53 min ahead at
        // kStartTimeMs.
        army.set_blocktime(kStartTimeMs - kOutMs + kDayMs * 3 / 4);
        *realm.city().add_attackarmies() = army;
    });
    enterCity();
    mapWays::openMap(game_);
    MapArmyMarch& march = *MapView::current()->getArmyMarch();
    driver_.advance(0.5f);
    // The plate, which has come a little way from the city along the line.
    ASSERT_FALSE(march.getInfoLayer()->children().empty()) << driver_.dump();
    MapView::current()->getPanZoomLayer()->fastLookTo(march.getInfoLayer()->children().front()->position());
    driver_.advance(1);
    shot("march-plate-" + sizeName(GetParam()));
    engine::Node& countdown = driver_.wait("timeLayerAttack");
    const auto* left = dynamic_cast<const engine::Text*>(driver_.find("timeLayerAttack/labelRemainTime"));
    // Leaves the last digit of the minutes open, so the label may run down from 23h 53m to 23h 50m
    // while the map opens.
    ASSERT_TRUE(left && std::string(left->text()).starts_with("23h 5")) << driver_.dump();
    // Relies on the order of the siblings: under the countdown's parent, the plate is child 0 and
    // the army's picture child 1.
    const engine::Node& plate = *countdown.parent()->children().at(0);
    const engine::Node& army = *countdown.parent()->children().at(1);
    const engine::Rect board = plate.worldBoundingBox();
    const DrawnPixels time(countdown);
    const engine::Rect line = time.box();
    const auto say = [](const engine::Rect& box) {
        return std::to_string(box.minX()) + "," + std::to_string(box.minY()) + " " + std::to_string(box.size.width) +
               "x" + std::to_string(box.size.height);
    };
    // Two opposite corners are enough, since both boxes are upright rectangles.
    EXPECT_TRUE(board.contains(line.origin) && board.contains({line.maxX(), line.maxY()}))
        << "the countdown at " << say(line) << " off its plate at " << say(board);
    // The tolerance follows the plate's size: on a plate 60 high the two middles may lie 6 apart.
    EXPECT_NEAR(line.midY(), board.midY(), board.size.height / 10)
        << "the countdown at " << say(line) << " beside the middle of its plate at " << say(board);
    EXPECT_FALSE(time.meets(DrawnPixels(army))) << "the countdown at " << say(line) << " over the army's picture";
}

INSTANTIATE_TEST_SUITE_P(Shapes, MarchPlateJourney, testing::Values(Shape{2220, 1080}, Shape{1176, 664}), shapeName);

}  // namespace
