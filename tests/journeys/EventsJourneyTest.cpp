/*
 * Plays the league, achievement, flag-event and special-event windows from the city, and compares
 * what the screen shows with what the server was asked. Each test logs in through enterCity, taps
 * nodes by name, lets the game settle and then reads the driver, the client's models or the
 * recorded requests. The fixture holds these shared steps and can count popup messages; the
 * derived fixtures change only the screen's size. Edits of the realm come before the login, and a
 * reply is withheld or refused before the tap that asks for it.
 */
#include <gmock/gmock.h>

#include "game.pb.h"

#include "engine/control/Button.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/tournament/TournamentModel.h"
#include "logic/platform/Settings.h"
#include "screens/achievement/AchievementView.h"
#include "screens/city/CityView.h"
#include "screens/event/CityStateSpecialEvent.h"
#include "screens/finder/TargetFindView.h"
#include "screens/league/LeagueTable.h"
#include "screens/map/MapView.h"
#include "support/JourneyTest.h"
#include "support/ScreenOf.h"
#include "support/Stores.h"
#include "ui/widget/window/TextureTabWindow.h"

namespace {

// The id of the buff type whose active period runTheFestival moves. If the world has no such buff
// type, that loop changes nothing.
constexpr int64_t kSpecialEventBuff = 43900002;

// The fixture is itself the popup listener, so a test can count announcements without reading the
// screen. A test that needs the count registers it; in the others popups_ stays at zero.
class EventsJourney : public JourneyTest, public PopupMessageListener {
protected:
    // Runs before the test's body and so before its login: the news already counts as shown at the
    // start time, and the city has no walkers.
    EventsJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) { realm.city().clear_walkers(); });
    }
    // The message centre was handed a bare pointer to this fixture, so it has to be taken off
    // before the fixture goes. The client or its centre may be absent by then, hence the checks.
    ~EventsJourney() override {
        if (Client* client = Client::sharedInstance(); client && client->getPopupMessageCenter()) {
            client->getPopupMessageCenter()->removeListner(this);
        }
    }

    // Dereferences the current city view unchecked, so it may be called only while a city stands,
    // as after enterCity.
    static CityView& scene() { return *CityView::current(); }

    // The extra 0.3 seconds give what the tap started, such as a window opening or closing, time
    // beyond settle() before the next check looks at it.
    void press(const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.3f);
    }

    void onAdd(const PopupMessage&) override { ++popups_; }

    /// The special event, for the hour from the start.
    void runTheFestival() {
        // Has to run before enterCity, so that the login already finds the event on.
        server().with([](sandbox::Realm& realm) {
            for (auto& buff : *realm.world().data.mutable_buftypes()) {
                if (buff.id() == kSpecialEventBuff) {
                    // One second early, so the period has already begun at the start time itself.
                    // It ends 3,600,000 ms, or 60 minutes, after that time.
                    buff.set_activefromtimems(kStartTimeMs - 1000);
                    buff.set_activetotimems(kStartTimeMs + 3'600'000);
                }
            }
        });
    }

    // Counts up from the fixture's start and is not reset, so a later check compares it with a
    // value kept before.
    int popups_ = 0;
};

TEST_F(EventsJourney, TheTournamentButtonAsksForTheStandingAndListsTheLeague) {
    enterCity();
    press("tournamentButton");
    // The first press only brings the question whether to compete. Yes is what leads on to the
    // ratings and the request for the ranks.
    press("AlertBox/Yes");
    ASSERT_TRUE(scene().isInState(CityStateId::Ratings));
    ASSERT_FALSE(server().received<proto::GetTournamentRanks_in>().empty());
    auto& table = driver_.wait<LeagueTable>("LeagueTable");
    driver_.wait("Bronze League");
    EXPECT_TRUE(driver_.shows("Silver League"));
    EXPECT_TRUE(driver_.shows("Wooden League"));
    ASSERT_NE(table.getTableView(), nullptr);
    // The table is asked as its own data source, so rows that are scrolled out of sight count as
    // well.
    EXPECT_GT(table.numberOfCellsInTableView(table.getTableView()), 10u);
    shot("league");

    // The world pays no league bonus, so the window does not offer to collect one.
    EXPECT_FALSE(driver_.shows("buttonTake"));
    press("closeButton");
    EXPECT_TRUE(scene().isInState(CityStateId::Look));
}

// A string literal cannot be a template argument itself, but a named array of static storage can.
// Bases are constructed in the order in which the class below lists them, so ScreenOf's
// constructor runs before the game fixture's.
constexpr char k1640x720[] = "1640x720";

/// The screen of one of the players who met the league's Collect.
class LeagueJourney : ScreenOf<k1640x720>, public EventsJourney {};

TEST_F(LeagueJourney, ALeagueThatPaysNoBonusSaysSoBeforeAndAfterThePeriodsTurn) {
    enterCity();
    press("tournamentButton");
    press("AlertBox/Yes");
    driver_.wait("LeagueTable");
    driver_.wait("Bronze League");
    settle();
    shot("league-pays-no-bonus");
    // The world's leagues list no periodic prizes: a countdown to the next bonus would promise one that never comes.
    const auto expectNoBonusPromised = [&](const char* when) {
        // The notice must stand, and neither the countdown nor the button may. The text in when
        // tells a failure before the turn from one after it.
        EXPECT_TRUE(driver_.shows("LeagueTable/League bonuses are not paid out yet.")) << when;
        EXPECT_FALSE(driver_.shows("LeagueTable/timeLayerBonusDue")) << when;
        EXPECT_FALSE(driver_.shows("LeagueTable/buttonTake")) << when;
    };
    expectNoBonusPromised("as the league opens");

    // The period turns with the window open: the standing is asked for again and renews, and still no bonus.
    const int64_t turnMs = Client::sharedInstance()->getTournamentModel()->getLeagueTournament().ends_at();
    // The period's end has to lie ahead, or the loop below would have no turn to cross.
    ASSERT_GT(turnMs, ProcessCenter::now());
    // Opening the league has already sent a request, so only a count that grows past this one
    // proves a new one.
    const size_t asked = server().received<proto::GetTournamentRanks_in>().size();
    // Ends two seconds past the turn. The limit of 300 rounds of step(30), 9000 steps in all,
    // keeps a clock that does not get there from holding the test forever.
    for (int frame = 0; frame < 300 && ProcessCenter::now() < turnMs + 2000; ++frame) {
        step(30);
    }
    settle();
    EXPECT_GT(server().received<proto::GetTournamentRanks_in>().size(), asked);
    // A request alone would not show that its answer arrived; a later end shows that the model
    // took in the new period.
    EXPECT_GT(Client::sharedInstance()->getTournamentModel()->getLeagueTournament().ends_at(), turnMs);
    expectNoBonusPromised("after the period's turn");
}

TEST_F(EventsJourney, ATournamentJoinedOnceIsNotOfferedAgainAfterARestart) {
    enterCity();
    press("tournamentButton");
    press("AlertBox/Yes");
    ASSERT_TRUE(scene().isInState(CityStateId::Ratings));
    driver_.wait("LeagueTable");
    press("closeButton");

    game_.app().onRestart();
    // The dispatcher is a singleton, so touches that it still holds are cancelled here and not
    // carried into the new start.
    engine::TouchDispatcher::instance().cancelTouches();
    // Waits until the restart has begun, since the city being left might otherwise pass for the
    // new one.
    driver_.wait("LoadingScene");
    awaitCity();
    // The news may open after the restart or not. If it does, it has to go before the city's
    // button is pressed.
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    press("tournamentButton");
    // Yes is not pressed this time: the button alone has to lead to the ratings.
    EXPECT_FALSE(driver_.shows("AlertBox")) << "the player is asked again whether to compete";
    EXPECT_TRUE(scene().isInState(CityStateId::Ratings));
    driver_.wait("LeagueTable");
}

TEST_F(EventsJourney, CollectingAnAchievementPaysItsLevelAndAnnouncesThePrizeAfterTheReply) {
    enterCity();
    // Listening starts after the login, so announcements made during it are not counted.
    Client::sharedInstance()->getPopupMessageCenter()->addListener(this);
    press("achievementButton");
    auto& view = driver_.wait<AchievementView>("AchievementView");
    shot("achievements");
    // Holding the reply back opens a gap between request and answer. The popup count read in that
    // gap must still be 0, which shows that the prize is not announced on the tap alone.
    server().withhold(proto::GetAchievementPrise);
    driver_.tap("collectPriceButton");
    settle();
    const auto asked = server().received<proto::GetAchievementPrise_in>();
    ASSERT_EQ(asked.size(), 1u);
    const int64_t collected = asked[0].achievementid();
    // Levels count from zero: level 0 asked for here is the entry prizedelivered(0) that must read
    // 1 after the reply.
    EXPECT_EQ(asked[0].level(), 0);
    EXPECT_EQ(popups_, 0);
    server().release();
    settle();
    EXPECT_GE(popups_, 1);
    EXPECT_EQ(Client::sharedInstance()->getCountry()->getAchievementCounters().at(collected).prizedelivered(0), 1);
    EXPECT_TRUE(driver_.shows("AchievementView"));
    (void)view;

    // A refusal announces nothing.
    const int before = popups_;
    // Set before the tap, so that the next request meets the refusal. The popups of the first
    // prize are still in the count, so it is compared with before and not with zero.
    server().refuse(proto::GetAchievementPrise, cm::INCORRECTDATA);
    driver_.tap("collectPriceButton");
    settle();
    EXPECT_EQ(popups_, before);
}

TEST_F(EventsJourney, AnAchievementsPrizeIntoAFullStoreAsksFirstAndThenTellsWhatWasStoredAndWhatWasLost) {
    // Each first level brings 600 gold as well, and the gold store has room for 200.
    server().with([](sandbox::Realm& realm) {
        // Every achievement gets the gold, since the tap goes to a button by name and does not
        // choose whose prize it collects.
        for (go::AchievementType& type : *realm.world().data.mutable_achievements()) {
            cm::Account& gold = *type.mutable_steps(0)->add_prize();
            gold.set_resource(cm::GOLD);
            gold.set_count(600);
        }
        // These numbers give the texts checked below: of 600 gold 200 fit, and 600 - 200 = 400 are
        // lost.
        leaveRoom(realm, cm::GOLD, 200);
    });
    enterCity();
    press("achievementButton");
    driver_.wait("AchievementView");
    driver_.tap("collectPriceButton");
    settle();
    EXPECT_TRUE(driver_.shows("AlertBox/Room for 200 of 600"));
    shot("achievement-into-full-store");
    driver_.tap("AlertBox/closeButton");
    settle();
    EXPECT_TRUE(server().received<proto::GetAchievementPrise_in>().empty()) << "the player may wait";

    // Or he goes to make room: the window steps aside for the store's upgrade.
    driver_.tap("collectPriceButton");
    settle();
    driver_.tap("AlertBox/Upgrade");
    settle();
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("AchievementView")) << "the window would stand over the shop";
    EXPECT_TRUE(server().received<proto::GetAchievementPrise_in>().empty());
    // Leaves the place to which Upgrade led, so that the city's achievement button can be pressed
    // again.
    driver_.back();
    settle();
    driver_.advance(0.5f);
    press("achievementButton");
    driver_.wait("AchievementView");

    driver_.tap("collectPriceButton");
    settle();
    driver_.tap("AlertBox/Collect");
    settle();
    // The count covers the whole test: closing the question and going to upgrade sent nothing, and
    // Collect sent one.
    ASSERT_EQ(server().received<proto::GetAchievementPrise_in>().size(), 1u);
    // The gold was added to the level's own prize, so other toasts may stand beside these two.
    EXPECT_THAT(toasts(driver_), testing::IsSupersetOf({"Received: 200", "No room in storage, lost: 400"}));
}

TEST_F(EventsJourney, TheFlagEventInvitesOnceAndStartJoinsIt) {
    // The event's start moves to one second before the start time, so it is already running at the
    // login.
    server().with(
        [](sandbox::Realm& realm) { realm.world().data.mutable_ctfevents(0)->set_starttimems(kStartTimeMs - 1000); });
    enterCity();
    driver_.wait("CTFJoinView");
    shot("flag-event");
    press("buttonStart");
    EXPECT_EQ(server().received<proto::CTFEventJoin_in>().size(), 1u);
    EXPECT_FALSE(driver_.shows("CTFJoinView"));
    EXPECT_TRUE(cityTakesTouches());
    // Nothing can be waited for when a window must stay away, so five seconds pass in which it
    // could return.
    driver_.advance(5);
    EXPECT_FALSE(driver_.shows("CTFJoinView"));
}

TEST_F(EventsJourney, AFlagEventInvitationDeclinedStaysClosedUntilTheGameStartsAgain) {
    server().with(
        [](sandbox::Realm& realm) { realm.world().data.mutable_ctfevents(0)->set_starttimems(kStartTimeMs - 1000); });
    enterCity();
    driver_.wait("CTFJoinView");
    press("closeButton");
    EXPECT_FALSE(driver_.shows("CTFJoinView"));

    // A new login of the same run does not ask again; the notice still opens the invitation.
    dropAndAwaitCity();
    driver_.advance(5);
    EXPECT_FALSE(driver_.shows("CTFJoinView"));
    EXPECT_TRUE(cityTakesTouches());
    EXPECT_TRUE(server().received<proto::CTFEventJoin_in>().empty());

    // The invitation is remembered for the run alone: the next start asks again while the player has not joined.
    reopenAt({1510, 668});
    driver_.wait("CTFJoinView");
    press("buttonStart");
    EXPECT_EQ(server().received<proto::CTFEventJoin_in>().size(), 1u);
    // Once joined, no start asks again.
    reopenAt({1510, 668});
    driver_.advance(5);
    EXPECT_FALSE(driver_.shows("CTFJoinView"));
}

TEST_F(EventsJourney, TheSpecialEventCountsDownAndItsItemsLeadWhereTheTextSays) {
    runTheFestival();
    enterCity();
    press("specialEventButton");
    ASSERT_TRUE(scene().isInState(CityStateId::SpecialEvent));
    driver_.wait("Festival of Lanterns");
    EXPECT_TRUE(driver_.shows("timeLayer"));
    shot("special-event");

    press("specialItemFirst/eventButton");
    EXPECT_TRUE(scene().isInState(CityStateId::Thief));
    // The state is set directly, without closing the window, to bring back the city's event button
    // for the next card.
    scene().setState(CityStateId::Look);
    driver_.advance(0.3f);

    press("specialEventButton");
    press("specialItemSecond/eventButton");
    EXPECT_TRUE(scene().isInState(CityStateId::Shop));
    scene().setState(CityStateId::Look);
    driver_.advance(0.3f);

    press("specialEventButton");
    press("specialItemThird/eventButton");
    // The third card leads out of the city, so the check looks for a map and not for a city state.
    driver_.waitUntil([] { return MapView::current() != nullptr; });
}

/// On the tablet on which the festival's thieves were met at town hall level 3.
class EventsOnATablet : public EventsJourney {
protected:
    // Runs after the base fixture's constructor but still before the test's body, so the login
    // finds the tablet's size.
    EventsOnATablet() { engine::Director::instance().setFrameSize({2224, 1668}); }
};

TEST_F(EventsOnATablet, WhatOpensAtTownHallFiveSaysSoBeforeItIsPressed) {
    runTheFestival();
    enterCity();
    press("specialEventButton");
    driver_.wait("Festival of Lanterns");
    // The cards share the names of their children, so the path starts with the card and ends in
    // the button's words.
    EXPECT_TRUE(driver_.shows("specialItemFirst/eventButton/From town hall 5")) << "the thieves' card";
    EXPECT_TRUE(driver_.shows("specialItemSecond/eventButton/Go to")) << "the offers wait for no level";
    shot("special-event-hall");
    press("specialItemFirst/eventButton");
    ASSERT_TRUE(scene().isInState(CityStateId::Thief));
    EXPECT_TRUE(driver_.shows("Adventures open at town hall level 5."));

    // The finder's tabs say it as well: each tab's words, title first.
    std::map<std::string, std::vector<std::string>> tabWords;
    // A lambda cannot call itself by name, so it is handed itself as self to walk down the tree.
    const auto collect = [&](const auto& self, const engine::Node& node) -> void {
        if (const auto* tab = dynamic_cast<const TabButtonHud*>(&node)) {
            // Keyed by the tab's tag. The words keep the order of the tab's children, and the
            // comparison below depends on that order.
            std::vector<std::string>& words = tabWords[std::to_string(tab->tag())];
            for (const engine::Node* child : tab->children()) {
                if (const auto* label = dynamic_cast<const engine::Label*>(child); label && label->isVisible()) {
                    words.push_back(label->text());
                }
            }
            // The walk stops at a tab, so only labels that are its direct children are read.
            return;
        }
        for (const engine::Node* child : node.children()) {
            self(self, *child);
        }
    };
    collect(collect, *driver_.find("TargetFindView"));
    using Words = std::vector<std::string>;
    // A tab that was not found yields an empty list here, and so a readable mismatch.
    EXPECT_EQ(tabWords[std::to_string(TargetFindView::kExpeditions)], (Words{"Expeditions", "From town hall 5"}));
    EXPECT_EQ(tabWords[std::to_string(TargetFindView::kAdventures)], (Words{"Adventures", "From town hall 5"}));
    EXPECT_EQ(tabWords[std::to_string(TargetFindView::kPlayers)], (Words{"Players"}));
    shot("finder-hall");
    press("TargetFindView/Expeditions");
    EXPECT_TRUE(driver_.shows("Expeditions are not open yet."));
}

TEST_F(EventsJourney, TheFestivalsOffersLeadToTheFestivalsOwnLot) {
    runTheFestival();
    enterCity();
    press("specialEventButton");
    press("specialItemSecond/eventButton");
    ASSERT_TRUE(scene().isInState(CityStateId::Shop));
    // The shop's state alone would not tell which offers it opened on, so the festival's lot is
    // looked for by name.
    driver_.wait("Lantern Festival Purse", 5);
    shot("festival-offers");
}

}  // namespace
