/*
 * Opens the garrison window from the map's attack notice and checks that the map's state and the
 * window come and go together. A second fixture enlarges the hall's ore store before the map opens
 * and checks the bound that the window takes from it.
 */
#include <limits>

#include "engine/control/Button.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/army/defence/MapStateArmyDefence.h"
#include "screens/map/MapStateTest.h"
#include "support/Stores.h"

namespace {

class MapDefence : public MapStateTest {
protected:
    void SetUp() override { openMap(); }
};

TEST_F(MapDefence, TheUnderAttackNoticeOpensTheGarrisonAndItsCloseLeadsBack) {
    map_->onDefenceClick();
    driver_.advance(0.1f);
    // The state object stays when the map leaves the state, so this reference can be asked again
    // after the close; only its view is dropped then.
    auto& defence = state<MapStateArmyDefence>(MapStateId::ArmyDefence);
    ASSERT_TRUE(map_->isInState(MapStateId::ArmyDefence));
    ASSERT_NE(defence.getDefenceView(), nullptr);
    const City& city = *Client::sharedInstance()->getCurCity();
    // The window gets the very army object of the current city, not a copy, and no camp.
    EXPECT_EQ(defence.getDefenceView()->getDefenceArmy(), city.getArmyById(mclient::Army::kDefenceId));
    EXPECT_EQ(defence.getDefenceView()->getCampId(), ArmyDefenceView::kNoCamp);
    shot("defence-over-map");

    driver_.tap("ArmyDefenceView/textureWindow/closeButton");
    driver_.advance(0.1f);
    EXPECT_TRUE(map_->isInState(MapStateId::Look));
    EXPECT_EQ(defence.getDefenceView(), nullptr);
}

class MapDefenceWithTheMostOre : public MapStateTest {
protected:
    void SetUp() override {
        // A town hall whose ore store lies at the end of `int64_t`, whose double lies past it.
        server().with([](sandbox::Realm& realm) {
            // Set before openMap, so that the window's bound is worked out from this store. On the
            // way through a double the amount would become 2^63, one too many for int64_t, and
            // must be capped.
            setHallStat(realm, pb::statvalue::ORE_CAPACITY, std::numeric_limits<int64_t>::max());
        });
        openMap();
    }
};

TEST_F(MapDefenceWithTheMostOre, AnOreStoreAtTheEndOfItsTypeIsTheMostThatTheGarrisonMayCount) {
    map_->onDefenceClick();
    driver_.advance(0.1f);
    const ArmyDefenceView* view = state<MapStateArmyDefence>(MapStateId::ArmyDefence).getDefenceView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getMaxResAmount(), std::numeric_limits<int64_t>::max());
}

}  // namespace
