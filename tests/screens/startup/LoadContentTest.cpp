/*
 * Runs the content loading step against a cached list of atlases and a sandbox HTTP server. It
 * checks which files are requested, what lands on disk and which progress is reported. Tests build
 * the cached list entry by entry with list(), then call run(), which drives a fresh step until it
 * completes.
 */
#include <gmock/gmock.h>

#include "engine/platform/Files.h"
#include "logic/content/TransferLimits.h"
#include "logic/model/Client.h"
#include "logic/platform/Settings.h"
#include "screens/startup/load/LoadContent.h"
#include "support/OnlineTest.h"
#include "support/Padding.h"
#include "support/ViewTest.h"

using testing::ElementsAre;

namespace {

class LoadContentTest : public Online<ViewTest> {
protected:
    LoadContentTest() {
        Client::sharedInstance()->setConfig(server().with([](sandbox::Realm& realm) { return realm.config(); }));
        // The stored content version equals the one in the configuration, so the cached list
        // counts as current and is not fetched for its age.
        Settings::sharedInstance()->setContentVersion(Client::sharedInstance()->getConfig().staticversion());
        server().onHttp(".*/picture", sandbox::HttpReply{.body = "pixels"});
    }

    void list(const std::string& name, int64_t size, int64_t timestamp = 5) {
        go::AtlasData& atlas = *list_.add_atlasdata();
        // Taken after the entry was added, so ids run from 1 upwards.
        atlas.set_id(list_.atlasdata_size());
        atlas.set_name(name);
        atlas.set_res(go::FLASH_RES_1x1);
        atlas.set_ts(timestamp);
        atlas.set_size(size);
        atlas.set_dladdress("picture");
        atlas.set_plistdata("<plist><dict><key>frames</key><dict/></dict></plist>");
        // The whole list is written again on each call, so the cache always holds the entries
        // added so far.
        data().write("content.bin", list_.SerializeAsString());
    }

    /// Runs a new step to its end, and returns the progress that it reported.
    static std::vector<int> run() {
        const auto step = std::make_shared<LoadContent>();
        std::vector<int> progress;
        bool done = false;
        step->progressSignal.connect(
            [&](const std::shared_ptr<GameLoadStep>& from) { progress.push_back(from->getProgressPercent()); });
        step->errorSignal.connect([] { ADD_FAILURE(); });
        step->completeSignal.connect([&] { done = true; });
        step->execute();
        // The loop ends only with completeSignal; an error fails the test but does not end it.
        while (!done) {
            step->resume();
        }
        return progress;
    }

    go::VersionData list_;
};

TEST_F(LoadContentTest, ACachedListIsTrustedUpToItsLimitAndFetchedAgainPastIt) {
    list("sea.png", 100);
    server().onHttp(R"(.*/atlas\..*\.bin\.gz)", sandbox::HttpReply{.body = deflated(list_.SerializeAsString())});
    const size_t limit = limitsOf(TransferKind::ContentList).inflated;
    // The last size that is accepted and the first that is not, one byte apart.
    for (const size_t size : {limit, limit + 1}) {
        SCOPED_TRACE(size);
        data().write("content.bin", paddedTo(list_.SerializeAsString(), size));
        // Forgets what was downloaded in the previous round, so the picture is requested in both.
        data().write("contentInfo.prot", "");
        server().forgetRequests();
        run();
        std::vector<std::string> asked;
        for (const sandbox::HttpRequest& request : server().httpRequests()) {
            asked.push_back(request.path.substr(request.path.rfind('/') + 1));
        }
        const std::string listFile = "atlas.ANDROID_RES_LARGExMDPI.bin.gz";
        // At the limit the cached list is used and just the picture is fetched. One byte more and
        // the list itself is requested first.
        const std::vector<std::string> expected =
            size == limit ? std::vector<std::string>{"picture"} : std::vector<std::string>{listFile, "picture"};
        EXPECT_EQ(asked, expected);
    }
}

TEST_F(LoadContentTest, FetchesWhatIsStaleAndNothingUnderAnUnsafeOrSkippedName) {
    list("sky.pvr.ccz", 100);
    list("sea.png", 100);
    list("land.png", 200);
    // Had these counted, their 1 000 bytes each would show in the progress below, and their files
    // among the requests.
    for (const char* name : {"city_hall_03.png", "../out.png", "a\\b.png", "a..png", "bare", ""}) {
        list(name, 1000);
    }
    // Of 400 bytes the picture of 200 comes first, giving 50, then each 100 adds 25. The last 100
    // is reported at the end of the step.
    EXPECT_THAT(run(), ElementsAre(50, 75, 100, 100));
    EXPECT_EQ(server().httpRequests().size(), 3u);
    EXPECT_EQ(engine::Files::read(data().path() + "sky.pvr.ccz"), "pixels");
    // Both endings of .pvr.ccz are dropped to name the plist.
    EXPECT_TRUE(engine::Files::exists(data().path() + "sky.plist"));

    // The earlier three are up to date, so the total to fetch is 0 bytes. The step must still
    // fetch this one file and report 100.
    list("sizeless.png", 0);
    EXPECT_THAT(run(), ElementsAre(100));
    EXPECT_EQ(server().httpRequests().size(), 4u);
}

}  // namespace
