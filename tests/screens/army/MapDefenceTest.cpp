#include "engine/control/Button.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/army/defence/MapStateArmyDefence.h"
#include "screens/map/MapStateTest.h"

namespace {

class MapDefence : public MapStateTest {
protected:
    void SetUp() override { openMap(); }
};

TEST_F(MapDefence, TheUnderAttackNoticeOpensTheGarrisonAndItsCloseLeadsBack) {
    map_->onDefenceClick();
    driver_.advance(0.1f);
    auto& defence = state<MapStateArmyDefence>(MapStateId::ArmyDefence);
    ASSERT_TRUE(map_->isInState(MapStateId::ArmyDefence));
    ASSERT_NE(defence.getDefenceView(), nullptr);
    const City& city = *Client::sharedInstance()->getCurCity();
    EXPECT_EQ(defence.getDefenceView()->getDefenceArmy(), city.getArmyById(mclient::Army::kDefenceId));
    EXPECT_EQ(defence.getDefenceView()->getCampId(), ArmyDefenceView::kNoCamp);
    shot("defence-over-map");

    driver_.tap("ArmyDefenceView/textureWindow/closeButton");
    driver_.advance(0.1f);
    EXPECT_TRUE(map_->isInState(MapStateId::Look));
    EXPECT_EQ(defence.getDefenceView(), nullptr);
}

}  // namespace
