/*
 * Plays the city's HUD as a player would: each test enters the city, raises notices or taps named
 * nodes through the driver, then reads the outcome from the screen, the settings or the city's
 * state. Notices go into the client's one notice centre, and from there reach both the bell's
 * badges and the icons under the character. Settings and letters that matter on arrival are put in
 * place before enterCity(). The character's list is cleared after it, because the character is
 * reached through the running city's HUD.
 */
#include "engine/text/Label.h"
#include "logic/command/PlayerCommands.h"
#include "logic/model/Client.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/platform/Settings.h"
#include "sandbox/features/Mail.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/notice/NotificationTroll.h"
#include "support/JourneyTest.h"

namespace {

class HudJourney : public JourneyTest {
protected:
    // Done before a test enters the city, or the news would open by itself over the buttons to be
    // tapped.
    HudJourney() { Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs); }

    static GameNotificationCenter& notices() { return *Client::sharedInstance()->getGameNotificationCenter(); }

    // Type and group are given separately, so one type can go in under different groups:
    // NT_RANDOM_TASK is raised in group 1 by one test and in group 2 by another.
    static int raise(NoticeType type, int group) {
        GameNotification notice;
        notice.type = type;
        notice.group = group;
        notice.setIsNew(true);
        notices().addMessage(notice);
        return notice.id;
    }

    /// Empty while it is hidden.
    std::string badge(const std::string& name) {
        // A null from the lookup passes through the cast as null, so a missing label gives an
        // empty text instead of a crash.
        auto* label = dynamic_cast<engine::Label*>(driver_.find(name + "/label"));
        return label ? label->text() : "";
    }
};

TEST_F(HudJourney, TheBellCountsOnlyTheMostUrgentNewNotices) {
    // Unread letters would raise notices of their own.
    server().with([](sandbox::Realm& realm) { sandbox::forgetLetters(realm); });
    enterCity();
    raise(NT_RANDOM_TASK, 1);
    raise(NT_BATTLE_WIN, 2);
    raise(NT_CLAN_CHEST, 2);
    raise(NT_PORTAL, 3);
    EXPECT_EQ(badge("notificationButton/indicatorGreen"), "2");
    EXPECT_EQ(badge("notificationButton/indicatorGray"), "");

    // The fifth notice empties the green badge, so the bell shows one colour at a time. Red reads
    // 1 although two notices of group 1 are up by now, so the group alone does not decide what is
    // counted.
    raise(NT_BATTLE_LOSE, 1);
    EXPECT_EQ(badge("notificationButton/indicatorRed"), "1");
    EXPECT_EQ(badge("notificationButton/indicatorGreen"), "");
}

TEST_F(HudJourney, TheCharacterKeepsOneNoticeOfEachTypeAndShowsNoIconTwice) {
    enterCity();
    NotificationTroll& troll = *CityView::current()->getHud().getNotificationTroll();
    // Out while it keeps the wins it is told of, as it is for a raid on its way.
    troll.showWhileKept(NT_BATTLE_WIN);
    troll.setNotifs({});
    troll.setState(NotificationTroll::TROLL_QUIET);

    raise(NT_BATTLE_WIN, 2);
    raise(NT_BATTLE_WIN, 2);
    raise(NT_CLAN_CHEST, 2);
    // Three notices of two types leave two entries, and those two share a single icon.
    EXPECT_EQ(troll.getNotifs().size(), 2u);
    EXPECT_TRUE(driver_.shows("layerIcon1"));
    EXPECT_FALSE(driver_.shows("layerIcon2"));

    raise(NT_BATTLE_LOSE, 1);
    driver_.advance(1);
    shot("notices");
    EXPECT_TRUE(driver_.shows("layerIcon2"));
    EXPECT_EQ(troll.getNotifs().front().type, NT_BATTLE_LOSE);
    EXPECT_EQ(troll.getState(), NotificationTroll::TROLL_ALARM);
}

TEST_F(HudJourney, EachIconUnderTheCharacterLeadsWhereItsNoticeDoes) {
    enterCity();
    NotificationTroll& troll = *CityView::current()->getHud().getNotificationTroll();
    troll.setNotifs({});
    troll.setState(NotificationTroll::TROLL_QUIET);
    raise(NT_UNDER_ATTACK, 1);
    raise(NT_DAILY_QUESTS, 3);
    raise(NT_RANDOM_TASK, 2);
    driver_.advance(1);
    // The taps below need all three icons, so the test stops here without them.
    ASSERT_TRUE(driver_.shows("notificationTroll/layerIcon3"));
    shot("notice-icons");

    // The raid's red icon opens the garrison, as its notice does.
    driver_.tap("notificationTroll/buttonIcon1");
    settle();
    EXPECT_TRUE(CityView::current()->isInState(CityStateId::ArmyDefence));
    driver_.back();
    settle();
    driver_.advance(0.5f);
    // The next icon is tapped from the city's plain view, so going on from another state would
    // prove nothing.
    ASSERT_TRUE(CityView::current()->isInState(CityStateId::Look));

    driver_.tap("notificationTroll/buttonIcon2");
    settle();
    EXPECT_TRUE(CityView::current()->isInState(CityStateId::Thief));
    driver_.back();
    settle();
    driver_.advance(0.5f);
    ASSERT_TRUE(CityView::current()->isInState(CityStateId::Look));

    // A notice that leads nowhere of its own opens the list of notices.
    driver_.tap("notificationTroll/buttonIcon3");
    settle();
    EXPECT_TRUE(CityView::current()->isInState(CityStateId::Notifications));
}

TEST_F(HudJourney, TheSoundButtonSwitchesEverythingAndAWindowCoversTheBar) {
    Settings& settings = *Settings::sharedInstance();
    // With the music off beforehand, the second tap shows that the button turns all three on, not
    // back to what they were.
    settings.setMusicEnable(false);
    enterCity();
    driver_.tap("soundButton");
    EXPECT_FALSE(settings.getSoundEnable() || settings.getEffectEnable() || settings.getMusicEnable());
    driver_.tap("soundButton");
    EXPECT_TRUE(settings.getSoundEnable() && settings.getEffectEnable() && settings.getMusicEnable());

    driver_.tap("supportButton");
    driver_.wait("SupportWindow");
    // The driver refuses to tap what it cannot reach, so the throw itself is the check.
    EXPECT_THROW(driver_.tap("buildingButton"), drive::Failure);
}

TEST_F(HudJourney, TheSupportsHelpDeskSaysWhereItStandsThatItIsNotHere) {
    enterCity();
    driver_.tap("supportButton");
    driver_.wait("SupportWindow");
    driver_.tap("faqButton");
    driver_.advance(0.3f);
    EXPECT_TRUE(driver_.shows("The help desk is not available on the desktop"));
    EXPECT_TRUE(driver_.shows("SupportWindow")) << "the window stays";
}

TEST_F(HudJourney, ALookupOfSomeoneElseLeavesThePlayersValorAlone) {
    constexpr int64_t kStranger = 101;
    enterCity();
    server().with([](sandbox::Realm& realm) { realm.user().set_strength(777); });
    // The strength changed on the server after the city was entered, so the player's own lookup
    // comes first to bring 777. The stranger's must then leave it standing.
    for (const int64_t id : {Client::sharedInstance()->getUser().id(), kStranger}) {
        gameCommand::GetSUDbyIds::create(id)->execute(false);
        settle();
        EXPECT_TRUE(driver_.shows("valorStatus/777")) << id;
    }
}

TEST_F(HudJourney, TheBackKeyClosesThePlayersMenuBeforeAskingToLeave) {
    enterCity();
    driver_.tap("currentUserPanel/infoButton");
    ASSERT_TRUE(driver_.shows("Rivalry"));
    // One press closes the menu and nothing more; only the next, with nothing left open, asks
    // about leaving.
    driver_.back();
    EXPECT_FALSE(driver_.shows("Rivalry"));
    EXPECT_FALSE(driver_.shows("AlertBox"));
    EXPECT_FALSE(WindowManagerOld::current().hasOpenWindow());

    driver_.back();
    EXPECT_TRUE(driver_.shows("AlertBox/Leave the game"));
}

}  // namespace
