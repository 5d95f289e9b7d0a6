/*
 * Checks synchronous fetches, cached file deliveries and plain HTTP requests against a sandbox
 * server that can redirect, fail, cut a body short or stall. The fixture observes both services
 * and turns each result into a short text. A test starts its requests and calls outcomes, which
 * steps until nothing is in flight and hands over the texts collected so far. The server's request
 * list then shows how often the network was really used.
 */
#include <curl/curl.h>
#include <gmock/gmock.h>

#include "engine/platform/Files.h"
#include "logic/content/CurlRequest.h"
#include "logic/content/FileDelivery.h"
#include "logic/content/HttpRequest.h"
#include "logic/content/Network.h"
#include "sandbox/Sandbox.h"
#include "support/LogicTest.h"

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

namespace {

std::string textOf(const std::vector<char>& bytes) {
    return {bytes.begin(), bytes.end()};
}

class DownloadsTest : public LogicTest, public FileDeliveryObserver, public HttpRequestObserver {
protected:
    DownloadsTest() {
        server_.onHttp("/file", sandbox::HttpReply{.body = "content"});
        server_.onHttp("/other", sandbox::HttpReply{.body = "other"});
        server_.onHttp("/moved", sandbox::HttpReply{.status = 302, .location = url("/file")});
        server_.onHttp("/broken", sandbox::HttpReply{.status = 500, .body = "sorry"});
        server_.onHttp("/cut", sandbox::HttpReply{.body = "content", .cutAfter = 3});
        server_.onHttp("/stalled", sandbox::HttpReply{.stall = true});
        server_.onHttp("/local", sandbox::HttpReply{.status = 302, .location = localUrl_});
        server_.onHttp("/loop", sandbox::HttpReply{.status = 302, .location = url("/loop")});
        delivery_->addObserver(this);
        http_->addObserver(this);
    }

    std::string url(const std::string& path) const { return server_.baseUrl() + path; }

    /// What the observers have heard once nothing is in flight any more.
    std::vector<std::string> outcomes() {
        // Loops because handling one result may start another request, such as a retry. If the
        // worker stays busy for 20 seconds the loop ends and the test sees what has arrived.
        while (DeliveryWorker::hasRequestsInFlight() && DeliveryWorker::waitUntilAllIdle(20s)) {
            step();
        }
        // Empties the list, so each call returns just what came since the last one.
        return std::exchange(outcomes_, {});
    }

    void handleDeliveryComplete(std::shared_ptr<FileDeliveryData> record) override {
        // A file counts as stored if its record points into the data folder.
        const bool stored = record->path == data().path() + record->name;
        outcomes_.push_back(record->name + "=" + textOf(record->data) + (stored ? "" : " unstored"));
    }

    void handleDeliveryFail(std::shared_ptr<FileDeliveryData> record) override {
        outcomes_.push_back(record->name + " failed");
    }

    void processHttpResponse(std::shared_ptr<HttpRequestData>, std::shared_ptr<HttpResponseData> response) override {
        // A failed response should carry no body. If the "sorry" from /broken got through, the
        // text would be "failedsorry".
        outcomes_.push_back((response->success ? "" : "failed") + textOf(response->data));
    }

    sandbox::Sandbox server_;
    // A real, readable file, so an empty result for this address means that the file scheme was
    // refused.
    const std::string localUrl_ = "file://" + data().write("secret", "secret");
    std::shared_ptr<FileDelivery> delivery_ = std::make_shared<FileDelivery>();
    std::shared_ptr<HttpRequest> http_ = std::make_shared<HttpRequest>();
    std::vector<std::string> outcomes_;
};

}  // namespace

TEST_F(DownloadsTest, SynchronousFetchGivesTheWholeBodyOrNothing) {
    // An ordinary redirect is followed. The cases below include one that leads to a local file and
    // one that leads back to itself.
    EXPECT_EQ(textOf(Network::getBytesCURL(url("/moved"))), "content");
    for (const std::string& address :
         {url("/broken"), url("/cut"), url("/local"), url("/loop"), localUrl_, std::string()}) {
        EXPECT_EQ(textOf(Network::getBytesCURL(address)), "") << address;
    }
}

TEST_F(DownloadsTest, TransferGivesUpOnASilentPeer) {
    CurlRequest transfer;
    transfer.setUrl(url("/stalled"));
    // Shortened so that the test does not have to sit through a longer wait.
    transfer.setStallTimeout(1s);
    EXPECT_FALSE(transfer.execute());
    EXPECT_EQ(transfer.resultCode(), CURLE_OPERATION_TIMEDOUT);
}

TEST_F(DownloadsTest, FileIsFetchedOnceAndThenComesFromTheCache) {
    delivery_->runFileDelivery("a", url("/file"));
    // Asked again while the first is under way: the two share one transfer and one result.
    delivery_->runFileDelivery("a", url("/file"));
    EXPECT_THAT(outcomes(), ElementsAre("a=content"));
    delivery_->runFileDelivery("a", url("/file"));
    // Answered from the stored file, as the request count of 1 confirms.
    EXPECT_THAT(outcomes(), ElementsAre("a=content"));
    EXPECT_EQ(server_.httpRequests().size(), 1u);
    EXPECT_EQ(engine::Files::read(data().path() + "a"), "content");
}

TEST_F(DownloadsTest, RemovedFileIsFetchedAgain) {
    delivery_->runFileDelivery("a", url("/file"));
    EXPECT_THAT(outcomes(), ElementsAre("a=content"));
    EXPECT_TRUE(delivery_->getFileStorage()->removeFile("a"));
    EXPECT_FALSE(delivery_->getFileStorage()->isFileCached("a"));
    // A second removal finds nothing and says so.
    EXPECT_FALSE(delivery_->getFileStorage()->removeFile("a"));

    delivery_->runFileDelivery("a", url("/file"));
    EXPECT_THAT(outcomes(), ElementsAre("a=content"));
    EXPECT_EQ(server_.httpRequests().size(), 2u);
}

TEST_F(DownloadsTest, OverlappingDeliveriesEachEndOnce) {
    delivery_->runFileDelivery("a", url("/file"));
    delivery_->runFileDelivery("b", url("/file"));
    // Same name but another address, so it cannot join the delivery before it. Both must end, in
    // whichever order.
    delivery_->runFileDelivery("b", url("/other"));
    EXPECT_THAT(outcomes(), UnorderedElementsAre("a=content", "b=content", "b=other"));
    // The record is let go once its deliveries are over.
    EXPECT_EQ(delivery_->getFileDataByName("b"), nullptr);
}

TEST_F(DownloadsTest, FailingUrlIsAskedFourTimesAndLaterOnlyOnce) {
    // The counts are running totals: the first delivery makes four attempts, the second adds one.
    for (const size_t requests : {4, 5}) {
        delivery_->runFileDelivery("a", url("/broken"));
        EXPECT_THAT(outcomes(), ElementsAre("a failed"));
        EXPECT_EQ(server_.httpRequests().size(), requests);
    }
    EXPECT_THAT(console(), HasSubstr("WARNING | Fail loading from url " + url("/broken")));
}

TEST_F(DownloadsTest, FailedTransferLeavesNoFile) {
    // Taken first because the folder already holds the file behind localUrl_. Equal lists also
    // rule out partial files.
    const auto before = engine::Files::list(data().path());
    delivery_->runFileDelivery("a", url("/cut"));
    delivery_->runFileDelivery("b", url("/local"));
    EXPECT_THAT(outcomes(), UnorderedElementsAre("a failed", "b failed"));
    EXPECT_EQ(engine::Files::list(data().path()), before);
}

TEST_F(DownloadsTest, FileThatCannotBeStoredIsStillDelivered) {
    // The folder "missing" does not exist, so writing fails although the download succeeds.
    delivery_->runFileDelivery("missing/a", url("/file"));
    EXPECT_THAT(outcomes(), ElementsAre("missing/a=content unstored"));
    EXPECT_THAT(console(), HasSubstr("Error writing file to cache \"No such file or directory\""));
}

TEST_F(DownloadsTest, CacheNamesAreDistinctAndNeverThoseOfTheGamesFiles) {
    const std::string name = getFileNameFromUrl("http://a/static.bin");
    // The web_ prefix keeps a cached static.bin from taking the name of a game file, and the hex
    // part tells equal file names from different hosts apart.
    EXPECT_THAT(name, testing::MatchesRegex("web_[0-9a-f]{32}_static\\.bin"));
    EXPECT_NE(name, getFileNameFromUrl("http://b/static.bin"));
    // Addresses that end in a parent folder, in nothing, or in a backslash and 999 line breaks
    // must still give usable names.
    for (const std::string& address :
         {std::string("http://a/.."), std::string("http://a/"), "..\\" + std::string(999, '\n')})
        EXPECT_TRUE(engine::Files::isSafeName(getFileNameFromUrl(address)));
}

TEST_F(DownloadsTest, HttpRequestsGoOutInOrderAndOnce) {
    const std::map<std::string, std::string> fields{{"b", "2"}, {"a", "x y&z"}};
    http_->runAsynchronously(std::make_shared<HttpRequestData>(HttpRequestType::POST, url("/file"), fields));
    http_->runAsynchronously(std::make_shared<HttpRequestData>(HttpRequestType::GET, url("/broken"), fields));
    http_->runAsynchronously(std::make_shared<HttpRequestData>(HttpRequestType::POST, url("/other")));
    // The failure in the middle neither stops the third request nor is tried again.
    EXPECT_THAT(outcomes(), ElementsAre("content", "failed", "other"));

    std::vector<std::string> sent;
    for (const auto& request : server_.httpRequests()) {
        sent.push_back(request.method + " " + request.body);
    }
    // The map sorts the fields, so a comes before b, and values are percent-encoded. A GET sends
    // no body, and a POST without fields goes out as a GET.
    EXPECT_THAT(sent, ElementsAre("POST a=x%20y%26z&b=2", "GET ", "GET "));
}

TEST_F(DownloadsTest, DestroyedServiceAbandonsItsRequests) {
    for (const char* path : {"/stalled", "/file"}) {
        http_->runAsynchronously(std::make_shared<HttpRequestData>(HttpRequestType::GET, url(path)));
    }
    // Makes sure the first request has reached the server, so that the service is destroyed during
    // a transfer while /file still waits its turn.
    ASSERT_TRUE(server_.awaitHttp("/stalled"));
    EXPECT_FALSE(DeliveryWorker::waitUntilAllIdle(0s));

    http_.reset();
    // Neither request may report back, and the waiting one must never be sent.
    EXPECT_THAT(outcomes(), ElementsAre());
    EXPECT_EQ(server_.httpRequests().size(), 1u);
}
