#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "game.pb.h"

#include "journeys/LessonJourney.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "sandbox/Economy.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "ui/widget/alert/AlertBox.h"

namespace {

using testing::Contains;
using testing::ElementsAreArray;
using testing::Not;

constexpr int64_t kQuestRewardLesson = 4;
constexpr int64_t kResearchSpeedUpLesson = 7;
constexpr int64_t kHireLesson = 8;
constexpr int64_t kBuildSpeedUpLesson = 12;
constexpr int64_t kReleaseLesson = 13;
constexpr float kPatienceSeconds = 300;
/// A tap that changed nothing for so long missed what it pointed at, which may have been moving.
constexpr float kRetapSeconds = 5;

/// A new player who follows the lessons: taps only what a lesson points at, presses the buttons of its windows and
/// hints, and otherwise lets time pass.
class LessonLineJourney : public LessonJourney {
protected:
    static TutorialModel& lessons() { return *Client::sharedInstance()->getModelsFacade()->getTutorialModel(); }
    static City& city() { return *Client::sharedInstance()->getCurCity(); }

    /// The listed lessons in their order.
    std::vector<int64_t> listed() {
        std::vector<std::pair<int, int64_t>> lessons;
        server().with([&](sandbox::Realm& realm) {
            for (const auto& each : realm.world().data.tutorials()) {
                lessons.emplace_back(each.order(), each.id());
            }
        });
        std::stable_sort(lessons.begin(), lessons.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int64_t> ids;
        for (const auto& [order, id] : lessons) {
            ids.push_back(id);
        }
        return ids;
    }

    static std::string hintText() {
        const TutorialPaperLayer* hint = TutorialView::sharedInstance()->getHintTextLayer();
        return hint && hint->parent() ? std::to_string(hint->getLocId().value) : std::string();
    }

    /// What the player sees of the lessons; a tap that changes none of it has not been taken up yet.
    static std::string situation() {
        return std::to_string(lessons().getCompletedTutorialId()) + "|" + hintText() + "|" +
               std::to_string(reinterpret_cast<uintptr_t>(unlocked()));
    }

    void expectHintClearOf(const engine::Rect& target) {
        const TutorialPaperLayer* hint = TutorialView::sharedInstance()->getHintTextLayer();
        if (!hint || !hint->parent() || !hint->isVisible() || !hint->getTextBox()) {
            return;
        }
        const engine::Layer& paper = *hint->getTextBox();
        const engine::Rect box = paper.boundingBox();
        const engine::Point low = paper.parent()->toWorld(box.origin);
        const engine::Point high = paper.parent()->toWorld({box.maxX(), box.maxY()});
        const engine::Rect shown{low, {high.x - low.x, high.y - low.y}};
        const engine::Rect hidden = shown.intersection(target);
        EXPECT_EQ(hidden.size.width * hidden.size.height, 0)
            << "the hint " << hintText() << " covers its target, after lesson " << lessons().getCompletedTutorialId();
    }

    void tapTarget(engine::Node& target) {
        if (auto* building = dynamic_cast<CityBuildingView*>(&target)) {
            // A building takes its taps on its ground, at its foot.
            driver_.tap(building->toWorld({0, 20}));
        } else {
            driver_.tap(target);
        }
    }

    /// What the server holds of a resource.
    int64_t held(cm::Resource resource) {
        int64_t amount = 0;
        server().with([&](sandbox::Realm& realm) { amount = sandbox::amountOf(realm, resource); });
        return amount;
    }

    /// Follows the lessons until none is left, or until the lesson `until` has ended, recording the lessons that it
    /// sees end, and taking a picture of each screen on which it acts.
    void followLessons(std::optional<int64_t> until = {}) {
        float idle = 0;
        float stuck = 0;
        std::string taken;
        int64_t previous = lessons().getCompletedTutorialId();
        while ((!lessons().isAllTutorialsCompleted() || locked()) && lessons().getCompletedTutorialId() != until) {
            if (lessons().getCompletedTutorialId() != previous) {
                previous = lessons().getCompletedTutorialId();
                ended_.push_back(previous);
            }
            const std::string now = situation();
            const int64_t lesson = lessons().getNextTutorialId();
            stuck = now == taken ? stuck : 0;
            ASSERT_LT(stuck, kPatienceSeconds) << "the lessons hang at " << now << "\n" << driver_.dump();
            // Before the second thing that each lesson has the player do, or before the button of its window, the
            // game is quit and started again.
            const int before = driver_.shows("TutorialWindow/beginButton") ? 0 : 1;
            if (restartInEachLesson_ && lesson != TutorialModel::kNoTutorial && actions_[lesson] == before &&
                restarts_.insert(lesson).second) {
                restart();
                taken.clear();
                idle = 0;
                stuck = 0;
                continue;
            }
            const std::string name = "line-" + std::to_string(++shots_);
            if (driver_.shows("TutorialWindow/beginButton")) {
                shot(name);
                driver_.tap("TutorialWindow/beginButton");
            } else if (driver_.shows("TutorialPaperLayer/beginButton")) {
                shot(name);
                driver_.tap("TutorialPaperLayer/beginButton");
            } else if (engine::Node* target = unlocked();
                       target && target->parent() && (now != taken || idle >= kRetapSeconds)) {
                const engine::Rect area = TutorialView::sharedInstance()->getRectFromTouchRect();
                expectHintClearOf(area);
                if (driver_.shows("soundButton") && target != driver_.find("soundButton")) {
                    EXPECT_ANY_THROW(driver_.tap("soundButton")) << "a tap beside the target passed: " << now;
                }
                shot(name);
                try {
                    tapTarget(*target);
                } catch (const drive::Failure& failure) {
                    FAIL() << failure.what() << " in lesson " << lesson << " at " << now << "\n" << driver_.dump();
                }
                taken = now;
            } else {
                --shots_;
                driver_.advance(1);
                idle += 1;
                stuck += 1;
                ASSERT_LT(idle, kPatienceSeconds) << "the lessons hang at " << now << "\n" << driver_.dump();
                continue;
            }
            if (acted_.empty() || acted_.back() != lesson) {
                acted_.push_back(lesson);
            }
            ++actions_[lesson];
            idle = 0;
            stuck += 1;
            settle();
            driver_.advance(1);
        }
        if (lessons().getCompletedTutorialId() != previous) {
            ended_.push_back(lessons().getCompletedTutorialId());
        }
    }

    bool restartInEachLesson_ = false;
    std::map<int64_t, int> actions_;
    std::set<int64_t> restarts_;
    std::vector<int64_t> ended_;
    /// The lessons in which the player had something to do.
    std::vector<int64_t> acted_;
    int shots_ = 0;
};

TEST_F(LessonLineJourney, ANewAccountIsLedThroughEveryLessonAndAfterwardsTheCityIsFree) {
    const std::vector<int64_t> all = listed();
    ASSERT_FALSE(all.empty());
    enterAs(kStartTimeMs);
    followLessons();
    EXPECT_THAT(acted_, ElementsAreArray(all));
    EXPECT_EQ(completed().back(), all.back());

    // Dragging moves the camera, the HUD takes taps, and the back key asks whether to quit.
    EXPECT_TRUE(cityTakesTouches());
    driver_.back();
    driver_.wait<AlertBox>("AlertBox");
    shot("line-quit");
    driver_.tap("AlertBox/No");
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("AlertBox"));

    // Started again, the game repeats none of them.
    const size_t starts = started().size();
    dropAndAwaitCity();
    driver_.advance(2);
    EXPECT_EQ(started().size(), starts);
    EXPECT_FALSE(locked());
    EXPECT_FALSE(driver_.shows("TutorialPaperLayer"));
    EXPECT_FALSE(driver_.shows("TutorialWindow"));
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(LessonLineJourney, TheGiftsAndPrizesOfTheLineReachTheStoresInFullAndLeaveGoldToSpend) {
    enterAs(kStartTimeMs);
    followLessons(kUpgradeLesson);
    const std::map<cm::Resource, int64_t> beforePrize = {{cm::ORE, held(cm::ORE)}, {cm::WOOD, held(cm::WOOD)}};
    followLessons(kQuestRewardLesson);
    // The first quest's prize finds room in the stores that the first lesson filled.
    EXPECT_EQ(held(cm::ORE), beforePrize.at(cm::ORE) + 800);
    EXPECT_EQ(held(cm::WOOD), beforePrize.at(cm::WOOD) + 800);

    // The training lesson trains what the barracks takes in a few minutes, not all that the gold buys.
    followLessons(kResearchSpeedUpLesson);
    const int64_t beforeTraining = held(cm::GOLD);
    followLessons(kHireLesson);
    const auto trained = server().received<proto::UnitCreate_in>();
    ASSERT_EQ(trained.size(), 1u);
    EXPECT_LE(trained[0].cnt() * 3, 5 * 60);
    EXPECT_GT(held(cm::GOLD), beforeTraining / 2);

    // The last lesson's window pays the prize that it shows.
    followLessons(kBuildSpeedUpLesson);
    const int64_t beforeEnd = held(cm::GOLD);
    followLessons();
    EXPECT_EQ(held(cm::GOLD), beforeEnd + 50);
    EXPECT_EQ(Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, cm::GOLD), beforeEnd + 50);
    for (const cm::Resource resource : {cm::GOLD, cm::ORE, cm::WOOD}) {
        int64_t capacity = 0;
        server().with([&](sandbox::Realm& realm) { capacity = sandbox::capacityOf(realm, resource); });
        EXPECT_LT(held(resource), capacity) << "no room left for " << cm::Resource_Name(resource);
    }
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(LessonLineJourney, ALineQuitInEveryLessonEndsAsAnUndisturbedOneWouldAndPaysNothingTwice) {
    const std::vector<int64_t> all = listed();
    enterAs(kStartTimeMs);
    restartInEachLesson_ = true;
    followLessons();
    EXPECT_THAT(acted_, ElementsAreArray(all));
    // The collect lesson is a single tap.
    EXPECT_EQ(restarts_.size(), all.size() - 1);
    EXPECT_EQ(completed().back(), all.back());
    for (const proto::MessageIds once :
         {proto::TechPickUp, proto::CBUpgrade, proto::ClaimQuestReward, proto::TechUpgrade, proto::UnitCreate,
          proto::CBPlaceBuilding, proto::ArmyRelease}) {
        EXPECT_THAT(server().receivedIds(), Contains(once).Times(1)) << proto::MessageIds_Name(once);
    }
    // Gold: 3000 to begin with, 1500 given, 200 for the mine, 200 for the research, 1200 for the troops, the
    // storehouse's 300 given and spent, and 50 at the end. Wood: 3000, 500 given, 300 for the mine, 800 of the
    // quest, the storehouse's 300 given and spent.
    EXPECT_EQ(held(cm::GOLD), 2950);
    EXPECT_EQ(held(cm::WOOD), 4000);
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(LessonLineJourney, ALessonCutOffByADroppedConnectionStartsAgainAndCanBeFinished) {
    enterAtLesson(kReleaseLesson);
    driver_.advance(0.5f);
    ASSERT_TRUE(unlocked());
    tapTarget(*unlocked());
    driver_.wait("ArmyInfoWindow");
    driver_.advance(0.5f);
    ASSERT_TRUE(driver_.shows("TutorialPaperLayer/Release the army: its troops return to the reserve."));

    dropAndAwaitCity();
    driver_.advance(0.5f);
    EXPECT_THAT(started(), ElementsAreArray({kReleaseLesson, kReleaseLesson}));
    // The army that came home is still the only one.
    ASSERT_EQ(city().getArmyAttack().size(), 1u);
    EXPECT_TRUE(locked());
    EXPECT_FALSE(driver_.shows("ArmyInfoWindow"));
    EXPECT_TRUE(driver_.shows("TutorialPaperLayer/Your army is back. Open the army centre.")) << driver_.dump();
    shot("lesson-release-again");

    followLessons();
    EXPECT_THAT(ended_, Contains(kReleaseLesson));
    EXPECT_THAT(server().received<proto::ArmyRelease_in>().size(), 1u);
    EXPECT_TRUE(city().getArmyAttack().empty());
    EXPECT_TRUE(cityTakesTouches());
}

}  // namespace
