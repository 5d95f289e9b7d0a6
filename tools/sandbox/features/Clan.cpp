#include "guild_command.pb.h"

#include "sandbox/Handlers.h"

namespace sandbox {
namespace {

constexpr std::int64_t kSeasonMs = 7 * 24 * 3'600'000;

/// The end must lie in the future, or the client asks again at once.
void getSeasonEnd(Realm& realm, const proto::GuildGetSeasonEndTime_in&, proto::GuildGetSeasonEndTime_out& reply) {
    reply.set_endsatmillis((realm.nowMs() / kSeasonMs + 1) * kSeasonMs);
}

}  // namespace

void addClan(Handlers& handlers) {
    handlers.on(getSeasonEnd);
}

}  // namespace sandbox
