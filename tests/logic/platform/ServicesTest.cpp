/*
 * Runs the game client against a sandbox server and a recorded Java backend, covering
 * notifications, purchases, ads, social networks, achievements and the glory hall. A test prepares
 * server or static data, logs in where a session is needed, and drives the client through its
 * models or the native callbacks. Time is then moved on so that queued work and replies arrive.
 * Results are read from three places: the Java calls made, the requests the server received and
 * the client's own state.
 */
#include "app/native/Natives.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ads/AdModel.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/shop/AppStoreConnector.h"
#include "logic/model/social/FriendsCenter.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/notifications/LocalNotifications.h"
#include "logic/platform/social/AchievementsPlatform.h"
#include "logic/platform/social/Facebook.h"
#include "logic/platform/social/VKConnector.h"
#include "logic/rules/StaticData.h"
#include "support/OnlineTest.h"

namespace {

class ServicesTest : public OnlineTest {
protected:
    static Client& client() { return *Client::sharedInstance(); }
    // Counts from the last recordCalls, so a test that loops restarts the record in each round.
    size_t calls(const char* className, const char* method) { return java().callsTo(className, method).size(); }
};

TEST_F(ServicesTest, AnUpgradeThatEndsAtNightIsAnnouncedInTheMorning) {
    logIn();
    constexpr int64_t kMinute = 60'000, kDay = 24 * 60 * kMinute;
    const int64_t zone = ApplicationMetrics::getTimeZoneInMin() * kMinute;
    // Finds the next local midnight: shift to local time, round down to a whole day, add a day,
    // shift back. In minutes, with a zone of 120 and now at 1380, 1500 rounds down to 1440, and
    // 1440 + 1440 - 120 = 2760, which is 22:00 UTC or local midnight.
    const int64_t midnight = (ProcessCenter::now() + zone) / kDay * kDay + kDay - zone;
    Building& hall = *client().getCurCity()->getHall();
    hall.setLevel(1);
    pb::process::Process upgrade;
    upgrade.set_ftid("upgrade");
    upgrade.set_buildingstate(pb::process::BUILDINGUPGRADE);

    // Both values are minutes after local midnight. An end at 3:25 is put off five hours to 8:25,
    // while 8:40 is late enough to stay as it is.
    for (const auto& [ends, shown] : {std::pair{3 * 60 + 25, 8 * 60 + 25}, {8 * 60 + 40, 8 * 60 + 40}}) {
        java().recordCalls();
        upgrade.set_finishtimems(midnight + ends * kMinute);
        hall.setPushNotificationForBuildingProcess(upgrade);
        const auto added = java().callsTo(javaClass::kLocalNotifications, "addLocalNotification");
        ASSERT_EQ(added.size(), 1u);
        // The delay is passed in whole seconds; the tolerance of one absorbs rounding and the
        // clock moving between the two readings.
        EXPECT_NEAR(std::get<int32_t>(added[0][2]), (midnight + shown * kMinute - ProcessCenter::now()) / 1000, 1);
        // The payload names the level being reached, so a hall at level 1 announces 2.
        EXPECT_EQ(std::get<std::string>(added[0][5]), "level;2;objectTypeId;1702;");
    }
    // Counted in the second round alone, where the notice from the first round is still pending
    // under the same building.
    EXPECT_EQ(calls(javaClass::kLocalNotifications, "cancelLocalNotification"), 1u);
}

TEST_F(ServicesTest, AnUpgradeAtTheEndsOfTimeIsAnnouncedOnlyIfItLiesAhead) {
    logIn();
    Building& hall = *client().getCurCity()->getHall();
    pb::process::Process upgrade;
    upgrade.set_ftid("upgrade");
    upgrade.set_buildingstate(pb::process::BUILDINGUPGRADE);
    const int64_t now = ProcessCenter::now();
    const struct {
        int64_t serverTimeMs, finishTimeMs;
        size_t announced;
    } cases[] = {{now, INT64_MAX, 1}, {now, INT64_MIN, 0}, {INT64_MIN + 1000, now, 1}};
    for (const auto& [serverTimeMs, finishTimeMs, announced] : cases) {
        java().recordCalls();
        client().getProcessCenter()->setServerTime(serverTimeMs);
        upgrade.set_finishtimems(finishTimeMs);
        hall.setPushNotificationForBuildingProcess(upgrade);
        EXPECT_EQ(calls(javaClass::kLocalNotifications, "addLocalNotification"), announced) << finishTimeMs;
    }

    // The armies' return is worked out from the server's clock at either end without leaving int64; at the far end
    // no army is still away.
    for (const int64_t serverTimeMs : {INT64_MIN, INT64_MAX}) {
        java().recordCalls();
        client().getProcessCenter()->setServerTime(serverTimeMs);
        LocalNotifications::addArmyReturn();
        if (serverTimeMs == INT64_MAX) {
            EXPECT_EQ(calls(javaClass::kLocalNotifications, "addLocalNotification"), 0u);
        }
    }
}

TEST_F(ServicesTest, AReminderIsWithdrawnWhileTheGameRuns) {
    // Local noon, as minutes from the epoch's midnight less the zone: with 330 it is 390, or 06:30
    // UTC. That keeps the short delays below clear of the night hours, when notices are moved.
    const int64_t noon = (12 * 60 - ApplicationMetrics::getTimeZoneInMin()) * int64_t{60'000};
    client().getProcessCenter()->setServerTime(noon);
    LocalNotifications::add("a fake:1", 60, "", LN_UNIT);
    LocalNotifications::add("too soon", 2, "", LN_UNIT);
    LocalNotifications::add("kept", 3, "", LN_UNIT);
    // Three reminders are offered with different names and delays, and exactly one may reach the
    // Java side.
    EXPECT_EQ(calls(javaClass::kLocalNotifications, "addLocalNotification"), 1u);
    advance(1.5);
    EXPECT_EQ(calls(javaClass::kLocalNotifications, "cancelLocalNotification"), 1u);
}

TEST_F(ServicesTest, APurchaseIsConsumedOnlyOnceTheServerHasConfirmedIt) {
    proto::GetBankData_out bank;
    pb::bankdata::BankData& lot = *bank.add_bankdata();
    lot.set_id(77);
    lot.set_productid("pouch");
    lot.set_base(100);
    lot.set_price(4);
    // Cents are padded to two digits in the price text, so 4 and 5 read $4.05 and not $4.5.
    lot.set_cents(5);
    lot.set_active(true);
    lot.set_platform(pb::user::GOOGLE);
    server().with([&](sandbox::Realm& realm) { *realm.world().data.add_bankdata() = lot; });
    logIn();
    StaticData::current().updateAppStoreItems(bank);
    step();
    EXPECT_EQ(StaticData::current().getShopItem(77, true)->priceText, "$4.05");
    const int64_t diamonds = client().getUser().diamonds();

    // The refusal covers one confirmation. The first purchase therefore ends unconsumed, and the
    // second attempt can go through and credit the 100 diamonds.
    server().refuse(proto::ConfirmPayment, cm::INCORRECTDATA);
    AppStoreConnector::prePayRequest(77, false, "");
    settle();
    EXPECT_EQ(calls(javaClass::kPayment, "purchaseItem"), 1u);
    EXPECT_EQ(calls(javaClass::kPayment, "consumeItem"), 0u);

    AppStoreConnector::prePayRequest(77, false, "");
    settle();
    // Index 1 is the second confirmation, as the refused one was received too.
    EXPECT_EQ(server().received<proto::ConfirmPayment_in>().at(1).paymentdata(), "desktop-receipt:pouch");
    EXPECT_EQ(calls(javaClass::kPayment, "consumeItem"), 1u);
    EXPECT_EQ(client().getUser().diamonds(), diamonds + 100);

    java().remove(javaClass::kPayment);
    // A fresh StaticData with no payment class to ask must still come up with a price text.
    StaticData restarted;
    restarted.updateAppStoreItems(bank);
    EXPECT_EQ(restarted.getShopItem(77, true)->priceText, "$4.05");
}

TEST_F(ServicesTest, TheLastAdViewEndsTheOffer) {
    server().with([](sandbox::Realm& realm) { realm.player().set_videoadscount(1); });
    logIn();
    AdModel& ads = *client().getAdModel();
    ads.switchAdEnableInSettings();
    EXPECT_FALSE(ads.isAdAvailable());
    // The second toggle restores the setting; otherwise the final check would pass because ads are
    // off, and not because the single view was used up.
    ads.switchAdEnableInSettings();
    ads.registerAd();
    settle();
    EXPECT_EQ(calls(javaClass::kAdPlatform, "showAd"), 1u);
    EXPECT_FALSE(ads.isAdAvailable());
}

TEST_F(ServicesTest, VKFriendsWhoPlayAreMatchedAndADisconnectionForgetsTheAccount) {
    logIn();
    std::vector<int> events;
    VKConnector& vk = *VKConnector::getInstance();
    vk.addListener(&client(), [&](int event) { events.push_back(event); });
    native::setVKUserId("1", "token");
    native::addVKFriend("2", "Ann", "", "", true);
    native::addVKFriend("3", "Bob", "", "", false);
    // The native callbacks only queue their news, so the connector is still unconnected until time
    // advances.
    EXPECT_FALSE(vk.isConnected());
    client().getFriendsCenter()->loadVKFriends();
    // Loading twice before time moves must still produce one request, and it asks only about the
    // friend whose last flag is true.
    client().getFriendsCenter()->loadVKFriends();
    advance(2);
    const auto requests = server().received<proto::GetSUDbySocialIds_in>();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].socialidlist_size(), 1);
    EXPECT_EQ(requests[0].socialidlist(0), "2");

    vk.disconnect();
    advance(2);
    EXPECT_FALSE(vk.isConnected());
    EXPECT_EQ(events, (std::vector<int>{VKConnector::CONNECTED, VKConnector::DISCONNECTED}));
    // The listener captures a local vector by reference and the connector is shared, so it has to
    // be removed before the test returns.
    vk.removeListener(&client());
}

TEST_F(ServicesTest, FacebookFriendsAreWellFormedListedOnceAndGoneAtLogout) {
    // The first three are rejected: broken JSON, an array, and a numeric id. The last two share
    // the id 5, so the later name replaces the earlier, and a picture whose data is no object
    // falls back to an address built from the id.
    for (const char* json : {"{", "[]", R"({"id":1,"name":"A"})", R"({"id":"5","name":"Old"})",
                             R"({"id":"5","name":"Eve","picture":{"data":3}})"}) {
        native::facebookFriendProfile(json);
    }
    step();
    const auto friends = FB::Facebook::getInstance()->getAppFriendProfiles();
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0]->getName(), "Eve");
    EXPECT_TRUE(friends[0]->getPicture().ends_with("/5/picture?type=large"));

    FB::Facebook::getInstance()->logout();
    step();
    EXPECT_FALSE(FB::Facebook::getInstance()->hasAppFriends());
}

TEST_F(ServicesTest, AchievementLevelsBeyondTheListsAreSafe) {
    go::VersionData data;
    go::AchievementType& type = *data.add_achievements();
    type.set_id(3);
    auto& external = *type.add_steps()->add_achievementtypeexternalids();
    external.set_achievementid("first");
    external.set_platform(pb::user::GOOGLE);
    StaticData::current().add(data);

    proto::Update update;
    go::AchievementCounter& counter = *update.add_achievements()->mutable_achievement();
    counter.set_achievementid(3);
    // The counter reports two completed levels while the type has one step. The second has no
    // external id to look up and must be passed over, leaving one unlock.
    counter.add_complete(1);
    counter.add_complete(1);
    java().define(javaClass::kPlayUtils, "isSignedIn", [] { return true; });
    client().getCountry()->updateCommon(update);
    AchievementsPlatform::updateAchievementsClient();
    EXPECT_EQ(calls(javaClass::kPlayUtils, "unlockAchievement"), 1u);
}

TEST_F(ServicesTest, TheGloryHallIsAskedForAtLoginAndAtItsRefreshTime) {
    logIn();
    EXPECT_EQ(server().received<proto::GHGet_in>().size(), 1u);
    go::GloryHall hall;
    // The refresh falls one second ahead, so advancing two seconds crosses it and brings the
    // second request.
    hall.set_refreshat(ProcessCenter::now() + 1000);
    client().getFriendsCenter()->setHall(hall);
    advance(2);
    EXPECT_EQ(server().received<proto::GHGet_in>().size(), 2u);
}

}  // namespace
