/*
 * Plays through the news window: how it opens, how an article is read in full, how the back key
 * steps out, and which articles are listed. Each test enters the city and then works the screen
 * through driver_, which finds nodes by name or shown text. The last test sets the language and
 * the articles before it enters the city.
 */
#include <gmock/gmock.h>

#include "engine/control/ScrollView.h"
#include "engine/text/Label.h"
#include "logic/platform/Settings.h"
#include "screens/news/NewsCell.h"
#include "support/JourneyTest.h"

namespace {

class NewsJourney : public JourneyTest {
protected:
    // The ids come in the order of the layer's children. A child that is not a NewsCell throws
    // std::bad_cast, as the cast is to a reference.
    std::vector<int64_t> listedIds() {
        std::vector<int64_t> ids;
        for (engine::Node* cell : driver_.wait("newsLayer").children()) {
            ids.push_back(dynamic_cast<NewsCell&>(*cell).getNewsId());
        }
        return ids;
    }
};

TEST_F(NewsJourney, TheNewsOpenByThemselvesAndCanBeRead) {
    game_.launch();
    awaitCity();
    driver_.wait("previewLayer/Welcome to Vorn");
    shot("news");

    driver_.tap(driver_.wait("newsLayer/The mines are working again").toWorld({}));
    driver_.tap("moreButton");
    shot("news-detail");
    EXPECT_TRUE(driver_.shows("detailLayer/The mines are working again"));
    const auto& text = driver_.wait<engine::ScrollView>("scrollView");
    // A negative offset shows that the text is long enough to scroll, so that resting at the
    // minimum says something.
    EXPECT_LT(text.contentOffset().y, 0);
    EXPECT_EQ(text.contentOffset().y, text.minContentOffset().y);
    driver_.tap("backButton");
    EXPECT_FALSE(driver_.shows("detailLayer"));

    driver_.tap("closeButton");
    EXPECT_FALSE(driver_.shows("NewsView"));
    driver_.advance(0.1f);
    driver_.tap("newsButton");
    EXPECT_TRUE(driver_.shows("previewLayer/Welcome to Vorn"));
}

TEST_F(NewsJourney, TheBackKeyLeavesTheFullTextForThePreviewAndThenClosesTheWindow) {
    game_.launch();
    awaitCity();
    driver_.wait("previewLayer/Welcome to Vorn");
    driver_.tap("moreButton");
    ASSERT_TRUE(driver_.shows("detailLayer"));
    driver_.back();
    driver_.advance(0.1f);
    EXPECT_TRUE(driver_.shows("NewsView")) << "one press closed the whole window";
    EXPECT_FALSE(driver_.shows("detailLayer"));
    EXPECT_TRUE(driver_.shows("previewLayer/Welcome to Vorn"));
    driver_.back();
    driver_.advance(0.1f);
    EXPECT_FALSE(driver_.shows("NewsView"));
}

TEST_F(NewsJourney, ListsTheThreeNewestInThePlayersLanguage) {
    Settings::sharedInstance()->setLanguage("uk");
    server().with([](sandbox::Realm& realm) {
        constexpr int64_t kDayMs = 86'400'000;
        go::VersionData& news = realm.world().news;
        news.clear_newsarticle();
        const struct {
            int day;
            const char* language;
            bool listed;
        } articles[] = {{1, "uk", true},  {5, "ru", true}, {3, "uk", true},
                        {9, "uk", false}, {8, "fr", true}, {4, "uk", true}};
        for (const auto& entry : articles) {
            go::NewsArticle& article = *news.add_newsarticle();
            article.set_id(entry.day);
            // Noon of the given day, counted from 1 January 1970: day 5 gives 4.5 days and shows
            // as "05 January".
            article.set_showtimems(entry.day * kDayMs - kDayMs / 2);
            article.set_nb(entry.listed);
            go::NewsArticleLocale& locale = *article.add_locales();
            locale.set_isocode(entry.language);
            locale.set_shortbody("два\r\nслова");
        }
    });
    enterCity();
    driver_.tap("newsButton");
    // Day 9 is out by its flag and day 8 by its language, while Russian is accepted beside
    // Ukrainian. Of 5, 4, 3 and 1 the three newest stay.
    EXPECT_THAT(listedIds(), testing::ElementsAre(5, 4, 3));
    EXPECT_TRUE(driver_.shows("05 January"));
    // The carriage return and the line feed each turn into a space, hence two.
    EXPECT_TRUE(driver_.shows("два  слова"));
}

}  // namespace
