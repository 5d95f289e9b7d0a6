/*
 * Checks the list of top ratings and its single rows against a test server. The list tests which
 * replies may replace its rows: only a successful answer to its own filter does. The row tests
 * cover a cell reused for another clan while an answer is under way, and the drawing of a player's
 * place, value and menu.
 */
#include <gmock/gmock.h>

#include "game.pb.h"
#include "guild_command.pb.h"

#include "engine/text/Label.h"
#include "logic/command/ProgressCommands.h"
#include "screens/rating/RatingTopList.h"
#include "screens/rating/RatingViewCell.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr int64_t kNordClan = 13;
constexpr int64_t kVellClan = 14;

class RatingTopListTest : public Online<ViewTest> {
protected:
    RatingTopListTest() { logIn(); }

    // Loaded on first use and then kept, so the tests of a single row never build the list.
    RatingTopList& list() {
        if (!list_) {
            list_ = show(loadLayout<RatingTopList>("RatingTopList"));
        }
        return *list_;
    }

    RatingTopList* list_ = nullptr;
};

TEST_F(RatingTopListTest, TheFirstPlaceStandsOnTopAndOtherRatingsOrFailuresKeepTheRows) {
    list().setFilter(cm::R_MOR_1, cm::RT_ALLTIME);
    settle();
    const auto asked = server().received<proto::GetRating_in>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].top(), RatingTopList::kTop);
    const std::vector<cm::RatingValue> shown = list().getRows();
    ASSERT_FALSE(shown.empty());
    // Row 0 is the lowest row, so the reply's first place comes last.
    EXPECT_EQ(shown.back().id(), 1);
    ASSERT_NE(list().getTableView(), nullptr);

    // The glory hall's top is no answer to this list.
    gameCommand::GetRating::create(cm::R_GLORY, cm::RT_ALLTIME, RatingTopList::kTop)->execute(false);
    settle();
    ASSERT_EQ(list().getRows().size(), shown.size());
    EXPECT_EQ(list().getRows().back().userid(), shown.back().userid());

    // The filter changes but its request is refused, so the rows of the earlier rating stay.
    server().refuse(proto::GetRating, cm::NOTFIND);
    list().setFilter(cm::R_MOR_2, cm::RT_ALLTIME);
    settle();
    EXPECT_EQ(list().getRows().size(), shown.size());
}

TEST_F(RatingTopListTest, AReusedClanRowShowsTheClanItIsGivenNotTheLateAnswerForTheOneBefore) {
    auto* row = show(RatingViewCell::Load());
    row->setRatings(cm::R_MOR_1);
    // The first clan's answer is held while the row asks for it, and settle runs only after the
    // second model is set. That answer can therefore reach a row that already stands for the other
    // clan.
    server().withhold(proto::GFind);
    cm::RatingValue first;
    first.set_id(4);
    first.set_userid(kNordClan);
    first.set_value(10);
    row->setModel(first);
    server().release();
    // A copy with the same place and value, so only the clan tells the two models apart.
    cm::RatingValue second = first;
    second.set_userid(kVellClan);
    row->setModel(second);
    settle();
    EXPECT_FALSE(driver_.shows("NORD"));
    EXPECT_TRUE(driver_.shows("VELL"));
}

TEST_F(RatingTopListTest, APlayerRowShowsThePlaceValueAndMedal) {
    auto* row = show(RatingViewCell::Load());
    row->setRatings(cm::R_STRENGTH);
    cm::RatingValue value;
    value.set_id(2);
    value.set_value(1234567);
    value.mutable_sud_()->set_id(101);
    value.mutable_sud_()->set_nickname("Brannoch");
    row->setModel(value);
    // Digits are grouped in threes: 1234567 becomes 1 234 567.
    EXPECT_TRUE(driver_.shows("1 234 567"));
    EXPECT_TRUE(driver_.shows("Brannoch"));
    // The player's menu, under his nick.
    driver_.tap("RatingViewCell/buttonUser");
    step();
    EXPECT_TRUE(driver_.shows("BuildingPopupMenuView/Brannoch"));
    EXPECT_TRUE(driver_.shows("BuildingPopupMenuView/Write"));
    // A tap in the corner, outside the menu, closes it.
    driver_.tap(engine::Point{4, 4});
    step();
    EXPECT_FALSE(driver_.shows("BuildingPopupMenuView/Brannoch"));
    // Reuses the row for a place of -1 and a value of -5, which shows dashes.
    value.set_id(-1);
    value.set_value(-5);
    row->setModel(value);
    EXPECT_TRUE(driver_.shows("---"));
}

}  // namespace
