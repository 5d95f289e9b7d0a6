/*
 * Exercises the rivalry window's rating page with HTTP routes of the sandbox in place of the
 * ratings service. A test enters the city, registers the protobuf answers, opens the page and
 * refreshes it, then polls the page's refreshing flag until the answers have been worked through.
 * The participant answer names the player's groups and bucket, and these choose which table is
 * fetched next. One test follows good answers into the drop-down and the rows; the other checks
 * that bad or missing ones still leave the page idle.
 */
#include <string>

#include "ratings.pb.h"

#include "logic/model/Client.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/rating/RatingModel.h"
#include "screens/rivalry/RivalryRatingManager.h"
#include "screens/rivalry/RivalryWindowManager.h"
#include "support/JourneyTest.h"
#include "support/Messages.h"
#include "ui/window/frame/WindowBasisManager.h"
#include "ui/window/frame/WindowTabPanelManager.h"
#include "ui/window/input/DropDownPanelManager.h"
#include "ui/window/root/ViewModel.h"

namespace {

constexpr int kHallOfTheRating = 5;
// Written out again as current_bucket in the participant answers below; the two must agree, or the
// table routes would not match what the page asks for.
constexpr int kBucket = 9;

/// The rating page, which no player reaches: the ratings service is stood in for by routes of the sandbox.
class RivalryRatingJourney : public JourneyTest {
protected:
    RivalryRatingJourney() {
        // Set before any test enters the city, so the game loads the building at this level.
        server().with([](sandbox::Realm& realm) { realm.city().mutable_building(0)->set_level(kHallOfTheRating); });
    }

    static RivalryWindowManager& window() { return *Game::getViewModel()->getRivalryWindowManager(); }
    static RivalryRatingManager& rating() { return *window().getRatingManager(); }
    // Reads the flag anew on each call, which lets the waits below poll it.
    static bool refreshing() { return rating().getGraphicsData()->isRefreshing; }

    // The path holds the player's id, so the tests call this after enterCity. Calling it again
    // gives the same route another body, as the second test does between refreshes.
    void answerParticipant(const std::string& body) {
        sandbox::HttpReply reply;
        reply.body = body;
        server().onHttp("/rating/participant/1/" + std::to_string(Client::sharedInstance()->getUser().id()) + "/1",
                        reply);
    }
    // The table is written in protobuf text format and served in binary. Group 5, for example, is
    // answered at /rating/table/1/1/5/9.
    void answerTable(int group, const std::string& text) {
        sandbox::HttpReply reply;
        reply.body = message<pb::ratings::RatingTable>(text).SerializeAsString();
        server().onHttp("/rating/table/1/1/" + std::to_string(group) + "/" + std::to_string(kBucket), reply);
    }
    /// Opens the window on its rating page, and refreshes it as its button would.
    void openRatingPage() {
        driver_.tap("UserPanel/infoButton");
        driver_.advance(0.5f);
        driver_.tap("Rivalry");
        driver_.wait("RivalryWindow");
        const auto& tabs = window().getBasisManager()->getTabPanelManager();
        // Selected through the manager and not by a tap, since the tab is closed to players.
        tabs->selectTab(tabs->getTabs().at(RivalryWindowManager::kRatingTab));
        driver_.advance(0.2f);
        // This tap starts the refresh, so the answers must be registered before the page is
        // opened.
        driver_.tap("RivalryWindow/ratingRefreshButton");
    }
};

TEST_F(RivalryRatingJourney, TheGroupsTableAndPlaceComeFromTheService) {
    enterCity();
    // The groups are given out of order, so that the order of the drop-down below is seen to be
    // the page's own work: 3, 7, 5 becomes 7, 5, 3.
    answerParticipant(
        message<pb::ratings::RatingParticipant>("groups: 3 groups: 7 groups: 5 current_group: 5 current_bucket: 9")
            .SerializeAsString());
    const int64_t self = Client::sharedInstance()->getUser().id();
    // The records too come unsorted, at places 1, 3 and 2, with the player's own at 3.
    answerTable(5,
                "records { position: 1 value: 900 participant_id: 1 participant { participant_name: 'Ann' } }"
                "records { position: 3 value: 100 participant_id: " +
                    std::to_string(self) +
                    " participant { participant_name: 'Me' rank_id: 2 } }"
                    "records { position: 2 value: 500 participant_id: 2 participant { participant_name: 'Bob' } }");
    // Serves the later switch to drop-down index 0, which is Group 7.
    answerTable(7, "records { position: 1 value: 50 participant_id: 4 participant { participant_name: 'Cyd' } }");
    openRatingPage();
    // Being idle is not enough, as a refresh that failed also ends idle but without rows.
    driver_.waitUntil([] { return !refreshing() && !rating().getCellManagerVector().empty(); });

    const auto& groups = rating().getDropDownPanelManager()->getCellManagerVector();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->getText(), "Group 7");
    EXPECT_EQ(groups[1]->getText(), "Group 5");
    EXPECT_EQ(groups[2]->getText(), "Group 3");
    EXPECT_TRUE(groups[1]->isSelected()) << "the current group";
    const auto& rows = rating().getCellManagerVector();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->getGraphicsData().participantName, "Me") << "largest place first: the table fills upwards";
    // Taken from the record that carries the player's own id.
    EXPECT_EQ(rating().getGraphicsData()->positionValue, "3");
    EXPECT_TRUE(driver_.shows("RivalryWindow/Bob"));
    EXPECT_TRUE(driver_.shows("RivalryWindow/ratingRefreshButton"));
    shot("rivalry-rating");

    // Another group, with the last bucket.
    rating().changeSelectedDropDownCellProcessing(0);
    driver_.waitUntil([] { return !refreshing(); });
    EXPECT_EQ(rating().getSelectedGroup(), 7);
    // Group 7's single record replaces the three rows of group 5.
    ASSERT_EQ(rating().getCellManagerVector().size(), 1u);
    EXPECT_EQ(rating().getCellManagerVector()[0]->getGraphicsData().participantName, "Cyd");

    // A late table of the group before is not shown under this one's name.
    Game::getModel()->getRatingModel()->updateRatingRecords(pb::ratings::RT_VALOR, pb::ratings::PT_USER, 5, kBucket,
                                                            {});
    // The late table is empty, so had it been accepted the count would have dropped from 1 to 0.
    EXPECT_EQ(rating().getCellManagerVector().size(), 1u);
}

TEST_F(RivalryRatingJourney, AFailedOrUnreadableAnswerEndsTheRefresh) {
    enterCity();
    answerParticipant("not a rating at all \xff\xff\xff");
    openRatingPage();
    // A refresh flag left set by the unreadable body would keep this wait from ending.
    driver_.waitUntil([] { return !refreshing(); });
    EXPECT_TRUE(rating().getCellManagerVector().empty());
    EXPECT_FALSE(driver_.shows("RivalryWindow/ratingRefreshSpinner"));

    // A participant without a group gets no table, and the page is idle again.
    answerParticipant("");
    driver_.tap("RivalryWindow/ratingRefreshButton");
    driver_.waitUntil([] { return !refreshing(); });
    // With no group to choose the selection is -1, which cannot be mistaken for a group such as 4
    // below.
    EXPECT_EQ(rating().getSelectedGroup(), -1);

    // The table of a group that the service does not know is a failed download.
    answerParticipant(message<pb::ratings::RatingParticipant>("groups: 4 current_bucket: 9").SerializeAsString());
    driver_.tap("RivalryWindow/ratingRefreshButton");
    // The page is already idle from the refresh before, so the wait also asks for group 4 to be
    // selected, which happens only once the new answer is in. No current_group is given here, and
    // the page still settles on the one group listed.
    driver_.waitUntil([] { return rating().getSelectedGroup() == 4 && !refreshing(); }, 120);
    // This test registers no table route, so the download for group 4 fails and leaves no rows.
    EXPECT_TRUE(rating().getCellManagerVector().empty());
}

}  // namespace
