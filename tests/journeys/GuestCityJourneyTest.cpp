/*
 * Follows a visit to a neighbour's city: from the map to the guest view, then scouting, attacking,
 * capturing or going home. Most tests start with lookAtGrimwald, which takes the whole way there
 * and returns the live guest view; changes to the sandbox must be made before it, so that the city
 * arrives with them. Later steps are checked by the requests the sandbox received, by the client's
 * model and by boxes measured on screen. Several tests look only at layout: what is drawn over
 * what, and what a window covers.
 */
#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "map_command.pb.h"

#include "engine/control/Button.h"
#include "engine/control/TableView.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tintable.h"
#include "engine/text/Label.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "sandbox/Realm.h"
#include "sandbox/features/People.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/ArmyViewUnit.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewColumnCell.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/guest/GuestCityView.h"
#include "screens/map/MapView.h"
#include "screens/map/coordinates/CoordInputView.h"
#include "screens/map/location/MapLocationView.h"
#include "support/Drawn.h"
#include "support/Gestures.h"
#include "support/JourneyTest.h"
#include "support/ScreenSize.h"
#include "ui/widget/LayerPanZoom.h"

namespace {

// The user id of the neighbour whose city stands at 7, 5 on the map; the tests also use it to find
// that person in the sandbox.
constexpr int64_t kGrimwald = 109;

/// The visible nodes in the order they are drawn.
void drawOrder(const engine::Node& node, std::vector<const engine::Node*>& order) {
    // A hidden node is left out with everything below it. A parent comes before its children, so a
    // node and its visible descendants form one unbroken run in the list, and a later entry is
    // drawn over an earlier one.
    if (!node.isVisible()) {
        return;
    }
    order.push_back(&node);
    for (const engine::Node* child : node.children()) {
        drawOrder(*child, order);
    }
}

bool isWithin(const engine::Node* node, const engine::Node& ancestor) {
    // Climbs through the parents until it meets the ancestor or runs out of them. A node counts as
    // within itself, and null gives false.
    return node && (node == &ancestor || isWithin(node->parent(), ancestor));
}

/// A new player looks at a neighbour's city from the map, scouts it, buys its columns and goes back.
class GuestCityJourney : public JourneyTest {
protected:
    void awaitMap() {
        // A running map is not enough: the objects come later, and a tap on a city needs them in
        // the list. The null check stands first because there may be no current map yet.
        driver_.waitUntil([] {
            const MapView* map = MapView::current();
            return map && map->isRunning() && map->getObjectLayer() != nullptr && !map->getObjectList().empty();
        });
        settle();
        driver_.advance(0.5f);
    }

    // Types the place into the coordinate window instead of dragging the map, then waits for the
    // objects again, as the map has moved elsewhere.
    void goTo(int x, int y) {
        driver_.tap("coordButton");
        auto& window = driver_.wait<CoordInputView>("CoordInputView");
        driver_.tap(*window.getXinput());
        driver_.type(std::to_string(x));
        driver_.tap(*window.getYinput());
        driver_.type(std::to_string(y));
        driver_.tap("goButton");
        awaitMap();
    }

    void tapCity(int x, int y) {
        MapLocationView* found = mapWays::nodeAt(x, y);
        ASSERT_TRUE(found);
        mapWays::tapNode(driver_, *found);
    }

    // The reference is good only while the guest view is on screen; after a step to the map or
    // home it must not be used.
    GuestCityView& lookAtGrimwald() {
        enterCity();
        driver_.tap("mapButton");
        awaitMap();
        goTo(7, 5);
        tapCity(7, 5);
        driver_.tap("buildingMenu/View");
        // Waits for the city's data as well as for the running scene, since the view can be
        // current before its city has loaded.
        driver_.waitUntil([] {
            const GuestCityView* guest = GuestCityView::current();
            return guest && guest->isRunning() && guest->isCityLoaded();
        });
        settle();
        driver_.advance(0.5f);
        return *GuestCityView::current();
    }

    // Counts only direct children of the object layer, adding 1 for each that is a building view
    // and 0 for anything else.
    static int buildingViews(const GuestCityView& guest) {
        int count = 0;
        for (engine::Node* child : guest.getObjectLayer()->children()) {
            count += dynamic_cast<CityBuildingView*>(child) != nullptr;
        }
        return count;
    }
};

TEST_F(GuestCityJourney, LookingAtANeighbourShowsTheCityAndBuyingItsColumnsOpensThem) {
    GuestCityView& guest = lookAtGrimwald();
    const auto asked = server().received<proto::GetGuestCity_in>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].x(), 7);
    EXPECT_EQ(asked[0].y(), 5);
    EXPECT_EQ(guest.getCity().sud().id(), kGrimwald);
    EXPECT_GT(buildingViews(guest), 3);
    EXPECT_TRUE(driver_.shows("enemyUserPanel/Grimwald"));
    EXPECT_TRUE(driver_.shows("defenceLayer"));
    shot("guest-city");

    // What the server lets be seen shows on arrival; the rest is for sale.
    for (int index = 0; index < GuestCityView::kColumns; ++index) {
        EXPECT_TRUE(guest.getColumnCell(index)->isQuestionShown()) << index;
    }
    // The balance is read before the purchase and must cover the price of 10, or the comparison
    // after it would prove nothing.
    const int64_t diamonds = Client::sharedInstance()->getUser().diamonds();
    ASSERT_GE(diamonds, 10);
    driver_.tap("scoutButton");
    driver_.wait("AlertBox");
    // The scout button only asks; the request may go out after Yes and not before.
    EXPECT_TRUE(server().received<proto::BuyColumn_in>().empty());
    shot("guest-city-scout");
    driver_.tap("AlertBox/Yes");
    settle();
    const auto bought = server().received<proto::BuyColumn_in>();
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].userid(), kGrimwald);
    // The two ids belong to different sides: the user is the neighbour who is scouted, while the
    // city is the visitor's own current one.
    EXPECT_EQ(bought[0].cityid(), Client::sharedInstance()->getCurCityID());
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), diamonds - 10);
    EXPECT_FALSE(driver_.shows("scoutButton"));
    int open = 0;
    for (int index = 0; index < GuestCityView::kColumns; ++index) {
        const ArmyViewColumnCell& cell = *guest.getColumnCell(index);
        EXPECT_FALSE(cell.isQuestionShown()) << index;
        // After the purchase no column keeps its question mark, but a column may still be empty.
        // Only those with a cell id above 0 count as garrisoned, and at least one must be.
        open += cell.getCellId() > 0;
    }
    EXPECT_GT(open, 0);
    shot("guest-city-scouted");

    driver_.tap("mapButton");
    awaitMap();
    // With the map back, the newest of these requests names x 0, not the 7 of the visited city.
    EXPECT_EQ(server().received<proto::GetJarData_in>().back().x(), 0);
    driver_.tap("cityButton");
    awaitCity();
    EXPECT_TRUE(cityTakesTouches());
}

/// A small phone of the second week, chosen before the game opens its screen.
struct SmallPhone : ScreenSize {
    SmallPhone() : ScreenSize("1176x664") {}
};
// SmallPhone comes first among the bases, so its size is set before the JourneyTest part is built.
class SmallGuestCityJourney : SmallPhone, public GuestCityJourney {};

TEST_F(SmallGuestCityJourney, AnArmyGoesWithoutAQuestionWhenTheOnlyGeneralGuardsTheCity) {
    constexpr int64_t kAldric = 1001;
    // The player's one added general is also set over the defence of the home city, so none is
    // free to lead the attack. This is done before the visit, while the client has yet to enter
    // the city.
    server().with([](sandbox::Realm& realm) {
        auto& aldric = *realm.player().add_generals();
        aldric.set_id(kAldric);
        aldric.set_level(3);
        realm.city().mutable_defencearmy()->set_generalid(kAldric);
    });
    lookAtGrimwald();
    driver_.tap("attackButton");
    auto& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
    for (int column = 1; column <= 3; ++column) {
        mapWays::fillColumn(driver_, window, column, 1);
    }
    driver_.tap("actionButton");
    // Leaves time for an alert to appear; checked straight after the tap, its absence would mean
    // little.
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("AlertBox")) << "no general could go, so there is nothing to go on without";
    settle();
    EXPECT_EQ(server().received<proto::ArmyEdit_in>().size(), 1u);
}

TEST_F(GuestCityJourney, ANeighbourIsAttackedFromTheirCityAndTheArmyMarchesFromTheMap) {
    GuestCityView& guest = lookAtGrimwald();
    driver_.tap("attackButton");
    auto& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
    // The guest view must hold the very window that is on screen, as it is through the guest view
    // that other tests see it closed.
    EXPECT_EQ(guest.getAttackView(), &window);
    EXPECT_TRUE(driver_.shows("ArmyAttackView/Grimwald"));
    EXPECT_TRUE(driver_.shows("ArmyAttackView/X: 0007 Y: 0005"));
    ASSERT_FALSE(window.getTable()->getCellsInfos().empty());
    // One of each kind in the second, third and fourth columns, as a player of a small hall must send, within the
    // limit of that hall.
    for (int column = 1; column <= 3; ++column) {
        mapWays::fillColumn(driver_, window, column, 1);
    }
    EXPECT_TRUE(window.getActionButton()->isEnabled());
    shot("guest-city-attack");
    driver_.tap("actionButton");
    // The alert may or may not come here, so it is answered only if shown. Either way exactly one
    // army must reach the server.
    if (driver_.shows("AlertBox")) {
        driver_.tap("AlertBox/Yes");
    }
    settle();
    const auto sent = server().received<proto::ArmyEdit_in>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].army().targetdata().wx(), 7);
    EXPECT_EQ(sent[0].army().targetdata().wy(), 5);
    EXPECT_EQ(sent[0].army().targetdata().attacktype(), cm::AT_RESOURCES);
    EXPECT_EQ(sent[0].army().targetdata().towertypeid(), 0);

    // Sent, the window takes the visitor to the map, where the march shows.
    awaitMap();
    // The guest view is gone by now, so the reference taken at the start of the test is no longer
    // valid.
    EXPECT_FALSE(GuestCityView::current());
    const auto& marches = Client::sharedInstance()->getCurCity()->getArmyAttack();
    // Looks for a march aimed at 7, 5 among all the attacks of the player's city, without relying
    // on its place in the list.
    EXPECT_TRUE(std::any_of(marches.begin(), marches.end(), [](const mclient::Army* army) {
        return army->getTarget().wx == 7 && army->getTarget().wy == 5;
    }));
}

TEST_F(GuestCityJourney, NoTapFallsThroughTheAttackWindowOntoTheCityUnderIt) {
    GuestCityView& guest = lookAtGrimwald();
    // Scouting comes first so that the columns under the window are open.
    driver_.tap("scoutButton");
    driver_.tap("AlertBox/Yes");
    settle();
    driver_.tap("attackButton");
    auto& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
    shot("guest-city-attack-over-columns");
    const engine::Rect frame = driver_.find("ArmyAttackView/textureWindow")->worldBoundingBox();

    // Every control of the city that the window covers: the column tiles, the defence slots, the statistics.
    std::vector<engine::Control*> covered;
    std::function<void(engine::Node&)> collect = [&](engine::Node& node) {
        // Skips the attack window with all its children, whose controls are meant to take touches,
        // and skips hidden branches. What remains are the city's own visible controls whose centre
        // lies inside the window's frame.
        if (&node == &window || !node.isVisible()) {
            return;
        }
        auto* control = dynamic_cast<engine::Control*>(&node);
        if (control && frame.contains(node.worldBoundingBox().center())) {
            covered.push_back(control);
        }
        for (engine::Node* child : node.children()) {
            collect(*child);
        }
    };
    collect(guest);
    // Without this check the loop below could pass by having nothing to press.
    ASSERT_FALSE(covered.empty());
    for (engine::Control* control : covered) {
        // Only puts the finger down. The followers are copied while the touch is still held, and
        // then it is cancelled, so that no control acts on it and the next press starts from
        // nothing. The covered control must not be among the followers.
        gestures::press(control->worldBoundingBox().center());
        const auto followers = engine::TouchDispatcher::instance().followers();
        engine::TouchDispatcher::instance().cancelTouches();
        EXPECT_EQ(std::count(followers.begin(), followers.end(), control), 0) << control->name();
    }
    EXPECT_FALSE(driver_.shows("UnitInfoView"));

    // The player's own unit cards take their taps, and the window closes at the first tap on its close button.
    for (size_t index = 0; index < window.getTable()->getCellsInfos().size(); ++index) {
        // A tap on a unit card must stay with the card: if it opened the unit's information, it
        // would have gone to something else.
        driver_.tap(*window.getTable()->getTableView()->cellAtIndex(index));
        EXPECT_FALSE(driver_.shows("UnitInfoView")) << index;
    }
    driver_.tap("ArmyAttackView/closeButton");
    EXPECT_FALSE(guest.getAttackView());
    EXPECT_FALSE(driver_.shows("ArmyAttackView"));
}

TEST_F(GuestCityJourney, ADropWithTheAttackWindowOpenEndsInACityThatTakesTouches) {
    lookAtGrimwald();
    // Capturing opens the same kind of window as attacking, so the title text is what tells the
    // two apart.
    driver_.tap("captureButton");
    driver_.wait<ArmyAttackView>("ArmyAttackView");
    EXPECT_TRUE(driver_.shows("ArmyAttackView/Capture the city"));
    dropAndAwaitCity();
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(GuestCityJourney, TheHomeButtonLeadsBackToATouchableCity) {
    lookAtGrimwald();
    // Goes straight home without passing the map, so the wait is for the player's city.
    driver_.tap("homeButton");
    awaitCity();
    EXPECT_TRUE(cityTakesTouches());
    EXPECT_FALSE(GuestCityView::current());
}

TEST_F(GuestCityJourney, AnEmptyColumnSaysSoWhollyOnScreen) {
    // At hall level 1 the last two columns stand empty.
    server().with([](sandbox::Realm& realm) {
        // Changes the neighbour's hall level in the sandbox's list of people, found by user id. It
        // must happen before the visit, because the city's columns depend on it.
        for (cm::Location& person : *sandbox::people(realm).mutable_locations()) {
            if (person.sud_().id() == kGrimwald) {
                person.mutable_sud_()->set_thlevel(1);
            }
        }
    });
    GuestCityView& guest = lookAtGrimwald();
    driver_.tap("scoutButton");
    driver_.tap("AlertBox/Yes");
    settle();
    shot("guest-city-empty-columns");
    int empty = 0;
    for (int index = 0; index < GuestCityView::kColumns; ++index) {
        const ArmyViewColumnCell& cell = *guest.getColumnCell(index);
        for (const engine::Node* child : cell.children()) {
            const auto* label = dynamic_cast<const engine::Label*>(child);
            // Keeps only labels named placeLabel that have text; a garrisoned column may have the
            // label with nothing in it.
            if (!label || child->name() != "placeLabel" || label->text().empty()) {
                continue;
            }
            ++empty;
            EXPECT_EQ(label->text(), "Not garrisoned");
            const engine::Rect box = label->worldBoundingBox();
            EXPECT_GE(box.minY(), 0) << "the place runs off the foot of the screen";
            // The box alone is not enough: text can run past the foot of its box, so the end of
            // the text is measured too.
            EXPECT_GE(label->endOfText().y, 0) << "the place is cut off at the foot of its box";
            // One unit of slack on either side allows for rounding of the boxes.
            EXPECT_GE(box.minX(), cell.worldBoundingBox().minX() - 1);
            EXPECT_LE(box.maxX(), cell.worldBoundingBox().maxX() + 1);
        }
    }
    // Ties the count to hall level 1 and makes sure that the checks inside the loop ran at all.
    EXPECT_EQ(empty, 2);
}

TEST_F(GuestCityJourney, TheVisitorsProfileMenuLiesOverEverythingOfTheCity) {
    lookAtGrimwald();
    driver_.tap("currentUserPanel/infoButton");
    driver_.advance(0.3f);
    const engine::Node* menu = driver_.find("currentUserPanel/BuildingPopupMenuView");
    ASSERT_NE(menu, nullptr);
    shot("guest-city-profile-menu");
    // Taken from the running scene and not from the guest view, so that anything else drawn over
    // the menu is seen as well.
    std::vector<const engine::Node*> order;
    drawOrder(*engine::Director::instance().runningScene(), order);
    const auto first = std::ranges::find(order, menu);
    ASSERT_NE(first, order.end());
    std::vector<const engine::Node*> parts;
    // The menu and its descendants stand together in the drawing order, so the walk can stop at
    // the first node outside the menu. Nodes that are not TintedNode are passed over, here and in
    // the loop below.
    for (auto node = first; node != order.end() && isWithin(*node, *menu); ++node) {
        if (dynamic_cast<const engine::TintedNode*>(*node)) {
            parts.push_back(*node);
        }
    }
    ASSERT_FALSE(parts.empty());
    // Nodes drawn before the menu can't cover it, so the search starts at the menu and skips its
    // own parts.
    for (auto later = first; later != order.end(); ++later) {
        if (isWithin(*later, *menu) || !dynamic_cast<const engine::TintedNode*>(*later)) {
            continue;
        }
        for (const engine::Node* part : parts) {
            const engine::Rect common = part->worldBoundingBox().intersection((*later)->worldBoundingBox());
            // Boxes may touch or overlap by up to 1 in width or height: an overlap of 40 by 0.5
            // passes, one of 40 by 3 fails. The parent can be named without a check, because the
            // scene is the only node without one and it comes first in the order.
            EXPECT_TRUE(common.size.width <= 1 || common.size.height <= 1)
                << "the profile menu lies under " << (*later)->name() << " of " << (*later)->parent()->name();
        }
    }
    // Its lowest button, over the clan panel, takes the tap.
    driver_.tap("BuildingPopupMenuView/Rivalry");
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("currentUserPanel/BuildingPopupMenuView"));
}

TEST_F(GuestCityJourney, TheAttackAndChatWindowsStandWholeUnderBothPlatesAndTheOwnersCounters) {
    lookAtGrimwald();
    const float height = engine::Director::instance().visibleSize().height;
    for (const char* opener : {"attackButton", "chatButton"}) {
        SCOPED_TRACE(opener);
        driver_.tap(opener);
        // The comparison is made through std::string, so it compares the text; two plain character
        // pointers would be compared by address.
        const char* shows = opener == std::string("attackButton") ? "ArmyAttackView" : "ChatView";
        driver_.wait(shows);
        driver_.advance(0.5f);
        shot(std::string("guest-city-") + shows);
        // Measures what is drawn and not the node's own box, for the window and for each plate and
        // counter.
        const engine::Rect window = hudClearance::drawnBox(*driver_.find(shows));
        EXPECT_LE(window.maxY(), height + 0.5f) << "its title on the screen";
        for (const char* part :
             {"currentUserPanel", "enemyUserPanel", "resourceBarGold", "resourceBarWood", "resourceBarOre"}) {
            EXPECT_FALSE(window.intersects(hudClearance::drawnBox(*driver_.find(part)))) << part << " under the window";
        }
        driver_.tap(std::string(shows) + "/closeButton");
        driver_.advance(0.5f);
        // Stops here if the window stayed open, because the next opener would then be tapped with
        // the old window still in the way.
        ASSERT_FALSE(driver_.shows(shows));
    }
}

TEST_F(GuestCityJourney, AVisitLogsNoError) {
    lookAtGrimwald();
    // Searches all that the console holds up to the end of the visit, and prints it whole when an
    // error is found.
    EXPECT_EQ(console().find("ERROR |"), std::string::npos) << console();
}

TEST_F(GuestCityJourney, TheCityItsScoutAndTheAttackWindowKnowEveryTroopAndWallTheyShow) {
    // Hidden columns before the scout, and at hall level 1 two empty ones after it.
    server().with([](sandbox::Realm& realm) {
        for (cm::Location& person : *sandbox::people(realm).mutable_locations()) {
            if (person.sud_().id() == kGrimwald) {
                person.mutable_sud_()->set_thlevel(1);
            }
        }
    });
    GuestCityView& guest = lookAtGrimwald();
    // The attack window is opened twice, once with the columns still hidden and once after the
    // scout, so that both ways of showing the defenders leave their lines in the console.
    driver_.tap("attackButton");
    driver_.wait<ArmyAttackView>("ArmyAttackView");
    driver_.tap("ArmyAttackView/closeButton");
    driver_.tap("scoutButton");
    driver_.tap("AlertBox/Yes");
    settle();
    driver_.tap("attackButton");
    auto& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
    // The city's wall, all twelve pieces of it, stands whole in the target's frame, clear of its name and of the
    // defenders' columns.
    const auto& walls = driver_.wait<engine::Node>("ArmyAttackView/layerWalls");
    // Each piece carries its number as its tag. A set makes the order of the children irrelevant,
    // while a missing number or one outside 1 to 12 still fails.
    std::set<int> pieces;
    for (const engine::Node* piece : walls.children()) {
        pieces.insert(piece->tag());
    }
    EXPECT_EQ(pieces, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    const std::optional<engine::Rect> wall = drawnBox(walls);
    ASSERT_TRUE(wall);
    const engine::Rect frame = driver_.wait<engine::Node>("ArmyAttackView/layerTarget").worldBoundingBox();
    // Two opposite corners inside the frame mean that the whole upright box is inside.
    EXPECT_TRUE(frame.contains(wall->origin) && frame.contains({wall->maxX(), wall->maxY()}));
    for (const char* neighbour : {"pvpLayer", "enemyColumn0"}) {
        const engine::Node& node = driver_.wait<engine::Node>(std::string("ArmyAttackView/") + neighbour);
        // A node that draws nothing has no drawn box, so its own box stands in for it and the wall
        // must still keep clear of that place.
        const engine::Rect box = drawnBox(node).value_or(node.worldBoundingBox());
        EXPECT_FALSE(wall->intersects(box)) << neighbour;
    }
    shot("guest-city-attack-walls");
    // Puts the player's own troops into a column too, so that their names are also looked up
    // before the console is read.
    mapWays::fillColumn(driver_, window, 1, 1);
    driver_.advance(1);
    driver_.tap("ArmyAttackView/closeButton");
    EXPECT_FALSE(guest.getAttackView());
    // Collects the offending lines instead of a yes or no, so that a failure prints each one that
    // holds the word.
    std::vector<std::string> undefined;
    std::istringstream lines(console());
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Undefined") != std::string::npos) {
            undefined.push_back(line);
        }
    }
    EXPECT_THAT(undefined, testing::IsEmpty());
}

}  // namespace
