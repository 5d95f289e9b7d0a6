#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "game.pb.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/army/attack/MapStateArmyAttack.h"
#include "screens/map/MapStateTest.h"
#include "ui/widget/control/PlusMinusBar.h"

namespace {

constexpr int64_t kPikeman = 4993;
constexpr int64_t kCrossbowman = 5008;
constexpr int64_t kCampType = 910011;  // guarded by 10 pikemen and 20 crossbowmen

/// The attack window over the map, from a city at (100, 100) with a town hall of level 6.
class ArmyAttackTest : public MapStateTest {
protected:
    ArmyAttackTest() {
        server().with([](sandbox::Realm& realm) {
            realm.city().set_x(100);
            realm.city().set_y(100);
            for (auto& building : *realm.city().mutable_building()) {
                if (building.id() == 0) {
                    building.set_level(6);
                }
            }
            realm.world().data.mutable_globalconstants(0)->set_secondsacrossposition(64);
        });
    }

    void SetUp() override { openMap(); }

    ArmyAttackView& openAt(const cm::Location& target) {
        setJar({target});
        map_->setSelectedObjectId(target.id());
        attackState().initCamp(armyAttack::attack, nullptr, target.id(), false);
        map_->setState(MapStateId::ArmyAttack);
        driver_.advance(0.1f);
        return *attackState().getAttackView();
    }

    MapStateArmyAttack& attackState() { return state<MapStateArmyAttack>(MapStateId::ArmyAttack); }

    std::string text(const char* name) {
        auto* label = dynamic_cast<engine::Label*>(driver_.find(name));
        return label ? label->text() : std::string("(no label ") + name + ")";
    }

    void tapUnit(ArmyAttackView& view, int64_t typeId) {
        for (size_t index = 0; index < view.getTable()->getCellsInfos().size(); ++index) {
            if (view.getTable()->getCellsInfos()[index].getUnitType().id() == typeId) {
                driver_.tap(*view.getTable()->getTableView()->cellAtIndex(index));
                return;
            }
        }
        FAIL() << "no row of unit type " << typeId;
    }
};

TEST_F(ArmyAttackTest, ACampReadsItsMarchAndItsGuardsAndTheArmyLeavesWithItsColumns) {
    ArmyAttackView& view = openAt(mapTest::camp(103, 104, kCampType));
    EXPECT_EQ(text("ArmyAttackView/timeValueLabel"), "March: 5m 20s");
    EXPECT_EQ(text("ArmyAttackView/labelProgressCoordinates"), "X: 0103 Y: 0104");
    EXPECT_EQ(view.getEnemyColumn(0)->getUnitTypeID(), kPikeman);
    EXPECT_EQ(view.getEnemyColumn(1)->getUnitTypeID(), kCrossbowman);
    EXPECT_TRUE(view.getEnemyColumn(2)->isFogVisible()) << "a column that the camp lacks stays fogged";
    EXPECT_EQ(view.getEnemyColumnValues()[2], 0);
    EXPECT_EQ(view.getButtonMode(), ArmyAttackView::repeatNone);
    shot("army-attack-camp");

    tapUnit(view, kPikeman);
    EXPECT_EQ(view.getAttackColumn(1)->getUnitTypeID(), kPikeman) << "the second column is chosen at first";
    EXPECT_EQ(view.getSelectedColumn(), view.getAttackColumn(2));
    tapUnit(view, kCrossbowman);
    EXPECT_EQ(view.getButtonMode(), ArmyAttackView::sendArmy);
    shot("army-attack-composed");

    driver_.tap("actionButton");
    settle();
    const auto sent = server().received<proto::ArmyEdit_in>();
    ASSERT_EQ(sent.size(), 1u);
    const proto::ArmyEdit_in& edit = sent[0];
    EXPECT_EQ(edit.army().id(), -1);
    ASSERT_EQ(edit.army().columns_size(), 4);
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(edit.army().columns(index).id(), index);
    }
    ASSERT_EQ(edit.army().columns(1).unit_size(), 1);
    EXPECT_EQ(edit.army().columns(1).unit(0).unittypeid(), kPikeman);
    EXPECT_EQ(edit.army().columns(1).unit(0).level(), 1);
    EXPECT_EQ(edit.army().columns(0).unit_size(), 0);
    EXPECT_EQ(edit.intervalinhours(), 1);
    EXPECT_EQ(edit.diamonds(), 0);
    EXPECT_FALSE(edit.has_extid());
    EXPECT_EQ(edit.army().targetdata().attacktype(), cm::AT_RESOURCES);
    EXPECT_EQ(edit.army().targetdata().targettype(), cm::TT_CITY);
    EXPECT_EQ(edit.army().targetdata().towertypeid(), kCampType);
    EXPECT_EQ(edit.army().targetdata().wx(), 103);
    EXPECT_EQ(edit.army().targetdata().wy(), 104);
    EXPECT_FALSE(server().received<proto::SetClientData_in>().empty());
    EXPECT_TRUE(map_->isInState(MapStateId::Look));
}

}  // namespace
