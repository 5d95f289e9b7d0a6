/*
 * Checks two small views that show defence troops and buildings, each built directly from messages
 * with no server or login. The first test places the garrison slots of the city, fills them from
 * an army and presses an empty one. The second gives a defence building tile a fight pack and lets
 * hits drain it, watching which of its parts are visible.
 */
#include "army.pb.h"

#include "engine/control/Control.h"
#include "engine/render/Sprite.h"
#include "logic/model/army/Army.h"
#include "screens/army/ArmyResultAnimationCannon.h"
#include "screens/army/ArmyViewUnit.h"
#include "screens/army/defence/CityArmyDefence.h"
#include "support/Messages.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr int64_t kPikeman = 4993;
constexpr int64_t kCrossbowman = 5008;

class Garrison : public ViewTest {
protected:
    // Searches depth first and returns the first match, looking at a child before its descendants;
    // the parent itself is not compared. Returns null when the whole subtree has no such name.
    static engine::Node* named(engine::Node& parent, const std::string& name) {
        for (engine::Node* child : parent.children()) {
            if (child->name() == name) {
                return child;
            }
            if (engine::Node* found = named(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }
};

// Serves as both the slots under test and the target of their press callback, so the test can
// count presses.
struct Slots : CityArmyDefence {
    void onPress(engine::Object*, int) { ++presses; }
    int presses = 0;
};

TEST_F(Garrison, TheCitySlotsShowTheLastUnitOfEachColumn) {
    Slots slots;
    for (const auto& place : CityArmyDefence::kSlotPlaces) {
        show(slots.addDefenceUnit(place.x, place.y, CityArmyDefence::kSlotScale, true));
    }
    const engine::Size tile = GraphicUtils::LayoutHelper::sharedInstance()->getTileSize();
    // Slot places are counted in half tiles, so the first one lies 73 half widths across and 103
    // half heights up.
    EXPECT_EQ(slots.getDefenceUnit(0)->position(), (engine::Point{tile.width / 2 * 73, tile.height / 2 * 103}));
    EXPECT_FLOAT_EQ(slots.getDefenceUnit(3)->scale(), 0.35f);

    // Column 0 holds two units, and the slot must show the later one: 7 crossbowmen of level 2.
    // The second column listed has id 2 and must land in slot 2, so slots go by column id and not
    // by position in the message.
    engine::Ref<mclient::Army> army = mclient::Army::create(message<pb::army::Army>(R"(
        id: 0 cityId: 0
        columns { id: 0 unit { unitTypeId: 4993 count: 5 level: 1 } unit { unitTypeId: 5008 count: 7 level: 2 } }
        columns { id: 2 unit { unitTypeId: 4993 count: 9 level: 3 } })"));
    // Filled beforehand so that the call has something to clear; a slot that was empty all along
    // would not show that old troops are removed.
    slots.getDefenceUnit(1)->setUnit(kPikeman, 3, 1, true);
    slots.fillDefenceUnits(*army, {&slots, &Slots::onPress});
    EXPECT_EQ(slots.getDefenceUnit(0)->getUnitTypeID(), kCrossbowman);
    EXPECT_EQ(slots.getDefenceUnit(0)->getCount(), 7);
    EXPECT_EQ(slots.getDefenceUnit(0)->getUnitLevel(), 2);
    EXPECT_TRUE(slots.getDefenceUnit(1)->isEmpty()) << "a column the army lacks empties its slot";
    EXPECT_EQ(slots.getDefenceUnit(2)->getCount(), 9);
    EXPECT_TRUE(slots.getDefenceUnit(3)->isEmpty());

    // The event goes straight to the button, without a tap on the screen. The cast to a reference
    // throws if the node is not a control.
    dynamic_cast<engine::Control&>(*named(*slots.getDefenceUnit(3), "buttonSelect"))
        .sendEvents(engine::Control::kTouchUpInside);
    EXPECT_EQ(slots.presses, 1) << "an empty slot opens the garrison too";
}

TEST_F(Garrison, ADefenceBuildingTileDrainsWithItsHitsAndKeepsItsFirstPicture) {
    ArmyResultAnimationCannon* tile = show(ArmyResultAnimationCannon::load());
    tile->setPosition({200, 200});
    EXPECT_STREQ(ArmyResultAnimationCannon::pictureOf(40353035), "ico_flames.png");
    EXPECT_STREQ(ArmyResultAnimationCannon::groundOf(40353035), "bg_canon_blue.png");
    EXPECT_STREQ(ArmyResultAnimationCannon::groundOf(1701), "bg_canon_brown.png");

    tile->setLevelLabel(0);
    EXPECT_FALSE(driver_.shows("labelLevel")) << "level 0 sets the text but shows nothing";

    pb::fight::FightPack pack;
    pack.set_id(5);
    pack.set_typeid_(1701);
    pack.set_hp(100);
    pack.set_level(3);
    tile->setFightPack(pack);
    EXPECT_TRUE(driver_.shows("labelLevel"));
    EXPECT_TRUE(driver_.shows("hpBar"));
    tile->setCannonPicture(18437);

    pb::fight::HitPack hit;
    hit.set_targetfightpackid(5);
    // Leaves 100 - 99.9995 = 0.0005 hit points, which is above zero but below the threshold of
    // 0.001.
    hit.set_damage(99.9995);
    tile->onHit(hit);
    EXPECT_NEAR(tile->getTotalHP(), 0.0005, 1e-9);
    EXPECT_TRUE(driver_.shows("deadImg")) << "below a thousandth counts as dead";
    EXPECT_FALSE(driver_.shows("hpBar"));

    // Setting the pack again brings the tile back to 100 hit points. The next hit still carries
    // 99.9995 damage but names pack 6, so it must be ignored.
    tile->setFightPack(pack);
    hit.set_targetfightpackid(6);
    tile->onHit(hit);
    EXPECT_DOUBLE_EQ(tile->getTotalHP(), 100) << "a hit on another pack changes nothing";
    hit.set_targetfightpackid(5);
    hit.set_damage(100);
    tile->onHit(hit);
    EXPECT_EQ(tile->getTotalHP(), 0);
    EXPECT_TRUE(driver_.shows("deadImg"));
    shot("defence-building-tile");
}

}  // namespace
