#include "engine/input/TouchDispatcher.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/map/MapView.h"
#include "screens/map/coordinates/CoordInputView.h"
#include "screens/map/location/MapLocationView.h"
#include "support/JourneyTest.h"
#include "ui/widget/LayerPanZoom.h"

namespace {

/// A new player who finds a camp on the map and opens the attack window against it.
class ArmyAttackJourney : public JourneyTest {
protected:
    void awaitMap() {
        driver_.waitUntil([] {
            const MapView* map = MapView::current();
            return map && map->isRunning() && map->getObjectLayer() != nullptr && !map->getObjectList().empty();
        });
        settle();
        driver_.advance(0.5f);
    }

    void goTo(const std::string& x, const std::string& y) {
        driver_.tap("coordButton");
        auto& window = driver_.wait<CoordInputView>("CoordInputView");
        driver_.tap(*window.getXinput());
        driver_.type(x);
        driver_.tap(*window.getYinput());
        driver_.type(y);
        driver_.tap("goButton");
        awaitMap();
    }

    MapLocationView* nodeAt(int x, int y) {
        for (const auto& [pixel, node] : MapView::current()->getObjectList()) {
            if (node && node->getLocationId() == x + y * 65536) {
                return node.get();
            }
        }
        return nullptr;
    }

    void tapNode(MapLocationView& node) {
        MapView::current()->getPanZoomLayer()->fastLookTo(node.position());
        driver_.advance(0.2f);
        const engine::Node& target = node.getBackNode() ? *node.getBackNode() : node;
        driver_.tap(target.toWorld(target.contentSize().center()));
        driver_.advance(0.5f);
    }
};

TEST_F(ArmyAttackJourney, ACampsCaptureOpensTheAttackWindowAndADropEndsInACityThatTakesTouches) {
    enterCity();
    driver_.tap("mapButton");
    awaitMap();
    goTo("45", "15");
    MapLocationView* camp = nodeAt(45, 15);
    ASSERT_TRUE(camp);
    tapNode(*camp);
    driver_.tap("buildingMenu/Capture");
    driver_.tap("AlertBox/Yes");
    auto& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
    EXPECT_TRUE(driver_.shows("ArmyAttackView/X: 0045 Y: 0015"));
    EXPECT_FALSE(window.getTable()->getCellsInfos().empty());
    shot("army-attack-from-map");

    server().drop();
    driver_.waitUntil([&] { return driver_.shows("buttonRestart") || server().connectionCount() > 0; });
    engine::TouchDispatcher::instance().cancelTouches();
    driver_.waitUntil([&] { return driver_.shows("buttonRestart") || driver_.shows("CityView"); });
    if (driver_.shows("buttonRestart")) {
        driver_.tap("buttonRestart");
    }
    awaitCity();
    EXPECT_TRUE(cityTakesTouches());
}

}  // namespace
