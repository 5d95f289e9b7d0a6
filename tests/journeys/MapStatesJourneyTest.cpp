/*
 * Plays the world map's states against the sandbox server: typed coordinates, city menus, the
 * revenge book, moving the city, and a distant camp's attack warning. Tests act through taps and
 * typing, then compare what the screen shows with the requests the server received and the
 * client's model. The first fixture wraps the shared map helpers; the teleport fixtures build on
 * it with a prepared purse and a known free point. Server data that the game must start with is
 * arranged before the map is opened, while refusals and later losses are set up afterwards, just
 * before the move is asked for.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "map_command.pb.h"
#include "postoffice_command.pb.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "journeys/MapWays.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/map/MapJar.h"
#include "screens/city/CityView.h"
#include "screens/map/MapView.h"
#include "screens/map/coordinates/CoordInputView.h"
#include "screens/map/location/MapLocationView.h"
#include "screens/map/teleport/MapTeleportView.h"
#include "support/JourneyTest.h"

namespace {

using testing::Contains;
using testing::Not;

/// The world map as a new player meets it: the coordinates, a stranger's city, the own city, a free point and a camp.
class MapStatesJourney : public JourneyTest {
protected:
    MapView& awaitMap() { return mapWays::awaitMap(game_); }

    MapView& openMap() {
        enterCity();
        return mapWays::openMap(game_);
    }

    void typeCell(const std::string& x, const std::string& y) { mapWays::typeCell(driver_, x, y); }
    MapView& goTo(int x, int y) { return mapWays::goTo(game_, x, y); }
    void tapNode(MapLocationView& node) { mapWays::tapNode(driver_, node); }
    static MapLocationView* nodeAt(int x, int y) { return mapWays::nodeAt(x, y); }

    // Keeps the order in which the server received the requests, so back() is the latest jar asked
    // for. The callers read it after the map has come up, when at least one request is in.
    std::vector<std::pair<int, int>> jarsAsked() {
        std::vector<std::pair<int, int>> jars;
        for (const auto& request : server().received<proto::GetJarData_in>()) {
            jars.emplace_back(request.x(), request.y());
        }
        return jars;
    }

    // Looks for the text, be it a title or a button, beneath the building menu's node.
    bool menuShows(const std::string& text) { return driver_.shows("buildingMenu/" + text); }
};

}  // namespace

namespace {

TEST_F(MapStatesJourney, TheCoordinatesAskForTheJarOfTheTypedCell) {
    openMap();
    typeCell("99999", "10");
    awaitMap();
    // A jar is ten cells to a side, so jar 999 covers x from 9990 to 9999: the typed 99999 must
    // have been brought into that range. The y of 10 falls in jar 1.
    EXPECT_EQ(jarsAsked().back(), (std::pair{999, 1}));
}

TEST_F(MapStatesJourney, InTeleportModeTheCoordinatesOpenTheMapWithTheTeleportChoice) {
    openMap();
    driver_.tap("coordButton");
    auto& window = driver_.wait<CoordInputView>("CoordInputView");
    // The teleport choice is switched on straight on the open window, before any typing, and the
    // text checked next belongs to that mode.
    window.setShowTeleport(true);
    EXPECT_TRUE(driver_.shows("CoordInputView/Enter the coordinates of a place on the world map."));
    driver_.tap(*window.getXinput());
    driver_.type("47");
    driver_.tap(*window.getYinput());
    driver_.type("23");
    driver_.tap("goButton");
    awaitMap();
    // Cell 47:23 lies in jar 4:2, by whole division by ten.
    EXPECT_EQ(jarsAsked().back(), (std::pair{4, 2}));
    // The alert is dismissed first, so that the back key afterwards acts on the map and not on the
    // alert.
    driver_.tap(driver_.wait("AlertBox/OK"));
    // A map opened with the teleport choice leaves by the back key.
    driver_.back();
    awaitCity();
}

TEST_F(MapStatesJourney, AStrangersCityOffersALookALetterAndABookmarkAndTheOwnOneLeadsHome) {
    openMap();
    goTo(7, 5);
    // The node is looked up after goTo, because nodeAt searches just the objects that the current
    // map holds.
    MapLocationView* stranger = nodeAt(7, 5);
    ASSERT_TRUE(stranger);
    tapNode(*stranger);
    EXPECT_TRUE(MapView::current()->isInState(MapStateId::ObjectIn));
    EXPECT_TRUE(menuShows("Grimwald"));
    for (const char* title : {"View", "Write", "Bookmark"}) {
        EXPECT_TRUE(menuShows(title)) << title;
    }
    shot("map-stranger-menu");

    // 15:15 is the player's own cell here; its menu leads home and must not offer to write a
    // letter.
    goTo(15, 15);
    MapLocationView* home = nodeAt(15, 15);
    ASSERT_TRUE(home);
    tapNode(*home);
    EXPECT_TRUE(MapView::current()->isInState(MapStateId::ObjectIn));
    EXPECT_TRUE(menuShows("Your own city."));
    EXPECT_FALSE(menuShows("Write"));
    driver_.tap("buildingMenu/To the city");
    awaitCity();
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(MapStatesJourney, ARaiderEntersTheRevengeBookFromHisCitysBookmarkAndLeavesItAtOneDelete) {
    // The raid's report leads to the raider's city; the player writes him into the book from there.
    enterCity();
    // The handler is called directly rather than through a tap on its button.
    CityView::current()->onDefeatVictoryButtonPress();
    driver_.wait("PostView");
    settle();
    driver_.tap("revengeButton");
    mapWays::awaitMap(game_);
    MapLocationView* raider = nodeAt(7, 5);
    ASSERT_TRUE(raider);
    tapNode(*raider);
    driver_.tap("buildingMenu/Bookmark");
    settle();
    driver_.advance(0.5f);
    shot("map-revenge-bookmark");
    // The form must come already filled from the tapped city, with the cell 7:5 and its owner's
    // name; the test types nothing itself.
    EXPECT_TRUE(driver_.shows("PostView/revengeXinputLayer/7"));
    EXPECT_TRUE(driver_.shows("PostView/revengeYinputLayer/5"));
    EXPECT_TRUE(driver_.shows("PostView/revengeTextinputLayer/Grimwald"));
    driver_.tap("addRevengeButton");
    settle();
    driver_.advance(0.3f);
    // One tap must send one update; a doubled request would fail here.
    ASSERT_EQ(server().received<proto::RevengeBookUpdate_in>().size(), 1u);
    // The book's row pads coordinates to four digits, so 7 reads 0007. The same text serves below
    // to show that the row is gone.
    EXPECT_TRUE(driver_.shows("x: 0007 y: 0005"));

    // A single tap must delete the entry, with no question in between.
    driver_.tap("PostViewRevengeCell/deleteButton");
    settle();
    driver_.advance(0.3f);
    EXPECT_EQ(server().received<proto::RevengeBookDelete_in>().size(), 1u);
    EXPECT_FALSE(driver_.shows("x: 0007 y: 0005"));
}

}  // namespace

namespace {

/// Away from the edges of the jar, which the camera cannot bring to the middle of the screen.
constexpr std::pair<int, int> kInnerPoint{14, 13};
constexpr int64_t kWaystoneType = 423;
constexpr int64_t kPortalType = 424;

// Moves of the city to a chosen free point, paid in diamonds or with an item from the bag. A test
// that calls arrange does so before openMap; one that does not keeps the sandbox's own bag.
class MapTeleportJourney : public MapStatesJourney {
protected:
    /// Three teleports to chosen places so far: the tenth of the zone's price doubles three times.
    void arrange(int diamonds) {
        server().with([diamonds](sandbox::Realm& realm) {
            realm.user().set_diamonds(diamonds);
            // The bag is emptied so that the price is asked in diamonds; with a waystone in it,
            // the question offers the item instead.
            realm.user().clear_items();
            // With the count at 3 the price is 80: a tenth of 10 doubles to 20, 40 and 80. The
            // tests below rely on that figure.
            realm.country().mutable_teleportdata()->set_nonrandomteleportcounter(3);
        });
    }

    /// A free point of the home jar.
    MapTeleportView& firstMarker() {
        const auto& markers = MapView::current()->getTeleportViews();
        const auto found = std::find_if(markers.begin(), markers.end(), [](const auto& marker) {
            return marker->getX() == kInnerPoint.first && marker->getY() == kInnerPoint.second;
        });
        // A method that returns a value cannot use ASSERT, so a missing point is recorded as a
        // failure and the first marker is returned to give the caller a valid reference.
        EXPECT_NE(found, markers.end());
        return found == markers.end() ? *markers.front() : **found;
    }

    // Ends with the question open and unanswered; the caller decides whether to tap Yes.
    void askPrice(MapTeleportView& marker) {
        tapNode(marker);
        driver_.tap("buildingMenu/Teleport");
    }
    /// Asks the price at the first free point again: a refusal leaves its menu in sight, whose Teleport asks.
    void askAgain() {
        if (menuShows("Teleport")) {
            driver_.tap("buildingMenu/Teleport");
        } else {
            askPrice(firstMarker());
        }
    }
};

TEST_F(MapTeleportJourney, AFreePointAsksEightyDiamondsAndMovesTheCityThere) {
    arrange(500);
    openMap();
    MapTeleportView& marker = firstMarker();
    // The cell is copied before the move, since the map is shown anew afterwards and the marker's
    // reference should not be relied on then.
    const int x = marker.getX();
    const int y = marker.getY();
    askPrice(marker);
    EXPECT_TRUE(driver_.shows("AlertBox/Move your city to a new place?"));
    EXPECT_TRUE(driver_.shows("AlertBox/80"));
    shot("map-teleport");
    driver_.tap("AlertBox/Yes");
    awaitMap();
    const auto sent = server().received<proto::Teleport_in>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::pair(sent[0].x(), sent[0].y()), std::pair(x, y));
    // Cell 14:13 lies in jar 1:1, so the map must reopen on the jar of the new place.
    EXPECT_EQ(jarsAsked().back(), std::pair(x / 10, y / 10));
    const City& city = *Client::sharedInstance()->getCurCity();
    EXPECT_EQ(std::pair(city.getX(), city.getY()), std::pair(x, y));
    // 500 less the price of 80.
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), 420);
    EXPECT_TRUE(nodeAt(x, y));
}

TEST_F(MapTeleportJourney, TheItemThatTheQuestionShowsIsTheOneThatIsSpent) {
    // The bag holds a waystone, which moves the city to a chosen place, and a portal, which moves it to one of chance.
    const auto held = [] {
        // Adds up counts by item type, so several stacks of one type make one figure. It reads the
        // client's inventory, not the server's.
        std::map<int64_t, int> counts;
        for (const auto& [id, item] : Client::sharedInstance()->getInventory()->getItems()) {
            counts[item->getTypeId()] += item->getCount();
        }
        return counts;
    };
    openMap();
    const auto before = held();
    ASSERT_GT(before.at(kWaystoneType), 0);
    ASSERT_GT(before.at(kPortalType), 0);
    askPrice(firstMarker());
    engine::Node& question = *driver_.find("AlertBox");
    shot("map-teleport-item");
    // A picture as the atlas holds it: its texture and the rectangle in it.
    std::vector<std::pair<engine::Texture*, engine::Rect>> pictures;
    // A lambda cannot name itself, so it is handed in as its first argument to recurse. Hidden
    // sprites are left out, but their children are still visited.
    const auto collect = [&](const auto& self, const engine::Node& node) -> void {
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node); sprite && sprite->isVisible()) {
            pictures.emplace_back(sprite->frame()->texture(), sprite->frame()->rect());
        }
        for (const engine::Node* child : node.children()) {
            self(self, *child);
        }
    };
    collect(collect, question);
    const auto picture = [](const std::string& name) {
        const engine::SpriteFrame& frame = *ContentManager::current().spriteFrame(name);
        return std::pair(frame.texture(), frame.rect());
    };
    // Pictures are compared by texture and rectangle, which tell two frames of the same atlas
    // apart. The waystone must be there and both portal pictures absent, as the server is to spend
    // the waystone.
    EXPECT_THAT(pictures, Contains(picture("item_waystone_small.png")));
    EXPECT_THAT(pictures, Not(Contains(picture("item_portal_small.png"))));
    EXPECT_THAT(pictures, Not(Contains(picture("icon_portal.png"))));
    EXPECT_TRUE(driver_.shows("AlertBox/1"));

    driver_.tap("AlertBox/Yes");
    awaitMap();
    ASSERT_EQ(server().received<proto::Teleport_in>().size(), 1u);
    // Not const, because operator[] is used on it: if the last waystone was spent and its type is
    // gone from the bag, the count reads as zero where at() would throw.
    auto after = held();
    EXPECT_EQ(after[kWaystoneType], before.at(kWaystoneType) - 1);
    EXPECT_EQ(after[kPortalType], before.at(kPortalType));
}

// One diamond below the price of 80. The first Yes accepts the move, the second answers the box
// that follows and leads to the shop, and no teleport request may have gone out.
TEST_F(MapTeleportJourney, SeventyNineDiamondsLeadToTheBank) {
    arrange(79);
    openMap();
    askPrice(firstMarker());
    driver_.tap("AlertBox/Yes");
    driver_.tap("AlertBox/Yes");
    driver_.wait("ShopWindow");
    EXPECT_TRUE(server().received<proto::Teleport_in>().empty());
}

/// On a wide phone, where the raid that refuses the move is met.
class MapTeleportOnAWidePhone : public MapTeleportJourney {
protected:
    // Runs after the base fixtures are constructed but before the test's body, so the city and the
    // map open at this size.
    MapTeleportOnAWidePhone() { engine::Director::instance().setFrameSize({1640, 720}); }
};

TEST_F(MapTeleportOnAWidePhone, AMoveThatARaidOnItsWayRefusesSaysSoAndCostsNothing) {
    arrange(500);
    openMap();
    // The refusal is set after the map is open and before the question is answered.
    server().refuse(proto::Teleport, cm::UNDER_ATTACK);
    askPrice(firstMarker());
    driver_.tap("AlertBox/Yes");
    settle();
    EXPECT_TRUE(
        driver_.shows("AlertBox/An enemy army is on its way to your city, and the city cannot move before the "
                      "fight. Stay and defend it?"));
    // The message for a taken place must not stand in for the one about the raid.
    EXPECT_FALSE(driver_.shows("AlertBox/That place is taken. Choose another one?"));
    shot("map-teleport-raid");
    driver_.tap("AlertBox/Yes");
    settle();
    EXPECT_FALSE(driver_.shows("AlertBox"));
    EXPECT_TRUE(driver_.shows("ArmyDefenceView")) << "staying to defend the city leads to its garrison";
    // The full 500 remains, so the refused move took none of the 80.
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), 500);
}

TEST_F(MapTeleportOnAWidePhone, AMoveThatTheServerRefusesSaysWhyAndItsAnswerSendsNothingThatWouldBeRefusedAgain) {
    // Each refusal of a move to a chosen place, as the server gives it, and what the player reads of it.
    const std::pair<cm::ErrorCodes, std::string> refusals[] = {
        {cm::WRONG_TARGET_LOCATION, "That place cannot take your city. Choose another one."},
        {cm::THLEVELERROR, "Your town hall is not of the levels that the land there takes. Choose land for its level."},
        {cm::LOWDIAMONDS, "Not enough diamonds"},
    };
    arrange(500);
    openMap();
    // Counts the teleport requests expected so far, across all refusals, since the server's list
    // is not emptied between them.
    size_t asked = 0;
    for (const auto& [code, words] : refusals) {
        SCOPED_TRACE(words);
        server().refuse(proto::Teleport, code);
        askAgain();
        driver_.tap("AlertBox/Yes");
        settle();
        // The count is raised within the comparison: the first refusal expects 1 request, the
        // second 2, the third 3. Exactly one must go out for each Yes.
        ASSERT_EQ(server().received<proto::Teleport_in>().size(), ++asked);
        EXPECT_TRUE(driver_.shows("AlertBox/" + words)) << driver_.dump();
        // This text speaks of a search for any free place, which does not fit a move to a chosen
        // one.
        EXPECT_FALSE(driver_.shows("AlertBox/No free place was found for your city. Try again?"));
        if (code == cm::WRONG_TARGET_LOCATION) {
            shot("map-teleport-place-refused");
        }
        // The box about diamonds is closed by its close button, because its Yes leads to the shop,
        // as the end of the test shows.
        driver_.tap(code == cm::LOWDIAMONDS ? "AlertBox/closeButton" : "AlertBox/OK");
        settle();
        EXPECT_FALSE(driver_.shows("AlertBox"));
        EXPECT_EQ(server().received<proto::Teleport_in>().size(), asked) << "the answer asks for nothing more";
    }
    // Diamonds short at the server lead to the bank.
    server().refuse(proto::Teleport, cm::LOWDIAMONDS);
    askAgain();
    // The first Yes sends the move, which is refused; the second, below, accepts the way to the
    // shop. That makes four requests in all, one more than the three counted in the loop.
    driver_.tap("AlertBox/Yes");
    settle();
    driver_.tap("AlertBox/Yes");
    driver_.wait("ShopWindow");
    EXPECT_EQ(server().received<proto::Teleport_in>().size(), asked + 1);
}

TEST_F(MapTeleportOnAWidePhone, AMoveRefusedForAWaystoneThatIsGoneSaysSo) {
    // The map is opened before the server's bag changes, so the client still believes it holds the
    // waystone. In the other order the game would start without it and not offer it.
    openMap();
    // Spent on another phone: the server has it no more.
    server().with([](sandbox::Realm& realm) {
        auto& items = *realm.user().mutable_items();
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const go::Item& item) { return item.itemtypeid() == kWaystoneType; }),
                    items.end());
    });
    askPrice(firstMarker());
    driver_.tap("AlertBox/Yes");
    settle();
    ASSERT_EQ(server().received<proto::Teleport_in>().size(), 1u);
    // The request must name an item: that shows the move was to be paid from the bag and not in
    // diamonds.
    EXPECT_TRUE(server().received<proto::Teleport_in>()[0].has_itemid());
    EXPECT_TRUE(driver_.shows("AlertBox/The teleport that was to move your city is no longer in your bag."))
        << driver_.dump();
    shot("map-teleport-item-gone");
}

// The camp's x of 45 is in jar 4 and the home city's 15 in jar 1, three jars apart, while both
// share y 15. At that distance the warning must name a 90% share.
TEST_F(MapStatesJourney, ACampThreeJarsAwayIsTakenWithNineTenths) {
    openMap();
    goTo(45, 15);
    MapLocationView* camp = nodeAt(45, 15);
    ASSERT_TRUE(camp);
    tapNode(*camp);
    driver_.tap("buildingMenu/Capture");
    EXPECT_TRUE(
        driver_.shows("AlertBox/This camp lies far from your city: you will capture only 90% of it. Attack anyway?"));
    shot("map-camp-share");
}

}  // namespace
