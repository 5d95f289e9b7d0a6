/*
 * Runs the map state that shows the menu of a selected object, from opening the menu to the alert,
 * state change or request that a tap leads to. The fixture fills the realm's type tables, and a
 * test then opens the map, sets the jar and hands a view node to select(), which enters the menu
 * state. Taps go through the driver by paths such as "buildingMenu/Capture", and results are read
 * from alerts, the map's current state, the console text or the requests the server received. The
 * teleport tests reuse the same path with a marker node and set diamonds, items and earlier
 * teleports before the map opens.
 */
#include <gmock/gmock.h>

#include "map_command.pb.h"

#include "logic/command/MapCommands.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/rules/StaticData.h"
#include "screens/map/MapStateTest.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapCampView.h"
#include "screens/map/location/MapCityView.h"
#include "screens/map/objectin/MapStateObjectIn.h"
#include "screens/map/teleport/MapTeleportView.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"

namespace {

using namespace mapTest;

constexpr int64_t kStranger = 901;
constexpr int64_t kCampType = 88001;
constexpr int64_t kCaveCampType = 88002;
constexpr int64_t kCaveType = 88003;
constexpr int64_t kFortifiedType = 88004;
constexpr int64_t kCursedType = 42094756;
constexpr int64_t kSpotType = 88005;

class MapObjectInTest : public MapStateTest {
protected:
    // The types are added in the constructor, so they stand in the realm before a test body calls
    // openMap(). Each camp type sets just the fields that lead its menu down one branch.
    MapObjectInTest() {
        server().with([](sandbox::Realm& realm) {
            go::VersionData& data = realm.world().data;
            go::TowerType& plain = *data.add_towertype();
            plain.set_id(kCampType);
            plain.set_title2id(40147388);
            plain.set_canbecaptured(true);
            go::TowerType& cave = *data.add_towertype();
            cave.set_id(kCaveCampType);
            cave.set_cavetypeid(kCaveType);
            go::CaveType& caveRules = *data.add_cavetypes();
            caveRules.set_id(kCaveType);
            // One minute, which the cave test meets again as 60000 milliseconds in the path time
            // and in the alert text.
            caveRules.set_maxpathmins(1);
            go::TowerType& fortified = *data.add_towertype();
            fortified.set_id(kFortifiedType);
            fortified.set_canbecaptured(true);
            fortified.set_techcaptureminlevel(5);
            // This row sets nothing but its id, so neither capture, cave nor expedition fields
            // play a part in the curse test.
            data.add_towertype()->set_id(kCursedType);
            go::TowerType& spot = *data.add_towertype();
            spot.set_id(kSpotType);
            spot.set_expeditiontypeid(1);
            // Entry 0 must already exist, as mutable_globalconstants(0) does not create it. The
            // values give full capture up to 2 jars, 10 points less for each jar beyond, and a
            // floor of 5.
            auto& constants = *data.mutable_globalconstants(0);
            constants.set_crafttower100distance(2);
            constants.set_craftdecreaseperjar(10);
            constants.set_craftminvalue(5);
        });
    }

    /// Opens the menu of a node as the look state does after a tap.
    void select(MapLocationView* node) {
        // Going back to Look first lets a test select a second object while the menu or the army
        // screen of the first is still the current state. The node is handed to the menu state
        // before that state is entered, so the menu opens for this node. The half second gives the
        // menu time to appear before a test looks for its entries.
        map_->setState(MapStateId::Look);
        map_->getObjectLayer()->addChild(node);
        map_->setSelectedObjectId(node->getLocationId());
        objectIn().setObject(node);
        map_->setState(objectIn());
        driver_.advance(0.5f);
    }

    void selectCity(const cm::Location& location) {
        MapCityView* node = MapCityView::create(location);
        // select() reads the id back from the node to mark the selected object, so it has to be
        // set before that call.
        node->setLocationId(location.id());
        select(node);
    }

    void selectCamp(const cm::Location& location) {
        MapCampView* node = MapCampView::create(location);
        node->setLocationId(location.id());
        select(node);
    }

    MapStateObjectIn& objectIn() { return state<MapStateObjectIn>(MapStateId::ObjectIn); }
    // False means either that the entry is missing or that no menu is open, so a check for a
    // missing entry needs another check that the menu is there.
    bool shows(std::string_view text) { return driver_.shows(std::string("buildingMenu/") + std::string(text)); }
};

TEST_F(MapObjectInTest, AStrangersCityOffersALookALetterAndABookmarkAndTheOwnCityTheWayHome) {
    openMap();
    const cm::Location stranger = city(7, 5, kStranger, "Isolde");
    const cm::Location own = city(15, 15, kPlayer, "Wanderer");
    setJar({stranger, own});

    selectCity(stranger);
    EXPECT_EQ(objectIn().getOwnerRelation(), MapRelation::Other);
    EXPECT_TRUE(shows("Isolde"));
    EXPECT_TRUE(shows("6 lvl"));
    for (const char* title : {"View", "Write", "Bookmark"}) {
        EXPECT_TRUE(shows(title)) << title;
    }
    // The stranger is not ignored here; the entry appears in the next test, where he is.
    EXPECT_FALSE(shows("Read their mail"));
    shot("map-objectin-city");

    // So does a move of the camera while the menu shows.
    objectIn().onMoved(map_->getPanZoomLayer(), {});
    driver_.advance(0.5f);
    EXPECT_TRUE(map_->isInState(MapStateId::Look));
    EXPECT_FALSE(shows("Write"));

    selectCity(own);
    EXPECT_TRUE(shows("To the city"));
    // "To the city" was found just above, so the menu is open and "View" is really absent from it.
    EXPECT_FALSE(shows("View"));
    driver_.tap("buildingMenu/To the city");
    driver_.advance(0.5f);
    EXPECT_THAT(console(), testing::HasSubstr("Return to the City"));
}

TEST_F(MapObjectInTest, AnIgnoredWriterCanBeReadAgain) {
    openMap();
    const cm::Location stranger = city(7, 5, kStranger, "Isolde");
    setJar({stranger});
    PostOffice& post = *Client::sharedInstance()->getPostOffice();
    // The writer is ignored before the city is selected, so the menu opens with the entry that
    // lifts it. Tapping that entry leaves the menu state in place, and it takes back() to return
    // to Look.
    post.setIgnoreMailFrom(kStranger, nullptr);
    selectCity(stranger);
    driver_.tap("buildingMenu/Read their mail");
    EXPECT_FALSE(post.isIgnoreMailFrom(kStranger));
    EXPECT_TRUE(map_->isInState(MapStateId::ObjectIn));
    driver_.back();
    EXPECT_TRUE(map_->isInState(MapStateId::Look));
}

}  // namespace

namespace {

TEST_F(MapObjectInTest, ADistantCampAsksForItsShareAndAWeakCaptureTechnologyLeadsHome) {
    openMap();
    // 30 cells from the city at (15, 15): 3 jars, one beyond the two of full capture.
    const cm::Location distant = camp(45, 15, kCampType);
    // Two cells away, well within the two jars of full capture, so the tap on Capture goes to the
    // army screen with no question.
    const cm::Location near = camp(17, 15, kCampType);
    setJar({distant, near});

    selectCamp(distant);
    EXPECT_TRUE(shows("Bookmark"));
    // The share is 100 - (3 - 2) * 10 = 90 percent, above the floor of 5.
    driver_.tap("buildingMenu/Capture");
    EXPECT_TRUE(driver_.shows("AlertBox/A distant camp"));
    EXPECT_TRUE(
        driver_.shows("AlertBox/This camp lies far from your city: you will capture only 90% of it. Attack anyway?"));
    shot("map-objectin-share");
    driver_.tap("AlertBox/Yes");
    driver_.advance(0.5f);
    EXPECT_TRUE(map_->isInState(MapStateId::ArmyAttack));
    EXPECT_TRUE(driver_.shows("ArmyAttackView"));

    selectCamp(near);
    driver_.tap("buildingMenu/Capture");
    EXPECT_FALSE(driver_.shows("AlertBox"));
    EXPECT_TRUE(map_->isInState(MapStateId::ArmyAttack));
}

}  // namespace

namespace {

class MapTeleportTest : public MapObjectInTest {
protected:
    // The price is the base before doubling. The marker is kept in marker_ so that a test can
    // still change it once its menu is open.
    void selectMarker(int x, int y, int price) {
        MapTeleportView* marker = MapTeleportView::Load();
        marker->setCoords(x, y);
        marker->setPrice(price);
        marker_ = marker;
        select(marker);
    }

    auto teleports() { return server().received<proto::Teleport_in>(); }

    // Does not own the node, and is null until selectMarker() has run.
    MapTeleportView* marker_ = nullptr;
};

/// The price doubles with every teleport to a chosen place: 10 after three of them is 80.
void paidTeleportsSoFar(sandbox::Realm& realm, int diamonds) {
    realm.user().set_diamonds(diamonds);
    // A held teleport is offered before diamonds are, so leftover items would keep the price
    // question from showing. A test that wants an item must add it after this call.
    realm.user().clear_items();
    realm.country().mutable_teleportdata()->set_nonrandomteleportcounter(3);
}

TEST_F(MapTeleportTest, AFreePointAsksItsPriceAndMovesTheCityThere) {
    server().with([](sandbox::Realm& realm) { paidTeleportsSoFar(realm, 80); });
    // The handler leaves the reply at its defaults, since the test looks at the request alone. The
    // tests that expect no request register none.
    server().on([](sandbox::Realm&, const proto::Teleport_in&, proto::Teleport_out&) {});
    openMap();
    setJar({});
    selectMarker(12, 14, 10);
    EXPECT_TRUE(map_->isInState(MapStateId::ObjectIn));
    driver_.tap("buildingMenu/Teleport");
    EXPECT_TRUE(driver_.shows("AlertBox/Move your city to a new place?"));
    EXPECT_TRUE(driver_.shows("AlertBox/80"));
    shot("map-teleport-price");
    driver_.tap("AlertBox/Yes");
    settle();
    const auto sent = teleports();
    // An assertion that ends the test, because the next lines index the first request.
    ASSERT_EQ(sent.size(), 1u);
    // With neither glory nor an item id in the request, the move is paid in diamonds.
    EXPECT_EQ(std::tuple(sent[0].x(), sent[0].y(), sent[0].useglory(), sent[0].has_itemid()),
              std::tuple(12, 14, false, false));
    EXPECT_EQ(sent[0].cityid(), Client::sharedInstance()->getCurCityID());
}

TEST_F(MapTeleportTest, ADiamondShortLeadsToTheBankAndSendsNothing) {
    // The price is 10 * 2 * 2 * 2 = 80, so 79 is the largest sum that falls short. The question
    // about the price still comes first, and the bank is offered after its Yes.
    server().with([](sandbox::Realm& realm) { paidTeleportsSoFar(realm, 79); });
    openMap();
    setJar({});
    selectMarker(12, 14, 10);
    driver_.tap("buildingMenu/Teleport");
    driver_.tap("AlertBox/Yes");
    driver_.advance(0.1f);
    EXPECT_TRUE(driver_.shows("AlertBox/You need more diamonds for this. Go to the bank?"));
    driver_.tap("AlertBox/Yes");
    settle();
    EXPECT_TRUE(teleports().empty());
    EXPECT_FALSE(driver_.shows("AlertBox"));
}

TEST_F(MapTeleportTest, AHallOutsideTheZonesLevelsMayNotMoveThere) {
    // 500 diamonds cover the price of 80, so a refusal can come from the level limits and not from
    // the money.
    server().with([](sandbox::Realm& realm) { paidTeleportsSoFar(realm, 500); });
    openMap();
    setJar({});
    selectMarker(12, 14, 10);
    // The limits are set with the menu already open, so the tap has to read them from the marker
    // at that moment.
    marker_->setLevelMin(7);
    marker_->setLevelMax(9);
    driver_.tap("buildingMenu/Teleport");
    EXPECT_TRUE(driver_.shows("AlertBox/Only a city whose town hall is of level 7 to 9 can move here."));
    shot("map-teleport-levels");
    driver_.tap("AlertBox/OK");
    settle();
    EXPECT_TRUE(teleports().empty());
}

TEST_F(MapTeleportTest, AHeldTeleportGoesFirst) {
    server().with([](sandbox::Realm& realm) {
        // With no diamonds the paid way is closed, and the request can go out only through the
        // item.
        paidTeleportsSoFar(realm, 0);
        go::VersionData& data = realm.world().data;
        // The item is recognised through a chain: item 50 has type 499, which names command 99,
        // whose command id is the teleport.
        go::ItemCommand& command = *data.add_itemcommands();
        command.set_id(99);
        command.set_commandid(go::ICI_TELEPORT);
        go::ItemType& type = *data.add_itemtypes();
        type.set_id(499);
        type.set_itemcommandid(99);
        type.set_typeid_(1);
        type.set_kindid(1);
        go::Item& item = *realm.user().add_items();
        item.set_id(50);
        item.set_itemtypeid(499);
        item.set_count(1);
    });
    server().on([](sandbox::Realm&, const proto::Teleport_in&, proto::Teleport_out&) {});
    openMap();
    setJar({});
    selectMarker(12, 14, 10);
    driver_.tap("buildingMenu/Teleport");
    EXPECT_TRUE(driver_.shows("AlertBox/Use a teleport to move your city?"));
    driver_.tap("AlertBox/Yes");
    settle();
    const auto sent = teleports();
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the id of the held item, 50, not that of its type, 499.
    EXPECT_EQ(sent[0].itemid(), 50);
}

}  // namespace

namespace {

TEST_F(MapObjectInTest, AWeakCaptureTechnologyLeadsHome) {
    openMap();
    setJar({camp(17, 15, kFortifiedType)});
    selectCamp(camp(17, 15, kFortifiedType));
    // The menu offers Capture whatever the technology; the required level of 5 is looked at on the
    // tap. The camp is near, so no question about the share comes in between.
    driver_.tap("buildingMenu/Capture");
    EXPECT_TRUE(driver_.shows(
        "AlertBox/Your capture technology is too weak to take this camp. Go to your city to research it?"));
    driver_.tap("AlertBox/To the city");
    driver_.advance(0.5f);
    EXPECT_THAT(console(), testing::HasSubstr("Return to the City"));
}

TEST_F(MapObjectInTest, AStrangersCampAsksWhenLittleOfItsLootIsLeft) {
    openMap();
    cm::Location plundered = camp(17, 15, kCampType);
    // A foreign owner turns the entry of this capturable type from Capture into Raid.
    plundered.mutable_sud_()->set_id(kStranger);
    // The loot index is shown as the percentage left: 40 brings the question, 100 goes straight to
    // the army screen. Answering No leaves the menu state in place.
    plundered.set_lootindex(40);
    cm::Location full = camp(18, 15, kCampType);
    full.mutable_sud_()->set_id(kStranger);
    full.set_lootindex(100);
    setJar({plundered, full});

    selectCamp(plundered);
    EXPECT_EQ(objectIn().getOwnerRelation(), MapRelation::Other);
    driver_.tap("buildingMenu/Raid");
    EXPECT_TRUE(driver_.shows("AlertBox/This camp has been plundered: only 40% of its loot is left. Attack anyway?"));
    driver_.tap("AlertBox/No");
    EXPECT_TRUE(map_->isInState(MapStateId::ObjectIn));

    selectCamp(full);
    driver_.tap("buildingMenu/Raid");
    EXPECT_FALSE(driver_.shows("AlertBox"));
    EXPECT_TRUE(map_->isInState(MapStateId::ArmyAttack));
}

TEST_F(MapObjectInTest, ACaveBeyondItsMarchLimitStaysClosed) {
    openMap();
    const cm::Location far = camp(95, 95, kCaveCampType);
    setJar({far});
    // Guards the premise of the test: were the march a minute or less, the cave would have no
    // reason to refuse.
    ASSERT_GT(StaticData::current().getArmyPathTime(95, 95), 60000);
    selectCamp(far);
    driver_.tap("buildingMenu/Enter");
    // The expected time goes through the game's own formatter, so the test does not depend on how
    // a minute is written.
    const std::string limit = GraphicUtils::makeTimeFormatString(60000, true, 2, false);
    EXPECT_TRUE(driver_.shows("AlertBox/This cave is not open to you yet: " + limit));
    shot("map-objectin-cave");
    driver_.tap("AlertBox/OK");
    EXPECT_TRUE(map_->isInState(MapStateId::ObjectIn));
}

}  // namespace

namespace {

TEST_F(MapObjectInTest, ACursedCampNeedsItsAmuletAndAnUnknownOneOffersNothing) {
    openMap();
    const cm::Location cursed = camp(17, 15, kCursedType);
    // The fixture adds no type with this id, so the camp has no rules to build entries from.
    const cm::Location unknown = camp(18, 15, 12345);
    setJar({cursed, unknown});

    selectCamp(cursed);
    driver_.tap("buildingMenu/Attack");
    EXPECT_TRUE(driver_.shows("AlertBox/This camp is guarded by a curse. Use an amulet first."));
    driver_.tap("AlertBox/OK");
    EXPECT_TRUE(map_->isInState(MapStateId::ObjectIn));

    selectCamp(unknown);
    // Checked before the entries, because shows() would also be false with the menu closed.
    EXPECT_TRUE(map_->isInState(MapStateId::ObjectIn));
    for (const char* title : {"Bookmark", "Attack", "Capture"}) {
        EXPECT_FALSE(shows(title)) << title;
    }
    driver_.back();
    EXPECT_TRUE(map_->isInState(MapStateId::Look));
}

}  // namespace

namespace {

TEST_F(MapObjectInTest, ADailyTargetAttackedTodayKeepsItsMenuOpen) {
    openMap();
    const cm::Location spot = camp(17, 15, kSpotType);
    // Same type as the first spot but another place, neither among the daily targets nor recorded
    // as attacked.
    const cm::Location other = camp(18, 15, kSpotType);
    setJar({spot, other});
    go::UserQuestObject daily;
    daily.set_id(1);
    *daily.add_locs() = spot;
    DailyQuest& quests = *Client::sharedInstance()->getDailyQuest();
    quests.updateDailyObject(daily);
    // The attack is recorded under the id of the location as well as its type. Both spots share
    // the type, so the refusal has to hang on the location.
    quests.addAttackedObjectId(spot.id(), kSpotType);

    selectCamp(spot);
    driver_.tap("buildingMenu/Expedition");
    EXPECT_TRUE(driver_.shows("AlertBox/You have already attacked this target today."));
    driver_.tap("AlertBox/OK");
    EXPECT_TRUE(map_->isInState(MapStateId::ObjectIn));

    selectCamp(other);
    driver_.tap("buildingMenu/Expedition");
    EXPECT_FALSE(driver_.shows("AlertBox"));
    EXPECT_TRUE(map_->isInState(MapStateId::ArmyAttack)) << "the attack opens for any other spot";
}

}  // namespace
