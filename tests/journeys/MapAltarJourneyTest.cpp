/*
 * Drives a map altar window from opening to a craft request, against a sandbox server whose realm
 * is prepared in the fixture's constructor. The test enters the city, opens the map, hands the
 * altar state its building and camp id, then switches to that state. From there it works through
 * taps on tabs and row buttons, and finally checks the message the server received.
 */
#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/platform/Settings.h"
#include "screens/altar/AltarView.h"
#include "screens/altar/AltarViewTableCell.h"
#include "screens/altar/MapStateAltar.h"
#include "screens/map/MapView.h"
#include "support/JourneyTest.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/window/TextureTabWindow.h"

namespace {

constexpr int kAltar = mapWays::kHeldCampAltar;
constexpr int64_t kCamp = mapWays::kHeldCamp;
constexpr int64_t kGoldRecipe = 1001;
constexpr int kGoldTab = 4;

class MapAltarJourney : public JourneyTest {
protected:
    MapAltarJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        // Runs before the test body, so the realm is ready by enterCity(). The time passed is one
        // hour (3,600,000 ms) after the start time.
        server().with([](sandbox::Realm& realm) { mapWays::holdCampWithAltar(realm, kStartTimeMs + 3'600'000); });
    }

    MapView& openMap() {
        driver_.tap("mapButton");
        // The current map may still be null just after the tap, so the pointer is tested before
        // its running flag and object layer.
        driver_.waitUntil([] {
            const MapView* map = MapView::current();
            return map && map->isRunning() && map->getObjectLayer() != nullptr;
        });
        settle();
        return *MapView::current();
    }

    static AltarView& window() {
        // Dereferences the map and its altar state unchecked, so call it only once that state is
        // set.
        return *MapView::current()->getState<MapStateAltar>(MapStateId::Altar)->getAltarView();
    }

    // Searches the table's present children on each call, skipping nodes of other types; a missing
    // recipe throws rather than returning null.
    AltarViewTableCell& cell(int64_t recipeId) {
        for (engine::Node* node : window().getTableView()->container()->children()) {
            if (auto* each = dynamic_cast<AltarViewTableCell*>(node); each && each->getReceipt().id() == recipeId) {
                return *each;
            }
        }
        throw std::runtime_error("no cell of recipe " + std::to_string(recipeId));
    }

    void press(engine::Node& node) {
        driver_.tap(node);
        settle();
        driver_.advance(0.2f);
    }
};

TEST_F(MapAltarJourney, ACampsAltarShowsItsHoldingAndCraftsInTheCampsName) {
    enterCity();
    MapView& map = openMap();
    auto* state = map.getState<MapStateAltar>(MapStateId::Altar);
    ASSERT_NE(state, nullptr);
    // The building comes from the current city, but the id beside it is the camp's.
    state->init(Client::sharedInstance()->getCurCity()->getBuildingByID(kAltar), kCamp);
    map.setState(MapStateId::Altar);
    driver_.advance(1.5f);
    EXPECT_TRUE(driver_.shows("layerHeader"));
    EXPECT_TRUE(driver_.shows("timeLayerHeader/labelRemainTime"));
    shot("camp-altar");

    TextureTabWindow& tabs = *window().getTabWindow();
    // Ends at the first null tab.
    for (uint16_t index = 0; tabs.getTab(index); ++index) {
        if (TextureTabWindow::getTabId(tabs.getTab(index)) == kGoldTab) {
            press(*tabs.getTab(index));
        }
    }
    press(*cell(kGoldRecipe).getPlusButton());
    // One press of plus must give 2, the count the request has to carry below.
    ASSERT_EQ(cell(kGoldRecipe).getReceiptCount(), 2);
    press(*cell(kGoldRecipe).getCraftButton());
    const auto crafts = server().received<proto::CraftRun_in>();
    ASSERT_EQ(crafts.size(), 1u);
    EXPECT_EQ(crafts[0].cityid(), kCamp);
    EXPECT_EQ(crafts[0].building_id(), kAltar);
    // The count that the row shows, with its time and prices.
    EXPECT_EQ(crafts[0].receipt_count(), 2);
}

}  // namespace
