/*
 * Builds the whole table anew for each request: one row per clan or person, sorted by value, with
 * the leading rows copied into the reply. Nothing is stored, so unchanged data gives the same
 * table again.
 */
#include <algorithm>
#include <vector>

#include "game.pb.h"

#include "sandbox/Handlers.h"
#include "sandbox/features/People.h"

// The game server's ratings: the fortress ratings rank the clans, every other rating the world's people and the
// player, by an amount that follows from who they are.
namespace sandbox {
namespace {

constexpr int kMostRows = 100;

bool isClanRating(cm::Ratings rating) {
    return rating == cm::R_MOR_1 || rating == cm::R_MOR_2 || rating == cm::R_MOR_3 || rating == cm::R_MOR_4;
}

void giveRating(Realm& realm, const proto::GetRating_in& request, proto::GetRating_out& reply) {
    struct Row {
        std::int64_t id;
        std::int64_t value;
        cm::ShortUserData profile;
    };
    std::vector<Row> rows;
    const int kind = request.rating() - cm::R_MOR_1 + 1;
    if (isClanRating(request.rating())) {
        for (const pb::guild::Guild& clan : clans(realm).guilds()) {
            // The remainder keeps the value below 1000, so growth can wrap it: clan 12 of kind 1
            // has 444 + 550 = 994 with 5 members, but 1104 % 1000 = 104 with 6.
            rows.push_back({clan.id(), (clan.id() * 37 * kind + clan.members__size() * 110) % 1000, {}});
        }
    } else {
        for (const cm::ShortUserData& profile : everyone(realm)) {
            rows.push_back(
                {profile.id(), profile.strength() * (request.rating() % 7 + 1) + profile.id() % 97, profile});
        }
    }
    // Stable, so rows of equal value keep the order in which they were gathered.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.value > b.value; });
    // A negative request gives no rows, and one for 500 gives 100.
    const int top = std::clamp(request.top(), 0, kMostRows);
    for (int place = 0; place < top && place < static_cast<int>(rows.size()); ++place) {
        cm::RatingValue& value = *reply.add_values();
        value.set_id(place + 1);
        value.set_userid(rows[place].id);
        value.set_value(rows[place].value);
        if (!isClanRating(request.rating())) {
            *value.mutable_sud_() = rows[place].profile;
        }
    }
}

}  // namespace

void addRatings(Handlers& handlers) {
    handlers.on(giveRating);
}

}  // namespace sandbox
