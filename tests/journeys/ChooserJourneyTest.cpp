#include <string>

#include <gmock/gmock.h>

#include "engine/control/TableView.h"
#include "sandbox/World.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/general/GeneralAddToArmy.h"
#include "support/Choosers.h"
#include "support/DrawnPixels.h"
#include "support/ShapesJourney.h"

namespace {

constexpr int64_t kAldric = 1001;

/// The garrison's choosers of boosters and generals, as players met them: their one row of tiles stood along the
/// bottom of the chooser's well under a bare band.
class ChooserJourney : public ShapesJourney {
protected:
    /// The tiles that the chooser draws stand whole in the middle of its well, up and down.
    void expectTilesInTheMiddle(SelectionTableWindow* window, const std::string& shotName) {
        ASSERT_NE(window, nullptr) << driver_.dump();
        settle();
        driver_.advance(0.3f);
        shot(shotName);
        engine::TableView* table = choosers::tableOf(*window);
        ASSERT_NE(table, nullptr);
        const engine::TableCell* first = table->cellAtIndex(0);
        ASSERT_NE(first, nullptr);
        const engine::Rect well = table->parent()->worldBoundingBox();
        const engine::Rect tiles = DrawnPixels(*table, {}, DrawnPixels::Of::Pictures).box();
        const engine::Rect tile = DrawnPixels(*first, {}, DrawnPixels::Of::Pictures).box();
        ASSERT_GT(tile.size.height, 0);
        EXPECT_NEAR(tiles.midY(), well.midY(), well.size.height / 10)
            << "the tiles from " << tiles.minY() << " to " << tiles.maxY() << " in a well from " << well.minY()
            << " to " << well.maxY();
        // Nothing of a tile is clipped by the list.
        EXPECT_GE(tiles.minY(), well.minY());
        EXPECT_LE(tiles.maxY(), well.maxY());
        EXPECT_NEAR(tiles.size.height, tile.size.height, 1);
    }
};

TEST_P(ChooserJourney, TheGarrisonsChoosersHoldTheirTilesInTheMiddleOfTheirWell) {
    server().with([](sandbox::Realm& realm) {
        auto& aldric = *realm.player().add_generals();
        aldric.set_id(kAldric);
        aldric.set_level(3);
    });
    atEveryShape([this](const Shape& shape) {
        driver_.tap("defenceButton");
        ArmyDefenceView& view = driver_.wait<ArmyDefenceView>("ArmyDefenceView");
        settle();

        BoostAddToArmy& boosters = *view.getBoosterPanel()->getFirstBoost();
        driver_.tap("ArmyDefenceView/boosterSelectionPanel/firstBoost");
        driver_.advance(0.2f);
        ASSERT_FALSE(choosers::listed(boosters.getSelectWindow(), boosters).empty());
        expectTilesInTheMiddle(boosters.getSelectWindow(), "garrison-boosters-chooser-" + sizeName(shape));
        driver_.back();
        driver_.advance(0.3f);
        ASSERT_EQ(boosters.getSelectWindow(), nullptr);

        GeneralAddToArmy& generals = *view.getGeneralView();
        driver_.tap("ArmyDefenceView/generalView/selectButton");
        driver_.advance(0.2f);
        ASSERT_EQ(choosers::listed(generals.getSelectWindow(), generals), std::vector<int64_t>{kAldric});
        expectTilesInTheMiddle(generals.getSelectWindow(), "garrison-generals-chooser-" + sizeName(shape));
        driver_.back();
        driver_.advance(0.3f);
        driver_.back();
        driver_.advance(0.5f);
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, ChooserJourney, testing::Values(Shapes{{1176, 664}, {2224, 1668}, {2778, 1284}}),
                         shapesName);

}  // namespace
