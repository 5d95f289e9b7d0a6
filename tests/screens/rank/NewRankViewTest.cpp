/*
 * Checks the window that announces a new rank. Two tests call its static helpers for sorting
 * prizes and breaking them into rows, without a view. The other two set the player's rank, load
 * the view and read what it shows.
 */
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/window/WindowManagerOld.h"
#include "screens/rank/NewRankView.h"
#include "support/Messages.h"
#include "support/ViewTest.h"

namespace {

using NewRankPopup = ViewTest;

TEST_F(NewRankPopup, PrizesOfAKindMergeAndTheSocialPrizeStandsApart) {
    const auto rank = message<go::RankLevel>(R"(
        id: 4
        prises { type: OT_RESOURCE spec: 2 value: 100 }
        prises { type: OT_RESOURCE spec: 1 value: 5 socialprise: true }
        prises { type: OT_RESOURCE spec: 2 value: 300 }
        prises { type: OT_RESOURCE spec: 1 value: 8 socialprise: true }
        prises { type: OT_RESOURCE spec: 4 value: 50 })");
    const NewRankView::Prizes prizes = NewRankView::sortPrizes(rank);
    // Five prizes leave two lines. Both prizes of spec 2 share a key, so 300 replaces 100 and does
    // not add up to 400; spec 4 makes the second line; the social prizes of spec 1 stay out.
    ASSERT_EQ(prizes.lines.size(), 2u);
    EXPECT_EQ(prizes.lines.at({cm::OT_RESOURCE, 2}), 300) << "the later prize of a kind counts";
    ASSERT_TRUE(prizes.social);
    EXPECT_EQ(prizes.social->value(), 8) << "the last social prize counts";
}

TEST_F(NewRankPopup, ALineWiderThanTheRowsGetsARowOfItsOwn) {
    NewRankView::Prizes prizes;
    prizes.lines = {{{cm::OT_RESOURCE, 1}, 5}, {{cm::OT_RESOURCE, 2}, 1000}, {{cm::OT_RESOURCE, 4}, 2000}};
    // Each line is wider than 1, so it takes a row alone and is not dropped. A width of 10000
    // holds all three.
    EXPECT_EQ(NewRankView::breakIntoRows(prizes, 1).size(), 3u);
    EXPECT_EQ(NewRankView::breakIntoRows(prizes, 10000).size(), 1u);
}

TEST_F(NewRankPopup, ARankThatTheStaticDataLacksShowsNothingOfItsOwn) {
    // The rank is set before Load, so the view is built for it.
    Client::sharedInstance()->getRealUser().set_rank(99);
    NewRankView* view = show(NewRankView::Load());
    ASSERT_TRUE(view);
    EXPECT_TRUE(WindowManagerOld::current().getConfirmWindowOpened());
    EXPECT_TRUE(driver_.shows("NewRankView/Congratulations!"));
    EXPECT_FALSE(driver_.shows("NewRankView/shareCheckBox"));
    const auto* head = dynamic_cast<const engine::Label*>(driver_.find("NewRankView/newRankHead"));
    // A head label may be absent or empty; both count as showing nothing.
    EXPECT_TRUE(!head || head->text().empty());
    view->close();
}

TEST_F(NewRankPopup, ASocialPrizeIsOfferedForSharing) {
    Client::sharedInstance()->getRealUser().set_rank(2);
    NewRankView* view = show(NewRankView::Load());
    ASSERT_TRUE(view);
    view->setPosition({640, 370});
    shot("new-rank-view");
    EXPECT_TRUE(driver_.shows("NewRankView/Reeve"));
    EXPECT_TRUE(driver_.shows("NewRankView/25"));
    EXPECT_TRUE(driver_.shows("NewRankView/shareCheckBox"));
    EXPECT_TRUE(driver_.shows("NewRankView/Tell my friends"));
}

}  // namespace
