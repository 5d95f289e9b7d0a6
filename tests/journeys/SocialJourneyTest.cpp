/*
 * Drives signing in through social networks from the city and the map, and the friends' gift and
 * rating windows that open by themselves. The native callbacks take the part of the device: a Java
 * handler or a direct call reports a login, a friend's profile or a loaded page, and the game
 * answers with LoginAs requests that the tests read back from the server. A free account is bound
 * at once, while one that belongs to another kingdom leads to a choice between the two. Two tests
 * also search what the game wrote and sent for secrets that must not appear there.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>

#include "app/native/Natives.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/Settings.h"
#include "logic/platform/social/Facebook.h"
#include "screens/city/CityView.h"
#include "screens/map/MapView.h"
#include "screens/social/GiveBlood.h"
#include "screens/social/SocialOfferView.h"
#include "screens/social/SocialStates.h"
#include "support/JourneyTest.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

// Distinctive enough that finding it in the recorded text can only mean that the token itself got
// out.
constexpr char kToken[] = "sesame-token";

class SocialJourney : public JourneyTest {
protected:
    void SetUp() override { enterCity(); }

    // Waits for the view and fetches it at each call, so no reference is kept across a restart of
    // the game.
    CityView& city() { return driver_.wait<CityView>("CityView"); }
    std::vector<proto::LoginAs_in> requests() { return server().received<proto::LoginAs_in>(); }

    void signInWithFacebookAs(const std::string& userId) {
        // The handler must be in place before the button is tapped. It reports the login from
        // within the call, as if the device had signed in at once, and copies userId because it
        // outlives this method.
        java().define(javaClass::kFacebook, "loginIfNeeded", [userId] { native::facebookLogin(kToken, userId); });
        city().showLogin();
        shot("social-login");
        driver_.tap("buttonFb");
        settle();
    }

    // Takes the name of one of the two cards of the switch window. The tap on a card asks for
    // confirmation first, and the choice is sent after Yes.
    void choose(const std::string& card) {
        driver_.tap(card + "/loginButton");
        driver_.advance(0.5f);
        shot("social-confirm");
        driver_.tap("Yes");
        settle();
    }

    std::string httpTraffic() {
        std::string traffic;
        for (const sandbox::HttpRequest& request : server().httpRequests()) {
            traffic += request.target + request.body;
        }
        return traffic;
    }

    /// The console, the HTTP requests and the stored files, but for the device's protected store.
    std::string everythingRecorded() {
        // Saved first, so that the files read below hold the current settings.
        Settings::sharedInstance()->saveSettings();
        driver_.advance(1);
        // The report of the sign-in comes from a thread of its own.
        EXPECT_TRUE(runUntil([this] { return httpTraffic().find("social_id") != std::string::npos; }));
        std::ostringstream text;
        text << console() << httpTraffic();
        for (const auto& entry : std::filesystem::directory_iterator(data().path())) {
            // Empty files must be skipped: inserting a stream buffer that yields no characters
            // sets the failbit of text, and whatever is written after that would be dropped
            // without a sign.
            if (entry.is_regular_file() && entry.file_size() > 0) {
                text << std::ifstream(entry.path()).rdbuf();
            }
        }
        return text.str();
    }

    void showAutomatically(WindowManagerOld::AutoShowWindowType kind, const std::string& window) {
        WindowManagerOld::current().pushAutoShowState(kind, true);
        driver_.wait(window);
        driver_.advance(0.5f);
        shot("social-" + window);
    }
};

TEST_F(SocialJourney, AFreeAccountIsBoundToTheKingdom) {
    signInWithFacebookAs("newcomer");

    const auto sent = requests();
    // The first request asks about the account. As it belongs to no kingdom, the second follows
    // without a question to the player and binds it to the current one.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].todo(), go::WTD_ASK);
    EXPECT_EQ(sent[1].todo(), go::WTD_KEEP_CURRENT);
    for (const auto& request : sent) {
        EXPECT_EQ(request.s1(), kToken);
        EXPECT_EQ(request.s2(), "newcomer");
        EXPECT_EQ(request.provider(), go::AP_FB);
    }
    EXPECT_TRUE(city().isInState(CityStateId::Look));
    EXPECT_TRUE(Settings::sharedInstance()->isUserAuthorizedFacebook());
    EXPECT_THAT(Client::sharedInstance()->getPassword(), HasSubstr("watchword"));
}

TEST_F(SocialJourney, ChoosingTheOtherKingdomRestartsWithItsCredentials) {
    signInWithFacebookAs("brannoch");
    driver_.wait("remoteSelect/Brannoch");
    shot("social-switch");
    driver_.tap("remoteSelect/loginButton");
    driver_.advance(0.5f);
    // Follows the steps of choose but does not settle after Yes, because the game restarts here
    // and the loading scene is awaited first.
    driver_.tap("Yes");
    driver_.wait("LoadingScene");
    awaitCity();

    EXPECT_EQ(requests().back().todo(), go::WTD_KEEP_REMOTE);
    const proto::Login_in login = server().received<proto::Login_in>().back();
    EXPECT_EQ(login.login(), "player-101");
    EXPECT_EQ(login.password(), "watchword-101");
    const std::string recorded = everythingRecorded();
    // The account's id has to be found, which shows that the recorded text covers the sign-in at
    // all; otherwise the two checks for absence would prove little.
    EXPECT_THAT(recorded, HasSubstr("brannoch"));
    EXPECT_THAT(recorded, Not(HasSubstr(kToken)));
    EXPECT_THAT(recorded, Not(HasSubstr("watchword")));
}

TEST_F(SocialJourney, ARefusedChoiceLeavesTheWindowOpenAndCancellingSignsOut) {
    signInWithFacebookAs("brannoch");
    // Set after the sign-in, so the question about the account has already been answered and the
    // refusal meets the choice itself.
    server().refuse(proto::LoginAs, cm::INCORRECTDATA);
    choose("localSelect");
    ASSERT_TRUE(city().isInState(CityStateId::SocialSwitch));

    driver_.back();
    settle();
    EXPECT_TRUE(city().isInState(CityStateId::Look));
    EXPECT_FALSE(FB::Facebook::getInstance()->isLogined());
    // A cancelled switch must leave the player's own password in place.
    EXPECT_THAT(Client::sharedInstance()->getPassword(), Not(HasSubstr("watchword")));
}

TEST_F(SocialJourney, TheMapsSwitchFrameOnlyClosesToTheMap) {
    java().define(javaClass::kFacebook, "loginIfNeeded", [] { native::facebookLogin(kToken, "brannoch"); });
    MapView& map = mapWays::openMap(game_);
    // What the map's sign-in notice does.
    map.onFacebookButtonClick();
    driver_.tap("SocialOfferView/loginButton");
    settle();
    driver_.wait("remoteSelect/Brannoch");
    ASSERT_TRUE(map.isInState(MapStateId::SocialSwitch));

    driver_.tap("closeButton");
    settle();
    EXPECT_TRUE(map.isInState(MapStateId::Look));
    EXPECT_FALSE(driver_.shows("SocialAccountSwitch"));
    EXPECT_FALSE(driver_.shows("Sign-in cancelled"));
    // Closing the window on the map keeps the Facebook login, whereas going back from it in the
    // city signs out.
    EXPECT_TRUE(FB::Facebook::getInstance()->isLogined());
}

TEST_F(SocialJourney, VkInTheSignInWindowAsksTheDeviceToConnectAndAFailedConnectLeavesNoOffer) {
    city().showLogin();
    driver_.wait("LoginView");
    driver_.tap("LoginView/buttonVk");
    settle();
    EXPECT_FALSE(driver_.shows("LoginView"));
    EXPECT_EQ(java().callsTo(javaClass::kPlayUtils, "connectToVK").size(), 1u);
    // The desktop has no VK: the connect fails at once, and the offer goes with it.
    driver_.advance(0.2f);
    EXPECT_TRUE(driver_.shows("Signing in with VK is not available on the desktop"));
    EXPECT_TRUE(city().isInState(CityStateId::Look));
    shot("social-vk");
}

TEST_F(SocialJourney, AFailedOfferLeadsToItsNextStateWhichOnlyItsOwnButtonCloses) {
    // The state must be told its provider and its follow-up before it is entered. With LOGIN a
    // failed offer leads to the sign-in window, and with LOOK, further down, the back key returns
    // to the city.
    city().getStateSocialOffer()->init(go::AP_GPLUS, loadingScreen::LOGIN, false);
    city().setState(CityStateId::SocialOffer);
    shot("social-offer-play");
    driver_.tap("loginButton");
    driver_.wait("LoginView");
    driver_.back();
    // This tap also proves that the back key before it left the sign-in window open, for the
    // button would be gone otherwise.
    driver_.tap("buttonClose");
    EXPECT_TRUE(city().isInState(CityStateId::Look));

    city().getStateSocialOffer()->init(go::AP_FB, loadingScreen::LOOK, false);
    city().setState(CityStateId::SocialOffer);
    shot("social-offer");
    driver_.back();
    EXPECT_TRUE(city().isInState(CityStateId::Look));
    EXPECT_TRUE(requests().empty());
}

TEST_F(SocialJourney, AFailedWebSignInClosesTheOfferAndItsBrowser) {
    // The web view's address has no handler here, so the sign-in fails. The next test defines one
    // and gets as far as the browser.
    SocialOfferView::openWindow(go::AP_VK);
    settle();
    EXPECT_FALSE(WindowManagerOld::current().hasOpenWindow());
    EXPECT_EQ(java().callsTo(javaClass::kWebViewHelper, "removeWebView").size(), 1u);
    EXPECT_TRUE(requests().empty());
}

TEST_F(SocialJourney, TheSecretOfAWebSignInGoesOnlyToTheGameServer) {
    // The sandbox knows this code as another player's.
    java().defineInstance(javaClass::kWebViewHelper, "getUrl", [] { return std::string("http://game/?code=isolde"); });
    java().defineInstance(javaClass::kWebViewHelper, "updateUrl", [](const std::string&) {});
    SocialOfferView::openWindow(go::AP_OK);
    shot("social-browser");
    driver_.back();
    driver_.advance(0.1f);
    shot("social-offer-web");
    // Starts the sign-in again after the back key has closed the browser. The report that the page
    // has finished makes the game read the page's address, from which it takes the code.
    driver_.tap("loginButton");
    native::pageFinish();
    settle();
    choose("localSelect");

    EXPECT_FALSE(WindowManagerOld::current().hasOpenWindow());
    ASSERT_EQ(requests().size(), 2u);
    // The code travels as s2, the field that holds the user's id in a Facebook sign-in.
    EXPECT_EQ(requests()[1].s2(), "isolde");
    EXPECT_THAT(everythingRecorded(), Not(HasSubstr("isolde")));
}

TEST_F(SocialJourney, TheGiftCarriesTheGameIdsOfTheFriendsShown) {
    native::facebookFriendProfile(R"({"id": "isolde", "name": "Isolde of the Isles"})");
    native::facebookFriendProfile(R"({"id": "stranger", "name": "Анна"})");
    native::facebookFriendProfile(R"({"id": "brannoch", "name": "Bran"})");
    native::facebookLogin(kToken, "me");
    settle();
    showAutomatically(WindowManagerOld::GIVE_BLOOD, "GiveBlood");
    driver_.tap("doneButton");
    settle();

    const auto gifts = server().received<proto::SendDragonBlood_in>();
    ASSERT_EQ(gifts.size(), 1u);
    // The ids follow the order in which the profiles came: isolde is 102 and brannoch 101, while
    // the stranger, whom the sandbox does not know, keeps a place with 0.
    EXPECT_THAT(gifts[0].ids(), ElementsAre(102, 0, 101));
    EXPECT_TRUE(city().isInState(CityStateId::Look));

    // Five more profiles make eight delivered in this test, yet the freshly loaded view must hold
    // five.
    for (const char id : std::string("abcde")) {
        native::facebookFriendProfile(std::string(R"({"name": "Friend", "id": ")") + id + "\"}");
    }
    step();
    GiveBlood* crowded = GiveBlood::Load();
    crowded->loadDetails();
    EXPECT_EQ(crowded->getModelArray().size(), 5u);
}

TEST_F(SocialJourney, RatingIsRememberedAndClosesTheRequest) {
    showAutomatically(WindowManagerOld::RATE_APP, "RateWindow");
    driver_.tap("storeButton");
    EXPECT_TRUE(Settings::sharedInstance()->getPlayerRateApp());
    EXPECT_FALSE(driver_.shows("RateWindow"));
}

}  // namespace
