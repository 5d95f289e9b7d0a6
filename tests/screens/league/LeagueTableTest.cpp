/*
 * Tests the league table against a test server: its league panel, bonus button, countdowns, player
 * rows and scrolling. Metadata goes in through resetMetadata(), together with the id of the
 * current league; the standing goes in through reinit(), which brings end time, bonus time and
 * ranks. The bonus tests feed both, because the button depends on the league's prizes as well as
 * on the bonus time. Times are milliseconds relative to ProcessCenter::now(), while the driver's
 * clock advances in seconds.
 */
#include <gmock/gmock.h>

#include "game.pb.h"
#include "tournament.pb.h"

#include "engine/control/Button.h"
#include "engine/control/TableView.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "screens/league/LeagueTable.h"
#include "support/OnlineTest.h"
#include "support/Shape.h"
#include "support/ViewTest.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

namespace tournament = pb::tournament;

tournament::LeaguesMetadata threeLeagues() {
    tournament::LeaguesMetadata metadata;
    // Indexed by id - 1, so ids 1, 2 and 3 are the Wooden, Bronze and Silver League; with 2 as the
    // current one, cell 1 shows Silver above it and cell 2 Wooden below.
    const int64_t titles[] = {900090101, 900090102, 900090103};
    for (int64_t id = 1; id <= 3; ++id) {
        tournament::LeagueTournamentDescription& league = *metadata.add_leagues();
        league.set_id(id);
        league.set_title_id(titles[id - 1]);
        league.set_win_ranks(3);
    }
    return metadata;
}

/// The same leagues, each paying a periodic bonus of 10 diamonds.
tournament::LeaguesMetadata threeLeaguesWithABonus() {
    tournament::LeaguesMetadata metadata = threeLeagues();
    for (tournament::LeagueTournamentDescription& league : *metadata.mutable_leagues()) {
        cm::ValuedResource& prize = *league.add_periodic_prizes();
        prize.mutable_description()->set_type(cm::OT_RESOURCE);
        prize.mutable_description()->set_spec(cm::DIAMOND);
        prize.set_amount(10);
    }
    return metadata;
}

// Logs in on construction and holds one table for the length of the test. The table is loaded by
// the first table() call, so a derived fixture can still set the screen size before it is laid
// out.
class LeagueTableTest : public Online<ViewTest> {
protected:
    LeagueTableTest() { logIn(); }

    // Later calls return the same table, which lets a test feed it new data and see what remains
    // of the old.
    LeagueTable& table() {
        if (!table_) {
            table_ = show(LeagueTable::load());
            settle();
        }
        return *table_;
    }

    LeagueTable* table_ = nullptr;
};

TEST_F(LeagueTableTest, ALeagueMissingFromTheMetadataKeepsTheLeaguePartAsItWas) {
    table().resetMetadata(threeLeagues(), 2);
    EXPECT_TRUE(driver_.shows("Bronze League"));
    EXPECT_TRUE(driver_.shows("leagueInfoCell1/Silver League"));
    EXPECT_TRUE(driver_.shows("leagueInfoCell2/Wooden League"));
    EXPECT_FALSE(driver_.shows("leagueInfoCell3"));

    // No league has id 99, so the texts from the call before must remain.
    table().resetMetadata(threeLeagues(), 99);
    EXPECT_TRUE(driver_.shows("Bronze League"));
    EXPECT_TRUE(driver_.shows("leagueInfoCell1/Silver League"));

    // The highest league has nothing above it.
    table().resetMetadata(threeLeagues(), 3);
    EXPECT_FALSE(driver_.shows("leagueInfoCell1"));
    EXPECT_FALSE(driver_.shows("layerLeagueBonus"));
}

TEST_F(LeagueTableTest, ScrollingToAPlaceWithoutRowsLeavesTheTableAlone) {
    tournament::LeagueTournament empty;
    // The player has a place but there are no rank rows, so place 4 has no cell to scroll to.
    empty.mutable_my_rank()->set_place(4);
    table().reinit(empty);
    const engine::Point before = table().getTableView()->contentOffset();
    table().scrollToCell(4);
    EXPECT_EQ(table().getTableView()->contentOffset(), before);
    EXPECT_TRUE(driver_.shows("labelTableEmpty"));
}

TEST_F(LeagueTableTest, TheLeaguesCountdownStaysOnItsPanelWithTheLongestTime) {
    table().resetMetadata(threeLeagues(), 2);
    tournament::LeagueTournament league;
    // "23h 59m" is as wide as the countdown of a day's league gets.
    league.set_ends_at(ProcessCenter::now() + (23 * 60 + 59) * 60 * 1000 + 30 * 1000);
    table().reinit(league);
    settle();
    const engine::Rect panel = driver_.wait("panelLeague", 1).worldBoundingBox();
    const engine::Rect countdown = driver_.wait("timeLayerRefreshAfter", 1).worldBoundingBox();
    EXPECT_TRUE(driver_.shows("timeLayerRefreshAfter/23h 59m"));
    shot("league-countdown");
    EXPECT_LE(countdown.maxX(), panel.maxX()) << "the countdown runs off the league's panel";
    EXPECT_GE(countdown.minX(), panel.minX());
}

TEST_F(LeagueTableTest, ACollectDueSaysThatLeagueBonusesAreNotPaidOutAndGreys) {
    table().resetMetadata(threeLeaguesWithABonus(), 2);
    tournament::LeagueTournament league;
    league.set_ends_at(ProcessCenter::now() + 3'600'000);
    // Due a second ago, so with a prize in the metadata Collect is offered at once.
    league.set_periodic_bonus_availailable_at(ProcessCenter::now() - 1000);
    table().reinit(league);
    settle();
    auto& take = dynamic_cast<engine::Button&>(driver_.wait("LeagueTable/buttonTake", 1));
    ASSERT_TRUE(take.isEnabled());
    driver_.tap(take);
    EXPECT_TRUE(driver_.shows("AlertBox/League bonuses are not paid out yet."));
    // The tap itself must disable the button, which was enabled just before.
    EXPECT_FALSE(take.isEnabled());
}

TEST_F(LeagueTableTest, ALeagueWithoutPeriodicPrizesOffersNoCollectWhenTheBonusTimeHasPassed) {
    // The times are those of the test before, but the metadata has no prizes: a passed bonus time
    // alone must not bring the button.
    table().resetMetadata(threeLeagues(), 2);
    tournament::LeagueTournament league;
    league.set_ends_at(ProcessCenter::now() + 3'600'000);
    league.set_periodic_bonus_availailable_at(ProcessCenter::now() - 1000);
    table().reinit(league);
    settle();
    EXPECT_FALSE(driver_.shows("LeagueTable/buttonTake"));
    EXPECT_TRUE(driver_.shows("LeagueTable/League bonuses are not paid out yet."));
}

TEST_F(LeagueTableTest, ABonusNotYetDueCountsDownInPlaceOfCollectAndAsksForTheStandingOnceDue) {
    table().resetMetadata(threeLeaguesWithABonus(), 2);
    tournament::LeagueTournament league;
    league.set_ends_at(ProcessCenter::now() + 3'600'000);
    league.set_periodic_bonus_availailable_at(ProcessCenter::now() + 5000);
    table().reinit(league);
    settle();
    EXPECT_FALSE(driver_.shows("LeagueTable/buttonTake"));
    EXPECT_TRUE(driver_.shows("LeagueTable/timeLayerBonusDue/Next bonus in"));
    // Opening the table may already have asked for ranks, so only the growth of this count
    // matters.
    const size_t asked = server().received<proto::GetTournamentRanks_in>().size();
    // 4 of the 5 seconds are over: no request yet. The 3 more below pass the due time and must
    // cause exactly one.
    driver_.advance(4);
    settle();
    EXPECT_EQ(server().received<proto::GetTournamentRanks_in>().size(), asked);
    driver_.advance(3);
    settle();
    EXPECT_EQ(server().received<proto::GetTournamentRanks_in>().size(), asked + 1);
}

TEST_F(LeagueTableTest, TheWindowsCloseButtonLiesClearOfThePlayersRows) {
    AdvancedWindow* window = show(AdvancedWindow::createWindow(LeagueTable::load(), 0));
    settle();
    const engine::Rect close = window->getCloseButton()->worldBoundingBox();
    const engine::Rect rows = driver_.wait("layerTable", 1).worldBoundingBox();
    EXPECT_FALSE(close.intersects(rows)) << "the close button covers the top row's score";
}

TEST_F(LeagueTableTest, ARowShowsItsPlaceChangeAndPlayerAndAReusedOneForgetsThePlayerBefore) {
    auto* row = show(LeaguePlayerCell::load());
    tournament::LeagueRank rank;
    rank.set_user_id(777);
    rank.set_place(2);
    // The sign picks the arrow and the label shows the amount without it: -2 gives the down arrow
    // and "2".
    rank.set_offset(-2);
    rank.set_score(40);
    rank.mutable_user_data()->set_id(777);
    rank.mutable_user_data()->set_nickname("Brannoch");
    row->resetPlayer(rank, pb::quest::OBJECTIVE_TASK_GET_GLORY, 0, true);
    EXPECT_TRUE(driver_.shows("Brannoch"));
    EXPECT_TRUE(driver_.shows("spriteArrowDown"));
    EXPECT_FALSE(driver_.shows("spriteArrowUp"));
    EXPECT_TRUE(driver_.shows("layerPlaceBack"));
    EXPECT_EQ(driver_.wait<engine::Label>("labelPlace").color(), (engine::Color{246, 215, 93}));
    EXPECT_EQ(driver_.wait<engine::Label>("labelPlaceChange").text(), "2");

    // The second fill has no user data, so a name still on show could only come from the first.
    rank.clear_user_data();
    rank.set_user_id(778);
    rank.set_place(4);
    rank.set_offset(5);
    row->resetPlayer(rank, pb::quest::OBJECTIVE_TASK_GET_GLORY, 0, false);
    EXPECT_FALSE(driver_.shows("Brannoch"));
    EXPECT_TRUE(driver_.shows("spriteArrowUp"));
    EXPECT_FALSE(driver_.shows("layerPlaceBack"));
    EXPECT_EQ(driver_.wait<engine::Label>("labelPlace").color(), engine::kWhite);
    EXPECT_EQ(driver_.wait<engine::Label>("labelPlaceChange").text(), "5");
}

class LeagueTableShape : public LeagueTableTest, public testing::WithParamInterface<Shape> {
protected:
    // The base fixture has only logged in by now; the size must be set before the first table()
    // call lays the table out.
    LeagueTableShape() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }
};

TEST_P(LeagueTableShape, ScrolledToThePlayersPlaceTheTableShowsThatRowWhole) {
    constexpr int kRows = 24;
    tournament::LeagueTournament league;
    for (int place = 1; place <= kRows; ++place) {
        tournament::LeagueRank& rank = *league.add_ranks();
        rank.set_user_id(place);
        rank.set_place(place);
        rank.set_score(1000 - place);
    }
    table().reinit(league);
    engine::TableView& view = *table().getTableView();
    const engine::Rect shown = view.worldBoundingBox();
    // Rows at and near both ends, where a scroll can go no farther, and one from the middle.
    for (const int place : {1, 2, 3, 12, 23, kRows}) {
        SCOPED_TRACE(place);
        table().scrollToCell(place);
        // Places count from 1, cell indices from 0.
        const engine::TableCell* row = view.cellAtIndex(place - 1);
        ASSERT_TRUE(row);
        const engine::Rect box = row->worldBoundingBox();
        // Half a unit of slack absorbs rounding in the world boxes.
        EXPECT_LE(box.maxY(), shown.maxY() + 0.5f) << "the player's row is cut by the top edge";
        EXPECT_GE(box.minY(), shown.minY() - 0.5f) << "the player's row is cut by the bottom edge";
        if (place == 1) {
            shot("league-first-place");
        }
    }
}

// From 4:3 (1024 by 768) to 7:3 (1680 by 720), since the room for the table changes with the shape
// of the screen.
INSTANTIATE_TEST_SUITE_P(Shapes, LeagueTableShape,
                         testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{2000, 900}, Shape{1680, 720}),
                         shapeName);

}  // namespace
