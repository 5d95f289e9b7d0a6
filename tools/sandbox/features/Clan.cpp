#include "sandbox/features/Clan.h"

#include "guild_command.pb.h"
#include "morwick_command.pb.h"

#include "sandbox/Handlers.h"

namespace sandbox {
namespace {

constexpr std::int64_t kDayMs = 24 * 3'600'000;
constexpr std::int64_t kSeasonMs = 7 * kDayMs;
constexpr int kFightDays = 5;

/// The end must lie in the future, or the client asks again at once.
void getSeasonEnd(Realm& realm, const proto::GuildGetSeasonEndTime_in&, proto::GuildGetSeasonEndTime_out& reply) {
    reply.set_endsatmillis((realm.nowMs() / kSeasonMs + 1) * kSeasonMs);
}

void getFortressEvent(Realm& realm, const proto::MorGetTotalList_in&, proto::MorGetTotalList_out& reply) {
    *reply.mutable_info() = fortressEvent(realm.nowMs());
}

}  // namespace

pb::morwick::TotalMorwickInfo fortressEvent(std::int64_t nowMs) {
    pb::morwick::TotalMorwickInfo event;
    const std::int64_t start = nowMs / kSeasonMs * kSeasonMs;
    event.set_id(nowMs / kSeasonMs);
    event.set_startfighttimems(start);
    event.set_startpeacetimems(start + kFightDays * kDayMs);
    event.set_finishtimems(start + kSeasonMs);
    event.set_fightdivider(kFightDays);
    event.set_peacedivider(1);
    return event;
}

void addClan(Handlers& handlers) {
    handlers.on(getSeasonEnd);
    handlers.on(getFortressEvent);
}

}  // namespace sandbox
