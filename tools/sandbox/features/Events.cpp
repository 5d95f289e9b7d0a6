#include "sandbox/features/Events.h"

#include <algorithm>
#include <vector>

#include "game.pb.h"
#include "tournament.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/Replies.h"
#include "sandbox/features/GloryHall.h"
#include "sandbox/features/People.h"

// The league tournament, the achievements and the flag event. The league ranks the player among the world's people
// by a score that follows from who they are; achievements count what the player has, and pay a level's prize once.
namespace sandbox {
namespace {

constexpr std::int64_t kPlayersLeague = 2;
constexpr int kLeagueSize = 24;
constexpr int kLevels = 3;
constexpr std::int64_t kEventLeadMs = kDayMs;
constexpr std::int64_t kEventLengthMs = 7 * kDayMs;
/// The flag event's secret phase is its last day.
constexpr std::int64_t kSecretMs = kDayMs;

std::int64_t scoreOf(const cm::ShortUserData& profile, std::int64_t dayNumber) {
    return (profile.id() * 7919 + dayNumber * 131) % 900 + profile.thlevel() * 40;
}

void giveRanks(Realm& realm, const proto::GetTournamentRanks_in&, proto::GetTournamentRanks_out& reply) {
    // The game asks for the standing only once the player has agreed to compete, so the next login says so and the
    // game does not ask again.
    realm.player().mutable_tournament()->set_joined(true);
    const std::int64_t day = realm.nowMs() / kDayMs;
    std::vector<cm::ShortUserData> players = everyone(realm);
    // The player is last in the list, and always takes part.
    if (players.size() > kLeagueSize) {
        players.erase(players.begin() + (kLeagueSize - 1), players.end() - 1);
    }
    std::stable_sort(players.begin(), players.end(),
                     [&](const auto& a, const auto& b) { return scoreOf(a, day) > scoreOf(b, day); });
    pb::tournament::LeagueTournament& league = *reply.mutable_league_data();
    league.set_league_type_id(kPlayersLeague);
    league.set_ends_at((day + 1) * kDayMs);
    // The world pays no periodic league bonus, so it is never due while this standing lasts: a Collect that is
    // offered would only be refused.
    league.set_periodic_bonus_availailable_at(league.ends_at());
    league.set_tournament_finish_ts((day / 7 + 1) * 7 * kDayMs);
    for (size_t index = 0; index < players.size(); ++index) {
        pb::tournament::LeagueRank& rank = *league.add_ranks();
        rank.set_user_id(players[index].id());
        rank.set_place(static_cast<int>(index) + 1);
        rank.set_score(scoreOf(players[index], day));
        rank.set_offset(static_cast<int>((players[index].id() + day) % 7) - 3);
        *rank.mutable_user_data() = players[index];
        if (players[index].id() == realm.user().id()) {
            *league.mutable_my_rank() = rank;
        }
    }
}

const go::CTFEvent* runningFlagEvent(Realm& realm) {
    for (const go::CTFEvent& event : realm.world().data.ctfevents()) {
        if (event.starttimems() < realm.nowMs() && realm.nowMs() < event.finishtimems()) {
            return &event;
        }
    }
    return nullptr;
}

void joinFlagEvent(Realm& realm, const proto::CTFEventJoin_in&, proto::CTFEventJoin_out& reply) {
    const go::CTFEvent* event = runningFlagEvent(realm);
    if (!event) {
        throw Refusal{cm::NOTFIND};
    }
    auto& running = *realm.country().mutable_bufused();
    const auto joined = std::find_if(running.begin(), running.end(),
                                     [&](const pb::buf::BufUsed& buff) { return buff.id() == event->buftypeid(); });
    if (joined != running.end()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    pb::buf::BufUsed& buff = *running.Add();
    buff.set_id(event->buftypeid());
    buff.add_path()->set_id(realm.country().id());
    buff.set_expiretime(event->finishtimems());
    go::UpdateBufUsed& record = *reply.mutable_update()->add_bufused();
    record.set_type(cm::ADD);
    *record.mutable_bufused() = buff;
    *reply.mutable_sud() = realm.profile();
}

/// What an achievement counts, as the player stands now.
int progressOf(Realm& realm, const go::AchievementType& type) {
    switch (type.achievementtype()) {
    case go::ACT_GET_RANK:
        return realm.user().rank();
    case go::ACT_BUILDING_COUNT:
        return realm.city().building_size();
    case go::ACT_DIAMONDS_BUY:
        return static_cast<int>(realm.user().diamonds());
    default:
        return 0;
    }
}

/// Whether an achievement counts what the player holds now, which can fall again, rather than a best.
bool followsHolding(const go::AchievementType& type) {
    return type.achievementtype() == go::ACT_DIAMONDS_BUY;
}

go::AchievementCounter* findCounter(Realm& realm, std::int64_t typeId) {
    auto& counters = *realm.country().mutable_achievementcounters();
    const auto found = std::find_if(counters.begin(), counters.end(),
                                    [&](const auto& counter) { return counter.achievementid() == typeId; });
    return found == counters.end() ? nullptr : &*found;
}

/// Brings one counter up to date, and says whether that moved it: whether its count was not set or had another value,
/// or a level's completion changed. A level that is collected stays complete; one that is not is complete while the
/// counter reaches its target.
bool recount(Realm& realm, const go::AchievementType& type, go::AchievementCounter& counter) {
    const int progress = progressOf(realm, type);
    const int count = followsHolding(type) ? progress : std::max(counter.counter(), progress);
    bool moved = !counter.has_counter() || counter.counter() != count;
    counter.set_counter(count);
    for (int level = 0; level < std::min(kLevels, type.steps_size()); ++level) {
        if (counter.prizedelivered(level) == 0) {
            const int complete = count >= type.steps(level).maxvalue() ? 1 : 0;
            moved = moved || counter.complete(level) != complete;
            counter.set_complete(level, complete);
        }
    }
    return moved;
}

go::AchievementCounter& counterOf(Realm& realm, const go::AchievementType& type) {
    if (go::AchievementCounter* found = findCounter(realm, type.id())) {
        return *found;
    }
    go::AchievementCounter& counter = *realm.country().add_achievementcounters();
    counter.set_achievementid(type.id());
    for (int level = 0; level < kLevels; ++level) {
        counter.add_complete(0);
        counter.add_prizedelivered(0);
    }
    recount(realm, type, counter);
    return counter;
}

void report(proto::Update& update, const go::AchievementCounter& counter) {
    go::UpdateAchievement& record = *update.add_achievements();
    record.set_type(cm::CHANGE);
    *record.mutable_achievement() = counter;
}

/// Gives every achievement its counter before the login delivers them.
void keepCounters(Realm& realm) {
    for (const go::AchievementType& type : realm.world().data.achievements()) {
        counterOf(realm, type);
    }
}

/// Brings every counter up to date and writes those that moved into the update.
void countAchievements(Realm& realm, proto::Update& update) {
    for (const go::AchievementType& type : realm.world().data.achievements()) {
        if (go::AchievementCounter& counter = counterOf(realm, type); recount(realm, type, counter)) {
            report(update, counter);
        }
    }
}

/// Follows the player's state so that the achievements window shows what the player holds and offers a prize only
/// when it can be collected. A counter that a request moved comes with its reply; one that moved otherwise is pushed.
void answerAchievements(Realm& realm, Message& reply) {
    proto::Update moved;
    countAchievements(realm, moved);
    if (moved.achievements_size() == 0) {
        return;
    }
    if (proto::Update* update = updateOf(reply)) {
        update->MergeFrom(moved);
    } else {
        realm.pushUpdate(moved);
    }
}

void pushAchievements(Realm& realm, const Message*) {
    proto::Update update;
    countAchievements(realm, update);
    if (update.achievements_size() > 0) {
        realm.pushUpdate(update);
    }
}

void payAchievement(Realm& realm, const proto::GetAchievementPrise_in& request, proto::GetAchievementPrise_out& reply) {
    const auto& types = realm.world().data.achievements();
    const auto type = std::find_if(types.begin(), types.end(),
                                   [&](const auto& each) { return each.id() == request.achievementid(); });
    if (type == types.end() || request.level() < 0 || request.level() >= std::min(kLevels, type->steps_size())) {
        throw Refusal{cm::NOTFIND};
    }
    go::AchievementCounter& counter = counterOf(realm, *type);
    recount(realm, *type, counter);
    // Levels are collected in order, each once.
    const int delivered = static_cast<int>(
        std::count_if(counter.prizedelivered().begin(), counter.prizedelivered().end(), [](int v) { return v != 0; }));
    if (request.level() != delivered || counter.complete(request.level()) == 0 ||
        counter.counter() < type->steps(request.level()).maxvalue()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    counter.set_prizedelivered(request.level(), 1);
    proto::Update& update = *reply.mutable_update();
    for (const cm::Account& prize : type->steps(request.level()).prize()) {
        earn(realm, prize.resource(), prize.count(), update);
    }
    recount(realm, *type, counter);
    report(update, counter);
}

}  // namespace

void openEvents(World& world, std::int64_t nowMs) {
    const std::int64_t start = nowMs - kEventLeadMs;
    for (go::CTFEvent& event : *world.data.mutable_ctfevents()) {
        event.set_starttimems(start);
        event.set_finishtimems(start + kEventLengthMs);
        event.set_secrettimems(start + kEventLengthMs - kSecretMs);
    }
    for (pb::buf::BufType& type : *world.data.mutable_buftypes()) {
        if (type.has_activefromtimems() || type.has_activetotimems()) {
            type.set_activefromtimems(start);
            type.set_activetotimems(start + kEventLengthMs);
        }
    }
}

void addEvents(Handlers& handlers) {
    handlers.on(giveRanks);
    handlers.on(joinFlagEvent);
    handlers.on(payAchievement);
    handlers.onTick(keepCounters);
    handlers.onAnswered(answerAchievements);
    handlers.onSettled(pushAchievements);
}

}  // namespace sandbox
