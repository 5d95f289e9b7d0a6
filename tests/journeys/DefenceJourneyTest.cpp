#include "army_command.pb.h"

#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "screens/army/ArmyViewUnit.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/army/defence/CityStateArmyDefence.h"
#include "screens/city/CityView.h"
#include "screens/general/GeneralAddToArmy.h"
#include "support/JourneyTest.h"

namespace {

class DefenceJourney : public JourneyTest {};

TEST_F(DefenceJourney, TheSlotsInFrontOfTheCityShowTheGarrisonAndOpenItsWindow) {
    enterCity();
    CityView& city = *CityView::current();
    const mclient::Army& garrison = *Client::sharedInstance()->getCurCity()->getArmyById(mclient::Army::kDefenceId);
    ASSERT_EQ(city.getSizeDefenceArmy(), 4u);
    for (size_t index = 0; index < 4; ++index) {
        const auto* column = garrison.getColumn(static_cast<int>(index));
        ASSERT_NE(column, nullptr);
        ASSERT_FALSE(column->getUnits().empty());
        EXPECT_EQ(city.getDefenceUnit(index)->getUnitTypeID(), column->getUnits().back()->getTypeID()) << index;
        EXPECT_EQ(city.getDefenceUnit(index)->getCount(), column->getUnits().back()->getCount()) << index;
    }

    city.showDefence();
    driver_.wait("ArmyDefenceView");
    ArmyDefenceView& view = *city.getStateArmyDefence()->getWindow();
    EXPECT_EQ(view.getDefenceArmy(), &garrison);
    EXPECT_EQ(view.getDefenceColumn(1)->getCount(), garrison.getColumn(1)->getUnits().back()->getCount());
    shot("defence-in-city");

    driver_.tap("ArmyDefenceView/textureWindow/closeButton");
    settle();
    EXPECT_TRUE(city.isInState(CityStateId::Look));
    EXPECT_TRUE(cityTakesTouches());
}

}  // namespace
