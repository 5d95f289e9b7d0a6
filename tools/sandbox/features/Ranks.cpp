#include "game.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/People.h"

// Ranks: the player rises a rank whenever the souls gathered pass the next rank's edge, and is told so until the rank
// is confirmed, which pays its prizes. The rank rows of the rivalry window list who else holds each rank.
namespace sandbox {
namespace {

const go::RankLevel* rankAt(Realm& realm, std::int64_t id) {
    for (const go::RankLevel& rank : realm.world().data.ranklevels()) {
        if (rank.id() == id) {
            return &rank;
        }
    }
    return nullptr;
}

void reportUser(Realm& realm, proto::Update& update) {
    *update.mutable_user() = realm.user();
}

/// Souls (the account's `spirits`) that pass an edge raise the rank, one step at a time.
void raiseRank(Realm& realm) {
    go::User& user = realm.user();
    const go::RankLevel* next = rankAt(realm, user.rank() + 1);
    if (!next || user.spirits() < next->edge()) {
        return;
    }
    user.set_rank(next->id());
    user.set_nextrankreceived(user.nextrankreceived() + 1);
    user.mutable_sud_()->set_rank(static_cast<int>(next->id()));
    proto::Update update;
    reportUser(realm, update);
    realm.pushUpdate(update);
}

void confirmRank(Realm& realm, const proto::ConfirmNextRankReceived_in&, proto::ConfirmNextRankReceived_out& reply) {
    go::User& user = realm.user();
    proto::Update& update = *reply.mutable_update();
    if (user.nextrankreceived() > 0) {
        if (const go::RankLevel* rank = rankAt(realm, user.rank())) {
            for (const go::SomePrise& prize : rank->prises()) {
                if (!prize.socialprise() && prize.type() == cm::OT_RESOURCE &&
                    cm::Resource_IsValid(static_cast<int>(prize.spec()))) {
                    earn(realm, static_cast<cm::Resource>(prize.spec()), prize.value(), update);
                }
            }
        }
        user.set_last_claimed_rank_reward(user.rank());
    }
    // The popup opens for as long as the count stays up.
    user.set_nextrankreceived(0);
    reportUser(realm, update);
}

/// The world's people who hold the rank, as others see them.
void rankFriends(Realm& realm, const proto::GetRankFriends_in& request, proto::GetRankFriends_out& reply) {
    for (const cm::Location& person : people(realm).locations()) {
        if (person.sud_().rank() == request.rankid()) {
            if (const auto profile = profileOf(realm, person.sud_().id())) {
                *reply.add_friends() = *profile;
            }
        }
    }
}

}  // namespace

void addRanks(Handlers& handlers) {
    handlers.on(confirmRank);
    handlers.on(rankFriends);
    handlers.onTick(raiseRank);
}

}  // namespace sandbox
