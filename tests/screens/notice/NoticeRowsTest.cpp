/*
 * Checks the texts, counters and countdowns of notice rows in two forms: the row manager that the
 * window lists, and the older cell view that is reloaded with one notice after another. The
 * fixture pins the server time, against which the countdowns are measured. State that a row
 * depends on, such as portal times, tab data or a fortress timetable, is put into the client
 * first, and the row is built or reloaded afterwards.
 */
#include <functional>

#include "morwick.pb.h"
#include "static.pb.h"

#include "app/native/Natives.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/game/Game.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/platform/Settings.h"
#include "logic/rules/StaticData.h"
#include "screens/help/FaqGroup.h"
#include "screens/hud/HudManager.h"
#include "screens/notice/NoticeTexts.h"
#include "screens/notice/NotificationCell.h"
#include "screens/notice/NotificationCellView.h"
#include "screens/notice/NotificationWindow.h"
#include "support/ViewTest.h"
#include "ui/window/root/ViewModel.h"

namespace {

GameNotification notice(NoticeType type, int group = 2, int sorter = 0) {
    GameNotification made;
    made.type = type;
    made.group = group;
    made.sorter = sorter;
    return made;
}

class NoticeRows : public ViewTest {
protected:
    NoticeRows() { Client::sharedInstance()->getProcessCenter()->setServerTime(kStartTimeMs); }

    static NotificationCellManager row(const GameNotification& shown) { return {Game::getModel(), shown}; }

    static std::string text(engine::Node& row, std::string_view name) {
        // Looks at direct children alone and keeps three outcomes apart: the text of a visible
        // label, "(hidden)" for an invisible one or a node that isn't a label, and "(none)" when
        // no child has the name. A label missing from the layout thus can't pass for a hidden one.
        for (engine::Node* child : row.children()) {
            if (child->name() == name) {
                auto* label = dynamic_cast<engine::Label*>(child);
                return label && label->isVisible() ? label->text() : "(hidden)";
            }
        }
        return "(none)";
    }
};

TEST_F(NoticeRows, EachTypeShowsItsTextsAndEitherACountOrACountdown) {
    const int64_t soon = kStartTimeMs + 60'000;
    GameNotification attackSoon = notice(NT_UNDER_ATTACK, 1);
    // The action time makes the difference between the two attack cases: a minute ahead brings a
    // subtitle and a countdown, an unset time neither.
    attackSoon.actionTime = soon;
    GameNotification caves = notice(NT_CAVES, 3);
    caves.text = "2/3";
    const struct {
        const char* what;
        GameNotification shown;
        bool visible;
        std::string title;
        std::string subtitle;  // empty when hidden
        bool countdown;
        std::string count;  // empty when hidden
    } cases[] = {
        {"an attack without a time", notice(NT_UNDER_ATTACK, 1), true, "Under attack!", "", false, ""},
        {"an attack on its way", attackSoon, true, "Under attack!", "Arrives in", true, ""},
        {"caves left", caves, true, "Caves", "Caves left", false, "2/3"},
        {"a value that the centre never raises", notice(static_cast<NoticeType>(2)), true, "", "", false, ""},
        {"a completed task", notice(NT_RANDOM_TASK), false, "", "", false, ""},
        // Tab 4 is active, but the player has no search data of it.
        {"adventures without the tab's data", notice(NT_ADVENTURES), true, "Adventures", "", false, ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        const NotificationCellManager shown = row(entry.shown);
        EXPECT_EQ(shown.isVisible(), entry.visible);
        EXPECT_EQ(shown.getTitleString(), entry.title);
        // Visibility and text are folded into one value, so a hidden subtitle passes as an empty
        // string whatever text lies behind it. The count below is treated alike.
        EXPECT_EQ(shown.isSubtitleVisible() ? shown.getSubtitleString() : "", entry.subtitle);
        EXPECT_EQ(shown.isTimePanelVisible(), entry.countdown);
        EXPECT_EQ(shown.isCountLabelVisible() ? shown.getCountString() : "", entry.count);
    }
}

// With the peace cut into periods, the winners of a fortress take its reward once a period: the row of a won fortress
// whose reward the player has taken counts to the next period's, which is no war.
TEST_F(NoticeRows, AWonFortressWhoseRewardIsTakenCountsToTheNextReward) {
    constexpr int64_t kMinute = 60'000;
    MorwickWorldModel& world = *Client::sharedInstance()->getMorwickWorldModel();
    pb::morwick::TotalMorwickInfo timetable;
    // The fight began 60 minutes ago and gave way to peace 1 minute ago; the peace ends in 19
    // minutes. Its 20 minutes cut in 2 give periods of 10, so the first ends 10 - 1 = 9 minutes
    // from now.
    timetable.set_startfighttimems(kStartTimeMs - 60 * kMinute);
    timetable.set_startpeacetimems(kStartTimeMs - kMinute);
    timetable.set_finishtimems(kStartTimeMs + 19 * kMinute);
    timetable.set_fightdivider(3);
    timetable.set_peacedivider(2);
    world.updateWithTotalMorwickInfo(timetable);
    pb::morwick::MorwickInfo won;
    won.mutable_location()->set_id(7);
    won.set_win(true);
    // The entry lives inside won and has to be filled before won is handed over. Phase 0 is the
    // first period of peace, the one now running, and the player's own id marks its reward as
    // taken.
    cm::RobResult& taken = *won.add_robberies();
    taken.set_userid(Client::sharedInstance()->getUser().id());
    taken.set_phase(0);
    world.updateWithMorwickInfo(won);
    // The update itself raised the notice; nothing in this test adds it by hand.
    ASSERT_TRUE(Client::sharedInstance()->getGameNotificationCenter()->exists(NT_MORWICK_WIN));

    const NotificationCellManager shown = row(notice(NT_MORWICK_WIN));
    EXPECT_EQ(shown.getTitleString(), "Fortress won");
    EXPECT_EQ(shown.isSubtitleVisible() ? shown.getSubtitleString() : "", "The next reward comes in");
    ASSERT_TRUE(shown.isTimePanelVisible());
    EXPECT_EQ(world.getNextAvailableEventTime(), kStartTimeMs + 9 * kMinute) << "the end of the first period of peace";
}

TEST_F(NoticeRows, TheSocialPagesNoticeAsksToFollowAndNeverSpeaksOfAnInvitation) {
    Settings::sharedInstance()->setUserAuthorizedFacebook(false);
    const NoticeTexts signedOut = noticeTexts(NT_FACEBOOK_LIKE, kStartTimeMs);
    EXPECT_EQ(signedOut.header, "Follow our news");
    EXPECT_EQ(signedOut.text, "Sign in to follow the game's news.");
    native::facebookLogin("token", "42");
    driver_.advance(0.1f);
    Settings::sharedInstance()->setUserAuthorizedFacebook(true);
    ASSERT_TRUE(Settings::sharedInstance()->isUserAuthorizedFacebook());
    // The same type and time give other texts now, so noticeTexts chooses by the sign-in state at
    // the moment of the call.
    const NoticeTexts signedIn = noticeTexts(NT_FACEBOOK_LIKE, kStartTimeMs);
    EXPECT_EQ(signedIn.header, "Like our page");
    EXPECT_EQ(signedIn.text, "Like our page to hear of events and gifts first.");
}

TEST_F(NoticeRows, AdventuresCountTheFreeSearchesOnlyWithTheTabsData) {
    ASSERT_TRUE(StaticData::isTabActive(StaticData::kAdventuresTab));
    // An active tab isn't enough: until the client holds the tab's data, the count stays hidden.
    EXPECT_FALSE(row(notice(NT_ADVENTURES)).isCountLabelVisible());
    google::protobuf::RepeatedPtrField<go::Thief3TabData> tabs;
    go::Thief3TabData& adventures = *tabs.Add();
    adventures.set_id(StaticData::kAdventuresTab);
    adventures.set_freesearchcounter(2);
    Client::sharedInstance()->setTabData(tabs);
    const NotificationCellManager shown = row(notice(NT_ADVENTURES));
    // The 2 is the counter set above; the 3 isn't part of that record.
    EXPECT_EQ(shown.getCountString(), "2/3");
    EXPECT_EQ(shown.getSubtitleString(), "Free searches");
}

TEST_F(NoticeRows, TheWindowOrdersByTheSortKeyAndEachRowKeepsItsOwnNotice) {
    NotificationWindowManager window(Game::getModel());
    window.refresh();
    // The larger sort key goes first: the chest with 50 stands before the lost battle with 15,
    // though it was added later.
    window.onAdd(notice(NT_BATTLE_LOSE, 1, 15));
    window.onAdd(notice(NT_CLAN_CHEST, 2, 50));
    window.onAdd(notice(NT_RANDOM_TASK, 2, 30));
    const auto rows = window.getNotificationCellManagerVector();
    ASSERT_EQ(rows.size(), 2u) << "a task has no row";
    EXPECT_EQ(rows[0]->getNotification().type, NT_CLAN_CHEST);

    // The held list is rebuilt under the rows taken before.
    for (int more = 0; more < 20; ++more) {
        window.onAdd(notice(NT_PORTAL, 3, 77));
    }
    window.onDelete(rows[0]->getNotification().id);
    EXPECT_EQ(rows[0]->getNotification().type, NT_CLAN_CHEST);
    EXPECT_EQ(rows[1]->getNotification().type, NT_BATTLE_LOSE);
    window.deactivate();
}

TEST_F(NoticeRows, TheWindowMayOpenBeforeTheHudHasEverShown) {
    const auto hud = Game::getViewModel()->getHudManager();
    ASSERT_TRUE(hud);
    // The window has to do without the button manager, and the check after activate() shows that
    // opening it doesn't create one as a side effect.
    ASSERT_FALSE(hud->getNotificationButtonManager()) << "no bar has asked for its buttons yet";
    Client::sharedInstance()->getGameNotificationCenter()->addNotice(NT_CAVES);
    NotificationWindowManager window(Game::getModel());
    window.refresh();
    window.activate();
    EXPECT_FALSE(window.getNotificationCellManagerVector().empty());
    EXPECT_FALSE(hud->getNotificationButtonManager());
    window.deactivate();
}

TEST_F(NoticeRows, TheOlderRowColoursItsCounterByGroupAndAHelpRowCarriesItsGroup) {
    NotificationCellView& shown = *show(NotificationCellView::load());
    GameNotification caves = notice(NT_CAVES, 1);
    caves.text = "2/3";
    shown.reinitWithNotification(caves);
    EXPECT_EQ(text(shown, "labelTimeCount"), "2/3");
    // The same view is reloaded throughout, and this pointer is read again after the next reload,
    // so the label has to be reused and not rebuilt.
    auto* count = dynamic_cast<engine::Label*>(driver_.find("labelTimeCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->tintable()->color(), (engine::Color{209, 34, 0}));

    // The load with group 1 has to come first, for it sets the colour that is kept.
    caves.group = 7;
    shown.reinitWithNotification(caves);
    EXPECT_EQ(count->tintable()->color(), (engine::Color{209, 34, 0})) << "an unknown group keeps the last colour";
    EXPECT_EQ(text(shown, "labelHeader"), "Caves");

    // The reload has to hide the header that the caves left visible, while the icon remains.
    shown.reinitWithNotification(notice(NT_RANDOM_TASK));
    EXPECT_EQ(text(shown, "labelHeader"), "(hidden)");
    EXPECT_TRUE(driver_.shows("spriteIconLeft"));

    // The first argument, 3, comes back as the view's tag, which ties the row to its help group
    // now that no notice does.
    const FaqGroup group(3, 42046041, "icon_faq_army.png", "ico_up_army.png");
    shown.reinitWithFaqGroup(group);
    EXPECT_EQ(shown.tag(), 3);
    EXPECT_EQ(text(shown, "labelHeader"), "Troops");
    EXPECT_EQ(text(shown, "labelTimeCount"), "(hidden)");
    EXPECT_FALSE(driver_.shows("spriteNew"));
}

TEST_F(NoticeRows, TheOlderRowCountsDownToTheNextPortalUnderAHeaderOfItsOwn) {
    go::User user = Client::sharedInstance()->getRealUser();
    // 3 * 60 + 20 = 200 minutes, or 12 000 000 ms ahead, which the row shows as 3h 20m.
    user.mutable_portaldata()->mutable_timedata()->set_refreshat(kStartTimeMs + (3 * 60 + 20) * 60'000);
    // The local user is a copy, so a change to it takes effect once it is handed back to the
    // client. The later change of the time needs the same step.
    Client::sharedInstance()->setUser(user);
    NotificationCellView& shown = *show(NotificationCellView::load());
    const GameNotification portal = notice(NT_PORTAL, 3);
    shown.reinitWithNotification(portal);
    EXPECT_TRUE(driver_.shows("counterNode/The portal opens in"));
    EXPECT_EQ(text(shown, "labelTimeCount"), "3h 20m");
    // The title stands over the countdown too, so it may not say that the portal is open.
    EXPECT_EQ(text(shown, "labelHeader"), "The portal's gift");
    EXPECT_EQ(row(portal).getTitleString(), "The portal's gift");
    EXPECT_EQ(row(portal).getSubtitleString(), "The portal opens in");
    shot("older-portal-row");

    // Once the portal is open the row shows no countdown.
    user.mutable_portaldata()->mutable_timedata()->set_refreshat(kStartTimeMs - 1);
    Client::sharedInstance()->setUser(user);
    // One millisecond in the past is enough to count as open. The notice is the same as before:
    // the countdown comes from the user's portal data, so a reload is what brings the row up to
    // date.
    shown.reinitWithNotification(portal);
    EXPECT_FALSE(driver_.shows("counterNode/The portal opens in"));
    EXPECT_FALSE(driver_.shows("spriteTimeCount"));
}

}  // namespace
