#include <string>

#include <gmock/gmock.h>

#include "engine/control/TableView.h"
#include "logic/model/inventory/InventoryModel.h"
#include "sandbox/World.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/general/GeneralAddToArmy.h"
#include "screens/inventory/InventoryCell.h"
#include "support/Choosers.h"
#include "support/DrawnColours.h"
#include "support/DrawnPixels.h"
#include "support/ScreenOf.h"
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

namespace {

constexpr char k1176x664[] = "1176x664";
constexpr int64_t kStoneWard = 43829103;
constexpr int64_t kWatchHorn = 43829104;

/// The garrison's chooser as a player met it with none of his boosters able to go into a garrison, the screen's colours
/// read as GL draws them.
class DrawnGarrisonBoostersJourney : ScreenOf<k1176x664>, public JourneyTest {
protected:
    DrawnGarrisonBoostersJourney() : JourneyTest({}, testScreen::Drawing::Always) { ShapesJourney::seeNewsAndSale(); }

    /// The chooser opened by a tap on the garrison's first booster slot, and how far from grey each listed tile is
    /// drawn, by its item type.
    std::vector<std::pair<int64_t, double>> tilesColour() {
        driver_.tap("defenceButton");
        ArmyDefenceView& view = driver_.wait<ArmyDefenceView>("ArmyDefenceView");
        settle();
        BoostAddToArmy& slot = *view.getBoosterPanel()->getFirstBoost();
        driver_.tap("ArmyDefenceView/boosterSelectionPanel/firstBoost");
        driver_.advance(0.3f);
        std::vector<std::pair<int64_t, double>> tiles;
        if (!slot.getSelectWindow()) {
            ADD_FAILURE() << "no chooser";
            return tiles;
        }
        const std::optional<engine::Image> frame = drawnFrame();
        engine::TableView& table = *choosers::tableOf(*slot.getSelectWindow());
        for (size_t index = 0; frame && index < table.dataSource()->numberOfCellsInTableView(&table); ++index) {
            const auto* tile = dynamic_cast<const InventoryCell*>(table.cellAtIndex(index));
            if (tile && tile->getModel()) {
                tiles.emplace_back(tile->getModel()->getTypeId(), *colourIn(*frame, tile->worldBoundingBox()));
            }
        }
        return tiles;
    }
};

// With nothing in the bag that may go into a garrison, the war banner, the horseshoes and the map stood in the chooser
// as if a tap took them, and a tap only refused them; beside a Stone Ward that may go, the same tiles read as dimmed.
TEST_F(DrawnGarrisonBoostersJourney, BoostersThatCannotGoIntoAGarrisonReadAsSuchWithOrWithoutOneThatCan) {
    if (!engine::Renderer::hasContext()) {
        GTEST_SKIP() << "no GL context to read the screen from";
    }
    server().with([](sandbox::Realm& realm) {
        auto& items = *realm.user().mutable_items();
        for (int index = items.size() - 1; index >= 0; --index) {
            if (items[index].itemtypeid() == kStoneWard || items[index].itemtypeid() == kWatchHorn) {
                items.DeleteSubrange(index, 1);
            }
        }
    });
    enterCity();
    for (const bool ward : {false, true}) {
        SCOPED_TRACE(ward ? "a ward in the bag" : "nothing for a garrison in the bag");
        const auto tiles = tilesColour();
        shot(ward ? "garrison-boosters-beside-a-ward" : "garrison-boosters-none-can-go");
        ASSERT_EQ(tiles.size(), ward ? 4u : 3u);
        for (const auto& [type, colour] : tiles) {
            if (type == kStoneWard) {
                EXPECT_GT(colour, 20) << "the ward that can go is drawn in its colours";
            } else {
                EXPECT_LT(colour, 3) << type << " cannot go, and is drawn grey";
            }
        }
        if (!ward) {
            server().with([](sandbox::Realm& realm) {
                auto& added = *realm.user().add_items();
                added.set_id(72);
                added.set_itemtypeid(kStoneWard);
                added.set_count(2);
            });
            reopenAt({1176, 664}, ShapesJourney::seeNewsAndSale);
        }
    }
}

}  // namespace
