/*
 * Checks what an achievement row shows for given steps and progress: its stars, label, prize
 * button and bar. The helpers build the two records, row() feeds them to a single cell and updates
 * it, and the driver looks up the cell's parts by name. Some records contradict each other on
 * purpose, to show that the row copes with them.
 */
#include <gmock/gmock.h>

#include "static.pb.h"

#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "screens/achievement/AchievementView.h"
#include "support/ViewTest.h"

namespace {

// Makes one step for each target, all with the same title and prize, so the steps differ by their
// targets alone. An empty list makes an achievement without steps.
go::AchievementType achievement(std::vector<int> maxValues) {
    go::AchievementType type;
    type.set_id(900099);
    type.set_titleid(900090045);
    for (const int maxValue : maxValues) {
        go::AchievementLevelStep& step = *type.add_steps();
        step.set_maxvalue(maxValue);
        step.set_titleid(900090046);
        cm::Account& prize = *step.add_prize();
        prize.set_resource(cm::DIAMOND);
        prize.set_count(10);
    }
    return type;
}

// Levels are told by the number of entries in the two lists, so `complete` and `delivered` are
// lengths here. Nothing ties them to each other or to the number of steps.
go::AchievementCounter counter(int progress, int complete, int delivered) {
    go::AchievementCounter record;
    record.set_achievementid(900099);
    record.set_counter(progress);
    for (int entry = 0; entry < complete; ++entry) {
        record.add_complete(1);
    }
    for (int entry = 0; entry < delivered; ++entry) {
        record.add_prizedelivered(1);
    }
    return record;
}

class AchievementViewTest : public ViewTest {
protected:
    AchievementTableCell& row(const go::AchievementType& type, const go::AchievementCounter& progress) {
        // The cell is loaded once and then reused, so later calls in a test also check that an
        // update clears what the earlier data had shown.
        if (!row_) {
            row_ = show(AchievementTableCell::LOAD());
        }
        row_->setAchievementType(type);
        row_->setAchievementCounter(progress);
        row_->updateView();
        return *row_;
    }

    int shownStars() const {
        int shown = 0;
        for (const char* star : {"star0", "star1", "star2"}) {
            shown += driver_.shows(star) ? 1 : 0;
        }
        return shown;
    }

    // Null until the first call of row(), so a test must call that before it uses this pointer.
    AchievementTableCell* row_ = nullptr;
};

TEST_F(AchievementViewTest, AReachedLevelOffersItsPrizeAndAnUnreachedOneShowsItAhead) {
    // One prize is delivered, so the row stands at the second level with its target of 5. A
    // progress of 6 is cut to that target and reads 5/5, and the one delivered prize gives one
    // star.
    row(achievement({3, 5, 8}), counter(6, 2, 1));
    EXPECT_FALSE(row_->isPrizeDelivered());
    EXPECT_TRUE(driver_.shows("collectPriceButton"));
    EXPECT_EQ(driver_.wait<engine::Label>("labelProgress").text(), "5/5");
    EXPECT_EQ(shownStars(), 1);

    // No level is complete, so there is no prize to collect and the row shows what lies ahead.
    row(achievement({3, 5, 8}), counter(1, 0, 1));
    EXPECT_TRUE(row_->isPrizeDelivered());
    EXPECT_FALSE(driver_.shows("collectPriceButton"));
    EXPECT_TRUE(driver_.shows("prizeHead"));

    row(achievement({3, 5, 8}), counter(20, 3, 3));
    EXPECT_TRUE(driver_.shows("doneLabel"));
    EXPECT_EQ(shownStars(), 3);
}

TEST_F(AchievementViewTest, OddDataShowsWhatThereIsWithoutReadingPastIt) {
    // More prizes delivered than there are levels, and fewer steps than levels.
    row(achievement({4}), counter(9, 5, 5));
    // Five prizes are delivered, but the row has three stars and shows no more than those.
    EXPECT_EQ(shownStars(), 3);
    EXPECT_TRUE(driver_.shows("doneLabel"));

    // Both steps are delivered, so there is no next one, and the label stays with the last target,
    // 6.
    row(achievement({4, 6}), counter(5, 2, 2));
    EXPECT_EQ(driver_.wait<engine::Label>("labelProgress").text(), "5/6");

    // A target of 0 draws an empty bar.
    row(achievement({0, 0, 0}), counter(3, 0, 0));
    EXPECT_FALSE(driver_.shows("yellowFill"));
    // The progress of 3 is cut to the target of 0. With such a target there is no share to work
    // out for the bar.
    EXPECT_EQ(driver_.wait<engine::Label>("labelProgress").text(), "0/0");

    // No steps at all.
    row(achievement({}), counter(3, 0, 0));
    EXPECT_FALSE(driver_.shows("collectPriceButton"));
}

TEST_F(AchievementViewTest, TheBarFillsByProgressAndItsGlintStopsShortOfTheEnd) {
    // 3 of 100 is too little for the fill to be drawn at all.
    row(achievement({100, 200, 300}), counter(3, 0, 0));
    EXPECT_FALSE(driver_.shows("yellowFill"));
    // At 97 of 100 the fill is drawn, but the glint is already hidden this close to the end.
    row(achievement({100, 200, 300}), counter(97, 0, 0));
    EXPECT_TRUE(driver_.shows("yellowFill"));
    EXPECT_FALSE(driver_.shows("lighting"));
    // The first prize isn't delivered yet, so the target is still 100. The progress of 150 is cut
    // to it, and the fill is as wide as the bar beneath it, not wider.
    row(achievement({100, 200, 300}), counter(150, 1, 0));
    EXPECT_EQ(driver_.wait<engine::Label>("labelProgress").text(), "100/100");
    EXPECT_EQ(driver_.wait("yellowFill").contentSize().width, driver_.wait("bottomProgress").contentSize().width);
}

}  // namespace
