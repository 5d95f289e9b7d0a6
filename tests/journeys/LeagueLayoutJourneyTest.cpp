#include <string>

#include <gmock/gmock.h>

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

INSTANTIATE_TEST_SUITE_P(Shapes, LeagueLayoutJourney,
                         testing::Values(Shape{1176, 664}, Shape{1344, 620}, Shape{2224, 1668}, Shape{2778, 1284}),
                         shapeName);

// On a tall screen the window grows for the table's rows, and its column of leagues spreads its groups over the
// height that it gains, rather than leave a bare band under them (half the window's height at 4:3).
class LeagueColumnJourney : public LeagueLayoutJourney {};

TEST_P(LeagueColumnJourney, ItsGroupsSpreadFromTheColumnsTopToTheTablesLastRow) {
    openLeague();
    shot("league-column-" + sizeName(GetParam()));
    const auto drawn = [this](const std::string& name) { return DrawnPixels(driver_.wait("LeagueTable/" + name)); };
    const DrawnPixels current = drawn("layerLeagueCurrent");
    const DrawnPixels next = drawn("layerLeagueNext");
    const DrawnPixels passed = drawn("layerLeaguePassed");
    const engine::Rect rows = drawn("layerTable").box();
    const engine::Rect row =
        DrawnPixels(*findNamed<engine::Node>(driver_.wait("LeagueTable/layerTable"), "layerHolder"), {},
                    DrawnPixels::Of::Pictures)
            .box();
    const auto span = [](const engine::Rect& box) {
        return std::to_string(box.minY()) + ".." + std::to_string(box.maxY());
    };
    // The current league at the top, beside the table's first row.
    EXPECT_GE(current.box().maxY(), rows.maxY() - row.size.height)
        << "the current league at " << span(current.box()) << ", the rows at " << span(rows);
    // The passed leagues at the foot, level with the last row.
    EXPECT_NEAR(passed.box().minY(), rows.minY(), row.size.height)
        << "the passed leagues at " << span(passed.box()) << ", the rows at " << span(rows);
    // The next league between them, none over another, with the band shared out rather than left under one.
    EXPECT_LT(next.box().maxY(), current.box().minY()) << span(next.box()) << " against " << span(current.box());
    EXPECT_GT(next.box().minY(), passed.box().maxY()) << span(next.box()) << " against " << span(passed.box());
    const float above = current.box().minY() - next.box().maxY();
    const float under = next.box().minY() - passed.box().maxY();
    EXPECT_NEAR(above, under, row.size.height / 2) << "gaps of " << above << " and " << under;

    // A passed league's mark reads at least as large as the clans' names of the rows beside it.
    const auto letters = [](const engine::Node& node) { return DrawnPixels(node, {}, DrawnPixels::Of::Texts).box(); };
    const engine::Node& mark = driver_.wait("LeagueTable/leagueInfoCell2/labelDone");
    const engine::Node& clan = driver_.wait("LeagueTable/Iron Wolves");
    EXPECT_GE(letters(mark).size.height, letters(clan).size.height)
        << "\"Passed\" " << letters(mark).size.height << " high beside a clan " << letters(clan).size.height;
}

INSTANTIATE_TEST_SUITE_P(Tall, LeagueColumnJourney, testing::Values(Shape{2224, 1668}, Shape{2778, 1284}), shapeName);

}  // namespace
