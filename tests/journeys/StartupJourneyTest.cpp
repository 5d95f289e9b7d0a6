/*
 * Takes the game from launch to the city, or to the screen where it has to stop, against a sandbox
 * server that each test prepares first. The usual path is the configuration, the static data and
 * texts that the cache lacks, the news, and then the login; tests break one of these steps and
 * watch the retries, the screen shown and the way back. Later tests cover the support window, the
 * transition screen and the chat connection. The data directory, the shared Settings and the
 * server's log of requests live through a restart within a test, which is why the helpers clear or
 * add up what they read.
 */
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <google/protobuf/io/gzip_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include "engine/control/EditBox.h"
#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontTable.h"
#include "engine/text/Label.h"
#include "logic/content/TransferLimits.h"
#include "logic/model/Client.h"
#include "logic/model/InterfaceAction.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/net/PreferencesServerDelegate.h"
#include "logic/net/Router.h"
#include "logic/net/Server.h"
#include "logic/net/chat/ChatServerMonitor.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/Settings.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/TypeModels.h"
#include "screens/startup/LoadingView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/Padding.h"
#include "support/ScreenSize.h"

using sandbox::Realm;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

// Matches the bundle in whatever directory the configuration places it.
constexpr char kStaticRoute[] = R"(.*/static\.bin\.gz)";

class StartupJourney : public JourneyTest {
protected:
    /// Opens the support by its button, fills it in and sends it.
    void sendToSupport(const std::string& email, const std::string& message) {
        // The message goes in last and gets no closing line break, so the send button is pressed
        // while its last line is still being typed.
        driver_.tap("supportButton");
        driver_.wait("SupportWindow");
        driver_.tap("emailInputLayer/EditBox");
        driver_.type(email);
        driver_.tap("messageInputLayer/EditBox");
        driver_.type(message);
        driver_.tap("sendButton");
    }

    /// A debug build does not retry.
    void leaveDebugMode() {
        // Answers for the Java side from here on, so it has to come before the launch.
        java().define(javaClass::kAppUtil, "isDebugMode", [] { return false; });
    }

    /// The names of the files that were asked for since the last call.
    std::vector<std::string> takeDownloads() {
        std::vector<std::string> files;
        for (const sandbox::HttpRequest& request : server().httpRequests()) {
            // Only files directly in a gdata directory count, which leaves out other requests such
            // as the support's reports.
            if (std::filesystem::path(request.path).parent_path().filename() == "gdata") {
                files.push_back(std::filesystem::path(request.path).filename());
            }
        }
        // Empties the log, so each call gives only what came since the one before. A test that
        // needs a total has to add the calls up.
        server().forgetRequests();
        return files;
    }

    void restart() {
        game_.app().onRestart();
        // The old city may still stand right after onRestart. Waiting for the loading scene first
        // keeps awaitCity from being content with it.
        driver_.wait("LoadingScene");
        awaitCity();
    }

    // Replaces whatever answer a test gave for the bundle, so that the next attempt succeeds.
    void serveStaticData() { server().onHttp(kStaticRoute, {.body = goodStaticDownload()}); }
    std::string goodStaticDownload() {
        std::string body;
        google::protobuf::io::StringOutputStream bytes(&body);
        google::protobuf::io::GzipOutputStream zlib(&bytes, zlibFormat());
        // The lambda returns a copy of the data, so the serializing runs on a snapshot and not on
        // the live realm.
        server().with([](Realm& realm) { return realm.world().data; }).SerializeToZeroCopyStream(&zlib);
        // Close writes out what the compressor still holds and the checksum at the end; without it
        // the body would be cut short.
        zlib.Close();
        return body;
    }
    static google::protobuf::io::GzipOutputStream::Options zlibFormat() {
        google::protobuf::io::GzipOutputStream::Options options;
        // These options default to gzip framing, while the bundle is framed as zlib in spite of
        // the gz in its name.
        options.format = google::protobuf::io::GzipOutputStream::ZLIB;
        return options;
    }

    // Sets the running build to 1200 and the two versions it is measured against. With 1250 and
    // 1100 an update is only offered; with 1250 and 1300 the build is below the minimum and must
    // update. Call it before the launch, as the configuration is read there.
    void announceVersions(const char* newest, const char* minimum) {
        java().define(javaClass::kActivity, "getBuild", [] { return "1200"; });
        // The settings read the build once a process, which a journey after another in the same process has done.
        Settings::sharedInstance()->setAppBuild("1200");
        server().with([=](Realm& realm) {
            realm.config().set_client_android_version(newest);
            realm.config().set_client_android_version_minimum(minimum);
        });
    }

    /// What the store and the rule models hold of the static data's records.
    static std::string staticState() {
        const StaticData& store = StaticData::current();
        const ModelsFacade& models = *Client::sharedInstance()->getModelsFacade();
        std::string state;
        // Writes each record twice, as the store has it and as the rule model finds it by the same
        // id, so a model left with old or no data changes the text.
        const auto describe = [&state](const auto& table, const auto& model) {
            for (const auto& [id, record] : table) {
                state += record.ShortDebugString() + "\n" + model.findStaticData(id).ShortDebugString() + "\n";
            }
        };
        describe(store.getBuildingTypes(), *models.getBuildingModel());
        describe(store.getKnowledgeTypes(), *models.getKnowledgeModel());
        describe(store.getBufTypeMap(), *models.getBufModel());
        describe(store.getUnitTypes(), *models.getUnitModel());
        // Items and strings are compared in the store alone.
        for (const auto& [id, record] : store.getItemTypeMap()) {
            state += record.ShortDebugString() + "\n";
        }
        for (const auto& [id, text] : store.getStringMap()) {
            state += std::to_string(id) + text + "\n";
        }
        return state;
    }

    // Settles first, so that a report just sent has reached the server. It leaves the log as it
    // is, so a later call gives the earlier reports too.
    std::vector<std::string> supportReports() {
        settle();
        std::vector<std::string> bodies;
        for (const sandbox::HttpRequest& request : server().httpRequests()) {
            if (request.path == "/scripts/bugreport") {
                bodies.push_back(request.body);
            }
        }
        return bodies;
    }
};

TEST_F(StartupJourney, DownloadsOnlyWhatTheCacheLacks) {
    // A leftover avatar, which the startup is expected to remove from the cache.
    data().write("avatars_7.png", "old");
    enterCity();
    // ElementsAre also fixes the order: the configuration comes first, as it tells which versions
    // are current.
    EXPECT_THAT(takeDownloads(), ElementsAre("local.cfg", "static.bin.gz", "lang.en.bin.gz", "news.GOOGLE.bin"));
    EXPECT_THAT(engine::Files::list(data().path()),
                AllOf(testing::IsSupersetOf({"static.bin", "lang.en.bin"}), Not(testing::Contains("avatars_7.png"))));
    EXPECT_EQ(Settings().getStaticVersion(), Client::sharedInstance()->getConfig().staticversion());
    // The cache holds the whole bundle as it came, although the store took its records over.
    EXPECT_EQ(engine::Files::read(data().path() + "static.bin"),
              server().with([](Realm& realm) { return realm.world().data.SerializeAsString(); }));
    const std::string downloaded = staticState();
    // Guards the comparison after the restart, which two empty states would pass as well.
    ASSERT_THAT(downloaded, HasSubstr("baseResourceName"));

    restart();
    // The configuration and the news are asked for at each start; the bundle and the texts now
    // come from the cache.
    EXPECT_THAT(takeDownloads(), ElementsAre("local.cfg", "news.GOOGLE.bin"));
    EXPECT_EQ(staticState(), downloaded) << "the cached copy gives what the download gave";

    // Raises only the version of the texts, so only their file may be fetched again.
    server().with([](Realm& realm) { realm.config().set_langversion(realm.config().langversion() + 1); });
    restart();
    EXPECT_THAT(takeDownloads(), ElementsAre("local.cfg", "lang.en.bin.gz", "news.GOOGLE.bin"));

    const std::string whole = *engine::Files::read(data().path() + "static.bin");
    go::VersionData withoutRecords;
    ASSERT_TRUE(withoutRecords.ParseFromString(whole));
    withoutRecords.clear_buildingtypes();
    // Four bad copies: one cut by 3 bytes, one that parses but has no building types, an empty one
    // and plain garbage. The second shows that parsing alone does not make a cached copy good.
    for (const std::string& broken : {whole.substr(0, whole.size() - 3), withoutRecords.SerializeAsString(),
                                      std::string(), std::string("garbage")}) {
        data().write("static.bin", broken);
        restart();
        EXPECT_THAT(takeDownloads(), ElementsAre("local.cfg", "static.bin.gz", "news.GOOGLE.bin"));
        // The new download has to replace the bad copy, or the next start would fetch it once
        // more.
        EXPECT_EQ(engine::Files::read(data().path() + "static.bin"), whole);
    }
}

TEST_F(StartupJourney, BrokenDownloadsAreFetchedAgainAndAnUnwritableCacheIsPassedOver) {
    leaveDebugMode();
    const std::string good = goodStaticDownload();
    // The first lacks only its checksum, so all of it parses.
    const std::vector<sandbox::HttpReply> replies{{.body = good.substr(0, good.size() - 2)},
                                                  {.body = good, .cutAfter = 100},
                                                  {},
                                                  {.body = "garbage"},
                                                  {.body = good}};
    // The counter sits behind a shared pointer, so copies of the handler go on counting together
    // and the lambda needs no mutable state. A sixth request would make at() throw.
    server().onHttp(kStaticRoute, [replies, next = std::make_shared<size_t>()](Realm&, const sandbox::HttpRequest&) {
        return replies.at((*next)++);
    });
    // A file below static.bin makes a directory of that name, so the cache cannot write its own
    // file there.
    data().write("static.bin/in-the-way", "");

    enterCity();
    // Four failed downloads and the good one make five requests.
    EXPECT_EQ(std::ranges::count(takeDownloads(), "static.bin.gz"), std::ssize(replies));
    // The version stays unset because nothing was stored; a saved one would make the next start
    // trust a copy that is not there.
    EXPECT_EQ(Settings::sharedInstance()->getStaticVersion(), Settings::kNoVersion);
}

TEST_F(StartupJourney, MissingStaticDataEndsOnTheDisconnectScreenWhoseButtonStartsAgain) {
    leaveDebugMode();
    server().onHttp(kStaticRoute, {.status = 404});
    game_.launch();
    int64_t attempts = 0;
    // Adds up over the calls, because takeDownloads empties the log each time.
    const auto countAttempts = [&] { return attempts += std::ranges::count(takeDownloads(), "static.bin.gz"); };
    driver_.waitUntil([&] { return countAttempts() > 0; });
    // The pause before each retry is a second of frames, not a second without them.
    driver_.advance(0.9f);
    // 0.9 seconds after the first attempt the pause still runs; with 0.2 more, at 1.1 seconds, the
    // second attempt has gone out.
    EXPECT_EQ(countAttempts(), 1);
    driver_.advance(0.2f);
    EXPECT_EQ(countAttempts(), 2);

    driver_.wait("Connection lost. Restart the game to continue.");
    shot("disconnected");
    // The first attempt and ten retries.
    EXPECT_EQ(countAttempts(), 11);

    serveStaticData();
    driver_.tap("buttonRestart");
    awaitCity();
}

TEST_F(StartupJourney, AConfigurationAtItsLimitIsTakenAndOneByteLongerFailsLikeABrokenDownload) {
    constexpr char kConfigRoute[] = R"(.*/local\.cfg)";
    const size_t limit = limitsOf(TransferKind::Configuration).downloaded;
    const std::string config = server().with([](Realm& realm) { return realm.config(); }).SerializeAsString();
    // One byte over the limit has to fail, and the same configuration padded to exactly the limit
    // has to pass below, which pins the limit as inclusive.
    server().onHttp(kConfigRoute, sandbox::HttpReply{.body = paddedTo(config, limit + 1)});
    game_.launch();
    driver_.wait("Connection lost. Restart the game to continue.");

    server().onHttp(kConfigRoute, sandbox::HttpReply{.body = paddedTo(config, limit)});
    driver_.tap("buttonRestart");
    awaitCity();
}

TEST_F(StartupJourney, StaticDataThatInflatesPastItsLimitIsNeitherUsedNorStored) {
    const std::string records = server().with([](Realm& realm) { return realm.world().data; }).SerializeAsString();
    const size_t limit = limitsOf(TransferKind::StaticData).inflated;
    // The records must be smaller than the limit, or this unsigned difference would wrap round to
    // a huge padding.
    const std::string bomb = deflatedWithPadding(records, limit - records.size());
    // The packed size must stay below the limit for downloads. Otherwise that check would refuse
    // the file first and the limit on inflating would go untested.
    ASSERT_LT(bomb.size(), limitsOf(TransferKind::StaticData).downloaded);
    server().onHttp(kStaticRoute, sandbox::HttpReply{.body = bomb});
    game_.launch();
    driver_.wait("Connection lost. Restart the game to continue.");
    // Neither the file nor its version may remain, or the restart below would begin from the
    // refused data.
    EXPECT_FALSE(std::filesystem::exists(data().path() + "static.bin"));
    EXPECT_EQ(Settings::sharedInstance()->getStaticVersion(), Settings::kNoVersion);

    serveStaticData();
    driver_.tap("buttonRestart");
    awaitCity();
}

TEST_F(StartupJourney, MaintenanceShowsItsTextAndOpensNoConnection) {
    server().with([](Realm& realm) { realm.config().set_statusid_google(31021577); });
    game_.launch();
    EXPECT_THAT(driver_.wait<engine::Label>("labelMaintanence").text(), Not(testing::IsEmpty()));
    // Gives a connection that should not be opened three seconds to show up.
    driver_.advance(3);
    shot("maintenance");
    EXPECT_FALSE(driver_.shows("spriteProgressBack"));
    EXPECT_EQ(server().connectionCount(), 0);
}

TEST_F(StartupJourney, ANewerBuildIsOfferedOnce) {
    announceVersions("1250", "1100");
    game_.launch();
    driver_.wait("buttonRefresh/Update");
    shot("update-optional");
    // Passing over the offer leads straight on to the city.
    driver_.tap("buttonContinue/OK");
    awaitCity();
}

TEST_F(StartupJourney, ABuildBelowTheMinimumCanOnlyUpdate) {
    announceVersions("1250", "1300");
    game_.launch();
    driver_.wait("buttonRefresh/Update");
    shot("update-required");
    EXPECT_FALSE(driver_.shows("buttonContinue"));
    driver_.tap("buttonRefresh");
    // Neither the update button nor the back key gets the player past this view.
    driver_.back();
    // Coming back from the store has to start the login again, as the build may be another one by
    // then.
    EXPECT_TRUE(Client::sharedInstance()->getReloginAfterForeGround());
    EXPECT_TRUE(driver_.shows("UpdateView"));
}

TEST_F(StartupJourney, AGamePortThatOpensLaterEndsInExactlyOneCity) {
    leaveDebugMode();
    // Swaps in an address where the login cannot succeed and keeps the real one for later.
    const std::string open =
        server().with([](Realm& realm) { return std::exchange(*realm.config().mutable_gameurl(), "127.0.0.1:1"); });
    game_.launch();
    driver_.wait("buttonRestart");
    server().with([&](Realm& realm) { realm.config().set_gameurl(open); });
    driver_.tap("buttonRestart");
    awaitCity();

    // The id tells this very view from another CityView built later under the same name.
    const uint32_t city = driver_.find("CityView")->id();
    // Time enough for a retry left over from the failed start to bring up a second city, which
    // would also ask for the bank data again.
    driver_.advance(15);
    EXPECT_EQ(driver_.wait("CityView").id(), city);
    EXPECT_EQ(server().received<proto::GetBankData_in>().size(), 1u);
}

TEST_F(StartupJourney, ARestartDuringTheLoginEndsTheOldSequence) {
    // The first login gets no answer, so the restart falls in the middle of it.
    server().withhold(proto::Login);
    game_.launch();
    driver_.waitUntil([&] { return !server().received<proto::Login_in>().empty(); });
    restart();
    EXPECT_EQ(server().received<proto::Login_in>().size(), 2u);
    // Two logins went out, but only the new sequence went on to load the city.
    EXPECT_EQ(server().received<proto::GetBankData_in>().size(), 1u);
    EXPECT_THAT(console(), Not(HasSubstr("login_server")));
}

TEST_F(StartupJourney, ARefusedAccountIsAskedAboutOverTheSplashScreenAndNotTriedAgainMeanwhile) {
    leaveDebugMode();
    server().refuse(proto::Login, cm::BLOCKED);
    game_.launch();
    driver_.wait("This account has been blocked. Please contact support.");
    // Retries come about a second apart, so five seconds would show one if the refusal did not
    // stop them.
    driver_.advance(5);
    EXPECT_TRUE(driver_.shows("AlertBox/Exit"));
    EXPECT_TRUE(driver_.shows("LoadingScene"));
    EXPECT_EQ(server().received<proto::Login_in>().size(), 1u);

    server().refuse(proto::Login, cm::INCORRECTPASSWORD);
    // Starts over without leaving the process; the second login then meets the wrong password.
    game_.app().onRestart();
    driver_.wait("The saved password is no longer right. Please sign in again.");
    shot("wrong-password");
    driver_.advance(5);
    EXPECT_EQ(server().received<proto::Login_in>().size(), 2u);

    driver_.tap("AlertBox/Sign in");
    awaitCity();
    // Signing in from the box sends the one further login, which is accepted.
    EXPECT_EQ(server().received<proto::Login_in>().size(), 3u);
}

TEST_F(StartupJourney, ALoginRefusedForAnUnlistedReasonIsTriedAgainAndThenEndsOnTheDisconnectScreen) {
    leaveDebugMode();
    // A refusal covers a single login, so eleven of them use up the first try and its ten retries.
    // The login after the restart is the twelfth and gets through.
    for (int attempt = 0; attempt < 11; ++attempt) {
        server().refuse(proto::Login, cm::WRONGDEVICE);
    }
    game_.launch();
    driver_.wait("buttonRestart");
    EXPECT_EQ(server().received<proto::Login_in>().size(), 11u);

    driver_.tap("buttonRestart");
    awaitCity();
}

TEST_F(StartupJourney, ConsentIsAskedForUntilGivenAndAgainOnceRevoked) {
    server().with([](Realm& realm) { realm.player().set_consent_required(true); });
    game_.launch();
    driver_.wait("AcceptPolicyWindow");
    settle();
    shot("consent");
    // The back key, a press near the corner of the screen and the submit button without the check
    // mark must all leave the window open.
    driver_.back();
    driver_.tap(engine::Point{5, 5});
    driver_.tap(driver_.find("submitButton")->worldBoundingBox().center());
    driver_.advance(1);
    ASSERT_TRUE(driver_.shows("AcceptPolicyWindow"));

    driver_.tap("checkButton");
    driver_.tap("submitButton");
    awaitCity();
    const auto logins = server().received<proto::Login_in>();
    // The first login went out without consent and brought up the window; accepting sends the
    // second one, which carries it.
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_FALSE(logins[0].consent_acquired());
    EXPECT_TRUE(logins[1].consent_acquired());

    // Revoking brings the window back in the running game, without a restart.
    Game::getExternalService()->getServer()->getPreferencesServerDelegate()->sendRevokeConsentRequest();
    driver_.wait("AcceptPolicyWindow");
}

TEST_F(StartupJourney, AfterACrashTheSupportWindowPostsAValidReportOnce) {
    // Defined before the start, as the support window then opens by itself and no button is
    // pressed for it.
    java().define(javaClass::kSystemData, "hasCrashInPreviousSession", [] { return true; });
    enterCity();
    driver_.tap("messageInputLayer/EditBox");
    driver_.type("x\ny\n");
    driver_.tap("emailInputLayer/EditBox");
    // The window does not accept this email, so pressing send posts nothing.
    driver_.type("1@b.c");
    driver_.tap("sendButton");
    EXPECT_THAT(supportReports(), testing::IsEmpty());
    shot("support");

    // Clears the refused email first, so that the new one is not typed on to its end.
    driver_.wait<engine::EditBox>("emailInputLayer/EditBox").setText("");
    driver_.tap("emailInputLayer/EditBox");
    driver_.type("a@b.c");
    driver_.tap("sendButton");
    // The body is form-encoded: the at sign turns into %40 and the line break into %0A. The break
    // that ended the message is dropped, so "x, break, y, break" arrives as x%0Ay.
    EXPECT_THAT(supportReports(),
                ElementsAre("email=a%40b.c&report=x%0Ay&userid=" + Client::sharedInstance()->getLogin()));
    EXPECT_FALSE(driver_.shows("SupportWindow"));
    // The log may say that an email was entered, but must not hold the email itself.
    EXPECT_THAT(console(), AllOf(HasSubstr("Email input is complete"), Not(HasSubstr("@b.c"))));

    // The Java side still reports a crash after this restart, yet the window must not come a
    // second time.
    restart();
    EXPECT_FALSE(driver_.shows("SupportWindow"));
}

TEST_F(StartupJourney, TheSupportsSendTakesTheLineStillBeingTyped) {
    enterCity();
    // No break follows "second", so that line is still in the edit box when send is pressed and
    // has to be taken from there.
    sendToSupport("a@b.c", "first\nsecond");
    EXPECT_FALSE(driver_.shows("Please write a message first"));
    EXPECT_THAT(supportReports(),
                ElementsAre("email=a%40b.c&report=first%0Asecond&userid=" + Client::sharedInstance()->getLogin()));
    EXPECT_FALSE(driver_.shows("SupportWindow"));
}

/// A phone whose banners beside a window take their least size.
struct LowWidePhone : ScreenSize {
    LowWidePhone() : ScreenSize("1390x658") {}
};
// Bases are built in the order they are listed, so the screen has its size before the journey's
// fixture sets up the game.
class StartupOnALowPhone : LowWidePhone, public StartupJourney {};

// The thanks came with the press that closed the window, took the least size and the place that the window left it, at
// the top under the counters, and kept them once the window had gone.
TEST_F(StartupOnALowPhone, TheSupportsThanksStandsAsTheGamesOtherAnswersDoOnceItsWindowHasGone) {
    enterCity();
    sendToSupport("a@b.c", "first");
    driver_.advance(0.2f);
    // The banner is measured only after the window has gone, as its size and place depend on that.
    ASSERT_FALSE(driver_.shows("SupportWindow"));
    const auto& words = driver_.wait<engine::Label>("PopupMessagePanelView/Thank you! Your message is on its way");
    const engine::TextLayout& layout = words.layout();
    // The face is used just below, so a layout without one has to end the test here.
    ASSERT_TRUE(layout.font && layout.font->face);
    // The height of a capital H in the font, times the scale at which the label is drawn. A glyph
    // of 20 in a label 40 high that covers 34 on the screen gives 20 * 34 / 40 = 17.
    const float capitals = static_cast<float>(layout.font->face->rasterize(U'H', layout.fontSize, 0, 0).height) *
                           words.worldBoundingBox().size.height / words.contentSize().height;
    // A banner without a window keeps its own size: capitals of some 17 pixels here, where the least is 10.5.
    EXPECT_GT(capitals, 15) << "drawn at the least size a banner may take";
    // Takes the box of the drawn pixels, as the label's own box may be larger than its letters.
    const engine::Rect drawn = DrawnPixels(words).box();
    const engine::Size screen = engine::Director::instance().windowSize();
    // Heights count from the bottom of the screen, so the upper edge of the words has to lie below
    // the middle.
    EXPECT_LT(drawn.maxY(), screen.height / 2) << "low in the middle, where the game's answers rest";
    EXPECT_NEAR(drawn.midX(), screen.width / 2, screen.width / 10);
    shot("support-thanks");
}

TEST_F(StartupJourney, ATransitionRebuildsTheCityAndLeavesTheJar) {
    enterCity();
    LoadingView::showLoading(loadingScreen::CITY);
    LoadingView::switchState(loadingScreen::MAP_AT_COORDINATES);  // There is no scene to run it in.
    driver_.wait("LoadingView");
    shot("transition");
    awaitCity();
    // The rebuilt city takes leave of the jar once and asks for no jar data, although a map state
    // was requested during the transition.
    EXPECT_EQ(server().received<proto::LeaveJar_in>().size(), 1u);
    EXPECT_THAT(server().received<proto::GetJarData_in>(), testing::IsEmpty());
}

TEST_F(StartupJourney, AnActionWaitsUntilTheNextSceneShows) {
    enterCity();
    LoadingView::showLoading(loadingScreen::CITY);
    // The weak handle does not keep the action alive. It turns null once the action is released,
    // which shows when the action is done.
    const engine::Weak<InterfaceAction> action = InterfaceAction::create("[action=ShowGlory]");
    action->execute();
    // A step within the transition must not use the action up, as the scene it is meant for does
    // not show yet.
    step();
    EXPECT_TRUE(action);
    awaitCity();
    EXPECT_FALSE(action);
}

TEST_F(StartupJourney, AChatAddressTooShortForAPortLeavesTheOldOne) {
    enterCity();
    // Four characters leave no room for a host and a port, so the client has to go on with the
    // address from the first start.
    server().with([](Realm& realm) { realm.config().set_chaturl("4321"); });
    restart();

    ChatServer* chat = Router::sharedInstance()->getChatServer();
    Router::sharedInstance()->getChatServerMonitor()->activate(chat);
    server().drop(sandbox::Link::Chat);
    // Clears the chat logins made so far, so that the wait below can only be met by a new one
    // after the drop.
    server().forgetRequests();
    // The new login reaches the sandbox only if the old address is still in use; otherwise
    // runUntil gives up and returns false.
    EXPECT_TRUE(runUntil([&] { return !server().received<cd::Login_in>().empty(); }));
}

}  // namespace
