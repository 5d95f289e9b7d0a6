#include <algorithm>
#include <cctype>

#include "guild_command.pb.h"

#include "sandbox/Handlers.h"
#include "sandbox/features/People.h"

namespace sandbox {
namespace {

constexpr std::int64_t kDayMs = 24 * 3'600'000;
constexpr std::int64_t kSeasonMs = 7 * kDayMs;

/// The end must lie in the future, or the client asks again at once.
void getSeasonEnd(Realm& realm, const proto::GuildGetSeasonEndTime_in&, proto::GuildGetSeasonEndTime_out& reply) {
    reply.set_endsatmillis((realm.nowMs() / kSeasonMs + 1) * kSeasonMs);
}

/// Whether `text` holds `part`, ignoring the case of Latin letters.
bool holds(const std::string& text, const std::string& part) {
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

/// By id, the clan itself; by ids, each that exists; by title, every clan whose name or tag holds the text.
void findClans(Realm& realm, const proto::GFind_in& request, proto::GFind_out& reply) {
    if (request.has_id()) {
        const auto clan = clanOf(realm, request.id());
        if (!clan) {
            throw Refusal{cm::GUILDNOTFIND};
        }
        *reply.mutable_guilds() = *clan;
    }
    for (const std::int64_t id : request.ids()) {
        if (const auto clan = clanOf(realm, id)) {
            *reply.add_glist() = *clan;
        }
    }
    if (request.has_title()) {
        for (const pb::guild::Guild& record : clans(realm).guilds()) {
            if (holds(record.realtitle(), request.title()) || holds(record.title(), request.title())) {
                *reply.add_glist() = *clanOf(realm, record.id());
            }
        }
    }
}

}  // namespace

void addClan(Handlers& handlers) {
    handlers.on(getSeasonEnd);
    handlers.on(findClans);
}

}  // namespace sandbox
