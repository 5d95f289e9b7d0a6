#include <chrono>
#include <optional>

#include <gmock/gmock.h>

#include "mclient_proto.pb.h"

#include "drive/GameRun.h"
#include "engine/platform/Files.h"
#include "engine/platform/UserDefaults.h"
#include "logic/content/DeliveryWorker.h"
#include "logic/content/FileDelivery.h"
#include "logic/model/Client.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/platform/CommonUtils.h"
#include "logic/platform/ServiceSettings.h"
#include "logic/platform/Settings.h"
#include "logic/rules/StaticData.h"
#include "sandbox/features/Mail.h"
#include "screens/city/CityNotices.h"
#include "screens/city/CityView.h"
#include "screens/startup/load/DownloadSteps.h"
#include "screens/tutorial/TutorialLayer.h"
#include "support/KilledWrites.h"
#include "support/LogicTest.h"
#include "support/TestScreen.h"

namespace {

constexpr char kOtherLogin[] = "player-101";
constexpr char kOtherPassword[] = "watchword-101";

/// A later session stores new static data and texts, a picture, the shop's prices, a finished lesson and a postponed
/// notice, receives a letter and switches to another account. It is killed after each step of its writes in turn, and
/// the next start must still find one account whole, the letters cached before, static data that parses, and every
/// other stored file either as it was or whole. The sessions run in child processes, each with a sandbox of its own,
/// which are forked before this process has a thread; then the game starts here on the same data folder.
class KilledWhileStoring : public LogicTest, public testing::WithParamInterface<int> {
public:
    /// The steps of all the writes of `storeALaterSession`.
    static constexpr int kSteps = 36;

protected:
    static PostOffice& office() { return *Client::sharedInstance()->getPostOffice(); }

    static std::string textOf(int64_t id) { return "Letter " + std::to_string(id) + std::string(5000, '.'); }

    static void receive(int64_t id) {
        go::Letter letter;
        letter.set_id(id);
        letter.set_lettertype(go::PRIVATE);
        letter.set_message(textOf(id));
        office().recieveLetter(letter);
    }

    static void bumpVersions(sandbox::Sandbox& server) {
        server.with([](sandbox::Realm& realm) {
            realm.config().set_staticversion(realm.config().staticversion() + 1);
            realm.config().set_langversion(realm.config().langversion() + 1);
        });
    }

    /// The downloads of a start, each cached, and the settings saved as the end of the start does.
    static void storeStartUpData(sandbox::Sandbox& server) {
        ServiceSettings::useServer(server.configUrl());
        std::make_shared<LoadConfig>()->execute();
        std::make_shared<LoadStaticData>()->execute();
        std::make_shared<LoadLanguageData>()->execute();
        Settings::sharedInstance()->saveSettings();
        Client::sharedInstance()->getUser().set_id(
            server.with([](sandbox::Realm& realm) { return realm.user().id(); }));
    }

    static void storeTheFirstStart() {
        sandbox::Sandbox server({.clock = sandbox::stoppedAt(kStartTimeMs)});
        Client& client = *Client::sharedInstance();
        client.loadUserInfo();
        client.saveUserInfo(false);
        storeStartUpData(server);
        office().initPostOffice();
        receive(1);
        receive(2);
    }

    /// A picture as the game fetches one and keeps it in its cache.
    void fetchPicture(sandbox::Sandbox& server) {
        server.onHttp("/" + std::string(kPicture), sandbox::HttpReply{.body = pictureBytes()});
        const auto delivery = std::make_shared<FileDelivery>();
        delivery->runFileDelivery(kPicture, server.baseUrl() + "/" + kPicture);
        while (DeliveryWorker::hasRequestsInFlight() && DeliveryWorker::waitUntilAllIdle(std::chrono::seconds(20))) {
            step();
        }
    }

    /// The prices that the store tells the shop, which the shop keeps for the next start.
    static void cachePrices() {
        StaticData& data = StaticData::current();
        for (const auto& [key, item] : data.getResourceShopItems()) {
            if (!item.productId.empty()) {
                data.updateSkuDetail(item.productId, "EUR", "1.99 EUR", "1990000");
            }
        }
        data.saveSkuDetails();
    }

    void storeALaterSession() {
        sandbox::Sandbox server({.clock = sandbox::stoppedAt(kStartTimeMs)});
        bumpVersions(server);
        Client& client = *Client::sharedInstance();
        client.loadUserInfo();
        storeStartUpData(server);
        fetchPicture(server);
        cachePrices();
        // A lesson finished, and the invitation to the page put off for a day.
        TutorialLayer::sharedController()->setStepIsDone(1, true);
        engine::UserDefaults::instance().flush();
        CityNotices::postponeFacebookNotice();
        engine::UserDefaults::instance().flush();
        office().initPostOffice();
        receive(3);
        client.setLogin(kOtherLogin);
        client.setPassword(kOtherPassword);
        client.saveUserInfo(true);
    }

    void startTheGame() {
        reopenStores();
        game_.emplace(drive::GameRun::Server::Own, testScreen::open(window_));
        bumpVersions(game_->server());
        // Only the cached letters are to be seen.
        game_->server().with([](sandbox::Realm& realm) { sandbox::forgetLetters(realm); });
        // Or the news would open by themselves.
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        game_->launch();
        game_->driver().wait("CityView");
        game_->settle();
    }

    static constexpr char kPicture[] = "banner.png";
    static std::string pictureBytes() { return "picture" + std::string(20000, '#'); }

    static std::set<int64_t> wholeLetters() {
        std::set<int64_t> ids;
        for (const auto& [id, letter] : office().getLetters()) {
            if (letter->getMessage() == textOf(id)) {
                ids.insert(id);
            }
        }
        return ids;
    }

    std::optional<engine::Window> window_;
    std::optional<drive::GameRun> game_;
};

TEST_P(KilledWhileStoring, TheNextStartKeepsOneWholeAccountAndTheCachedLetters) {
    writeInChild(storeTheFirstStart);
    const int step = GetParam();
    const std::string deviceId = CommonUtils::getDeviceId();
    ASSERT_EQ(killedAfterWriteStep(step, [this] { storeALaterSession(); }), step <= kSteps);

    startTheGame();
    ASSERT_TRUE(CityView::current()->isInState(CityStateId::Look));
    EXPECT_FALSE(WindowManagerOld::current().hasOpenAlert());
    const proto::Login_in login = game_->server().received<proto::Login_in>().at(0);
    const std::pair<std::string, std::string> account{login.login(), login.password()};
    const std::pair<std::string, std::string> other{kOtherLogin, kOtherPassword};
    if (step > kSteps) {
        EXPECT_EQ(account, other);
    } else {
        EXPECT_THAT(account,
                    testing::AnyOf(
                        std::make_pair(CommonUtils::getDeviceId(), ServiceSettings::get().placeholderPassword), other));
    }
    EXPECT_THAT(wholeLetters(), testing::AnyOf(testing::ElementsAre(1, 2), testing::ElementsAre(1, 2, 3)));
    EXPECT_EQ(office().getLetters().size(), wholeLetters().size());
    go::VersionData cached;
    EXPECT_TRUE(cached.ParseFromString(engine::Files::read(data().path() + "static.bin").value_or("")));
    EXPECT_EQ(Settings::sharedInstance()->getStaticVersion(), Client::sharedInstance()->getConfig().staticversion());
    EXPECT_EQ(CommonUtils::getDeviceId(), deviceId);
    if (const auto picture = engine::Files::read(data().path() + kPicture)) {
        EXPECT_EQ(*picture, pictureBytes());
    }
    if (const auto prices = engine::Files::read(data().path() + "SkuDetails.prot")) {
        mclient_proto::storeDetail cached;
        EXPECT_TRUE(cached.ParseFromString(*prices));
        EXPECT_FALSE(cached.skus().empty());
    }
    for (const std::string folder : {"", "device/"}) {
        for (const std::string& name : engine::Files::list(data().path() + folder)) {
            EXPECT_TRUE(engine::Files::isSafeName(name)) << "left behind: " << folder << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachStep, KilledWhileStoring, testing::Range(1, KilledWhileStoring::kSteps + 2));

/// The first launch on a new device makes the device's id, which is the new player's login, and stores its first
/// start; it is killed after each step of its writes in turn.
class KilledAtTheFirstLaunch : public KilledWhileStoring {
public:
    /// The steps of all the writes of `firstLaunch`.
    static constexpr int kSteps = 33;

protected:
    void firstLaunch() {
        engine::Files::remove(data().path() + "device/id");
        reopenStores();
        storeTheFirstStart();
    }
};

TEST_P(KilledAtTheFirstLaunch, TheNextStartKeepsTheDevicesAccountAndTheCachedLetters) {
    const int step = GetParam();
    ASSERT_EQ(killedAfterWriteStep(step, [this] { firstLaunch(); }), step <= kSteps);

    startTheGame();
    ASSERT_TRUE(CityView::current()->isInState(CityStateId::Look));
    const proto::Login_in login = game_->server().received<proto::Login_in>().at(0);
    EXPECT_EQ(login.login(), CommonUtils::getDeviceId());
    EXPECT_EQ(login.password(), ServiceSettings::get().placeholderPassword);
    EXPECT_EQ(CommonUtils::getDeviceId().size(), 32u);
    EXPECT_THAT(wholeLetters(), testing::IsSubsetOf({1, 2}));
    EXPECT_EQ(office().getLetters().size(), wholeLetters().size());
    for (const std::string folder : {"", "device/"}) {
        for (const std::string& name : engine::Files::list(data().path() + folder)) {
            EXPECT_TRUE(engine::Files::isSafeName(name)) << "left behind: " << folder << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachStep, KilledAtTheFirstLaunch, testing::Range(1, KilledAtTheFirstLaunch::kSteps + 2));

}  // namespace
