/*
 * Taps each link of the steward's letter in a simulated city and checks what it leads to: a city
 * state, a window, a tab, an arrow or an alert. The table kLinks drives both tests, so a new row
 * is tried from the city's mail and from the map's. follow() taps the link and looks for the
 * alert, the test compares the state, and closeAnswer() clears the screen. The rows of a test
 * share one session, so whatever a row leaves open disturbs the next.
 */
#include <algorithm>
#include <functional>
#include <optional>

#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/Settings.h"
#include "screens/altar/AltarView.h"
#include "screens/altar/CityStateAltar.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/finder/TargetFindView.h"
#include "screens/knowledge/CityStateKnowledge.h"
#include "screens/knowledge/KnoweledgeTableCell.h"
#include "screens/knowledge/KnoweledgeView.h"
#include "screens/map/MapStateId.h"
#include "screens/map/MapView.h"
#include "support/JourneyTest.h"

namespace {

// The fixture adds buildings 101 and 100; building 1 has to be in the sample city already, at a
// level below 3, or the first link has nothing to find.
constexpr int kBarracks = 1;
constexpr int kBigBarracks = 101;
constexpr int64_t kBarracksType = 1700;
constexpr int kAltar = 100;
constexpr int64_t kAltarType = 12584;
constexpr int64_t kSteel = 201;

CityView& scene() {
    return *CityView::current();
}

City& city() {
    return *Client::sharedInstance()->getCurCity();
}

// Null when no window is open: the checks assert it before they read a type or an id, and
// closeAnswer() uses it to tell whether there is a window to leave.
std::shared_ptr<WindowState> topWindow() {
    return Game::getModel()->getWindowModel()->getTopState();
}

// Searches depth first and returns the first match, or null. The node passed in is not itself
// tested, and a child is tested before its own subtree.
template <class View>
View* findIn(engine::Node& node) {
    for (const auto& child : node.children()) {
        if (auto* view = dynamic_cast<View*>(child.get())) {
            return view;
        }
        if (View* found = findIn<View>(*child)) {
            return found;
        }
    }
    return nullptr;
}

// Counts direct children only, so the caller must pass the very node that the arrow hangs on.
// Frames are matched by texture and rectangle: sprites cut from one sheet share the texture, and
// the rectangle tells them apart.
size_t arrowsIn(engine::Node& node) {
    const engine::SpriteFrame* arrow = ContentManager::current().spriteFrameInternal("arrow.png");
    size_t found = 0;
    for (const auto& child : node.children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        found += sprite && sprite->frame()->texture() == arrow->texture() && sprite->frame()->rect() == arrow->rect();
    }
    return found;
}

/// A link of the steward's letter, by the text that the player taps, and what the city must show after the tap.
struct Link {
    const char* title;
    CityStateId state;
    /// The alert that says why there is nothing to show, if the link leads nowhere in this city.
    const char* alert = nullptr;
    // Runs after the state comparison. A failed ASSERT inside it returns from the lambda alone, so
    // the test still goes on to close the answer and try the next row.
    std::function<void()> check = [] {};
    /// For a link that runs wherever the player is, what the map shows after it; any other link takes the player from
    /// the map to the city and there does what it does from the city's mail.
    std::optional<MapStateId> onMap = std::nullopt;
};

const Link kLinks[] = {
    {"Barracks below level 3", CityStateId::BuildingInfo, nullptr,
     [] {
         ASSERT_TRUE(topWindow());
         EXPECT_EQ(topWindow()->getType(), WindowState::BUILDING_UPGRADE);
         EXPECT_EQ(topWindow()->getId(), kBarracks) << "the level-2 barracks, not the level-5 one";
     }},
    {"Last barracks", CityStateId::BuildingInfo, nullptr,
     [] {
         ASSERT_TRUE(topWindow());
         // The city state is the same for either barracks, so the id has to tell them apart: 1 is
         // the one below the bound, 101 the one that the fixture adds at level 5.
         EXPECT_EQ(topWindow()->getId(), kBigBarracks);
     }},
    {"New gold mine", CityStateId::Shop},
    {"Hurry the builders", CityStateId::Look, "No construction"},
    {"Learn steel", CityStateId::Knowledge, nullptr,
     [] {
         KnoweledgeTableCell* row = scene().getStateKnoweledge()->getTable()->getCellById(kSteel);
         ASSERT_TRUE(row);
         EXPECT_TRUE(row->getLearnButton()->isVisible());
         // The arrow is looked for among the running scene's own children, not in the row, and a
         // second one fails the check as a missing one does.
         EXPECT_EQ(arrowsIn(*engine::Director::instance().runningScene()), 1u);
     }},
    {"Hurry the scholars", CityStateId::Look, "No research"},
    {"Creatures", CityStateId::Altar, nullptr,
     [] { EXPECT_EQ(scene().getStateAltar()->getAltarView()->getCurrentTab(), 1); }},
    {"Gift crafts", CityStateId::Altar, nullptr,
     [] { EXPECT_EQ(scene().getStateAltar()->getAltarView()->getCurrentTab(), 6); }},
    {"Gold from ore", CityStateId::Altar},
    {"Hurry the altar", CityStateId::Look, "No crafting"},
    {"Defence", CityStateId::ArmyDefence, nullptr,
     [] {
         auto* window = findIn<ArmyDefenceView>(*scene().getNodeScreenCenter());
         ASSERT_TRUE(window);
         EXPECT_EQ(window->getDefenceArmy(), city().getArmyById(mclient::Army::kDefenceId));
     }},
    {"Marches", CityStateId::Look, "No marches", [] {}, MapStateId::Look},
    {"Find a target", CityStateId::Thief, nullptr,
     [] {
         auto* finder = findIn<TargetFindView>(*scene().getNodeScreenCenter());
         ASSERT_TRUE(finder);
         EXPECT_EQ(finder->getCurrentTab(), 3);
     },
     MapStateId::Thief},
    {"Inventory", CityStateId::Inventory, nullptr, [] {}, MapStateId::Inventory},
    {"Glory hall", CityStateId::Glory},
    {"Rivalry", CityStateId::Look, nullptr,
     [] {
         ASSERT_TRUE(topWindow());
         EXPECT_EQ(topWindow()->getType(), WindowState::RIVALRY);
     }},
    {"Clan house", CityStateId::Look, nullptr,
     [] {
         // Here the arrow hangs on the building's own view, and the city stays in Look with no
         // window open.
         CityBuildingView& house = *city().getBuildingByTypeID(buildingType::kClanHouse)->getBuildingView();
         EXPECT_EQ(arrowsIn(house), 1u);
     }},
};

class LetterLinksJourney : public JourneyTest {
protected:
    // Runs before a test calls enterCity(), so the city is loaded with the two added buildings in
    // it.
    LetterLinksJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) {
            realm.city().clear_walkers();
            // A barracks above the link's level bound, and the city altar that the recipe links open.
            for (const auto& [id, type, level, x, y] :
                 {std::tuple{kBigBarracks, kBarracksType, 5, 140, 20}, std::tuple{kAltar, kAltarType, 1, 140, 28}}) {
                go::Building& building = *realm.city().add_building();
                building.set_id(id);
                building.set_cityid(0);
                building.set_buildingtypeid(type);
                building.set_level(level);
                building.set_x(x);
                building.set_y(y);
            }
        });
    }

    /// The steward's letter is the newest, so the mail opens on its tab with the letter on top.
    void openLetter() {
        driver_.tap("postButton");
        driver_.wait("PostView");
        settle();
    }

    /// Taps the link in the open letter: the mail closes, and the alert says why there is nothing to show, if so.
    void follow(const Link& link) {
        driver_.tap(std::string("PostView/") + link.title);
        settle();
        // Half a second passes in two steps, with a settle between, for what the tap sets off; the
        // checks below look at the screen once and do not wait.
        driver_.advance(0.2f);
        settle();
        driver_.advance(0.3f);
        EXPECT_FALSE(driver_.shows("PostView")) << "the mail closes before the link runs";
        if (link.alert) {
            EXPECT_TRUE(driver_.shows(std::string("AlertBox/") + link.alert)) << driver_.dump();
        }
    }

    /// Back to the city: the alert's button, or the back key for a window.
    void closeAnswer(const Link& link) {
        // An alert takes its OK. Otherwise back is pressed only if there is something to leave:
        // Glory hall has changed the state, Rivalry has a window over Look, and Clan house has
        // neither, so no key is pressed.
        if (link.alert) {
            driver_.tap("AlertBox/OK");
        } else if (!scene().isInState(CityStateId::Look) || topWindow()) {
            driver_.back();
        }
        settle();
        driver_.advance(0.5f);
    }
};

TEST_F(LetterLinksJourney, EveryLinkOfTheStewardsLetterLeadsWhereItSays) {
    enterCity();
    // The quick help of a first visit would cover the academy's rows.
    Client::sharedInstance()->getClientData().add_helpshaveshown(pb::client::TECHNOLOGY);
    openLetter();
    shot("letter-links");
    for (const Link& link : kLinks) {
        SCOPED_TRACE(link.title);
        // The first row finds the letter open from above; later rows come here after follow() has
        // closed the mail.
        if (!driver_.shows("PostView")) {
            openLetter();
        }
        follow(link);
        EXPECT_TRUE(scene().isInState(link.state)) << scene().getCurrentState()->toString();
        link.check();
        std::string name = std::string("letter-link-") + link.title;
        std::ranges::replace(name, ' ', '-');
        shot(name);
        closeAnswer(link);
        EXPECT_TRUE(scene().isInState(CityStateId::Look));
        EXPECT_TRUE(cityTakesTouches());
    }
}

TEST_F(LetterLinksJourney, FromTheMapsMailEachLinkLeadsWhereItDoesFromTheCitysOrRunsOnTheMap) {
    enterCity();
    Client::sharedInstance()->getClientData().add_helpshaveshown(pb::client::TECHNOLOGY);
    for (const Link& link : kLinks) {
        SCOPED_TRACE(link.title);
        // A row that ends on the map leaves it open for the next: Find a target, after Marches,
        // needs no mapButton, while Clan house, after Rivalry, does.
        if (!driver_.shows("MapView")) {
            driver_.tap("mapButton");
            driver_.wait<MapView>("MapView");
            settle();
        }
        driver_.tap("postButton");
        driver_.wait("PostView");
        settle();
        follow(link);
        // These rows are judged by the map's state and the alert: the continue below skips
        // check(), which for Find a target looks in the city's view.
        if (link.onMap) {
            ASSERT_TRUE(driver_.shows("MapView"));
            EXPECT_TRUE(MapView::current()->isInState(*link.onMap)) << MapView::current()->getCurrentState().toString();
            shot(std::string("map-letter-link-") + link.title);
            if (link.alert) {
                driver_.tap("AlertBox/OK");
            } else {
                driver_.back();
            }
            settle();
            driver_.advance(0.5f);
            EXPECT_TRUE(MapView::current()->isInState(MapStateId::Look));
            continue;
        }
        // Comes before scene() is used, since the state and the windows below belong to the city.
        // Being fatal, it ends the test with the remaining rows untried.
        ASSERT_FALSE(driver_.shows("MapView")) << "the city's links lead to the city";
        EXPECT_TRUE(scene().isInState(link.state)) << scene().getCurrentState()->toString();
        link.check();
        closeAnswer(link);
        EXPECT_TRUE(scene().isInState(CityStateId::Look));
        EXPECT_TRUE(cityTakesTouches());
    }
}

}  // namespace
