#include <iterator>
#include <string>
#include <utility>

#include <gmock/gmock.h>

#include "game.pb.h"

#include "engine/scene/Director.h"
#include "logic/platform/Settings.h"
#include "screens/league/LeagueTable.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/Shape.h"
#include "ui/layout/LayoutHelper.h"

// The league window's heads and countdowns stand where they read as finished: the season's end centred under the table
// that it speaks of, and the league's renewal on its panel, at the shapes that players met them.
namespace {

class LeagueLayoutJourney : public JourneyTest, public testing::WithParamInterface<Shape> {
protected:
    LeagueLayoutJourney() {
        engine::Director::instance().setFrameSize({GetParam().width, GetParam().height});
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
    }

    void press(const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.3f);
    }

    void openLeague() {
        enterCity();
        press("tournamentButton");
        if (driver_.shows("AlertBox/Yes")) {
            press("AlertBox/Yes");
        }
        driver_.wait("LeagueTable");
        driver_.wait("Bronze League");
        settle();
        driver_.advance(1);
    }
};

TEST_P(LeagueLayoutJourney, ItsCountdownsStandUnderWhatTheySpeakOfInItsMiddleOrFlushWithIt) {
    openLeague();
    shot("league-" + sizeName(GetParam()));
    const auto drawn = [this](const std::string& name) {
        return DrawnPixels(driver_.wait("LeagueTable/" + name)).box();
    };
    const auto say = [](const engine::Rect& box) {
        return std::to_string(box.minX()) + "," + std::to_string(box.minY()) + " " + std::to_string(box.size.width) +
               "x" + std::to_string(box.size.height);
    };
    // The season's end, under the table of the season's standing and in its middle.
    const engine::Rect table = driver_.wait("LeagueTable/layerTable").worldBoundingBox();
    const engine::Rect season = drawn("timeLayerSeasonEnd");
    EXPECT_NEAR(season.midX(), table.midX(), 2)
        << "\"Season ends in\" at " << say(season) << ", the table at " << say(table);
    EXPECT_LE(season.maxY(), table.minY()) << "\"Season ends in\" at " << say(season) << " over the table";
    // The league's renewal, under its name and flush with it, on the league's panel.
    const engine::Rect name = drawn("labelLeagueName");
    const engine::Rect renewal = drawn("timeLayerRefreshAfter");
    const engine::Rect panel = driver_.wait("LeagueTable/panelLeague").worldBoundingBox();
    EXPECT_NEAR(renewal.minX(), name.minX(), 2)
        << "\"Renewed in\" at " << say(renewal) << ", the name at " << say(name);
    EXPECT_LE(renewal.maxY(), name.minY()) << "\"Renewed in\" at " << say(renewal) << " beside the name";
    EXPECT_TRUE(panel.contains(renewal.origin) && panel.contains({renewal.maxX(), renewal.maxY()}))
        << "\"Renewed in\" at " << say(renewal) << " off the panel at " << say(panel);
    // The bonus's words, under its head and in its middle: the world's leagues pay none.
    const engine::Rect head = drawn("labelBonusName");
    const engine::Rect words = drawn("labelBonusNone");
    EXPECT_NEAR(words.midX(), head.midX(), 2) << "the bonus's words at " << say(words) << ", its head at " << say(head);
    EXPECT_LE(words.maxY(), head.minY()) << "the bonus's words at " << say(words) << " beside its head";
    EXPECT_TRUE(panel.contains(words.origin) && panel.contains({words.maxX(), words.maxY()}))
        << "the bonus's words at " << say(words) << " off the panel at " << say(panel);
}

// The names and clans of the table's rows were drawn at three fifths of the row's other words, a clan's name some
// 8 pixels high on a small phone; grown, they keep within their row.
TEST_P(LeagueLayoutJourney, ItsRowsNamesAndClansReadBesideTheirPlacesAndScoresWithinTheirRow) {
    openLeague();
    engine::Node& name = driver_.wait("LeagueTable/Wanderer");
    engine::Node* row = &name;
    while (row && !dynamic_cast<LeaguePlayerCell*>(row)) {
        row = row->parent();
    }
    ASSERT_NE(row, nullptr);
    const engine::Node& clan = *findNamed<engine::Node>(*row, "guildLabel");
    const auto letters = [](const engine::Node& node) { return DrawnPixels(node, {}, DrawnPixels::Of::Texts).box(); };
    const float score = letters(*findNamed<engine::Node>(*row, "labelScore")).size.height;
    EXPECT_GE(letters(name).size.height, 0.7f * score) << "the player's name beside a score " << score << " high";
    EXPECT_GE(letters(clan).size.height, 0.55f * score) << "the clan's name beside a score " << score << " high";
    const engine::Rect panel = DrawnPixels(*row, {}, DrawnPixels::Of::Pictures).box();
    EXPECT_LE(letters(name).maxY(), panel.maxY()) << "the name runs over its row's top";
    EXPECT_GE(letters(clan).minY(), panel.minY()) << "the clan runs under its row's foot";
}

// While the standing is on its way the window cannot know whether the league pays a bonus: a grey Collect stood under
// the bonus's head for those frames, and the loaded page then said that no bonus is paid.
TEST_P(LeagueLayoutJourney, WhileItsStandingComesItOffersNoCollect) {
    enterCity();
    server().withhold(proto::GetTournamentRanks);
    driver_.tap("tournamentButton");
    driver_.advance(0.1f);
    if (driver_.shows("AlertBox/Yes")) {
        driver_.tap("AlertBox/Yes");
        driver_.advance(0.1f);
    }
    ASSERT_TRUE(driver_.shows("LeagueTable")) << driver_.dump();
    ASSERT_TRUE(driver_.shows("LeagueTable/League bonus"));
    shot("league-loading-" + sizeName(GetParam()));
    EXPECT_FALSE(driver_.shows("LeagueTable/buttonTake")) << "a Collect before the league is known";
    EXPECT_FALSE(driver_.shows("LeagueTable/Collect"));
    server().release();
    settle();
    driver_.wait("LeagueTable/Bronze League");
    EXPECT_TRUE(driver_.shows("LeagueTable/League bonuses are not paid out yet."));
    EXPECT_FALSE(driver_.shows("LeagueTable/buttonTake"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, LeagueLayoutJourney,
                         testing::Values(Shape{1176, 664}, Shape{1344, 620}, Shape{2224, 1668}, Shape{2778, 1284}),
                         shapeName);

// The column of leagues reads as one list in the leagues' order from its top, at every shape: the current league beside
// the table's first row, the next league under it and the leagues passed under that. On a tall screen the passed
// league stood pinned to the table's foot, far below the next league, with the column bare between.
class LeagueColumnJourney : public LeagueLayoutJourney {};

TEST_P(LeagueColumnJourney, ItsLeaguesReadAsOneListFromItsTop) {
    openLeague();
    shot("league-column-" + sizeName(GetParam()));
    const auto drawn = [this](const std::string& name) {
        return DrawnPixels(driver_.wait("LeagueTable/" + name)).box();
    };
    const engine::Rect current = drawn("layerLeagueCurrent");
    const engine::Rect next = drawn("layerLeagueNext");
    const engine::Rect passed = drawn("layerLeaguePassed");
    const engine::Rect rows = drawn("layerTable");
    const engine::Rect row =
        DrawnPixels(*findNamed<engine::Node>(driver_.wait("LeagueTable/layerTable"), "layerHolder"), {},
                    DrawnPixels::Of::Pictures)
            .box();
    const auto span = [](const engine::Rect& box) {
        return std::to_string(box.minY()) + ".." + std::to_string(box.maxY());
    };
    EXPECT_GE(current.maxY(), rows.maxY() - row.size.height)
        << "the current league at " << span(current) << ", the rows at " << span(rows);
    // Each group under the one before it, none over another and none further from it than a row of the table.
    const std::pair<const char*, engine::Rect> list[] = {{"current", current}, {"next", next}, {"passed", passed}};
    for (size_t i = 1; i < std::size(list); ++i) {
        const auto& [aboveName, above] = list[i - 1];
        const auto& [name, box] = list[i];
        EXPECT_LT(box.maxY(), above.minY())
            << "the " << name << " leagues at " << span(box) << " against the " << aboveName << " at " << span(above);
        EXPECT_LE(above.minY() - box.maxY(), row.size.height)
            << "the " << name << " leagues at " << span(box) << " under the " << aboveName << " at " << span(above)
            << ", rows " << row.size.height << " high";
    }
    EXPECT_GE(passed.minY(), rows.minY() - row.size.height)
        << "the passed leagues at " << span(passed) << " under the table at " << span(rows);

    // A passed league's mark reads at least as large as the clans' names of the rows beside it.
    const auto letters = [](const engine::Node& node) { return DrawnPixels(node, {}, DrawnPixels::Of::Texts).box(); };
    const engine::Node& mark = driver_.wait("LeagueTable/leagueInfoCell2/labelDone");
    const engine::Node& clan = driver_.wait("LeagueTable/Iron Wolves");
    EXPECT_GE(letters(mark).size.height, letters(clan).size.height)
        << "\"Passed\" " << letters(mark).size.height << " high beside a clan " << letters(clan).size.height;
}

INSTANTIATE_TEST_SUITE_P(Shapes, LeagueColumnJourney,
                         testing::Values(Shape{1136, 640}, Shape{1176, 664}, Shape{1640, 720}, Shape{2220, 1080},
                                         Shape{2224, 1668}, Shape{2532, 1170}, Shape{2640, 1188}, Shape{2778, 1284}),
                         shapeName);

}  // namespace
