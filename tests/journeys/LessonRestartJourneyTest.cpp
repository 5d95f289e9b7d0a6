/*
 * Plays a new account's first lessons against the sandbox server, starts the game again partway
 * through, and checks that nothing is given twice, that dug ore is kept and that the right lesson
 * goes on. Each test enters, taps its way to one lesson, notes what it will compare, calls
 * restart() and then compares. Amounts owned are read from the server's realm, while the mine's
 * ore, the hints and the arrow's target are read from the client. The steps between taps settle
 * and advance the game, so that a check sees the lesson's next step.
 */
#include <gmock/gmock.h>

#include "game.pb.h"

#include "journeys/LessonJourney.h"
#include "logic/model/Client.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "sandbox/Economy.h"
#include "screens/city/building/CityBuildingView.h"

namespace {

using testing::Contains;

constexpr int kOreMine = 7;
constexpr int kAcademy = 2;
constexpr int64_t kTrainingHourglass = 43694868;
constexpr int64_t kResearchHourglass = 40322093;
// The hints are looked up by their words, so a reworded hint needs the same change here.
constexpr char kCollectHint[] = "TutorialPaperLayer/Your Ore Mine has dug up ore. Tap it to collect it.";
constexpr char kUpgradeHint[] =
    "TutorialPaperLayer/Your Ore Mine is small. Bigger buildings work faster: tap the mine to upgrade it.";
constexpr char kQuestHelpHint[] =
    "TutorialPaperLayer/Quests tell you what to do next. Find your quest in the quest book and tap Show me. A town "
    "grows on knowledge, so the academy comes first.";

/// What the server has given the player: the stores, the diamonds and the hourglasses.
struct Holdings {
    int64_t gold = 0;
    int64_t ore = 0;
    int64_t wood = 0;
    int64_t diamonds = 0;
    int hourglasses = 0;

    // Compares all five fields, so one extra diamond or hourglass is enough to make two holdings
    // differ.
    bool operator==(const Holdings&) const = default;
};

/// A new account whose game is quit and started again in the middle of its lessons.
class LessonRestartJourney : public LessonJourney {
protected:
    Holdings holdings() {
        Holdings now;
        server().with([&](sandbox::Realm& realm) {
            // This assignment replaces the whole struct and puts the hourglasses back to 0, so it
            // has to come before the loop that adds them up.
            now = {.gold = sandbox::amountOf(realm, cm::GOLD),
                   .ore = sandbox::amountOf(realm, cm::ORE),
                   .wood = sandbox::amountOf(realm, cm::WOOD),
                   .diamonds = sandbox::amountOf(realm, cm::DIAMOND)};
            // Both kinds go into one sum, over however many entries the realm lists: entries of 2
            // and 3 give 5.
            for (const auto& item : realm.user().items()) {
                if (item.itemtypeid() == kTrainingHourglass || item.itemtypeid() == kResearchHourglass) {
                    now.hourglasses += item.count();
                }
            }
        });
        return now;
    }

    /// The collect lesson's arrow stands over the mine, and a tap on its bubble collects.
    void collect() {
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_EQ(unlocked(), static_cast<const engine::Node*>(&buildingView(kOreMine))) << driver_.dump();
        driver_.tap(buildingView(kOreMine).bubbleWorldBox().center());
        settle();
        driver_.advance(1);
        // The count runs over the whole test, restarts included, so a second collect() in the same
        // test would fail here.
        EXPECT_THAT(server().receivedIds(), Contains(proto::TechPickUp).Times(1));
        EXPECT_FALSE(driver_.shows("AlertBox")) << driver_.dump();
    }
};

TEST_F(LessonRestartJourney, AWelcomeWindowLeftByAQuitGivesItsGiftOnceAndTheMineHasRoomAfterwards) {
    enterAs(kStartTimeMs);
    driver_.wait("TutorialWindow");
    // Taken while the welcome window is still unanswered, so the gift is already counted if the
    // server gives it on entry.
    const Holdings given = holdings();

    restart();
    driver_.wait("TutorialWindow");
    shot("lesson-welcome-again");
    EXPECT_EQ(holdings(), given);
    driver_.tap("TutorialWindow/beginButton");
    settle();
    driver_.advance(1);
    EXPECT_TRUE(driver_.shows(kCollectHint)) << driver_.dump();
    collect();
    // Strictly more, because a pick-up that reaches the server but adds no ore must fail too.
    EXPECT_GT(holdings().ore, given.ore);
}

TEST_F(LessonRestartJourney, ARestartInsideTheCollectLessonFindsTheMineAsFullAsBefore) {
    enterAs(kStartTimeMs);
    driver_.wait("TutorialWindow");
    driver_.tap("TutorialWindow/beginButton");
    settle();
    driver_.advance(1);
    ASSERT_TRUE(driver_.shows(kCollectHint)) << driver_.dump();
    const double dug = buildingView(kOreMine).getModel()->getMineAmount();
    const Holdings given = holdings();

    restart();
    shot("lesson-collect-again");
    // The mine may dig on while the game restarts, so the amount may grow but not shrink.
    EXPECT_GE(buildingView(kOreMine).getModel()->getMineAmount(), dug);
    EXPECT_TRUE(driver_.shows(kCollectHint)) << driver_.dump();
    collect();
    // The cast drops the fraction: with 12.7 dug, the stores must gain at least 12.
    EXPECT_GE(holdings().ore, given.ore + static_cast<int64_t>(dug));
}

TEST_F(LessonRestartJourney, AMineThatFilledDuringARestartInTheUpgradeLessonOpensItsMenuOnTheFirstTap) {
    enterAs(kStartTimeMs);
    driver_.wait("TutorialWindow");
    driver_.tap("TutorialWindow/beginButton");
    settle();
    driver_.advance(1);
    // Empties the mine and ends the collect lesson, so the ore found after the restart is newly
    // dug.
    collect();

    // The game is away long enough for the mine to dig up ore again, which it offers when the city comes back.
    driver_.leap(60);
    restart();
    settle();
    driver_.advance(1);
    // Looked up after the restart, so that the reference belongs to the city now on the screen.
    const CityBuildingView& mine = buildingView(kOreMine);
    ASSERT_TRUE(driver_.shows(kUpgradeHint)) << driver_.dump();
    ASSERT_EQ(unlocked(), static_cast<const engine::Node*>(&mine)) << driver_.dump();
    EXPECT_EQ(mine.bubbleWorldBox().size.height, 0) << "the arrow would point at the mine's ore";
    shot("lesson-upgrade-after-restart");

    tapBuilding(kOreMine);
    settle();
    driver_.advance(0.5f);
    // The one pick-up is that of collect() before the restart; the tap on the mine has added none.
    EXPECT_THAT(server().receivedIds(), Contains(proto::TechPickUp).Times(1));
    // Asserted first, since the comparison that follows would also hold if both sides were null.
    ASSERT_TRUE(pointedAt(TutorialGetNodeName::CONTEXT_MENU_UPGRADE_BUTTON)) << driver_.dump();
    EXPECT_EQ(unlocked(), pointedAt(TutorialGetNodeName::CONTEXT_MENU_UPGRADE_BUTTON)) << driver_.dump();
    // While the lesson goes on through the mine's menu, where the locked city would refuse a tap on the ore, the ore
    // waits.
    EXPECT_FALSE(mine.isCanCollect());
    EXPECT_EQ(mine.bubbleWorldBox().size.height, 0);
}

TEST_F(LessonRestartJourney, ARestartAfterTheQuestHelpLessonGoesOnWithTheResearchLesson) {
    enterAs(kStartTimeMs, 4);
    driver_.advance(0.5f);
    EXPECT_TRUE(driver_.shows(kQuestHelpHint));
    driver_.tap(*pointedAt(TutorialGetNodeName::HUD_QUEST_BUTTON));
    driver_.wait("QuestTable");
    driver_.advance(0.5f);
    driver_.tap("The Armourer's Craft");
    driver_.wait("QuestView");
    driver_.advance(0.5f);
    driver_.tap("QuestView/buttonAbout");
    settle();
    driver_.advance(0.5f);
    // Must hold before the restart, or the same check after it would not show that the finished
    // lesson was remembered.
    ASSERT_EQ(lessonUnderWay(), 6);

    restart();
    shot("lesson-quest-help-not-again");
    EXPECT_EQ(lessonUnderWay(), 6);
    // The same words were found before the restart, so a mistyped path cannot be why they are
    // missing now.
    EXPECT_FALSE(driver_.shows(kQuestHelpHint));
    // The research lesson leads to the academy.
    EXPECT_EQ(unlocked(), static_cast<const engine::Node*>(&buildingView(kAcademy))) << driver_.dump();
}

}  // namespace
