/*
 * Follows action links written as markup, such as [action=UpgradeBuilding, spec=1700, level=3],
 * and checks the city state, window, alert or arrow that each one leads to. The fixture puts a
 * second barracks and an altar into the sandbox realm before a test enters the city, so the first
 * load already holds them. Most links go through follow(), which parses the markup, executes the
 * action and lets enough time pass for the link to run. The tests about waiting and replacement
 * hand their actions straight to the scene's CityStateInterfaceAction instead, because they need
 * to look at the game while a link is still pending.
 */
#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/InterfaceAction.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/Settings.h"
#include "screens/actionlink/CityStateInterfaceAction.h"
#include "screens/altar/AltarView.h"
#include "screens/altar/CityStateAltar.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/army/defence/CityStateArmyDefence.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/finder/TargetFindView.h"
#include "screens/knowledge/CityStateKnowledge.h"
#include "screens/knowledge/KnoweledgeTableCell.h"
#include "screens/knowledge/KnoweledgeView.h"
#include "screens/map/MapView.h"
#include "support/JourneyTest.h"

namespace {

// The fixture does not add this barracks: it comes with the realm. Together with kBigBarracks it
// gives the links two buildings of type 1700 to choose between.
constexpr int kBarracks = 1;
constexpr int kBigBarracks = 101;
constexpr int64_t kBarracksType = 1700;
constexpr int kOreMine = 7;
constexpr int kAltar = 100;
constexpr int64_t kAltarType = 12584;
constexpr int64_t kSteel = 201;

// Appends to the realm's own list and returns the message in place, so a change through the
// reference is a change of the realm. Called before enterCity(), it needs no reconnect for the
// client to see the building.
go::Building& addBuilding(sandbox::Realm& realm, int id, int64_t type, int level, int x, int y) {
    go::Building& building = *realm.city().add_building();
    building.set_id(id);
    building.set_cityid(0);
    building.set_buildingtypeid(type);
    building.set_level(level);
    building.set_x(x);
    building.set_y(y);
    return building;
}

// Searches depth first and returns the first match, or null when there is none. The node passed in
// is not tested itself, only what lies below it.
template <class View>
View* findIn(engine::Node& node) {
    for (const auto& child : node.children()) {
        if (auto* view = dynamic_cast<View*>(child.get())) {
            return view;
        }
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct second child.
        if (View* found = findIn<View>(*child)) {
            return found;
        }
    }
    return nullptr;
}

/// The guide arrows that stand among the node's children.
std::vector<engine::Sprite*> arrowsIn(engine::Node& node) {
    // Sprites are recognised by texture and rectangle together, since different pictures can lie
    // on one texture. Only direct children are looked at, so a caller has to pass the very node
    // that the arrow was added to.
    const engine::SpriteFrame* arrow = ContentManager::current().spriteFrameInternal("arrow.png");
    std::vector<engine::Sprite*> found;
    for (const auto& child : node.children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite && sprite->frame()->texture() == arrow->texture() && sprite->frame()->rect() == arrow->rect()) {
            found.push_back(sprite);
        }
    }
    return found;
}

class ActionLinkJourney : public JourneyTest {
protected:
    ActionLinkJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) {
            realm.city().clear_walkers();
            // Level 5 keeps this barracks out of reach of the upgrade links: level=3 has to pass
            // over it to kBarracks, and level=2 finds neither of the two.
            addBuilding(realm, kBigBarracks, kBarracksType, 5, 140, 20);
            addBuilding(realm, kAltar, kAltarType, 1, 140, 28);
        });
    }

    static CityView& scene() { return *CityView::current(); }
    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    static std::shared_ptr<WindowState> topWindow() { return Game::getModel()->getWindowModel()->getTopState(); }

    /// As a quest, a notice or an event does with its link.
    void follow(const std::string& markup) {
        InterfaceAction* action = InterfaceAction::create(markup);
        // A fatal assertion in a helper leaves only the helper, so after unreadable markup the
        // test itself still goes on to its next line.
        ASSERT_TRUE(action) << markup;
        action->execute();
        // The city runs a link after a short wait, which is over within 0.15 s as the replacement
        // test shows, so 0.2 s is enough for it to start. The second advance gives time to what
        // has been opened once settle() returns.
        driver_.advance(0.2f);
        settle();
        driver_.advance(0.2f);
    }

    void closeAlert() {
        driver_.tap("AlertBox/OK");
        driver_.advance(0.2f);
    }
};

TEST_F(ActionLinkJourney, UpgradeOpensTheFirstBuildingBelowTheLevelOrSaysThereIsNone) {
    enterCity();
    follow("[action=UpgradeBuilding, spec=1700, level=3]");
    ASSERT_TRUE(scene().isInState(CityStateId::BuildingInfo));
    // The top window is a pointer that the next lines dereference, so its absence has to end the
    // test here.
    ASSERT_TRUE(topWindow());
    EXPECT_EQ(topWindow()->getType(), WindowState::BUILDING_UPGRADE);
    EXPECT_EQ(topWindow()->getId(), kBarracks);
    shot("link-upgrade");

    // Without a level, the last of the type; removing a building opens the same window.
    follow("[action=RemoveBuilding, spec=1700]");
    EXPECT_EQ(topWindow()->getId(), kBigBarracks);

    // With the window closed by hand first, the Look state expected below means that the link
    // opened nothing.
    driver_.back();
    driver_.advance(0.2f);
    follow("[action=UpgradeBuilding, spec=1700, level=2]");
    EXPECT_TRUE(scene().isInState(CityStateId::Look));
    EXPECT_TRUE(driver_.shows("AlertBox/Nothing to upgrade")) << driver_.dump();
    closeAlert();
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(ActionLinkJourney, KnowledgeOpensItsAcademyAtItsRowWithAnArrowOnLearn) {
    enterCity();
    // The quick help of a first visit would cover the rows.
    Client::sharedInstance()->getClientData().add_helpshaveshown(pb::client::TECHNOLOGY);
    follow("[action=UpgradeTehnology, spec=201]");
    ASSERT_TRUE(scene().isInState(CityStateId::Knowledge));
    KnoweledgeTableCell* row = scene().getStateKnoweledge()->getTable()->getCellById(kSteel);
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->getLearnButton()->isVisible());
    // The arrow hangs directly on the running scene, not on the row or its button, so it is looked
    // for there and its place is compared in world coordinates.
    const std::vector<engine::Sprite*> arrows = arrowsIn(*engine::Director::instance().runningScene());
    ASSERT_EQ(arrows.size(), 1u);
    const engine::Button& learn = *row->getLearnButton();
    // The middle is taken in the button's own space and then converted: a button of 100 by 40
    // gives the local point 50, 20.
    const engine::Point middle = learn.toWorld({learn.contentSize().width / 2, learn.contentSize().height / 2});
    // The arrow may stand up to one button height above or below the middle, which still ties it
    // to this row. Its horizontal place is not checked.
    EXPECT_NEAR(arrows[0]->position().y, middle.y, learn.contentSize().height);
    shot("link-knowledge");

    follow("[action=UpgradeTehnology, spec=999]");
    EXPECT_TRUE(scene().isInState(CityStateId::Look)) << "the academy closes first";
    EXPECT_TRUE(driver_.shows("AlertBox/No academy")) << driver_.dump();
    closeAlert();

    follow("[action=SpeedupTehnology]");
    EXPECT_TRUE(driver_.shows("AlertBox/No research")) << driver_.dump();
}

TEST_F(ActionLinkJourney, SpeedUpPointsAtTheFirstBuildingAtWorkForAWhile) {
    enterCity();
    follow("[action=SpeedupBuilding]");
    EXPECT_TRUE(driver_.shows("AlertBox/No construction")) << driver_.dump();
    EXPECT_TRUE(driver_.shows("AlertBox/Nothing is being built or upgraded."));
    closeAlert();

    // This changes the server's city only. The client goes on with the one it has loaded until
    // dropAndAwaitCity() makes it load the city again.
    server().with([](sandbox::Realm& realm) {
        for (go::Building& building : *realm.city().mutable_building()) {
            if (building.id() == kOreMine) {
                building.set_state(pb::process::BUILDINGUPGRADE);
            }
        }
    });
    dropAndAwaitCity();
    follow("[action=SpeedupBuilding]");
    // The view is fetched after the reload, so that it belongs to the city now shown, and the same
    // view serves both arrow checks.
    CityBuildingView& mine = *city().getBuildingByID(kOreMine)->getBuildingView();
    EXPECT_EQ(arrowsIn(mine).size(), 1u);
    shot("link-speedup-building");
    driver_.advance(3.5f);
    EXPECT_EQ(arrowsIn(mine).size(), 0u) << "the arrow goes after 3 s";
}

TEST_F(ActionLinkJourney, RecipeTabsOpenTheAltarOnTheirTabs) {
    enterCity();
    // The link's tabid is not the window's tab id: tabid 4 leads to tab 1 and tabid 2 to tab 6,
    // while a link without a tabid lands on tab 1.
    const struct {
        const char* link;
        int tab;
    } links[] = {{"[action=ToRecipe, tabid=4]", 1}, {"[action=ToRecipe, tabid=2]", 6}, {"[action=ToRecipe]", 1}};
    for (const auto& link : links) {
        follow(link.link);
        ASSERT_TRUE(scene().isInState(CityStateId::Altar)) << link.link;
        EXPECT_EQ(scene().getStateAltar()->getAltarView()->getCurrentTab(), link.tab) << link.link;
    }
    follow("[action=CraftRecipe, spec=1001]");
    ASSERT_TRUE(scene().isInState(CityStateId::Altar));
    shot("link-craft");
    // The altar is still open from the link before, so the Look state shows both that it was
    // closed and that nothing took its place.
    follow("[action=CraftRecipe, spec=987654]");
    EXPECT_TRUE(scene().isInState(CityStateId::Look)) << "an unknown recipe opens nothing";
    follow("[action=SpeedupCraftRecipe]");
    EXPECT_TRUE(driver_.shows("AlertBox/No crafting")) << driver_.dump();
}

TEST_F(ActionLinkJourney, DefenceShowsTheCityArmy) {
    enterCity();
    // Another army in the window first, which the link must not keep.
    scene().getStateArmyDefence()->init(0, 0, nullptr, -1);
    follow("[action=SetDefence]");
    ASSERT_TRUE(scene().isInState(CityStateId::ArmyDefence));
    auto* window = findIn<ArmyDefenceView>(*scene().getNodeScreenCenter());
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->getDefenceArmy());
    // The pointers are compared, so the window has to hold the city's own defence army and not
    // merely one with the same troops.
    EXPECT_EQ(window->getDefenceArmy(), city().getArmyById(mclient::Army::kDefenceId));
    shot("link-defence");
}

TEST_F(ActionLinkJourney, EachOtherLinkOpensItsPlace) {
    enterCity();
    // Links paired with Look open no city state here. They may answer with an alert instead, which
    // the loop closes before it follows the next link.
    const struct {
        const char* link;
        CityStateId state;
    } links[] = {
        {"[action=BuildBuilding, spec=2786]", CityStateId::Shop},
        {"[action=ToInventory, spec=5]", CityStateId::Inventory},
        {"[action=GetDropThief, tabid=3]", CityStateId::Thief},
        {"[action=GetDropThief]", CityStateId::Look},
        {"[action=HireUnit, spec=3]", CityStateId::Look},
        {"[action=ToClan]", CityStateId::Look},
        {"[action=SpeedupArmy]", CityStateId::Look},
        {"[action=ShowGlory]", CityStateId::Glory},
    };
    for (const auto& link : links) {
        follow(link.link);
        EXPECT_TRUE(scene().isInState(link.state)) << link.link << " " << scene().getCurrentState()->toString();
        if (driver_.shows("AlertBox")) {
            closeAlert();
        }
    }
    // The last link of the table leaves the Glory state open. Starting from Look makes it visible
    // if the cave link changes the state.
    scene().setState(CityStateId::Look);
    // The map's link is only logged in the city.
    scene().getCityStateInterfaceAction()->init(InterfaceAction::create("[action=GetDropCave]"));
    driver_.advance(0.2f);
    EXPECT_TRUE(scene().isInState(CityStateId::Look));

    follow("[action=GetDropThief, tabid=3]");
    auto* finder = findIn<TargetFindView>(*scene().getNodeScreenCenter());
    ASSERT_TRUE(finder);
    EXPECT_EQ(finder->getCurrentTab(), 3);
    follow("[action=SpeedupArmy]");
    EXPECT_TRUE(driver_.shows("AlertBox/No marches")) << driver_.dump();
}

TEST_F(ActionLinkJourney, ALinkThatWaitsIsForgottenWithItsCity) {
    enterCity();
    // The action is handed over without letting time pass, since follow() would already have run
    // it before the map could open.
    scene().getCityStateInterfaceAction()->init(InterfaceAction::create("[action=UpgradeTehnology, spec=202]"));
    // The map takes over before the link's moment: it must not reach into the city that is gone.
    driver_.tap("mapButton");
    driver_.wait<MapView>("MapView");
    // Twice the delay goes well past the moment at which the link would have run.
    driver_.advance(2 * CityStateInterfaceAction::kDelaySeconds);
    settle();
    EXPECT_TRUE(driver_.shows("MapView"));
}

TEST_F(ActionLinkJourney, ASecondLinkReplacesOneThatWaitsAndAnOpenWindowClosesFirst) {
    enterCity();
    scene().setState(CityStateId::Shop);
    driver_.advance(0.2f);
    CityStateInterfaceAction& runner = *scene().getCityStateInterfaceAction();
    // Both actions arrive with no time between them. Had the first one survived, the city would
    // end in the building's window and not in the defence.
    runner.init(InterfaceAction::create("[action=UpgradeBuilding, spec=1700, level=3]"));
    runner.init(InterfaceAction::create("[action=SetDefence]"));
    driver_.advance(0.05f);
    EXPECT_TRUE(scene().isInState(CityStateId::Shop)) << "a link waits a moment";
    // The two steps add up to 0.15 s: the link is still pending at 0.05 s and has run by now.
    driver_.advance(0.1f);
    EXPECT_TRUE(scene().isInState(CityStateId::ArmyDefence));
    EXPECT_FALSE(runner.getPendingAction());

    follow("[action=BuildBuilding, spec=2786]");
    EXPECT_TRUE(scene().isInState(CityStateId::Shop));
    EXPECT_FALSE(findIn<ArmyDefenceView>(*scene().getNodeScreenCenter())) << "the defence window closed first";
    driver_.back();
    driver_.advance(0.2f);
    EXPECT_TRUE(cityTakesTouches());
}

}  // namespace
