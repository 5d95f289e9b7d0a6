/*
 * Follows the clan chest's notice into the clan window, once for a player without a clan and once
 * for a member. Server data is changed before the city is entered, then onGuildChest() opens the
 * window as the notice would. Without a clan a hint lies over the window, takes the first touch
 * outside its box and clears both the request and the notice; with a clan no hint appears and the
 * request stays set.
 */
#include "engine/input/Layer.h"
#include "logic/model/Client.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "sandbox/features/Clan.h"
#include "screens/city/CityView.h"
#include "screens/clan/CityStateClan.h"
#include "screens/clan/ClanView.h"
#include "screens/tutorial/TutorialPaperLayer.h"
#include "support/JourneyTest.h"

namespace {

/// The clan chest's notice leads to the clan window, and a player without a clan is told about the chest there.
class ClanChestJourney : public JourneyTest {
protected:
    static CityView& scene() { return *CityView::current(); }
    static CityStateClan& state() { return *scene().getStateClan(); }
    static GameNotificationCenter& notices() { return *Client::sharedInstance()->getGameNotificationCenter(); }

    // Has to run before enterCity(), so that the client loads a player who is already without a
    // clan.
    void withoutClan() {
        server().with([](sandbox::Realm& realm) {
            sandbox::leaveClans(realm);
            // The chest is offered from the second level on.
            realm.user().set_level(2);
            return 0;
        });
    }

    void openFromTheNotice() {
        scene().onGuildChest();
        settle();
        driver_.advance(0.5f);
    }
};

TEST_F(ClanChestJourney, WithoutAClanTheHintHoldsTheWindowUntilATouchOutsideIt) {
    withoutClan();
    enterCity();
    // The notice is put in on the client's side, so the later check that it is gone has something
    // to lose.
    Client::sharedInstance()->getMyGuild()->addClanChestNotification();
    ASSERT_TRUE(notices().exists(NT_CLAN_CHEST));

    openFromTheNotice();
    ASSERT_TRUE(scene().isInState(CityStateId::Clan));
    EXPECT_EQ(state().getClanView()->getCurrentTab(), ClanView::kOwnTab);
    TutorialPaperLayer* hint = state().getClanChestHint();
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(state().isClanChestRequested());
    shot("clan-chest-hint");

    // A touch on the hint leaves it; one outside closes it and goes no further, though it is on the window's tab.
    const engine::Layer& box = *hint->getTextBox();
    driver_.tap(box.toWorld(box.contentSize().center()));
    driver_.advance(0.2f);
    EXPECT_TRUE(driver_.shows("TutorialPaperLayer"));
    const engine::Node* search = driver_.find("AdvancedWindow/Search");
    ASSERT_TRUE(search);
    // The tap goes to a point on the screen, so it lands on whatever lies on top there, which is
    // the hint. The tab stays the same, and the hint is gone.
    driver_.tap(search->toWorld(search->contentSize().center()));
    settle();
    driver_.advance(0.2f);
    EXPECT_FALSE(driver_.shows("TutorialPaperLayer"));
    EXPECT_EQ(state().getClanChestHint(), nullptr);
    EXPECT_EQ(state().getClanView()->getCurrentTab(), ClanView::kOwnTab);
    EXPECT_FALSE(notices().exists(NT_CLAN_CHEST)) << "the chest counts as shown";
    // The same spot is pressed again with the hint gone, and now the tab does change. That shows
    // that the hint held back the first touch, not that the tab was dead.
    driver_.tap("AdvancedWindow/Search");
    settle();
    EXPECT_EQ(state().getClanView()->getCurrentTab(), ClanView::kSearchTab);
}

TEST_F(ClanChestJourney, WithAClanTheWindowOpensOnItWithoutAHintAndKeepsTheRequest) {
    enterCity();
    ASSERT_TRUE(Client::sharedInstance()->getMyGuild()->HasGuild());
    openFromTheNotice();
    ASSERT_TRUE(scene().isInState(CityStateId::Clan));
    EXPECT_EQ(state().getClanView()->getCurrentTab(), ClanView::kOwnTab);
    EXPECT_EQ(state().getClanChestHint(), nullptr);
    EXPECT_FALSE(driver_.shows("TutorialPaperLayer"));
    // No hint has used the request up, so it is still set once the window is open.
    EXPECT_TRUE(state().isClanChestRequested());
}

}  // namespace
