/*
 * Plays the attack window as a player meets it, over a camp on the map or a cave's first room:
 * filling columns, adding a booster, sending the army, and seeing the capture, the loot or the
 * fight's report. The fixture's helpers walk from the city to an open window and on to a sent
 * army, and the tests then compare what the window shows with the ArmyEdit_in message and with the
 * realm on the server. Derived fixtures run the same steps on other screen sizes, which have to be
 * set before the journey's base opens the game. One of them also asks for real drawing, in order
 * to read colours from the screen.
 */
#include <algorithm>

#include "army_command.pb.h"
#include "client.pb.h"

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "journeys/MapWays.h"
#include "journeys/Reports.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/map/MapCell.h"
#include "sandbox/Realm.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/cave/CaveRoomCell.h"
#include "screens/cave/CaveView.h"
#include "screens/cave/CaveViewTable.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/map/MapView.h"
#include "support/Census.h"
#include "support/Choosers.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/Messages.h"
#include "support/ScreenSize.h"
#include "support/Stores.h"

namespace {

// This is the item's type. The chooser and the client's inventory work with the ids of single
// stacks, so a stack has to be looked up before it can be compared with this.
constexpr int64_t kHorseshoes = 43829102;
constexpr int64_t kPikeman = 4993;

/// A new player who finds a camp on the map and opens the attack window against it.
class ArmyAttackJourney : public JourneyTest {
protected:
    ArmyAttackJourney() = default;
    // Lets a derived fixture choose how frames are drawn, while the default constructor leaves
    // that to JourneyTest.
    explicit ArmyAttackJourney(testScreen::Drawing drawing) : JourneyTest({}, drawing) {}

    /// From the city, the attack window over the capturable camp at (45, 15), as the map's menu opens it.
    ArmyAttackView& openCampAtFortyFiveFifteen() {
        mapWays::openCampAttack(game_);
        return driver_.wait<ArmyAttackView>("ArmyAttackView");
    }

    /// From the city, the attack window over the player's cave's first room, the Entrance.
    ArmyAttackView& openTheEntrance() {
        mapWays::openMap(game_);
        EXPECT_TRUE(mapWays::tapNodeAt(game_, 13, 17));
        driver_.tap("buildingMenu/Enter");
        CaveView& caves = driver_.wait<CaveView>("CaveView");
        // The first room lies in the last entry of the table's cells, hence back(). The level
        // check below confirms that the room found is the first one.
        const auto& rows = caves.getTable()->getCellArray();
        EXPECT_FALSE(rows.empty());
        CaveRoomCell* room = nullptr;
        for (const auto& child : rows.back()->getRoomLayer()->children()) {
            // Keeps the first room cell of the row. Children of other kinds give null from the
            // cast and are passed over.
            room = room ? room : dynamic_cast<CaveRoomCell*>(child.get());
        }
        EXPECT_NE(room, nullptr);
        EXPECT_EQ(room->getRoomType().level(), 1);
        driver_.tap(*room);
        return driver_.wait<ArmyAttackView>("ArmyAttackView");
    }

    /// The horseshoes in the bag, as the sandbox holds them.
    int heldHorseshoes() {
        // Counts on the server and not in the client, so the result shows what was really spent.
        // The stacks are added up: one of 2 and one of 1 give 3.
        return server().with([](sandbox::Realm& realm) {
            int count = 0;
            for (const go::Item& item : realm.user().items()) {
                count += item.itemtypeid() == kHorseshoes ? item.count() : 0;
            }
            return count;
        });
    }

    /// Chooses the horseshoes in the first booster slot, by its chooser's tile.
    BoostAddToArmy& chooseHorseshoes(ArmyAttackView& window) {
        BoostAddToArmy& slot = *window.getBoosterPanel()->getFirstBoost();
        driver_.tap(slot);
        driver_.advance(0.2f);
        // The chooser's list holds inventory ids in the order of its tiles. Each id is looked up
        // in the client's inventory to learn its type, and one that is not there cannot match.
        const std::vector<int64_t> ids = choosers::listed(slot.getSelectWindow(), slot);
        const auto& items = Client::sharedInstance()->getInventory()->getItems();
        const auto at = std::find_if(ids.begin(), ids.end(), [&](int64_t id) {
            const auto item = items.find(id);
            return item != items.end() && item->second->getTypeId() == kHorseshoes;
        });
        EXPECT_NE(at, ids.end());
        // The expectation above does not stop the function, so the end of the list has to be kept
        // away from the tap.
        if (at != ids.end()) {
            // The position in the list is also the index of the tile: a match at position 2 means
            // a tap on cell 2.
            driver_.tap(
                *choosers::tableOf(*slot.getSelectWindow())->cellAtIndex(static_cast<size_t>(at - ids.begin())));
            driver_.advance(0.2f);
        }
        // The slot is returned so that the caller can check what it now holds.
        return slot;
    }

    /// Sends the window's army, going without a general where it asks.
    void send() {
        driver_.tap("actionButton");
        // The question comes up only for an army without a general, so it is answered only when it
        // is there.
        if (driver_.shows("AlertBox/Yes")) {
            driver_.tap("AlertBox/Yes");
        }
        settle();
    }

    /// From the city, three columns of three sent at the camp at (45, 15), until its fight's report has come.
    void fightTheCampAtFortyFiveFifteen() {
        ArmyAttackView& window = openCampAtFortyFiveFifteen();
        for (int column = 1; column <= 3; ++column) {
            mapWays::fillColumn(driver_, window, column, 3);
        }
        send();
        // Makes sure that one army has left before the wait begins, since without a march no
        // report would come.
        ASSERT_EQ(server().received<proto::ArmyEdit_in>().size(), 1u);
        // Each try moves the game on by 5 s, so the wait covers the march and the fight without
        // knowing how long they take.
        driver_.waitUntil(
            [&] {
                driver_.advance(5);
                return ownFightReport().has_value();
            },
            "the camp's fight report");
        settle();
    }
};

TEST_F(ArmyAttackJourney, ACampsCaptureOpensTheAttackWindowAndADropEndsInACityThatTakesTouches) {
    enterCity();
    ArmyAttackView& window = openCampAtFortyFiveFifteen();
    // The title pads the coordinates to four digits, so 45 reads 0045 and 15 reads 0015.
    EXPECT_TRUE(driver_.shows("ArmyAttackView/X: 0045 Y: 0015"));
    EXPECT_FALSE(window.getTable()->getCellsInfos().empty());
    shot("army-attack-from-map");

    // The connection is lost while the window is open over the map. The player has to land in a
    // working city with nothing left over it that swallows touches.
    dropAndAwaitCity();
    EXPECT_TRUE(cityTakesTouches());
}

struct SecondWeekShape : ScreenSize {
    SecondWeekShape() : ScreenSize("1640x720") {}
};
// The order of the bases matters: C++ constructs them from left to right, so the screen size is
// set before JourneyTest opens the game. The other screen fixtures below rely on the same order.
class SecondWeekArmyAttackJourney : SecondWeekShape, public ArmyAttackJourney {};

TEST_F(SecondWeekArmyAttackJourney, ACampThatTheMapDrawsFromItsPartsStandsInTheTargetsFrame) {
    enterCity();
    ArmyAttackView& window = openCampAtFortyFiveFifteen();
    settle();
    shot("army-attack-camp-picture");
    const engine::Node& frame = driver_.wait("ArmyAttackView/layerTarget");
    // Only pictures are counted, so a text in the frame cannot pass for the camp.
    const DrawnPixels camp(driver_.wait("ArmyAttackView/layerTargetSmall"), {}, DrawnPixels::Of::Pictures);
    ASSERT_FALSE(camp.empty()) << "the Outlaw Camp shows no picture in its frame";
    const engine::Rect box = frame.worldBoundingBox();
    // The far corner is tested one pixel inside: a box that starts at 10 and is 20 wide has its
    // maxX at 30, while its last pixel is 29. With both corners in the frame, the whole box is.
    EXPECT_TRUE(box.contains(camp.box().origin) && box.contains({camp.box().maxX() - 1, camp.box().maxY() - 1}))
        << "the camp stands within its frame";
    EXPECT_FALSE(driver_.shows("ArmyAttackView/targetEmblem")) << "the emblem of a frame without a picture is gone";
    EXPECT_FALSE(window.getTable()->getCellsInfos().empty());
}

TEST_F(ArmyAttackJourney, AColumnsCountReachesEveryTroopOfItsKindByThePlusAndByTheSlider) {
    enterCity();
    ArmyAttackView& window = openCampAtFortyFiveFifteen();
    ArmyViewColumnCell2& column = *window.getAttackColumn(0);
    // The tap on the column chooses it, and the tap on the first troop then fills it.
    driver_.tap(column);
    driver_.tap(*window.getTable()->getTableView()->cellAtIndex(0));
    const int all = Client::sharedInstance()->getCurCity()->UnitByID(column.getUnitTypeID())->getCount();
    // If the first fill already took every troop, the plus would have nothing left to prove.
    ASSERT_GT(all, column.getCount());
    // A tap on a column that is already filled opens the slider for its count.
    driver_.tap(column);
    driver_.advance(0.2f);
    // One tap more than needed: from 5 of 8 the loop taps at 5, 6, 7 and 8, where three would do.
    // The last tap checks that the count stays at the limit.
    for (int tap = column.getCount(); tap <= all; ++tap) {
        driver_.tap("countSlider/plusButton");
    }
    driver_.advance(0.2f);
    EXPECT_EQ(column.getCount(), all) << "the plus stops at the last one, not before it";
    shot("army-attack-all");

    // One step down leaves the drag something to change, so reaching the full count again is the
    // slider's doing.
    driver_.tap("countSlider/minusButton");
    driver_.advance(0.2f);
    ASSERT_EQ(column.getCount(), all - 1);
    const engine::Rect track = driver_.find("countSlider/sliderBackground")->worldBoundingBox();
    // The finger ends 40 beyond the track, so the value has to be held at the track's end.
    driver_.drag(track.center(), {track.maxX() + 40, track.center().y});
    driver_.advance(0.2f);
    EXPECT_EQ(column.getCount(), all) << "the slider's end is the last one";
}

TEST_F(ArmyAttackJourney, TheMarksBetweenAColumnAndTheGuardsItFacesOpenTheBattleHelp) {
    enterCity();
    ArmyAttackView& window = openCampAtFortyFiveFifteen();
    ArmyViewColumnCell2& column = *window.getAttackColumn(0);
    driver_.tap(column);
    driver_.tap(*window.getTable()->getTableView()->cellAtIndex(0));
    driver_.advance(0.2f);
    shot("army-attack-marks");
    // The column's mark, then a reserve's mark, against the guards in front of it.
    for (const char* mark : {"ArmyViewColumnCell2/buttonHelp", "ArmyViewTableCell/buttonHelp"}) {
        ASSERT_TRUE(driver_.shows(mark)) << mark << driver_.dump();
        driver_.tap(mark);
        driver_.advance(0.3f);
        ASSERT_TRUE(driver_.shows("BattleHelp")) << mark;
        // The help lies over the attack window, and closing it must leave that window open for the
        // next mark.
        driver_.tap("BattleHelp/buttonExit");
        driver_.advance(0.3f);
        EXPECT_FALSE(driver_.shows("BattleHelp")) << mark;
        EXPECT_TRUE(driver_.shows("ArmyAttackView")) << mark;
    }
    // A reserve's own info describes its troop over the window.
    ASSERT_TRUE(driver_.shows("ArmyViewTableCell/infoButton"));
    driver_.tap("ArmyViewTableCell/infoButton");
    driver_.advance(0.3f);
    EXPECT_TRUE(driver_.shows("UnitInfoView"));
    EXPECT_TRUE(driver_.shows("ArmyAttackView"));
}

TEST_F(ArmyAttackJourney, ACampIsCapturedByAnArmySentFromTheMap) {
    enterCity();
    ArmyAttackView& window = openCampAtFortyFiveFifteen();
    for (int column = 1; column <= 3; ++column) {
        mapWays::fillColumn(driver_, window, column, 3);
    }
    // The camps' guards are a single pikeman by the time of the fight, so that it is won.
    server().with(mapWays::guardCampsWithOnePikeman);
    driver_.tap("actionButton");
    settle();
    const auto sent = server().received<proto::ArmyEdit_in>();
    ASSERT_EQ(sent.size(), 1u);
    // The type of attack decides what a win brings, so it is checked in the message before the
    // fight.
    EXPECT_EQ(sent[0].army().targetdata().attacktype(), cm::AT_RESOURCES) << "the map attacks a camp to take it";
    EXPECT_FALSE(driver_.shows("ArmyAttackView"));

    // The city keeps its camps by the id of their map cell, so the coordinates are turned into
    // one.
    const int64_t campId = cellId(45, 15);
    driver_.waitUntil([&] {
        driver_.advance(5);
        return Client::sharedInstance()->getCurCity()->getCampList().contains(campId);
    });
    // The capture arrives while the player is still on the map, and it must not throw them out of
    // it.
    EXPECT_TRUE(MapView::current()->isRunning());
}

TEST_F(ArmyAttackJourney, AnArmySentIntoACaveRoomMarchesFromTheReserve) {
    enterCity();
    ArmyAttackView& window = openTheEntrance();
    for (int column = 1; column <= 3; ++column) {
        mapWays::fillColumn(driver_, window, column, 2);
    }
    // Adds up the reserve's stacks on the server. It is called before and after sending, so the
    // difference is what the march took.
    const auto reserve = [&] {
        return server().with([](sandbox::Realm& realm) {
            std::int64_t count = 0;
            for (const pb::unit::Unit& stack : realm.city().reserve()) {
                count += stack.count();
            }
            return count;
        });
    };
    // With the horseshoes, which the cave allows.
    window.getBoosterPanel()->getFirstBoost()->setBooster(kHorseshoes, 1);
    const std::int64_t before = reserve();
    driver_.tap("actionButton");
    if (driver_.shows("AlertBox/Yes")) {
        driver_.tap("AlertBox/Yes");  // going without a general
    }
    settle();
    const auto sent = server().received<proto::ArmyEdit_in>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].army().targetdata().targettype(), cm::TT_CAVE);
    // The message names the booster that was chosen. Whether it is spent on the march is the
    // server's decision, which a later test looks at.
    EXPECT_EQ(sent[0].army().inventory_items_size(), 1);
    // Three columns of two troops each make the six that leave.
    EXPECT_EQ(reserve(), before - 6);
    EXPECT_EQ(server().with([](sandbox::Realm& realm) { return realm.city().attackarmies_size(); }), 1);
    EXPECT_EQ(Client::sharedInstance()->getCountry()->getDailyCaves().caves(), 1) << "the day has a cave less";
}

/// A wide phone of the second week, chosen before the game opens its screen.
struct WidePhone : ScreenSize {
    WidePhone() : ScreenSize("2220x1080") {}
};
class WidePhoneArmyAttackJourney : WidePhone, public ArmyAttackJourney {};

TEST_F(WidePhoneArmyAttackJourney, ASpeedBoosterOnAMarchAtItsShortestSaysSoAndStaysInTheBag) {
    enterCity();
    const int horseshoes = heldHorseshoes();
    // Without horseshoes in the bag, an unchanged count after sending would prove nothing.
    ASSERT_GT(horseshoes, 0);
    // The Entrance lies next to the city: its march is the shortest there is, with horseshoes or without.
    ArmyAttackView& window = openTheEntrance();
    for (int column = 1; column <= 3; ++column) {
        mapWays::fillColumn(driver_, window, column, 2);
    }
    // The label is held by reference and its first text is copied, so time.text() below gives the
    // new wording while march keeps the old one.
    const auto& time = driver_.wait<engine::Label>("ArmyAttackView/timeValueLabel");
    const std::string march = time.text();
    ASSERT_EQ(chooseHorseshoes(window).getBoostTypeId(), kHorseshoes);
    EXPECT_EQ(time.text(), march + " (the shortest)");
    EXPECT_THAT(toasts(driver_), testing::Contains("The march is as short as it gets: the booster stays in your bag."));
    shot("army-attack-shortest-march");

    send();
    ASSERT_EQ(server().received<proto::ArmyEdit_in>().size(), 1u);
    EXPECT_EQ(heldHorseshoes(), horseshoes) << "the horseshoes would have bought nothing";
    // The bag alone could hide a booster that went along for free, so the marching army is checked
    // to carry none.
    server().with([](sandbox::Realm& realm) {
        ASSERT_EQ(realm.city().attackarmies_size(), 1);
        EXPECT_EQ(realm.city().attackarmies(0).inventory_items_size(), 0);
    });
}

TEST_F(SecondWeekArmyAttackJourney, ASpeedBoosterGoesOnePairToAMarchSinceASecondWouldHastenItNoMore) {
    enterCity();
    const int horseshoes = heldHorseshoes();
    // With only one pair in the bag, a missing plus button could simply mean that there is no more
    // to add.
    ASSERT_GE(horseshoes, 2) << "an army may take three, yet their modifier counts once";
    ArmyAttackView& window = openCampAtFortyFiveFifteen();
    for (int column = 1; column <= 3; ++column) {
        mapWays::fillColumn(driver_, window, column, 2);
    }
    const auto& time = driver_.wait<engine::Label>("ArmyAttackView/timeValueLabel");
    // Copied before the booster is chosen, to compare with the label's later text.
    const std::string unhastened = time.text();
    ASSERT_EQ(chooseHorseshoes(window).getBoostTypeId(), kHorseshoes);
    const std::string path = "ArmyAttackView/boosterSelectionPanel/firstBoost/";
    EXPECT_EQ(driver_.wait<engine::Label>(path + "countLabel").text(), "1");
    EXPECT_FALSE(driver_.shows(path + "plusButton")) << "a second pair would be spent and hasten nothing";
    EXPECT_NE(time.text(), unhastened) << "the march shows what the pair buys";
    shot("army-attack-booster-one-piece");

    send();
    const auto sent = server().received<proto::ArmyEdit_in>();
    // The single pair is followed through three places: the message, the bag, which goes from 3 to
    // 2 for instance, and the army on the march.
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].army().inventory_items_size(), 1);
    EXPECT_EQ(sent[0].army().inventory_items(0).count(), 1);
    EXPECT_EQ(heldHorseshoes(), horseshoes - 1);
    server().with([](sandbox::Realm& realm) {
        ASSERT_EQ(realm.city().attackarmies_size(), 1);
        ASSERT_EQ(realm.city().attackarmies(0).inventory_items_size(), 1);
        EXPECT_EQ(realm.city().attackarmies(0).inventory_items(0).count(), 1);
    });
}

TEST_F(ArmyAttackJourney, AWonCaveRoomBringsHomeThePrizeThatItsCellShows) {
    // The Entrance's guards are a single pikeman, so that the room falls.
    server().with([](sandbox::Realm& realm) {
        // The guards belong to the world's cave types, so the change goes there, before the city
        // is entered. It covers the first unit of the first column in each room's first army.
        for (go::CaveType& cave : *realm.world().data.mutable_cavetypes()) {
            for (go::CaveRoom& room : *cave.mutable_rooms()) {
                room.mutable_army(0)->mutable_columns(0)->mutable_unit(0)->set_count(1);
            }
        }
    });
    enterCity();
    ArmyAttackView& window = openTheEntrance();
    for (int column = 1; column <= 3; ++column) {
        mapWays::fillColumn(driver_, window, column, 2);
    }
    driver_.tap("actionButton");
    if (driver_.shows("AlertBox/Yes")) {
        driver_.tap("AlertBox/Yes");  // going without a general
    }
    settle();
    // The army is fetched again at each use, because the leap in time may leave the city with a
    // new object for it. The size is checked before the first call, as at(0) throws on an empty
    // list.
    const auto army = [] { return Client::sharedInstance()->getCurCity()->getArmyAttack().at(0); };
    ASSERT_EQ(Client::sharedInstance()->getCurCity()->getArmyAttack().size(), 1u);
    // The times are in milliseconds, and dividing the way out by 500 gives the seconds for out and
    // back together: 60000 becomes 120, and 2 more are added to be past the return.
    driver_.leap(static_cast<float>(army()->getAttackTime() - army()->getStartTime()) / 500 + 2);
    settle();
    ASSERT_TRUE(army()->getBack());
    // The room's cell shows gold among its prizes: the won room brings some.
    const std::vector<cm::RobData>& loot = army()->getLoot();
    // The loot may list several prizes in no promised order, so the gold is searched for by its
    // type and kind.
    const auto gold = std::ranges::find_if(
        loot, [](const cm::RobData& each) { return each.type() == cm::OT_RESOURCE && each.spec() == cm::GOLD; });
    ASSERT_NE(gold, loot.end()) << "the army comes home with the room's drop";
    EXPECT_GT(gold->stealvalue(), 0);
}

// A camp that the map draws from its parts has no picture of its own: its replay stood its guards on bare ground.
TEST_F(WidePhoneArmyAttackJourney, ACampsReplayShowsTheCampBehindItsGuards) {
    enterCity();
    fightTheCampAtFortyFiveFifteen();
    openNewestReport(game_);
    settle();
    // The report opens on its summary; its Replay plays the fight on the field again.
    driver_.tap("ArmyResultAnimationView/replayButton");
    // Lets the replay get under way, so that the field and the camp are on the screen when they
    // are measured.
    driver_.advance(2);
    shot("camp-replay");
    const engine::Node& place = driver_.wait("ArmyResultAnimationView/layerTargetSmall");
    const DrawnPixels camp(place, {}, DrawnPixels::Of::Pictures);
    ASSERT_FALSE(camp.empty()) << "the Outlaw Camp stands behind its guards";
    // Being drawn is not enough: the camp also has to lie within the field, by the same two
    // corners as in the attack window's frame.
    const engine::Rect field = driver_.wait("ArmyResultAnimationView/battleField").worldBoundingBox();
    EXPECT_TRUE(field.contains(camp.box().origin) && field.contains({camp.box().maxX() - 1, camp.box().maxY() - 1}))
        << "the camp stands on the battlefield";
}

/// One whose frames GL draws, for a test that reads the colours on the screen.
class DrawnWidePhoneArmyAttackJourney : WidePhone, public ArmyAttackJourney {
protected:
    // The test reads back real pixels, so its frames have to be drawn.
    DrawnWidePhoneArmyAttackJourney() : ArmyAttackJourney(testScreen::Drawing::Always) {}

    /// The mean brightness, of 255, of the map that the screen shows left of its middle, between the plate and the
    /// bar: none where GL draws nothing.
    static std::optional<double> mapBrightness() {
        // No context means no pixels. The empty result lets the caller skip its comparison instead
        // of measuring a black picture.
        if (!engine::Renderer::hasContext()) {
            return std::nullopt;
        }
        engine::Director& director = engine::Director::instance();
        // Draws the present state first, so the pixels read next belong to it and not to an
        // earlier frame.
        director.render();
        const engine::Image frame = engine::Renderer::instance().readPixels(director.frameSize());
        double sum = 0;
        int count = 0;
        // The patch takes the middle fifth of the height and the second tenth of the width. In a
        // frame of 2220 by 1080 that is x from 222 to 443 and y from 432 to 647.
        for (int y = frame.height * 2 / 5; y < frame.height * 3 / 5; ++y) {
            for (int x = frame.width / 10; x < frame.width / 5; ++x) {
                const engine::Rgba pixel = frame.at(x, y);
                // Dividing by 3.0 keeps the fraction: a pixel of 10, 20 and 25 counts as 18.33 and
                // not as 18.
                sum += (pixel.r + pixel.g + pixel.b) / 3.0;
                ++count;
            }
        }
        // A frame too small to have pixels in the patch gives no value, which avoids a division by
        // zero.
        return count > 0 ? std::optional<double>(sum / count) : std::nullopt;
    }
};

// The report and its replay, opened from the mail on the map, stood over it undimmed: the map's labels and the city's
// swords around the frame read as the report's own.
TEST_F(DrawnWidePhoneArmyAttackJourney, AReportOpenedFromTheMailOnTheMapStandsOverTheDimmedMap) {
    enterCity();
    fightTheCampAtFortyFiveFifteen();
    driver_.advance(3);
    // The open map measured here is the yardstick for both later values, so it has to be taken
    // before the report opens.
    const std::optional<double> open = mapBrightness();
    openNewestReport(game_);
    settle();
    driver_.advance(1);
    shot("report-over-map");
    const std::optional<double> underReport = mapBrightness();
    driver_.tap("ArmyResultAnimationView/replayButton");
    driver_.advance(2);
    shot("replay-over-map");
    const std::optional<double> underReplay = mapBrightness();
    // The skip comes after the last step, so a run without GL still plays the whole journey.
    // Beyond this point the values can be dereferenced.
    if (!open) {
        GTEST_SKIP() << "no GL context to read the screen from";
    }
    // The limit is relative to the map's own brightness: if the open map measures 100, it has to
    // be below 80 under the report.
    EXPECT_LT(*underReport, *open * 0.8) << "the report dims the map";
    EXPECT_LT(*underReplay, *open * 0.8) << "the replay dims the map";
}

/// The corner phone of the second week.
struct CornerPhone : ScreenSize {
    CornerPhone() : ScreenSize("1176x664") {}
};
class CornerPhoneArmyAttackJourney : CornerPhone, public ArmyAttackJourney {};

// Done leaves no column chosen, and then a troop's tap fills none: the reserve fades and says to tap a column, and a
// tap on a column wakes it.
TEST_F(CornerPhoneArmyAttackJourney, AfterDoneTheReserveLooksAsleepAndSaysToTapAColumnWhichWakesIt) {
    enterCity();
    ArmyAttackView& window = openCampAtFortyFiveFifteen();
    const ArmyViewTable& reserve = *window.getTable();
    // The return type is spelled out so that the lambda gives the cell itself by reference, as
    // auto alone would try to copy it.
    const auto troop = [&](size_t index) -> engine::Node& { return *reserve.getTableView()->cellAtIndex(index); };
    // Takes the unit type and count of the four columns by value, so two moments can be compared
    // as a whole.
    const auto held = [&] {
        std::vector<std::pair<int64_t, int>> columns;
        for (int index = 0; index < 4; ++index) {
            columns.emplace_back(window.getAttackColumn(index)->getUnitTypeID(),
                                 window.getAttackColumn(index)->getCount());
        }
        return columns;
    };
    // Measures how strongly the first troop is drawn by counting its picture pixels. The count at
    // opening serves as the measure of being awake.
    const auto troopsDrawn = [&] { return DrawnPixels(troop(0), {}, DrawnPixels::Of::Pictures).count(); };
    const int awake = troopsDrawn();
    ASSERT_GT(awake, 0);
    EXPECT_FALSE(driver_.shows("ArmyAttackView/labelChooseColumn")) << "the second column is chosen at opening";

    // The second column is already chosen, so this tap fills it. The next tap opens its count, and
    // the back button then finishes with it.
    driver_.tap(troop(0));
    driver_.tap(*window.getAttackColumn(1));
    driver_.advance(0.2f);
    driver_.tap("ArmyAttackView/buttonBack");
    driver_.advance(0.2f);
    ASSERT_EQ(window.getSelectedColumn(), nullptr);
    shot("army-attack-after-done");
    ASSERT_TRUE(driver_.shows("ArmyAttackView/labelChooseColumn"));
    // The words are compared with all that the reserve draws, as a hint that lies over the troops
    // could not be read.
    const DrawnPixels words(driver_.wait("ArmyAttackView/labelChooseColumn"), {}, DrawnPixels::Of::Texts);
    EXPECT_FALSE(words.empty());
    EXPECT_FALSE(words.meets(DrawnPixels(reserve, {}, DrawnPixels::Of::All))) << "the words lie over the troops";
    EXPECT_LT(troopsDrawn(), awake / 2) << "the troops look as live as before";

    // As the window has it, the tap fills no column, and the troop takes no tap that would look answered.
    const auto takesTaps = [&](size_t index) {
        // Looks for the troop's add button and asks whether a tap would reach it. A troop without
        // such a button also counts as taking no tap.
        for (const auto& child : troop(index).children()) {
            if (child->name() == "addButton") {
                return census::takesATap(*child);
            }
        }
        return false;
    };
    EXPECT_FALSE(takesTaps(1));
    const auto before = held();
    driver_.tap(troop(1));
    driver_.advance(0.2f);
    // The tap itself is tried too: type and count of all four columns have to stay as they were.
    EXPECT_EQ(held(), before);

    driver_.tap(*window.getAttackColumn(2));
    driver_.advance(0.2f);
    EXPECT_FALSE(driver_.shows("ArmyAttackView/labelChooseColumn"));
    // Waking restores exactly as many pixels as at the start, so nothing of the fade is left.
    EXPECT_EQ(troopsDrawn(), awake);
    EXPECT_TRUE(takesTaps(1));
    driver_.tap(troop(1));
    driver_.advance(0.2f);
    // The third column was chosen, so the second troop's type has to arrive there.
    EXPECT_EQ(window.getAttackColumn(2)->getUnitTypeID(), reserve.getCellsInfos()[1].getUnitType().id());
}

TEST_F(ArmyAttackJourney, WithNoTroopsLeftTheWindowLeadsToTheBarracks) {
    // Emptied before the city is entered, so the client never sees troops in the reserve.
    server().with([](sandbox::Realm& realm) { realm.city().mutable_reserve()->Clear(); });
    enterCity();
    openCampAtFortyFiveFifteen();
    ASSERT_TRUE(driver_.shows("ArmyAttackView/layerBarrack/buttonBarrack")) << "nothing to send, so the way to train";
    EXPECT_FALSE(driver_.shows("ArmyAttackView/layerReserve"));
    shot("army-attack-no-troops");
    driver_.tap("ArmyAttackView/buttonBarrack");
    // The button leaves the map, so the city has to be ready before its buildings can be looked
    // at.
    awaitCity();
    EXPECT_FALSE(driver_.shows("ArmyAttackView"));
    // The city, looking at its barracks with an arrow over them.
    const Building* barracks = Client::sharedInstance()->getCurCity()->getBuildingByTypeID(buildingType::kBarracks);
    ASSERT_NE(barracks, nullptr);
    const engine::SpriteFrame* arrow = ContentManager::current().spriteFrameInternal("arrow.png");
    EXPECT_TRUE(std::ranges::any_of(barracks->getBuildingView()->children(), [&](const auto& child) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
        // The arrow is told from the view's other sprites by texture and rectangle, since the
        // texture alone may be shared by other pictures.
        return sprite && sprite->frame()->texture() == arrow->texture() && sprite->frame()->rect() == arrow->rect();
    }));
    shot("army-attack-to-barracks");
}

TEST_F(CornerPhoneArmyAttackJourney, ARepeatWithEveryTroopAwaySaysSoInsteadOfOnlyGreyingItself) {
    server().with([](sandbox::Realm& realm) {
        // The last army sent, two columns of pikemen; since then every troop has left the reserve for the garrison.
        pb::army::Army& last = *realm.record<pb::client::Data>("clientData").mutable_lastarmy();
        last.set_id(1);
        last.set_cityid(realm.city().id());
        for (int column = 1; column <= 2; ++column) {
            pb::army::Column& record = *last.add_columns();
            record.set_id(column);
            pb::unit::Unit& unit = *record.add_unit();
            unit.set_unittypeid(kPikeman);
            unit.set_count(5);
        }
        // The recorded army stays while its troops go, so the repeat has something to offer and
        // nothing to fill it with.
        realm.city().mutable_reserve()->Clear();
    });
    enterCity();
    ArmyAttackView& window = openCampAtFortyFiveFifteen();
    ASSERT_TRUE(driver_.shows("ArmyAttackView/layerBarrack/buttonBarrack"));
    ASSERT_EQ(window.getButtonMode(), ArmyAttackView::repeatArmy) << "the last army's repeat is offered";
    driver_.tap("ArmyAttackView/repeatButton");
    settle();
    EXPECT_TRUE(driver_.shows("AlertBox/Some troops of your last army are no longer at home. Compose the army again."))
        << driver_.dump();
    // The refused repeat must not leave some of the columns filled, or a later send could take a
    // part of the army by mistake.
    EXPECT_TRUE(window.isArmyEmpty());
    shot("army-attack-repeat-all-away");
    EXPECT_TRUE(server().received<proto::ArmyEdit_in>().empty());
}

/// The attack window on a small phone, with every march held by an army that is back from a camp and waits for its
/// release.
struct SmallPhone : ScreenSize {
    SmallPhone() : ScreenSize("1176x664") {}
};
class MarchesAtHomeArmyAttackJourney : SmallPhone, public ArmyAttackJourney {
protected:
    // Has to equal the number of marches that the city allows. The test compares the two first, so
    // a difference shows up there and not as a send that unexpectedly succeeds.
    static constexpr int kMarches = 2;  // the town hall's at the start
    MarchesAtHomeArmyAttackJourney() {
        server().with([](sandbox::Realm& realm) {
            // This is protobuf's text format: the target of the finished march and the loot that
            // its army carries.
            const char* fromTheCamp = R"(targetData { wx: 14 wy: 16 targetType: TT_EXT towerTypeId: 915001 }
                                         loot { type: OT_RESOURCE spec: 2 stealValue: 75 })";
            // The time given lies 240000 ms, four minutes, before the test's start.
            mapWays::armiesAtHome(realm, kMarches, fromTheCamp, kStartTimeMs - 240'000);
        });
    }
};

TEST_F(MarchesAtHomeArmyAttackJourney, ASendRefusedForEveryMarchInUseNamesTheReleaseOfTheArmiesAtHome) {
    enterCity();
    const City& city = *Client::sharedInstance()->getCurCity();
    // The refusal has this reason only if no march is free, so that is made sure of before the
    // window opens.
    ASSERT_EQ(city.getCurrentAttackArmy(), city.getMaxAttackArmy()) << "every march is held";
    ArmyAttackView& window = openCampAtFortyFiveFifteen();
    EXPECT_TRUE(mapWays::sendIsRefusedWith(driver_, window, 1, 3,
                                           "Every march is in use. Release an army at home in the Army Centre, or "
                                           "wait until one comes back and release it."))
        << driver_.dump();
    shot("army-attack-marches-at-home");
    driver_.tap("AlertBox/OK");
    settle();
    // The window refuses by itself: the server must not have been asked at all.
    EXPECT_TRUE(server().received<proto::ArmyEdit_in>().empty());
}

}  // namespace
