/*
 * Plays the rivalry window through taps against a sandbox server whose world is cut down before
 * the game enters it. The fixture sets who holds which rank, the tests open the window from the
 * user panel and move to its ranks tab, and the rows fill from replies to requests that the server
 * records. Expectations are then checked from three sides: the managers reached through Game, the
 * nodes on screen, and the requests received. The two tree searches at the top tie the sides
 * together, since they find the drawn row of a rank by its id and a named part inside that row.
 */
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string_view>

#include "game.pb.h"

#include "engine/control/Control.h"
#include "logic/model/Client.h"
#include "logic/model/game/Game.h"
#include "sandbox/features/People.h"
#include "screens/rivalry/RivalryRankManagers.h"
#include "screens/rivalry/RivalryRows.h"
#include "screens/rivalry/RivalryWindowManager.h"
#include "support/JourneyTest.h"
#include "ui/window/frame/WindowBasisManager.h"
#include "ui/window/frame/WindowTabPanelManager.h"
#include "ui/window/root/ViewModel.h"

namespace {

// Searches depth first and returns the first visible match, or null. An invisible child is skipped
// with everything below it, so a match is never under a hidden node. The root itself is not
// compared.
engine::Node* findIn(const engine::Node& root, std::string_view name) {
    for (engine::Node* child : root.children()) {
        if (child->isVisible() && child->name() == name) {
            return child;
        }
        if (engine::Node* found = child->isVisible() ? findIn(*child, name) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

// Finds the drawn row whose manager carries the rank id. A row that does not match is not searched
// inside, as rows are the leaves of this search; any other node is descended into, visible or not.
const RivalryRankCell* findRow(const engine::Node& root, int64_t rankId) {
    for (const engine::Node* child : root.children()) {
        if (const auto* row = dynamic_cast<const RivalryRankCell*>(child)) {
            if (row->isVisible() && row->getManager() && row->getManager()->getRankId() == rankId) {
                return row;
            }
        } else if (const RivalryRankCell* found = findRow(*child, rankId)) {
            return found;
        }
    }
    return nullptr;
}

constexpr int kHeldByMany = 3;
// More than the four avatars that the test expects for this rank, so the count shows that not
// every holder gets one.
constexpr int kManyHolders = 6;

/// A world of three ranks, the player on the second, six people on the third and nobody on the first.
class RivalryJourney : public JourneyTest {
protected:
    RivalryJourney() {
        server().with([](sandbox::Realm& realm) {
            auto& ranks = *realm.world().data.mutable_ranklevels();
            // remove_if only moves the kept ranks to the front; the erase is what shortens the
            // list to ids 1 to 3.
            ranks.erase(std::remove_if(ranks.begin(), ranks.end(), [](const auto& rank) { return rank.id() > 3; }),
                        ranks.end());
            // The player's rank is held in two places, which are set alike.
            realm.user().set_rank(2);
            realm.user().mutable_sud_()->set_rank(2);
            int third = 0;
            for (cm::Location& person : *sandbox::people(realm).mutable_locations()) {
                // The counter runs over the people in list order: numbers 0 to 5 get rank 3, and
                // from number 6 on they get rank 2, which leaves rank 1 with nobody.
                person.mutable_sud_()->set_rank(third++ < kManyHolders ? kHeldByMany : 2);
            }
        });
    }

    static RivalryWindowManager& manager() { return *Game::getViewModel()->getRivalryWindowManager(); }

    // Needs the city entered. It leaves the window on its help page, so a test that wants the
    // ranks selects tab 1 next.
    void openFromUserPanel() {
        driver_.tap("UserPanel/infoButton");
        driver_.advance(0.5f);
        driver_.tap("Rivalry");
        driver_.wait("RivalryWindow");
        settle();
    }
    // The index counts from zero in the order of the tab bar's children.
    void selectTab(size_t index) {
        engine::Node* tabs = driver_.find("RivalryWindow/tabPanel/horizontalLayer");
        ASSERT_TRUE(tabs);
        driver_.tap(*tabs->children().at(index));
        driver_.advance(0.2f);
    }
    // Null when the window is not shown or has no such visible row, so callers assert on it before
    // use.
    const RivalryRankCell* rowOf(int64_t rankId) {
        const engine::Node* window = driver_.find("RivalryWindow");
        return window ? findRow(*window, rankId) : nullptr;
    }
    const RivalryRankCellManager& rank(int64_t id) {
        for (const auto& row : manager().getRankCellManagerVector()) {
            if (row->getRankId() == id) {
                return *row;
            }
        }
        // A reference cannot say "none", so a missing rank throws, which GoogleTest reports as a
        // failure of the test.
        throw std::out_of_range("no such rank");
    }
};

TEST_F(RivalryJourney, TheRanksShowWhoHoldsThem) {
    enterCity();
    openFromUserPanel();
    EXPECT_TRUE(driver_.shows("RivalryWindow/Souls")) << "the help page comes first";
    shot("rivalry-help");

    const auto& tabs = manager().getBasisManager()->getTabPanelManager()->getTabs();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_FALSE(tabs[2]->getData()->enabled) << "no player reaches the ratings service";

    selectTab(1);
    settle();
    // A multiset keeps repeats: a rank asked for twice would give {1, 1, 3} and fail, where a
    // plain set would hide it.
    std::multiset<int32_t> asked;
    for (const auto& request : server().received<proto::GetRankFriends_in>()) {
        asked.insert(request.rankid());
    }
    EXPECT_EQ(asked, (std::multiset<int32_t>{1, 3})) << "the player's own rank needs no request";

    EXPECT_EQ(rank(3).getAvatarButtonManagerVector().size(), 4u);
    EXPECT_TRUE(rank(1).getAvatarButtonManagerVector().empty());
    const auto& own = rank(2).getAvatarButtonManagerVector();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0]->getUserData()->nickName, Client::sharedInstance()->getUser().sud_().nickname());
    // The player stands on rank 2, so rank 1 counts as achieved and rank 3 does not yet.
    EXPECT_TRUE(rank(1).isRankAchieved());
    EXPECT_FALSE(rank(3).isRankAchieved());
    EXPECT_TRUE(driver_.shows("RivalryWindow/Nobody yet"));
    EXPECT_TRUE(driver_.shows("RivalryWindow/300")) << "the souls that the third rank takes";
    const RivalryRankCell* ownRow = rowOf(2);
    ASSERT_TRUE(ownRow);
    // dynamic_cast passes null through, so the one assertion below covers both a missing avatar
    // and one that is not a control.
    const auto* ownAvatar = dynamic_cast<const engine::Control*>(findIn(*ownRow, "singlePlayerAvatar"));
    ASSERT_TRUE(ownAvatar);
    EXPECT_FALSE(ownAvatar->isEnabled()) << "the player's own avatar leads nowhere";
    shot("rivalry-ranks");

    // Another holder's avatar opens the menu over them.
    const RivalryRankCell* third = rowOf(3);
    ASSERT_TRUE(third);
    engine::Node* holders = findIn(*third, "multiPlayerAvatarLayer");
    ASSERT_TRUE(holders);
    engine::Node* holder = findIn(*holders, "tintLayer");
    ASSERT_TRUE(holder);
    // The search yields the first tint layer in the row; the tap goes to the node that holds it.
    driver_.tap(*holder->parent());
    driver_.wait("BuildingPopupMenuView");
    shot("rivalry-holder-menu");
}

TEST_F(RivalryJourney, WhatARankUnlocksIsDescribed) {
    enterCity();
    openFromUserPanel();
    selectTab(1);
    settle();
    const RivalryRankCell* third = rowOf(3);
    ASSERT_TRUE(third);
    // Searched for within the third row, so that another row's button of the same name cannot be
    // taken for it.
    engine::Node* unlock = findIn(*third, "unlockButton");
    ASSERT_TRUE(unlock) << "the third rank unlocks the crystal cave";
    driver_.tap(*unlock);
    driver_.wait("BuildingDescriptionView");
}

}  // namespace
