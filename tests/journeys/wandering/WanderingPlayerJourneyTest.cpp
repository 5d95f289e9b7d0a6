#include <iostream>
#include <optional>
#include <set>
#include <utility>

#include "journeys/wandering/Check.h"
#include "journeys/wandering/Errands.h"
#include "journeys/wandering/WanderingPlayerJourney.h"
#include "logic/model/Client.h"
#include "sandbox/Realm.h"
#include "sandbox/features/Armies.h"
#include "screens/city/CityView.h"

namespace wandering {
namespace {

constexpr size_t kTrailLength = 30;
constexpr int64_t kKnight = 5007;
constexpr int64_t kPatrolKnights = 6;
/// The rank that a third of the seeds have risen to.
constexpr int64_t kToldRank = 3;
constexpr int64_t kNewGeneral = 1001;
/// The daily events' commonest camp, and the few guards that hold it.
constexpr int64_t kCommonCamp = 915001;
constexpr int64_t kPikeman = 4993;
constexpr int64_t kCrossbowman = 5008;
constexpr int kCommonCampGuards = 4;
/// Who raids the city, every how many seconds, and how long after the start the first time.
constexpr struct {
    int64_t raider;
    int everySeconds;
    int firstSeconds;
} kRaids[] = {{106, 360, 200}, {109, 1000, 650}};

/// The commonest camp of the daily events is held by a few guards, whom an army of three columns beats; the rarer
/// camps keep theirs, against whom such an army falls.
void holdTheCommonCampLightly(sandbox::Realm& realm) {
    for (go::TowerType& camp : *realm.world().data.mutable_towertype()) {
        if (camp.id() != kCommonCamp) {
            continue;
        }
        camp.mutable_mobs()->clear_columns();
        for (const int64_t type : {kPikeman, kCrossbowman}) {
            pb::army::Column& column = *camp.mutable_mobs()->add_columns();
            column.set_id(camp.mobs().columns_size() - 1);
            pb::unit::Unit& guard = *column.add_unit();
            guard.set_unittypeid(type);
            guard.set_count(kCommonCampGuards);
            guard.set_level(1);
            guard.set_columnid(column.id());
        }
    }
}

/// The world's raiders come every few minutes from early in the walk, the seed shifting their first time, so that
/// the player meets their raids wherever he is: in the city, on the map, and with the game ended.
void raidOften(sandbox::Realm& realm, int seed) {
    for (pb::army::TargetData& raider : *realm.record<pb::army::TargetDataList>("raiders").mutable_targetdata()) {
        for (const auto& raids : kRaids) {
            if (raids.raider != raider.userid()) {
                continue;
            }
            raider.set_fixedtimesec(raids.everySeconds);
            auto& first = realm.record<proto::NotifyBeforeAttack_ntfc_task>("raid" + std::to_string(raids.raider));
            first.set_userid(raids.raider);
            first.set_fighttime(realm.nowMs() + (raids.firstSeconds + 20 * (seed % 7)) * 1000);
        }
    }
}

}  // namespace

// Its frames are drawn, so that its checks may see what the screen draws.
WanderingPlayerJourney::WanderingPlayerJourney()
    : Shape(GetParam()), JourneyTest({}, testScreen::Drawing::Always), random_(static_cast<unsigned>(GetParam())) {
    server().with([&](sandbox::Realm& realm) {
        realm.world().data.clear_tutorials();
        // A general of the tavern's, new to the player, to lead the marches.
        pb::general::GeneralEntity& general = *realm.player().add_generals();
        general.set_id(kNewGeneral);
        general.set_level(1);
        general.set_experience(0);
        // Every other seed finds an army back from a patrol, waiting at home to be released.
        if (GetParam() % 2 == 0) {
            proto::Update ignored;
            sandbox::bringPatrolHome(realm, kKnight, kPatrolKnights, ignored);
        }
        holdTheCommonCampLightly(realm);
        raidOften(realm, GetParam());
        // A third of the seeds have risen a rank that they have not been told of, a third are a soul short of
        // the next one, which the first fight won brings.
        if (GetParam() % 3 == 1) {
            realm.user().set_rank(kToldRank);
            realm.user().set_nextrankreceived(1);
        } else if (GetParam() % 3 == 2) {
            for (const go::RankLevel& rank : realm.world().data.ranklevels()) {
                if (rank.id() == realm.user().rank() + 1) {
                    realm.user().set_spirits(static_cast<int32_t>(rank.edge() - 1));
                }
            }
        }
    });
    checks_ = makeChecks(*this);
}

WanderingPlayerJourney::~WanderingPlayerJourney() = default;

void WanderingPlayerJourney::note(const std::string& step) {
    trail_.push_back(std::to_string(steps_) + ": " + step);
    if (trail_.size() > kTrailLength) {
        trail_.pop_front();
    }
}

std::string WanderingPlayerJourney::trail() const {
    std::string out = "seed " + std::to_string(GetParam()) + " at " + kShapes[GetParam() % std::size(kShapes)] +
                      ", the last steps:\n";
    for (const std::string& step : trail_) {
        out += "  " + step + "\n";
    }
    return out;
}

Holdings WanderingPlayerJourney::saved() {
    return server().with([](sandbox::Realm& realm) { return holdingsIn(realm); });
}

void WanderingPlayerJourney::fault(const std::string& what) {
    if (faults_.empty()) {
        screen_ = driver_.dump();
    }
    faults_.push_back(what);
}

void WanderingPlayerJourney::read() {
    const std::set<int64_t> figures = figuresShown();
    readInStep_.insert(figures.begin(), figures.end());
    const std::set<int64_t> losses = lossesShown();
    lossesReadInStep_.insert(losses.begin(), losses.end());
    for (const auto& check : checks_) {
        check->reading();
    }
}

void WanderingPlayerJourney::look() {
    for (const auto& check : checks_) {
        check->look();
    }
}

void WanderingPlayerJourney::wander(const Holdings& beforeLogin) {
    restartAt_ = 1 + roll(kSteps - 1);
    Holdings before = saved();
    for (const auto& check : checks_) {
        check->start(beforeLogin, before);
    }
    for (steps_ = 0; steps_ < kSteps && faults_.empty(); ++steps_) {
        const size_t asked = server().receivedIds().size();
        toasts_.follow(Client::sharedInstance()->getPopupMessageCenter());
        const std::set<int64_t> readBefore = std::exchange(readInStep_, figuresShown());
        // A new building's price stands on the shop's card, which its placement closed; the placement agrees to it.
        if (const CityView* city = CityView::current(); city && city->isInState(CityStateId::BuildingBuild)) {
            readInStep_.insert(readBefore.begin(), readBefore.end());
        }
        lossesReadInStep_ = lossesShown();
        const size_t toldBefore = toasts_.size();
        Step step = Step::Pause;
        try {
            stayInTheGame();
            const std::optional<Step> done = errand(*this);
            // The restart that an errand took the step of comes with the next one.
            restartAt_ += done && steps_ == restartAt_ ? 1 : 0;
            step = done ? *done : choose();
            switch (done ? Step::Errand : step) {
            case Step::Tap:
                tapSomething();
                break;
            case Step::Back:
                pressBack();
                break;
            case Step::Pause:
                pause();
                break;
            case Step::Restart:
                restart();
                break;
            case Step::Errand:
                break;
            }
            settle();
        } catch (const drive::Failure& failure) {
            fault(std::string(failure.what()) + "\n" + driver_.dump());
            break;
        }
        const std::vector<int> all = server().receivedIds();
        const std::vector<int> sent(all.begin() + static_cast<std::ptrdiff_t>(std::min(asked, all.size())), all.end());
        const Holdings after = saved();
        for (const auto& check : checks_) {
            check->after({step, before, after, sent, readInStep_, toldBefore, lossesReadInStep_});
        }
        before = after;
    }
}

TEST_P(WanderingPlayerJourney, LosesNothingLocksNoArmyAndAgreesWithTheSaveAfterEveryRestart) {
    const Holdings beforeLogin = saved();
    const auto now = [&] { return server().with([](sandbox::Realm& realm) { return realm.nowMs(); }); };
    const int64_t startedMs = now();
    enterCity();
    wander(beforeLogin);
    EXPECT_THAT(faults_, testing::IsEmpty()) << trail() << screen_;
    EXPECT_GE(restarts_, 1) << trail();

    // How far the walk reached, for a reader who follows a seed up.
    std::map<std::string, int> counts;
    for (const int id : server().receivedIds()) {
        ++counts[proto::MessageIds_Name(id)];
    }
    std::cout << "Requests: " << testing::PrintToString(counts) << std::endl;
    for (const auto& check : checks_) {
        check->tell(std::cout);
    }
    std::cout << "Paths walked to their end: " << testing::PrintToString(pathsWalked_) << std::endl;
    std::cout << "Paths cut short: " << testing::PrintToString(pathsCut_) << std::endl;
    std::cout << "Chests and prizes taken: " << testing::PrintToString(prizesTaken_) << std::endl;
    std::cout << "Time walked: " << (now() - startedMs) / 1000 << " s" << std::endl;
    std::cout << "Raids waited for: " << testing::PrintToString(raidsAwaited_)
              << ", raids that landed with the game ended: " << raidsWhileDown_ << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Seeds, WanderingPlayerJourney, testing::Range(1, kSeeds + 1));

}  // namespace wandering
