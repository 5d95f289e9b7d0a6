/*
 * Checks how marching armies are drawn over a jar, the block of 10 by 10 cells whose corner
 * setCoordinates() sets. MapArmyMarch turns cells into points, cuts lines that leave the jar, and
 * fills separate layers for targets, paths and countdowns; ArmyMarch is the countdown that slides
 * along one line. The tests with several passes call updateView() before showArmy(), so that one
 * pass does not count what another drew. Times are milliseconds around ProcessCenter::now().
 */
#include <tuple>

#include <gtest/gtest.h>

#include "army.pb.h"

#include "engine/render/SpriteBatch.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "screens/map/march/MapArmyMarch.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"

using engine::Point;

namespace {

// A jar is 10 cells wide, so one cell is 400 units.
constexpr float kSide = 4000;
constexpr float kArrowWidth = 44;

class MapArmyMarchTest : public Online<ViewTest> {
protected:
    MapArmyMarchTest() {
        logIn();
        march_ = show(MapArmyMarch::create());
        march_->setContentSize({kSide, kSide});
        march_->setOriginSize({kSide, kSide});
    }

    /// An army of the player's, on its way to the cell until `attackTime`.
    static engine::Ref<mclient::Army> army(int x, int y, int64_t attackTime, bool viaThief) {
        pb::army::Army record;
        record.set_id(3);
        record.set_cityid(0);
        record.set_attackftid("march");
        record.set_starttime(ProcessCenter::now() - 10000);
        // The block time lies 5 s before the attack: with an attack 60 s away the army is still
        // marching, while one 1 s away passed its block time 4 s ago and counts as a fight.
        record.set_blocktime(attackTime - 5000);
        record.set_attacktime(attackTime);
        record.mutable_targetdata()->set_wx(x);
        record.mutable_targetdata()->set_wy(y);
        record.mutable_targetdata()->set_viathief(viaThief);
        return mclient::Army::create(record);
    }

    // A layer's children are batches and the sprites hang below those, so the count goes one level
    // down.
    static size_t spritesIn(const engine::Node* layer) {
        size_t count = 0;
        for (const auto& batch : layer->children()) {
            count += batch->children().size();
        }
        return count;
    }

    MapArmyMarch* march_ = nullptr;
};

TEST_F(MapArmyMarchTest, ALineThatLeavesTheJarIsCutAtTheBoxAroundIt) {
    march_->setCoordinates(20, 30);
    EXPECT_TRUE(march_->isCurrentArea(29, 39));
    EXPECT_FALSE(march_->isCurrentArea(30, 35));
    EXPECT_FALSE(march_->isCurrentArea(-1, 35));

    // A cell, the cell toward which its line runs, and the expected place as a share of the side.
    // A cell's centre is at (x - 20 + 0.5) / 10, and y is flipped: the cut at x = 32 gives 12.5 /
    // 10 = 1.25, and y = 35 gives 1 - 5.5 / 10 = 0.45.
    const std::tuple<Point, Point, Point> cells[] = {
        {{60, 35}, {25, 35}, {1.25f, 0.45f}},  // cut at x = 32
        {{25, 0}, {25, 35}, {0.55f, 1.15f}},   // cut at y = 28
        {{60, 35}, {-1, -1}, {4.05f, 0.45f}},  // not cut
    };
    for (const auto& [cell, toward, share] : cells) {
        const Point position = march_->convertCoordinates(static_cast<int>(cell.x), static_cast<int>(cell.y),
                                                          static_cast<int>(toward.x), static_cast<int>(toward.y));
        EXPECT_NEAR(position.x, share.x * kSide, 0.5);
        EXPECT_NEAR(position.y, share.y * kSide, 0.5);
    }
}

TEST_F(MapArmyMarchTest, WithoutAJarNothingIsDrawn) {
    march_->updateView();
    EXPECT_TRUE(march_->children().empty());
}

TEST_F(MapArmyMarchTest, ArrowsFlowOnlyAlongALongEnoughLine) {
    march_->setCoordinates(10, 10);
    const int64_t now = ProcessCenter::now();
    const std::pair<float, size_t> lines[] = {{10 * kArrowWidth, 2}, {20 * kArrowWidth, 11}};
    for (const auto& [length, arrows] : lines) {
        march_->showPath(true, {100, 100}, {100 + length, 100}, now - 1000, now + 5000, now + 9000, ArmyMarch::kBoth);
    }
    const auto& paths = march_->getPathsLayer()->children();
    ASSERT_EQ(paths.size(), 2u);
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(spritesIn(paths[i]), lines[i].second);
    }
    EXPECT_EQ(march_->getInfoLayer()->children().size(), 2u);
}

TEST_F(MapArmyMarchTest, AMarchThroughTheThiefShowsOnlyItsEnds) {
    const City& city = *Client::sharedInstance()->getCurCity();
    // Integer division drops the last digit and gives the corner of the city's jar: 57 becomes 50.
    // The target at +2, +3 is then in the same jar as the city.
    march_->setCoordinates(city.getX() / 10 * 10, city.getY() / 10 * 10);
    const int64_t later = ProcessCenter::now() + 60000;
    for (const bool viaThief : {true, false}) {
        SCOPED_TRACE(viaThief);
        march_->updateView();
        march_->showArmy(*army(city.getX() / 10 * 10 + 2, city.getY() / 10 * 10 + 3, later, viaThief));
        EXPECT_EQ(spritesIn(march_->getTargetsLayer()), 2u);
        EXPECT_EQ(march_->getPathsLayer()->children().size(), viaThief ? 0u : 1u);
        EXPECT_EQ(march_->getInfoLayer()->children().size(), viaThief ? 0u : 1u);
    }
}

TEST_F(MapArmyMarchTest, AFightInTheJarFlickersUnlessTheThiefLedTheArmy) {
    march_->setCoordinates(500, 500);
    const int64_t soon = ProcessCenter::now() + 1000;
    for (const bool viaThief : {false, true}) {
        SCOPED_TRACE(viaThief);
        march_->updateView();
        march_->showArmy(*army(505, 505, soon, viaThief));
        EXPECT_EQ(spritesIn(march_->getTargetsLayer()), viaThief ? 0u : 1u);
        EXPECT_EQ(march_->getSwordsBatch()->children().size(), viaThief ? 0u : 1u);
    }
}

TEST_F(MapArmyMarchTest, TheCountdownSlidesSoThatItArrivesBeforeTheArmy) {
    const int64_t now = ProcessCenter::now();
    const Point from{0, 0};
    const Point to{1000, 0};

    // From the jar to its border, which the army crosses halfway: that is now.
    ArmyMarch& atBorder = *show(ArmyMarch::load());
    // Halfway between start and arrival is exactly now, so the part inside the jar is already
    // over.
    atBorder.setData(true, now - 50000, now + 50000, from, to, ArmyMarch::kStartOnly);
    EXPECT_FALSE(atBorder.isVisible());

    // From the border into the jar: it waits there hidden until the army crosses, then moves for 48 s.
    engine::Ref<ArmyMarch> entering = show(ArmyMarch::load());
    // The border is crossed after 25 s. From then on it slides for 48 of the remaining 50 s, so it
    // is gone by 73.5 s. It leaves its parent by itself, and the Ref keeps it valid for the last
    // check.
    entering->setData(true, now - 25000, now + 75000, from, to, ArmyMarch::kFinishOnly);
    EXPECT_FALSE(entering->isVisible());
    EXPECT_EQ(entering->position(), from);
    driver_.advance(25.5f);
    EXPECT_TRUE(entering->isVisible());
    driver_.advance(48);
    EXPECT_EQ(entering->parent(), nullptr);

    ArmyMarch& between = *show(ArmyMarch::load());
    // The driver has moved time on by more than 70 s, so the clock is read again.
    const int64_t later = ProcessCenter::now();
    between.setData(false, later - 10000, later + 10000, from, to, ArmyMarch::kBoth);
    EXPECT_TRUE(between.isVisible());
    EXPECT_EQ(between.position(), (Point{500, 0}));

    // Neither end on the jar: it would stand in the jar's corner.
    ArmyMarch& elsewhere = *show(ArmyMarch::load());
    elsewhere.setData(true, later - 10000, later + 10000, from, to, ArmyMarch::kNeither);
    EXPECT_FALSE(elsewhere.isVisible());
}

}  // namespace
