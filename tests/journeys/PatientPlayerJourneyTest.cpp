#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game.pb.h"
#include "quest_command.pb.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "journeys/LessonJourney.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/quest/QuestModel.h"
#include "logic/model/stat/Technology.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/tutorial/TutorialPaperLayer.h"
#include "support/ScreenSize.h"
#include "ui/widget/alert/AlertBox.h"

namespace {

constexpr int kSeeds = 51;
constexpr const char* kShapes[] = {"1024x768", "1280x720", "1680x720"};
constexpr int kLongestPause = 40;
constexpr int kRestFrameSeconds = 3;
/// Of a hundred steps, so many go beside the target, and so many press the back key.
constexpr int kTapsBeside = 12;
constexpr int kBacks = 6;
/// Game time in which nothing that the player sees of the lessons changes, taps or not, before the line counts as hung.
constexpr float kPatienceSeconds = 400;
/// A tap that changed nothing for so long missed what it pointed at, which may have been moving.
constexpr float kRetapSeconds = 5;
/// The step at which the game is quit and started again lies among the first so many.
constexpr int kLatestRestart = 40;
constexpr int64_t kRecruitSpeedupItem = 43694868;
constexpr int64_t kResearchSpeedupItem = 40322093;

/// Chooses the screen's shape before the game's window is made, by the seed.
struct Shape : ScreenSize {
    explicit Shape(int seed) : ScreenSize(kShapes[seed % std::size(kShapes)]) {}
};

/// A new player who reads slowly, taps beside what the lesson points at now and then, presses the back key, and once
/// quits the game and starts it again; every choice is the seed's.
class PatientPlayerJourney : private Shape, public LessonJourney, public testing::WithParamInterface<int> {
protected:
    PatientPlayerJourney() : Shape(GetParam()), random_(static_cast<unsigned>(GetParam())) {}

    static TutorialModel& lessons() { return *Client::sharedInstance()->getModelsFacade()->getTutorialModel(); }
    static City& city() { return *Client::sharedInstance()->getCurCity(); }

    static std::string hintText() {
        const TutorialPaperLayer* hint = TutorialView::sharedInstance()->getHintTextLayer();
        return hint && hint->parent() ? std::to_string(hint->getLocId().value) : std::string();
    }

    /// What the player sees of the lessons; a tap that changes none of it has not been taken up yet.
    static std::string situation() {
        return std::to_string(lessons().getCompletedTutorialId()) + "|" + hintText() + "|" +
               std::to_string(reinterpret_cast<uintptr_t>(unlocked()));
    }

    /// Lets so many seconds of the game's time pass, in frames of a few seconds.
    void rest(int seconds) {
        for (; seconds >= kRestFrameSeconds; seconds -= kRestFrameSeconds) {
            step(static_cast<float>(kRestFrameSeconds));
        }
        driver_.leap(static_cast<float>(seconds));
    }

    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    /// What a lesson gives that only lessons give, each kind at its most while the line runs.
    void noteHoldings() {
        const Inventory& inventory = *Client::sharedInstance()->getInventory();
        for (const int64_t item : {kRecruitSpeedupItem, kResearchSpeedupItem}) {
            most_[item] = std::max(most_[item], inventory.getCountOfType(item));
        }
    }

    /// At most what the player had, and what each lesson's start hands out once.
    std::map<int64_t, int> ceilings() {
        std::map<int64_t, int> ceiling;
        server().with([&](sandbox::Realm& realm) {
            for (const go::Item& item : realm.user().items()) {
                ceiling[item.itemtypeid()] += item.count();
            }
            for (const auto& lesson : realm.world().data.tutorials()) {
                for (const auto& action : lesson.actions()) {
                    if (action.relaitedto() == cm::RELAITED_TO_ITEMS) {
                        ceiling[action.spec()] += static_cast<int>(action.value1());
                    }
                }
            }
        });
        return ceiling;
    }

    /// The lessons that come back after a restart, as the player's state stands before it: the chain goes on after the
    /// last end that the server remembers, and of the lessons after that, those whose builders find their state again.
    /// A speed-up lesson also comes back after the lesson that starts its process.
    std::set<int64_t> repeatable() {
        const int64_t remembered =
            server().with([](sandbox::Realm& realm) { return realm.user().completed_beginner_tutorial_id(); });
        std::set<int64_t> again;
        for (const int64_t lesson : repeatableByState()) {
            if (lesson > remembered) {
                again.insert(lesson);
            }
        }
        return again;
    }

    std::set<int64_t> repeatableByState() {
        const City& here = city();
        const auto runs = [&](int64_t type, pb::process::BuildingState state) {
            const CityBuildingView* view = CityView::current()->getBuildingView(type);
            return view && view->containsBuildingState(state);
        };
        // The collect, quest help, hire, defence, storehouse and release lessons stand while their state does.
        std::set<int64_t> again{2, 5, 8, 10, 11, 13};
        if (const Building* mine = here.getBuildingByTypeID(1713); mine && mine->getLevel() <= 1) {
            again.insert(3);
        }
        if (QuestModel::isFinishedQuest(Client::sharedInstance()->getQuestModel()->getQuestEntity(506))) {
            again.insert(4);
        }
        const mclient::Technology* armour = Client::sharedInstance()->getCountry()->TechByID(202);
        if (!armour || armour->getLevel() <= 0) {
            again.insert(6);
        }
        if (again.contains(6) || runs(2171, pb::process::TECHUPGRADE)) {
            again.insert(7);
        }
        again.insert(9);  // after the hire lesson, which always comes back
        if (again.contains(11) || runs(43693612, pb::process::BUILDING)) {
            again.insert(12);
        }
        return again;
    }

    void tapTarget(engine::Node& target) {
        if (auto* building = dynamic_cast<CityBuildingView*>(&target)) {
            // A building takes its taps on its ground, at its foot.
            driver_.tap(building->toWorld({0, 20}));
        } else {
            driver_.tap(target);
        }
    }

    /// A point on the screen well away from what the lesson lets through.
    void tapBeside() {
        const engine::Size screen = engine::Director::instance().windowSize();
        const engine::Rect open = TutorialView::sharedInstance()->getRectFromTouchRect();
        for (int attempt = 0; attempt < 20; ++attempt) {
            const engine::Point point{static_cast<float>(roll(static_cast<int>(screen.width))),
                                      static_cast<float>(roll(static_cast<int>(screen.height)))};
            const bool near = point.x > open.minX() - 40 && point.x < open.maxX() + 40 && point.y > open.minY() - 40 &&
                              point.y < open.maxY() + 40;
            if (!near) {
                trace("beside");
                driver_.tap(point);
                return;
            }
        }
    }

    void pressBack() {
        trace("back");
        driver_.back();
        driver_.advance(0.5f);
        // Where nothing was left to close, the game asks whether to quit; this player stays.
        if (driver_.shows("AlertBox/No")) {
            driver_.tap("AlertBox/No");
            driver_.advance(0.5f);
        }
    }

    /// Quits the game and starts it again.
    void restart() {
        trace("restart");
        restartedAfter_ = lessons().getCompletedTutorialId();
        again_ = repeatable();
        game_.app().onRestart();
        engine::TouchDispatcher::instance().cancelTouches();
        driver_.wait("LoadingScene");
        awaitCity();
        restarted_ = true;
    }

    /// What the lesson asks for now, if anything: a window's or a hint's button, or the target.
    engine::Node* asked(bool retap) {
        if (engine::Node* begin = driver_.find("TutorialWindow/beginButton")) {
            return begin;
        }
        if (engine::Node* begin = driver_.find("TutorialPaperLayer/beginButton")) {
            return begin;
        }
        engine::Node* target = unlocked();
        return target && target->isRunning() && shown(*target) && retap ? target : nullptr;
    }

    /// Whether the player can see the node: a button that its row has just hidden is not tapped.
    static bool shown(const engine::Node& node) {
        for (const engine::Node* each = &node; each; each = each->parent()) {
            if (!each->isVisible()) {
                return false;
            }
        }
        return node.parent() != nullptr;
    }

    void trace(const std::string& what) { log_ << what << "@" << lessons().getNextTutorialId() << " "; }

    void playLine() {
        const int restartAt = 1 + roll(kLatestRestart);
        int steps = 0;
        float stuck = 0;
        float idle = 0;
        std::string taken;
        std::string seen = situation();
        while (!lessons().isAllTutorialsCompleted() || locked()) {
            noteHoldings();
            const std::string now = situation();
            if (now != seen) {
                seen = now;
                stuck = 0;
            }
            ASSERT_LT(stuck, kPatienceSeconds) << "the lessons hang at " << now << " after " << log_.str() << "\n"
                                               << driver_.dump();
            if (!asked(now != taken || idle >= kRetapSeconds)) {
                // Waiting for a process, or for what a tap set going.
                rest(kRestFrameSeconds);
                idle += kRestFrameSeconds;
                stuck += kRestFrameSeconds;
                continue;
            }
            // The player reads for a while before doing anything.
            const int pause = roll(kLongestPause + 1);
            rest(pause);
            stuck += static_cast<float>(pause);
            idle = 0;
            if (++steps == restartAt && !restarted_) {
                restart();
                continue;
            }
            if (const int mischief = roll(100); mischief < kTapsBeside && unlocked()) {
                tapBeside();
                driver_.advance(0.5f);
                continue;
            } else if (mischief >= kTapsBeside && mischief < kTapsBeside + kBacks) {
                pressBack();
                continue;
            }
            // What was asked for may have changed meanwhile: the player acts on what shows now, once the game takes a
            // touch again, which it does not while a reply is owed.
            settle();
            engine::Node* target = asked(true);
            if (!target) {
                continue;
            }
            const int64_t lesson = lessons().getNextTutorialId();
            trace("tap");
            try {
                tapTarget(*target);
            } catch (const drive::Failure& failure) {
                FAIL() << failure.what() << " in lesson " << lesson << " at " << now << " after " << log_.str() << "\n"
                       << driver_.dump();
            }
            taken = situation();
            (restarted_ ? actedAfter_ : actedBefore_).insert(lesson);
            settle();
            driver_.advance(0.3f);
        }
        if (!restarted_) {
            // The line ended before the restart came: started again, the game repeats none of it.
            restart();
            driver_.advance(2);
            EXPECT_FALSE(locked()) << situation();
            EXPECT_TRUE(lessons().isAllTutorialsCompleted());
        }
    }

    /// The lines that a fault writes: an assertion, or anything logged as an error. The quest lessons' builders log
    /// their skip at that level, as they must.
    std::vector<std::string> faultLines() const {
        std::vector<std::string> faults;
        std::istringstream lines(console());
        for (std::string line; std::getline(lines, line);) {
            const bool fault = line.find("Assertion failed") != std::string::npos ||
                               line.find("ERROR |") != std::string::npos || line.find("FATAL |") != std::string::npos;
            const bool skip = line.find("Tutorial for activate quest help skipped") != std::string::npos ||
                              line.find("Tutorial for collect quest reward skipped") != std::string::npos;
            if (fault && !skip) {
                faults.push_back(line);
            }
        }
        return faults;
    }

    std::mt19937 random_;
    std::ostringstream log_;
    bool restarted_ = false;
    int64_t restartedAfter_ = 0;
    std::set<int64_t> again_;
    std::set<int64_t> actedBefore_;
    std::set<int64_t> actedAfter_;
    std::map<int64_t, int> most_;
};

TEST_P(PatientPlayerJourney, EndsTheLessonLineAtAnyPaceAndIsThenFreeInItsCity) {
    std::map<int64_t, int> ceiling = ceilings();
    enterAs(kStartTimeMs);
    playLine();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_TRUE(restarted_);
    EXPECT_EQ(lessons().getCompletedTutorialId(), completed().empty() ? 0 : completed().back());

    // No gift twice, and no prize twice.
    noteHoldings();
    for (const auto& [item, count] : most_) {
        EXPECT_LE(count, ceiling[item]) << "item " << item << " was handed out more than once";
    }
    std::map<int64_t, int> claims;
    for (const auto& request : server().received<proto::ClaimQuestReward_in>()) {
        ++claims[request.questid()];
    }
    for (const auto& [quest, count] : claims) {
        EXPECT_EQ(count, 1) << "the prize of quest " << quest << " was claimed " << count << " times";
    }

    // After the restart only what the builders find undone comes back.
    for (const int64_t lesson : actedAfter_) {
        if (lesson <= restartedAfter_ && actedBefore_.contains(lesson)) {
            EXPECT_TRUE(again_.contains(lesson)) << "lesson " << lesson << " came back after the restart";
        }
    }

    // Dragging moves the camera, the HUD takes taps, and the back key asks whether to quit.
    EXPECT_TRUE(cityTakesTouches()) << driver_.dump();
    driver_.back();
    driver_.wait<AlertBox>("AlertBox");
    driver_.tap("AlertBox/No");
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("AlertBox"));

    EXPECT_THAT(faultLines(), testing::IsEmpty()) << log_.str();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PatientPlayerJourney, testing::Range(1, kSeeds + 1));

}  // namespace
