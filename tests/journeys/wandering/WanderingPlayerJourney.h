#pragma once

#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "journeys/wandering/Holdings.h"
#include "journeys/wandering/Screen.h"
#include "support/JourneyTest.h"
#include "support/ScreenSize.h"

namespace engine {
class Node;
}  // namespace engine

namespace wandering {

class Check;

constexpr int kSeeds = 30;
constexpr const char* kShapes[] = {"1024x768", "1280x720", "1680x720"};
constexpr int kSteps = 100;
constexpr int kLongestPause = 40;
constexpr int kPauseFrameSeconds = 20;

/// What the player does in a step.
enum class Step { Tap, Back, Pause, Restart, Errand };

/// Chooses the screen's shape before the game's window is made, by the seed.
struct Shape : ScreenSize {
    explicit Shape(int seed) : ScreenSize(kShapes[seed % std::size(kShapes)]) {}
};

/// A player past the lessons who wanders over every screen: taps what each offers, presses the back key, reads for a
/// while, puts the phone away while raids and events come, and now and then ends the game and starts it again. After
/// every step its checks see that nothing the player owns went without a step that explains it, that an army brought
/// home reaches the reserve or is refused aloud, that after every fight the army centre agrees with its report and
/// the save, that every raid is told, that the game after a restart agrees with the server's save, and that the log
/// holds no fault. Every choice is the seed's.
///
/// Its moves are in `Moves.cpp`, its errands in `Errands.cpp`, and each check in a file of its own.
class WanderingPlayerJourney : private Shape, public JourneyTest, public testing::WithParamInterface<int> {
public:
    WanderingPlayerJourney();
    ~WanderingPlayerJourney() override;

    using JourneyTest::awaitCity;
    using JourneyTest::console;
    using JourneyTest::driver_;
    using JourneyTest::game_;
    using JourneyTest::server;
    using JourneyTest::settle;
    using JourneyTest::step;

    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    /// Adds a step to the trail that a fault prints.
    void note(const std::string& step);
    /// What the server's save holds now.
    Holdings saved();
    /// Records a fault, and what the screen showed at the first.
    void fault(const std::string& what);
    /// The requests of one type that came since they were last asked for.
    template <class In>
    std::vector<In> newRequests() {
        std::vector<In> all = server().received<In>();
        const size_t known = seen_[In::descriptor()->full_name()];
        seen_[In::descriptor()->full_name()] = all.size();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(known, all.size())), all.end()};
    }
    /// Every message that has floated over the screen.
    const Toasts& toasts() const { return toasts_; }
    /// The player reads the screen before a tap of an errand, which may agree to a price that it shows.
    void read();
    /// The checks look at what the screen shows in the middle of a step.
    void look();
    /// Something that a check saw taken, for a reader who follows a seed up.
    void taken(const std::string& what) { prizesTaken_.push_back(what); }
    /// A path into a corner that the player set out on, and whether he went it to its end.
    void walked(const std::string& path, bool whole) { ++(whole ? pathsWalked_ : pathsCut_)[path]; }
    bool faultless() const { return faults_.empty(); }

    // The moves.
    void tap(engine::Point point, const std::string& what);
    /// A tap anywhere now and then, else on something that the screen offers.
    void tapSomething();
    void tapOffered();
    /// A button is tapped where the player sees it; when the touch reaches it, something must come of it.
    void tapControl(engine::Node& control, const std::string& name);
    void pressBack();
    void pause();
    /// The phone lies there that long: the time passes in long frames, with nothing pressed.
    void lieStill(int seconds);
    void restart();
    /// The player ends the game, and takes it up again on the same phone once that long has passed.
    void awayFor(int seconds);
    /// A raid that the player waited for, and where he was when it landed.
    void awaited(const std::string& where) { ++raidsAwaited_[where]; }
    int raidsAwaited() const;
    /// How many raids on the city the save's letters tell of.
    size_t raidLetters();
    /// The player stays in the game: the question whether to quit is answered no.
    void stayInTheGame();

protected:
    /// From the city entered, with what the save held before the login.
    void wander(const Holdings& beforeLogin);
    std::string trail() const;
    Step choose();
    engine::Point anywhere();

    std::vector<std::unique_ptr<Check>> checks_;
    std::mt19937 random_;
    std::deque<std::string> trail_;
    std::vector<std::string> faults_;
    /// What showed when the first fault was seen.
    std::string screen_;
    std::map<std::string, size_t> seen_;
    int steps_ = 0;
    int restartAt_ = 0;
    int restarts_ = 0;
    Toasts toasts_;
    std::vector<std::string> prizesTaken_;
    std::map<std::string, int> pathsWalked_;
    std::map<std::string, int> pathsCut_;
    /// By where the player waited for them.
    std::map<std::string, int> raidsAwaited_;
    /// The raids that landed while the game was ended.
    int raidsWhileDown_ = 0;
    /// The amounts that the screen showed before the step, and before each tap of an errand.
    std::set<int64_t> readInStep_;
    /// Of those, the ones that it said the stores had no room for.
    std::set<int64_t> lossesReadInStep_;
};

}  // namespace wandering
