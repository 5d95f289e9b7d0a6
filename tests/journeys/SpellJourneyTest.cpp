/*
 * Plays the magic tower's spell tree, from a tap on the building to the requests the server gets.
 * The constructor puts a tower into the realm before the city is entered, so the client loads it
 * with the city. The tests then go through openTower, place and openSpell, which need the table
 * that openTower brings up. Between them they cover learning with a stone, a blocked spell, an
 * empty stock of stones and the way to the shop.
 */
#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/platform/Settings.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/spell/MagicTowerTable.h"
#include "screens/spell/SpellChecker.h"
#include "support/BuildingTaps.h"
#include "support/JourneyTest.h"
#include "ui/widget/MultiColumnTableView.h"

namespace {

constexpr int kTower = 101;
constexpr int64_t kFireBolt = 1;
constexpr int64_t kStoneSkin = 2;
constexpr int64_t kArchmage = 6;

class SpellJourney : public JourneyTest {
protected:
    SpellJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) {
            realm.city().clear_walkers();
            go::Building& tower = *realm.city().add_building();
            tower.set_id(kTower);
            tower.set_cityid(0);
            tower.set_buildingtypeid(SpellChecker::kMagicTowerType);
            tower.set_level(1);
            tower.set_x(140);
            tower.set_y(28);
        });
    }

    static CityView& scene() { return *CityView::current(); }
    static City& city() { return *Client::sharedInstance()->getCurCity(); }

    // Changes the count of an existing magic stone account and adds none. It has to run before
    // enterCity for the client to start with this count.
    void setStones(int64_t count) {
        server().with([=](sandbox::Realm& realm) {
            for (cm::Account& account : *realm.city().mutable_accounts()) {
                if (account.resource() == cm::magic_stone) {
                    account.set_count(count);
                }
            }
        });
    }

    void openTower() {
        CityBuildingView& view = *city().getBuildingByID(kTower)->getBuildingView();
        // Brings the tower into view first, as the tap goes to a point on its roof.
        scene().getZoomedLayer()->fastLookTo(view.position());
        driver_.tap(building_taps::roofOf(view));
        driver_.advance(0.4f);
        press("BuildingContextMenu/Spells");
    }

    // Finds the cell by its spell among the table's children and throws when there is none, so
    // that a missing spell fails with its id. The tests look a cell up again for each check and do
    // not hold it over a refresh.
    MagicTowerTableCell& place(int64_t spellId) {
        auto& table = driver_.wait<MagicTowerTable>("MagicTowerTable");
        for (engine::Node* node : table.getTableView()->container()->children()) {
            if (auto* cell = dynamic_cast<MagicTowerTableCell*>(node); cell && cell->getSpellTypeID() == spellId) {
                return *cell;
            }
        }
        throw std::runtime_error("no place of spell " + std::to_string(spellId));
    }

    void openSpell(int64_t spellId) {
        press(place(spellId));
        driver_.wait("SpellInfoView");
    }

    // Lets the server's answer arrive and then runs a few frames, so that the next line sees the
    // screen after the press.
    void press(const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.2f);
    }
    void press(engine::Node& node) {
        driver_.tap(node);
        settle();
        driver_.advance(0.2f);
    }
};

TEST_F(SpellJourney, ShowsTheTreeLearnsWithAStoneAndGlowsMeanwhile) {
    enterCity();
    openTower();
    shot("magic-tower");
    auto& table = driver_.wait<MagicTowerTable>("MagicTowerTable");
    // Three columns by four rows, stored row by row: the place (column 0, row 1) has the index 1 *
    // 3 + 0 = 3.
    ASSERT_EQ(table.getGrid().size(), 12u);
    // Inferno, at (0, 2), learns from Fire Bolt at (0, 0): the place between them is crossed.
    EXPECT_EQ(table.getGrid()[3].lineTypes, spellLine::kTop | spellLine::kBottom | spellLine::kVertical);
    EXPECT_EQ(table.getGrid()[0].lineTypes, spellLine::kBottom);
    EXPECT_EQ(driver_.wait<engine::Label>("labelAmount").text(), "3");

    openSpell(kFireBolt);
    shot("spell");
    press("buttonLearn");
    const auto learnt = server().received<proto::SpellUpgrade_in>();
    ASSERT_EQ(learnt.size(), 1u);
    EXPECT_EQ(learnt[0].spellid(), kFireBolt);
    // The stone pays for it, so no diamonds are spent.
    EXPECT_EQ(learnt[0].diamonds(), 0);
    // Longer than the second between two refreshes, so the window has had one since the answer.
    driver_.advance(1.2f);
    EXPECT_TRUE(driver_.shows("layerInProgress"));
    driver_.back();
    driver_.advance(3.5f);
    // The refresh every second keeps the one glow that runs.
    engine::Sprite& glow = *place(kFireBolt).getSpriteGlow();
    EXPECT_TRUE(glow.isVisible());
    // A refresh that started the glow anew would leave more than one action here after these 3.5
    // seconds.
    EXPECT_EQ(glow.actionCount(), 1u);
    EXPECT_FALSE(place(kStoneSkin).getSpriteGlow()->isVisible());
    // The level rises only when the learning ends, not when it starts.
    EXPECT_EQ(place(kFireBolt).getLabelLevel()->text(), "0/5");
    shot("learning");

    // Another spell meanwhile: a popup names the one being learned.
    openSpell(kStoneSkin);
    press("buttonLearn");
    // Still the one request of Fire Bolt: the refused press sent nothing.
    EXPECT_EQ(server().received<proto::SpellUpgrade_in>().size(), 1u);
    EXPECT_TRUE(driver_.shows("Fire Bolt is being learned"));
    driver_.back();

    // Outlasts the learning; the 1.2 seconds after settle then give the table a refresh to show
    // the new level.
    driver_.advance(20);
    settle();
    driver_.advance(1.2f);
    EXPECT_EQ(place(kFireBolt).getLabelLevel()->text(), "1/5");
    EXPECT_FALSE(place(kFireBolt).getSpriteGlow()->isVisible());
    // One of the three stones went into Fire Bolt.
    EXPECT_EQ(driver_.wait<engine::Label>("labelAmount").text(), "2");
}

TEST_F(SpellJourney, ABlockedSpellNamesTheTowerFirstAndIsGrey) {
    enterCity();
    openTower();
    // The grey comes from the shader, so a blocked picture must have another one than a spell that
    // can be learned.
    EXPECT_NE(place(kArchmage).getPicture()->shader(), place(kFireBolt).getPicture()->shader());
    // The last row, as a finger would scroll to it.
    driver_.wait<MagicTowerTable>("MagicTowerTable").getTableView()->setContentOffsetClamped({0, 0});
    driver_.advance(0.1f);
    openSpell(kArchmage);
    shot("spell-blocked");
    const std::string text = driver_.wait<engine::Label>("labelDisabled").text();
    const auto tower = text.find("Magic Tower: level 3");
    const auto parent = text.find("Haste: level 3");
    // Both must be found before their order is compared: npos is the largest value, so a missing
    // second text would pass as standing later.
    ASSERT_NE(tower, std::string::npos) << text;
    ASSERT_NE(parent, std::string::npos) << text;
    EXPECT_LT(tower, parent);
}

TEST_F(SpellJourney, WithoutStonesTheShopOpensAndNothingIsSent) {
    // Set before the city loads, so the client knows of no stones when the button is pressed.
    setStones(0);
    enterCity();
    openTower();
    openSpell(kFireBolt);
    press("buttonLearn");
    driver_.advance(1);
    EXPECT_TRUE(server().received<proto::SpellUpgrade_in>().empty());
    EXPECT_TRUE(driver_.shows("You have no magic stones"));
    EXPECT_TRUE(driver_.shows("ShopWindow"));
    // The spell's window has to make way for the shop.
    EXPECT_FALSE(driver_.shows("SpellInfoView"));
}

TEST_F(SpellJourney, TheShopButtonPointsAtTheMagicStones) {
    enterCity();
    openTower();
    press("buttonShop");
    driver_.advance(1);
    EXPECT_TRUE(scene().isInState(CityStateId::Shop));
    EXPECT_TRUE(driver_.shows("Sparks Pack"));
    shot("sparks");
}

}  // namespace
