/*
 * Drives the settings window from the city as a player would, by taps and the back key, and checks
 * what follows on the screen, in the stored settings, in the recorded Java calls and in the
 * messages the server received. The tests enter the city first and then open the settings through
 * the fixture's helper; a restart of the game is recognised by a second login. The later fixtures
 * change nothing but the screen size, which has to be set before the city is entered. Several
 * tests there compare boxes measured from drawn pixels, taken before and after another window came
 * over the words.
 */
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "app/native/Natives.h"
#include "engine/control/Button.h"
#include "engine/control/TableView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tintable.h"
#include "engine/text/Label.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/PreferencesModel.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/Settings.h"
#include "logic/platform/social/VKConnector.h"
#include "screens/help/FaqGroup.h"
#include "screens/notice/NotificationCellView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/ScreenOf.h"
#include "support/Stores.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

class SettingsJourney : public JourneyTest {
protected:
    // Needs the city on screen. The button is picked from the strip's direct children, because a
    // search by name alone could also meet the control of the same name inside it.
    void openSettings() {
        // Every button of the strip holds a control of the same name.
        const auto& strip = driver_.wait("SettingTopPanel").children();
        driver_.tap(
            **std::find_if(strip.begin(), strip.end(), [](auto& node) { return node->name() == "settingButton"; }));
        settle();
    }

    // Expects the settings to be open and the list of languages closed: the filter button toggles
    // the list, so with the list open the first tap would close it and the second would find no
    // language button.
    void pickLanguage(const std::string& button) {
        driver_.tap("languageFilterButton");
        shot("settings-languages");
        driver_.tap(button);
    }

    void awaitRestart() {
        // The first login is that of enterCity, the second that of the restarted game. The
        // comparison is for exactly two, so this serves one restart per test.
        driver_.waitUntil([&] { return server().received<proto::Login_in>().size() == 2; });
    }
};

TEST_F(SettingsJourney, SwitchesAreStoredAtOnce) {
    enterCity();
    openSettings();
    shot("settings");
    EXPECT_FALSE(server().received<proto::SetClientData_in>().empty());
    EXPECT_FALSE(driver_.shows("buttonAd"));

    // Counted before the switches are tapped, so that the check after the loop sees just what the
    // taps added: one more call for the five switches together.
    const size_t clears = java().callsTo(javaClass::kLocalNotifications, "cancelLocalNotifications").size();
    // Pairs a switch with the getter that must turn false after its tap. The getter runs on a
    // newly built Settings instead of the shared instance, so a change held merely in the shared
    // object's own fields would not be enough.
    for (const auto& [button, isOn] : {std::pair{"buttonSoundMute", &Settings::getSoundEnable},
                                       {"buttonEffectMute", &Settings::getEffectEnable},
                                       {"buttonMusicMute", &Settings::getMusicEnable},
                                       {"buttonNotificationOff", &Settings::getNotificationEnable},
                                       {"buttonShowUpdateOff", &Settings::getShowUpdateFlag}}) {
        SCOPED_TRACE(button);
        EXPECT_TRUE(driver_.shows(button + std::string("/On")));
        driver_.tap(button);
        EXPECT_TRUE(driver_.shows(button + std::string("/Off")));
        EXPECT_FALSE((Settings().*isOn)());
    }
    EXPECT_EQ(java().callsTo(javaClass::kLocalNotifications, "cancelLocalNotifications").size(), clears + 1);
    shot("settings-off");

    // Changing tabs and back must keep the switches off, and so must closing the window and
    // opening it anew, which builds the switches from the stored values again.
    driver_.tap("Help");
    EXPECT_FALSE(driver_.shows("layerSettings"));
    driver_.tap("Settings");
    EXPECT_TRUE(driver_.shows("buttonSoundMute/Off"));
    driver_.back();
    EXPECT_FALSE(driver_.shows("SettingView"));
    driver_.advance(0.1f);
    openSettings();
    EXPECT_TRUE(driver_.shows("buttonMusicMute/Off"));
}

TEST_F(SettingsJourney, TheHelpTabListsTheEightGroupsAndATapOpensOne) {
    enterCity();
    openSettings();
    driver_.tap("Help");
    settle();
    size_t rows = 0;
    size_t windows = 0;
    // Walks the whole tree below a node. It is a std::function because a lambda cannot call itself
    // by name otherwise. The counters are added to and not reset here, so a caller that counts
    // again sets them to zero first.
    std::function<void(engine::Node&)> count = [&](engine::Node& node) {
        rows += dynamic_cast<NotificationCellView*>(&node) && node.isVisible() ? 1 : 0;
        windows += dynamic_cast<AdvancedWindow*>(&node) && node.isVisible() ? 1 : 0;
        for (engine::Node* child : node.children()) {
            count(*child);
        }
    };
    engine::Node& scene = *engine::Director::instance().runningScene();
    count(scene);
    EXPECT_GE(rows, 7u) << "the list holds eight groups, of which the last may lie below the fold";
    EXPECT_EQ(windows, 1u);
    EXPECT_TRUE(driver_.shows("SettingView/Books"));
    shot("settings-help");

    driver_.tap("SettingView/Scrolls");
    settle();
    windows = 0;
    count(scene);
    EXPECT_EQ(windows, 2u) << "the group's own window";

    // The group's window lies over the settings' close button: its own close button leads back to the settings, and
    // theirs then closes them.
    const auto closeOfWindow = [&](engine::Node* node) {
        while (node && !dynamic_cast<AdvancedWindow*>(node)) {
            node = node->parent();
        }
        return node ? dynamic_cast<AdvancedWindow*>(node)->getCloseButton() : nullptr;
    };
    engine::Node* settingsClose = closeOfWindow(driver_.find("SettingView"));
    ASSERT_TRUE(settingsClose);
    std::vector<AdvancedWindow*> open;
    std::function<void(engine::Node&)> collect = [&](engine::Node& node) {
        if (auto* window = dynamic_cast<AdvancedWindow*>(&node); window && node.isVisible()) {
            open.push_back(window);
        }
        for (engine::Node* child : node.children()) {
            collect(*child);
        }
    };
    collect(scene);
    ASSERT_EQ(open.size(), 2u);
    // The order in which the walk meets the two windows is not relied on: whichever does not own
    // the settings' close button is the group's window.
    AdvancedWindow* group = open[0]->getCloseButton() == settingsClose ? open[1] : open[0];
    // A tap on a covered button throws, which shows that the group's window really lies over the
    // settings. The same button takes the tap below, once the group has gone.
    EXPECT_THROW(driver_.tap(*settingsClose), drive::Failure);
    driver_.tap(*static_cast<engine::Node*>(group->getCloseButton()));
    settle();
    driver_.tap(*settingsClose);
    settle();
    driver_.advance(0.5f);
    windows = 0;
    count(*engine::Director::instance().runningScene());
    EXPECT_EQ(windows, 0u);
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(SettingsJourney, TheTroopsListStandsWhollyOnItsParchmentUnderItsTitle) {
    enterCity();
    openSettings();
    driver_.tap("Help");
    settle();
    driver_.tap("SettingView/Troops");
    settle();
    engine::TableView* table = nullptr;
    std::function<void(engine::Node&)> find = [&](engine::Node& node) {
        // The table is known by its data source being a FaqGroup, so other tables in the scene,
        // such as lists of the windows behind, are passed over.
        if (auto* found = dynamic_cast<engine::TableView*>(&node);
            found && dynamic_cast<FaqGroup*>(found->dataSource()) && node.isVisible()) {
            table = found;
        }
        for (engine::Node* child : node.children()) {
            find(*child);
        }
    };
    find(*engine::Director::instance().runningScene());
    ASSERT_TRUE(table);
    engine::Node& content = *table->parent();
    engine::Label* title = nullptr;
    for (engine::Node* child : content.children()) {
        // Keeps the first label among the direct children of the table's parent; once one is
        // found, the later children leave it unchanged.
        title = title ? title : dynamic_cast<engine::Label*>(child);
    }
    ASSERT_TRUE(table && title);
    ASSERT_GT(table->dataSource()->numberOfCellsInTableView(table), 1u);
    const engine::Rect sheet = content.worldBoundingBox();
    const engine::Rect list = table->worldBoundingBox();
    const engine::Rect heading = title->worldBoundingBox();
    // Here y grows upwards, so minY is the lower edge. On a sheet 500 high, the list must end more
    // than 10 above the sheet's bottom, and the lower edge of the title may reach less than 50
    // below the top of the list.
    EXPECT_GT(list.minY(), sheet.minY() + sheet.size.height * 0.02f) << "the last row runs into the bottom edge";
    EXPECT_LE(list.maxY(), sheet.maxY());
    EXPECT_GT(heading.minY(), list.maxY() - sheet.size.height * 0.1f) << "the title stands over the rows";

    // Scrolled to its end, the last row lies wholly in the list.
    table->setContentOffsetClamped({0, 0});
    driver_.advance(0.1f);
    // More than one row was asserted above, so taking one away cannot wrap around below zero.
    const size_t last = table->dataSource()->numberOfCellsInTableView(table) - 1;
    ASSERT_TRUE(table->cellAtIndex(last));
    // The cell is asserted to exist before its box is read. One unit of slack is left at the
    // list's lower edge.
    const engine::Rect row = table->cellAtIndex(last)->worldBoundingBox();
    EXPECT_GE(row.minY(), list.minY() - 1);
    shot("help-troops");
}

TEST_F(SettingsJourney, EveryOtherLanguageAsksBeforeItRestartsAndNoKeepsTheGameAsItIs) {
    enterCity();
    openSettings();
    // The two buttons left out are covered by AConfirmedLanguageRestartsTheGameInIt: number 2 asks
    // nothing and number 4 is the one that is confirmed.
    for (const int button : {1, 3, 5, 6}) {
        SCOPED_TRACE(button);
        pickLanguage("languageMenuButton" + std::to_string(button));
        ASSERT_TRUE(driver_.shows("AlertBox/No"));
        driver_.tap("AlertBox/No");
        settle();
        EXPECT_FALSE(driver_.shows("AlertBox"));
        EXPECT_EQ(Settings::sharedInstance()->getLanguage(), "en");
    }
    // The one login is that of enterCity.
    EXPECT_EQ(server().received<proto::Login_in>().size(), 1u) << "no restart";
}

TEST_F(SettingsJourney, TheBackKeyClosesTheOpenLanguageListBeforeTheWindow) {
    enterCity();
    openSettings();
    driver_.tap("languageFilterButton");
    ASSERT_TRUE(driver_.shows("languageMenu"));
    // The back key must undo one layer per press: the list first, with the window still standing
    // behind it.
    driver_.back();
    driver_.advance(0.1f);
    EXPECT_TRUE(driver_.shows("SettingView")) << "one press closed the whole window";
    EXPECT_FALSE(driver_.shows("languageMenu"));
    // A list closed by its own button leaves the back key to the window.
    driver_.tap("languageFilterButton");
    driver_.tap("languageFilterButton");
    ASSERT_FALSE(driver_.shows("languageMenu"));
    driver_.back();
    driver_.advance(0.1f);
    EXPECT_FALSE(driver_.shows("SettingView"));
    EXPECT_EQ(Settings::sharedInstance()->getLanguage(), "en");
}

TEST_F(SettingsJourney, AConfirmedLanguageRestartsTheGameInIt) {
    enterCity();
    openSettings();
    // Picking number 2 while the game is in English brings up no question and changes nothing: the
    // language is still "en" after the refused choice that follows.
    pickLanguage("languageMenuButton2");
    EXPECT_FALSE(driver_.shows("AlertBox"));

    pickLanguage("languageMenuButton4");
    driver_.tap("No");
    EXPECT_EQ(Settings::sharedInstance()->getLanguage(), "en");

    pickLanguage("languageMenuButton4");
    driver_.tap("Yes");
    // The restart has to be awaited before the city, since the city from before the restart could
    // otherwise satisfy the wait.
    awaitRestart();
    awaitCity();
    EXPECT_EQ(server().received<proto::Login_in>().back().isolang(), "de");
    // The restarted game must also fetch the texts of the new language. The end of the path alone
    // is compared, which leaves the directories before it free.
    EXPECT_THAT(server().httpRequests(),
                testing::Contains(testing::Field(&sandbox::HttpRequest::path, testing::EndsWith("lang.de.bin.gz"))));
    openSettings();
    EXPECT_TRUE(driver_.shows("Deutsch"));
}

TEST_F(SettingsJourney, OutsideTheEuConsentStaysAndThePolicyOpens) {
    enterCity();
    openSettings();
    driver_.tap("buttonTrack");
    shot("settings-consent");
    driver_.tap("Yes");
    settle();
    // Yes was tapped, yet with no consent required the server must not be sent a withdrawal.
    EXPECT_TRUE(server().received<proto::RevokeConsent_in>().empty());

    // Gives the call a handler before the tap. APageThatNoBrowserOpensSaysSoAndTheSettingsStay
    // taps its page buttons without one and gets a word on the screen instead.
    java().define(javaClass::kActivity, "openUrl", [](const std::string&) {});
    driver_.tap("buttonTrack");
    driver_.tap("Details");
    const auto opened = java().callsTo(javaClass::kActivity, "openUrl");
    ASSERT_EQ(opened.size(), 1u);
    // The first index is the call and the second its argument, here the address as text.
    EXPECT_THAT(std::get<std::string>(opened[0][0]), testing::EndsWith("/privacy"));
}

/// On the wide phone on which the consent's words were read.
class SettingsOnAWidePhone : public SettingsJourney {
protected:
    // Runs after the base fixture is built but before the test's body enters the city, so the city
    // and the windows are laid out for this size.
    SettingsOnAWidePhone() { engine::Director::instance().setFrameSize({2220, 1080}); }
};

TEST_F(SettingsOnAWidePhone, TheConsentQuestionPromisesARestartOnlyWhereTheLawAsksForConsent) {
    enterCity();
    openSettings();
    driver_.tap("buttonTrack");
    EXPECT_TRUE(
        driver_.shows("AlertBox/Withdraw your consent to the processing of your data? Where the law asks "
                      "for it, as in the European Union, the game will then restart and ask for it again."));
    shot("settings-consent-wide");
    // Outside the European Union nothing was consented to, and nothing restarts; Yes says so rather than only closing
    // the question.
    driver_.tap("AlertBox/Yes");
    driver_.advance(0.5f);
    // The toasts are read half a second after the tap, well within their time on the screen, and
    // before the scene is left to settle.
    EXPECT_THAT(toasts(driver_),
                testing::Contains("You gave no consent that could be withdrawn: nothing has changed."));
    shot("settings-consent-nothing-to-withdraw-wide");
    driver_.advance(0.5f);
    settle();
    EXPECT_EQ(server().received<proto::Login_in>().size(), 1u);
    EXPECT_TRUE(server().received<proto::RevokeConsent_in>().empty());
}

TEST_F(SettingsJourney, AWithdrawnConsentReachesTheServerAndIsAskedForAgain) {
    enterCity();
    // The requirement is set on both sides, in the client's preferences and in the sandbox's
    // realm, and after the first login, which therefore runs with the realm as it was. The restart
    // then logs in to a realm that requires consent, and the policy window must come up.
    Game::getModel()->getPreferencesModel()->updateIsEUCitizen(true);
    server().with([](sandbox::Realm& realm) {
        realm.player().set_consent_required(true);
        realm.user().set_consent_acquired(true);
    });
    openSettings();
    driver_.tap("buttonTrack");
    driver_.tap("Yes");
    awaitRestart();
    EXPECT_EQ(server().received<proto::RevokeConsent_in>().size(), 1u);
    driver_.wait("AcceptPolicyWindow");
}

TEST_F(SettingsJourney, AnAccountButtonSignsOutOrOffersToSignIn) {
    enterCity();
    // Reports a VK user the way the device does, and the step after it gives the game a frame to
    // take this in. The settings are opened afterwards, so their button is built for a connected
    // account and reads Leave.
    native::setVKUserId("12", "token");
    driver_.advance(0.1f);
    openSettings();
    EXPECT_TRUE(driver_.shows("buttonVkontakte/Leave"));
    driver_.tap("buttonVkontakte");
    driver_.advance(0.1f);
    EXPECT_FALSE(VKConnector::getInstance()->isConnected());
    EXPECT_TRUE(driver_.shows("buttonVkontakte/VK"));

    settle();
    // With a handler for the web view's address the offer can stay open. Without one the same
    // button leads to the word that web pages are not available, as the next test checks.
    java().defineInstance(javaClass::kWebViewHelper, "updateUrl", [](const std::string&) {});
    driver_.tap("buttonOdnoklassniki");
    EXPECT_FALSE(driver_.shows("SettingView"));
    driver_.wait("SocialOfferView");
}

TEST_F(SettingsJourney, APageThatNoBrowserOpensSaysSoAndTheSettingsStay) {
    enterCity();
    openSettings();
    for (const char* button : {"buttonTerms", "buttonPrivacyPolicy"}) {
        driver_.tap(button);
        driver_.advance(0.5f);
        EXPECT_TRUE(driver_.shows("No web browser can open the page on this desktop")) << button;
        EXPECT_TRUE(driver_.shows("SettingView")) << button;
        // Six seconds let the words of the first button go. Left standing, they would satisfy the
        // check for the second button even if that one said nothing.
        driver_.advance(6);
    }
    // Nor does a sign-in page of the game's own web view.
    driver_.tap("buttonOdnoklassniki");
    driver_.advance(0.5f);
    EXPECT_TRUE(driver_.shows("Web pages are not available on the desktop"));
}

// On a game that takes seconds to show each frame, each sign-in's word still stands its whole three seconds once
// shown, before it fades: the seconds spent drawing the frame that first holds it count nothing.
TEST_F(SettingsOnAWidePhone, ASignInsWordStandsItsWholeTimeOnAGameSlowToDraw) {
    constexpr float kFrame = drive::Driver::kFrameSeconds;
    enterCity();
    for (const auto& [button, network] :
         {std::pair{"buttonFacebook", "Facebook"}, {"buttonVkontakte", "VK"}, {"buttonGooglePlus", "Google"}}) {
        SCOPED_TRACE(button);
        openSettings();
        const std::string words = "Signing in with " + std::string(network) + " is not available on the desktop";
        // Frames are held back from the tap until the words are first shown, and then released, so
        // the slow drawing falls on the frame that first holds the words and the count after it
        // runs at the normal pace.
        driver_.holdFramesBack(2.5f);
        driver_.tap(button);
        driver_.waitUntil([&] { return driver_.shows(words); }, 2);
        driver_.holdFramesBack(0);
        float standing = 0;
        // The word is looked up afresh for each frame, because its node may be gone after the
        // step. The count ends at the first frame in which it is missing or less than fully
        // opaque.
        for (const engine::Node* toast = driver_.find(words); toast && toast->tintable()->displayedOpacity() == 255;
             toast = driver_.find(words)) {
            driver_.advance(kFrame);
            standing += kFrame;
        }
        // Half a frame of slack absorbs rounding in the sum without forgiving a lost frame. Were a
        // frame 1/30 of a second, 90 frames would give 3 and pass, while 89 would give 2.967 and
        // fall below the bound of 2.983.
        EXPECT_GE(standing, 3 - kFrame / 2) << "seconds shown whole before it began to fade";
        // Lets the word finish fading before the next button is tried.
        driver_.advance(4);
    }
}

TEST_F(SettingsOnAWidePhone, EachSignInButtonSaysInTheSameWordsThatTheDesktopCannotSignInAndLeavesNoWindow) {
    enterCity();
    for (const auto& [button, network] :
         {std::pair{"buttonFacebook", "Facebook"}, {"buttonVkontakte", "VK"}, {"buttonGooglePlus", "Google"}}) {
        SCOPED_TRACE(button);
        openSettings();
        driver_.tap(button);
        // No frame after the tap shows the offer, which would stand only to close again.
        for (float shown = 0; shown < 1.5f; shown += drive::Driver::kFrameSeconds) {
            ASSERT_FALSE(driver_.shows("SocialOfferView")) << "no offer of a sign-in that cannot be made, at " << shown;
            driver_.advance(drive::Driver::kFrameSeconds);
        }
        EXPECT_TRUE(driver_.shows("Signing in with " + std::string(network) + " is not available on the desktop"));
        EXPECT_FALSE(driver_.shows("SettingView"));
        EXPECT_TRUE(cityTakesTouches());
        // One step back from the city: the question whether to leave the game.
        driver_.back();
        settle();
        EXPECT_TRUE(driver_.shows("AlertBox/Leave the game"));
        driver_.tap("AlertBox/closeButton");
        driver_.advance(6);
    }
}

// A named array, because a string literal cannot itself be a template argument.
constexpr char kCorner[] = "1176x664";

// The order of the bases matters: ScreenOf is constructed before the journey fixture and destroyed
// after it, so the screen size is in place by the time the game is built.
class CornerSettingsJourney : ScreenOf<kCorner>, public SettingsJourney {};

// The help list's groups, which have no line of text under their names, drew their names in the upper half of their
// rows, over the empty line.
TEST_F(CornerSettingsJourney, TheHelpListsGroupsStandInTheMiddleOfTheirRowsBesideTheirIcons) {
    enterCity();
    openSettings();
    driver_.tap("Help");
    settle();
    shot("settings-help-rows");
    for (const char* group : {"Books", "Scrolls", "Troops", "Chests"}) {
        SCOPED_TRACE(group);
        engine::Node* name = driver_.find(std::string("SettingView/") + group);
        ASSERT_NE(name, nullptr);
        engine::Node* row = name;
        // Climbs from the name to the row that holds it, so that the card and the icon measured
        // below belong to this group and not to a neighbour.
        while (row && !dynamic_cast<NotificationCellView*>(row)) {
            row = row->parent();
        }
        ASSERT_NE(row, nullptr);
        // Measures the pixels the letters cover, not the label's box, whose empty margins could
        // hide that the letters stand too high.
        const engine::Rect letters = DrawnPixels(*name, {}, DrawnPixels::Of::Texts).box();
        const engine::Rect card = DrawnPixels(*findNamed<engine::Node>(*row, "spriteBack")).box();
        const engine::Rect icon = DrawnPixels(*findNamed<engine::Node>(*row, "spriteIconLeft")).box();
        // The slack is a tenth of the card's height in both comparisons: on a card 80 high, the
        // letters may stand 8 off the middle of the card or of the icon.
        EXPECT_NEAR(letters.midY(), card.midY(), 0.1f * card.size.height) << "the name stands off its row's middle";
        EXPECT_NEAR(letters.midY(), icon.midY(), 0.1f * card.size.height) << "the name stands off its icon's middle";
    }
}

/// The low wide screen on which a player saw a sign-in's word shrink.
constexpr char kLowWide[] = "1300x620";

class LowWideSettingsJourney : ScreenOf<kLowWide>, public SettingsJourney {};

// The settings opened over a sign-in's word that still stood, which made way for them, aside and smaller; the word
// stood on so once they had gone at the next sign-in, its own word beside it just as small.
TEST_F(LowWideSettingsJourney, ASignInsWordStandsAgainAsItWasReadOnceTheSettingsOverItHaveGone) {
    enterCity();
    openSettings();
    driver_.tap("buttonFacebook");
    const std::string first = "Signing in with Facebook is not available on the desktop";
    const std::string second = "Web pages are not available on the desktop";
    driver_.waitUntil([&] { return driver_.shows(first); });
    driver_.advance(0.5f);
    // The box of the word as the player reads it, taken before the settings come over it. The
    // frames below are measured against it.
    const engine::Rect read = DrawnPixels(*driver_.find(first), {}, DrawnPixels::Of::Texts).box();
    openSettings();
    driver_.tap("buttonOdnoklassniki");
    int seen = 0;
    for (int frame = 0; frame < 30; ++frame) {
        driver_.advance(1.f / 30);
        const engine::Node* standing = driver_.find(first);
        const engine::Node* next = driver_.find(second);
        // A frame is compared when both words are there, the settings have gone and the first word
        // is still fully opaque. The others prove nothing and are skipped.
        if (!standing || !next || driver_.shows("SettingView") || standing->tintable()->displayedOpacity() < 255) {
            continue;
        }
        if (++seen == 5) {
            shot("sign-in-words-after-the-settings");
        }
        const engine::Rect now = DrawnPixels(*standing, {}, DrawnPixels::Of::Texts).box();
        const engine::Rect beside = DrawnPixels(*next, {}, DrawnPixels::Of::Texts).box();
        // Both boxes go into the failure text, since the frame that failed cannot be looked at
        // afterwards.
        const std::string where = "in frame " + std::to_string(frame) + ", read at " + std::to_string(read.minX()) +
                                  ".." + std::to_string(read.maxX()) + " x " + std::to_string(read.minY()) + ".." +
                                  std::to_string(read.maxY()) + ", now at " + std::to_string(now.minX()) + ".." +
                                  std::to_string(now.maxX()) + " x " + std::to_string(now.minY()) + ".." +
                                  std::to_string(now.maxY());
        EXPECT_NEAR(now.size.height, read.size.height, 1) << "the standing word shrank " << where;
        EXPECT_NEAR(now.size.width, read.size.width, 1) << "the standing word shrank " << where;
        EXPECT_NEAR(now.minX(), read.minX(), 1) << "the standing word moved aside " << where;
        // The older word may rise to make room for the newer one but must not sink, so y is
        // bounded on one side, while x and the size are held to within 1.
        EXPECT_GE(now.minY(), read.minY() - 1) << "the standing word went down " << where;
        // The newer word takes its place under it, as large.
        EXPECT_LE(beside.maxY(), now.minY() + 1) << where;
        EXPECT_NEAR(beside.size.height, read.size.height, 1) << "the newer word is smaller " << where;
    }
    // Guards against passing without a comparison: if no frame showed both words standing, the
    // loop would have checked nothing.
    EXPECT_GT(seen, 0) << driver_.dump();
}

/// The low screen on which a player saw the sign-in words shrink each time the settings came over them.
constexpr char kLowShort[] = "1232x568";

// As with the other sized fixtures, ScreenOf comes first so that the size is set before the game
// is built.
class LowShortSettingsJourney : ScreenOf<kLowShort>, public SettingsJourney {};

// Three sign-in words stood stacked, and each opening of the settings over them left them smaller and elsewhere once
// it had gone: the words that answer nothing done in the settings stand again as they were read.
TEST_F(LowShortSettingsJourney, TheSignInWordsStandAgainAsTheyWereReadEachTimeTheSettingsOverThemHaveGone) {
    enterCity();
    const std::vector<std::pair<std::string, std::string>> presses = {
        {"buttonGooglePlus", "Signing in with Google is not available on the desktop"},
        {"buttonFacebook", "Signing in with Facebook is not available on the desktop"},
        {"buttonOdnoklassniki", "Web pages are not available on the desktop"}};
    // A sign-in closes the settings, so they are opened again for the next press. The words are
    // awaited in turn, which leaves the last pair's words as the newest.
    for (const auto& press : presses) {
        openSettings();
        driver_.tap(press.first);
        driver_.waitUntil([&] { return driver_.shows(press.second); });
    }
    driver_.advance(0.2f);
    // Expects the words to be in the scene, as the node found is used directly; both callers look
    // for it first.
    const auto drawn = [&](const std::string& words) {
        return DrawnPixels(*driver_.find(words), {}, DrawnPixels::Of::Texts).box();
    };
    // Each opening of the settings waits for the server, so on a slow one the first words have had their time before
    // the last comes: only the words that stand whole are read, and the last always does.
    std::vector<std::optional<engine::Rect>> read;
    for (const auto& press : presses) {
        const engine::Node* shown = driver_.find(press.second);
        // A word that has gone or is fading gets an empty entry instead of being left out, so that
        // the indices of read and presses stay in step.
        read.push_back(shown && shown->tintable()->displayedOpacity() == 255 ? std::optional(drawn(press.second))
                                                                             : std::nullopt);
    }
    ASSERT_TRUE(read.back()) << "the last sign-in's words did not stand";
    shot("sign-in-words-read");
    for (int opening = 1; opening <= 3; ++opening) {
        openSettings();
        // The last opening stays until the words fade under it, when they keep off all of the window.
        driver_.advance(opening == 3 ? 1.5f : 0.2f);
        shot("sign-in-words-under-the-settings-" + std::to_string(opening));
        driver_.back();
        // The words have a tenth of a second after the window closes to be back in their places.
        driver_.advance(0.1f);
        ASSERT_FALSE(driver_.shows("SettingView"));
        shot("sign-in-words-after-the-settings-" + std::to_string(opening));
        for (size_t word = 0; word < presses.size(); ++word) {
            // A word faded past half is no longer read.
            const engine::Node* shown = driver_.find(presses[word].second);
            if (!read[word] || !shown || shown->tintable()->displayedOpacity() < 128) {
                continue;
            }
            SCOPED_TRACE(presses[word].second + " after opening " + std::to_string(opening));
            const engine::Rect now = drawn(presses[word].second);
            EXPECT_NEAR(now.size.height, read[word]->size.height, 1) << "the word shrank";
            EXPECT_NEAR(now.minX(), read[word]->minX(), 1) << "the word moved aside";
            // No newer word joins the stack here, so the height must match in both directions,
            // unlike in LowWideSettingsJourney, where the older word may move up.
            EXPECT_NEAR(now.minY(), read[word]->minY(), 1) << "the word moved up or down";
        }
    }
}

}  // namespace
