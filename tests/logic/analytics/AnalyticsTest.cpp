/*
 * Runs the analytics code against a local sandbox server and compares the exact addresses that
 * reach it. The fixture points both the main and the mirror address at that server, and replaces
 * the Java calls with fixed answers. Tests trigger a report, then requestsWithin plays frames and
 * hands back what arrived since the last call. The manager and the client are shared by the whole
 * process, so a test first clears the player's id and, where the device report would disturb it,
 * calls startedManager.
 */
#include <gmock/gmock.h>

#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "logic/analytics/AmazonManager.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/content/DeliveryWorker.h"
#include "logic/content/Network.h"
#include "logic/core/Base64.h"
#include "logic/model/Client.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/ServiceSettings.h"
#include "sandbox/Sandbox.h"
#include "support/LogicTest.h"

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Builds the expected form of a data parameter. The comparison is on encoded text, so spacing and
// key order in the JSON matter as well.
std::string encoded(const std::string& text) {
    return base_64::base64_encode(text.data(), text.size());
}

class AnalyticsTest : public LogicTest {
protected:
    AnalyticsTest() {
        const std::string host = server_.baseUrl();
        // The expected addresses hold KEY, so these tests also show that the debug key is the one
        // in use, not RELEASE.
        data().write("services.json", R"({"analyticsUrl": ")" + host + R"(/api/v1", "analyticsMirrorUrl": ")" + host +
                                          R"(/mirror", "analyticsKey": "RELEASE", "analyticsDebugKey": "KEY"})");
        engine::Files::addSearchPath(data().path());
        // The mirror accepts its copies by default; the retry test replaces this answer with a
        // failing one and later restores it.
        server_.onHttp("/mirror/.*", sandbox::HttpReply{});
        java().define(javaClass::kActivity, "getDeviceId", [] { return "device"; });
        java().define(javaClass::kActivity, "getBuild", [] { return "7"; });
        java().define(javaClass::kAmazonUtil, "hashUserId", [](const std::string& login) { return "of-" + login; });
        // The player is the client's, which outlives a test: none starts with the one before's id.
        Client::sharedInstance()->getRealUser().clear_id();
    }

    /// Gets the report on the device out of the way.
    AmazonManager* startedManager() {
        // The device report goes out with the first request after it, so an install is sent to
        // release it. The addresses of both are collected and dropped here, leaving the caller an
        // empty record.
        AmazonManager* manager = AmazonManager::sharedInstance();
        step();
        manager->sendInstall();
        requestsWithin(0.1);
        return manager;
    }

    /// The addresses that the server sees, with every transfer ending in the frame that starts it.
    std::vector<std::string> requestsWithin(double seconds) {
        // Rounding to the nearest frame keeps a floating-point quotient just under a whole number
        // from losing a frame.
        for (long frames = std::lround(seconds / kFrameSeconds); frames > 0; --frames) {
            step();
            // Waiting after each frame, not once at the end, keeps the order and the number of
            // requests independent of thread timing.
            EXPECT_TRUE(DeliveryWorker::waitUntilAllIdle(20s));
        }
        std::vector<std::string> targets;
        for (const sandbox::HttpRequest& request : server_.httpRequests()) {
            targets.push_back(request.target);
        }
        // Without this the next call would return these addresses again.
        server_.forgetRequests();
        return targets;
    }

    sandbox::Sandbox server_;
};

}  // namespace

TEST_F(AnalyticsTest, TheDeviceReportWaitsForTheFirstLaterRequest) {
    java().define(javaClass::kActivity, "getVersion", [] { return "1.2"; });
    java().define(javaClass::kActivity, "getTimeZoneInMin", [] { return -90; });
    java().define(javaClass::kAppUtil, "getDeviceName", [] { return "Big Phone"; });
    engine::Director::instance().setFrameSize({800, 480});
    // The user hash is taken once a process, at the first request, from the login of the time: the device's, in
    // every test of this file.
    AmazonManager::sharedInstance();
    // Nothing leaves in the first 29 seconds. The next window, up to second 31, catches the first
    // periodic request with the device report just ahead of it.
    EXPECT_THAT(requestsWithin(29), IsEmpty());

    // The offset of -90 minutes is reported as "-1": whole hours, cut toward zero. Numbers are
    // written as strings.
    const std::string device = encoded(R"({"app_language" : "en", "device_id" : "device", "resolution_h" : "480", )"
                                       R"("resolution_w" : "800", "timezone" : "-1", "user_language" : "en"})");
    EXPECT_THAT(requestsWithin(2),
                ElementsAre("/api/v1/KEY/mcpu/?s=of-device&d=Big%20Phone&data=" + device + "&os=android&v_maj=1.2",
                            "/api/v1/KEY/pgr/?s=of-device"));

    // The earlier periodic request had no data parameter, as the player had no id; with an id set,
    // the next one carries it.
    Client::sharedInstance()->getRealUser().set_id(42);
    EXPECT_THAT(requestsWithin(30), ElementsAre("/api/v1/KEY/pgr/?s=of-device&data=" + encoded(R"({"id" : "42"})")));
}

TEST_F(AnalyticsTest, AnEventCannotAlterItsQueryOrItsData) {
    startedManager();
    Client::sharedInstance()->getRealUser().set_id(42);
    // An event without a name is dropped, which is why a single request is expected below.
    std::make_shared<UpsightEvent>()->setSt1("has no name")->sendEvent();
    // The name mixes characters that would end or split a query with some that may stay. Space, &,
    // #, + and % are escaped, = and / pass through, and é becomes its two UTF-8 bytes, %C3%A9.
    std::make_shared<UpsightEvent>()
        ->setName("a b&c#d+e%f=/é")
        ->setSt2("two")
        ->setValue(0)
        ->addData("id", "text wins")
        ->addData("q", R"("\)")
        ->sendEvent();

    // The event's own "id" wins over the player's 42, and the quote and backslash are escaped
    // inside the JSON. A value of 0 is still sent, as v=0.
    const std::string data = encoded(R"({"build_number" : "7", "id" : "text wins", "q" : "\"\\"})");
    EXPECT_THAT(requestsWithin(0.1), ElementsAre("/api/v1/KEY/evt/?s=of-device&data=" + data +
                                                 "&n=a%20b%26c%23d%2Be%25f=/%C3%A9&st2=two&v=0"));
}

TEST_F(AnalyticsTest, OnlyTheFailedCopyIsSentAgainEachSecondUntilItSucceeds) {
    const std::string request = "/KEY/apa/?s=of-device&social_id=9&source=VK&su=device";
    AmazonManager* manager = startedManager();
    server_.onHttp("/mirror/.*", sandbox::HttpReply{.status = 500});
    manager->sendConnectToSocial("VK", "9");
    EXPECT_THAT(requestsWithin(0.3), ElementsAre("/api/v1" + request, "/mirror" + request));
    // The window covers roughly seconds 0.3 to 3.3, so it holds three retries a second apart. The
    // main address accepted its copy and is not asked again.
    EXPECT_EQ(requestsWithin(3), std::vector(3, "/mirror" + request));

    // Once the mirror accepts, one more copy arrives and the rest of the five seconds stays quiet.
    server_.onHttp("/mirror/.*", sandbox::HttpReply{});
    EXPECT_THAT(requestsWithin(5), ElementsAre("/mirror" + request));
}

TEST_F(AnalyticsTest, ADownloadIsReportedByItsOutcome) {
    using testing::AllOf, testing::HasSubstr;
    startedManager();
    server_.onHttp("/good", sandbox::HttpReply{.body = "content"});
    Network::getBytesCURL(server_.baseUrl() + "/good", TransferKind::Page);
    // The unknown scheme never reaches the server, so this download shows up just as its error
    // event, while the good one leaves both its own request and a success event.
    Network::getBytesCURL("unknown://host/bad", TransferKind::Page);
    EXPECT_THAT(requestsWithin(0.3), ElementsAre("/good", AllOf(HasSubstr("&n=good"), HasSubstr("&st3=success")),
                                                 AllOf(HasSubstr("&n=bad"), HasSubstr("&st3=error&v=1"))));
}

TEST_F(AnalyticsTest, AnEventShowsOnlyWhatIsSet) {
    // The fixture cleared the player's id, so a bare event has nothing to show.
    UpsightEvent event;
    EXPECT_EQ(event.toString(), "");
    EXPECT_EQ(event.getData(), "");

    Client::sharedInstance()->getRealUser().set_id(42);
    const auto full = std::make_shared<UpsightEvent>()->setName("12")->setSt1("buying")->setLevel(5);
    // Adding a key again replaces its value: "old" is gone from both texts below. The id is a
    // number in getData, whereas the data sent to the server writes it as a string.
    full->addData("filename", "old")->addData("filename", "static.bin");
    EXPECT_EQ(full->toString(), "st1 = buying, n = 12, l = 5, filename = static.bin, id = 42");
    EXPECT_EQ(full->getData(), R"({"filename":"static.bin","id":42})");
}
