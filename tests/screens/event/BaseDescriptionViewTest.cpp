/*
 * Checks the seasonal description window: which kinds have content, what each tab shows and when
 * the rating is requested. A view has no tabs to switch until loadDetails() has been called with a
 * kind that has content. The rating comes from the sandbox server, so the tests settle before they
 * look at it.
 */
#include <gmock/gmock.h>

#include "game.pb.h"

#include "screens/event/BaseDescriptionView.h"
#include "screens/rating/RatingTopList.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

// Nothing in the game opens this window; it opens itself.
class BaseDescriptionViewTest : public Online<ViewTest> {
protected:
    // The sign-in comes before a test makes its view, whose rating tab sends requests to the
    // server.
    BaseDescriptionViewTest() { logIn(); }
};

TEST_F(BaseDescriptionViewTest, OnlyTheFirstKindHasContent) {
    BaseDescriptionView* view = BaseDescriptionView::Load();
    ASSERT_NE(view, nullptr);
    // Kind 1 adds no description tab, so the lookup by id gives null.
    view->loadDetails(1);
    EXPECT_EQ(view->getWindow()->getTabById(BaseDescriptionView::TAB_DESCRIPTION), nullptr);
    EXPECT_FALSE(driver_.shows("Gingerbread house"));
}

TEST_F(BaseDescriptionViewTest, TheTabsSwitchBetweenTheRowsTheFinderAndTheRatingAskedForAnew) {
    BaseDescriptionView* view = BaseDescriptionView::Load();
    int closes = 0;
    view->setCloseCallback(engine::EventHandler(view, [&] { ++closes; }));
    view->loadDetails(BaseDescriptionView::DESCRIPTION_SNOW);
    settle();
    shot("seasonal-description");
    EXPECT_TRUE(driver_.shows("Gingerbread house"));
    EXPECT_TRUE(driver_.shows("Gift boxes"));

    view->getWindow()->setTabWithInvoke(BaseDescriptionView::TAB_TOP);
    settle();
    EXPECT_TRUE(view->getTopList()->isVisible());
    EXPECT_FALSE(driver_.shows("Gingerbread house"));
    view->getWindow()->setTabWithInvoke(BaseDescriptionView::TAB_DESCRIPTION);
    EXPECT_FALSE(view->getTopList()->isVisible());
    EXPECT_TRUE(driver_.shows("Gingerbread house"));
    view->getWindow()->setTabWithInvoke(BaseDescriptionView::TAB_TOP);
    settle();
    const auto asked = server().received<proto::GetRating_in>();
    // The rating tab was entered twice and each visit sent its own request, so the first answer is
    // not reused.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].rating(), cm::R_NYTOYS);
    EXPECT_EQ(asked[1].ratingtype(), cm::RT_ALLTIME);

    view->onCloseButtonPress();
    // The second press must not run the close callback again.
    view->onCloseButtonPress();
    EXPECT_EQ(closes, 1);
}

}  // namespace
