/*
 * Answers a click on one of the city's walkers with gold, once its cooldown has passed. Each
 * walker keeps two separate times, one for clicks at home and one for clicks at a friend's, and
 * the reply carries the walkers whether or not anything was paid.
 */
#include <algorithm>

#include "city_command.pb.h"
#include "game.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Tasks.h"

namespace sandbox {

namespace {

constexpr std::int64_t kGoldPerClick = 50;
constexpr std::int64_t kMinuteMs = 60000;

void click(Realm& realm, const proto::WalkerClick_in& request, proto::WalkerClick_out& reply) {
    auto& walkers = *realm.city().mutable_walkers();
    const auto walker =
        std::find_if(walkers.begin(), walkers.end(), [&](const auto& each) { return each.id() == request.id(); });
    if (walker == walkers.end()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    const bool atHome = request.walkersownerid() == realm.user().id();
    const auto& constants = realm.world().data.globalconstants(0);
    // With a cooldown of 5 minutes, a walker collected at 1,000,000 ms is due at 1,300,000 ms. An
    // earlier click is no error: it just earns nothing.
    const std::int64_t due =
        atHome ? walker->own_last_collected() + constants.walkerscooldownminutes() * kMinuteMs
               : walker->friend_last_collected() + constants.walkerscooldownfriendsminutes() * kMinuteMs;
    if (realm.nowMs() >= due) {
        // The cooldown restarts before the gold is earned, so a click with full stores uses it up
        // too.
        atHome ? walker->set_own_last_collected(realm.nowMs()) : walker->set_friend_last_collected(realm.nowMs());
        // The drop names what the stores took; a full store takes nothing, and then there is no drop to tell of.
        if (const std::int64_t received = earn(realm, cm::GOLD, kGoldPerClick, *reply.mutable_update()); received > 0) {
            cm::RobData& drop = *reply.add_robdata();
            drop.set_type(cm::OT_RESOURCE);
            drop.set_spec(cm::GOLD);
            drop.set_initvalue(received);
            drop.set_stealvalue(received);
        }
        // Clicks at a friend's do not advance the tasks.
        if (atHome) {
            advanceTasks(realm, go::TASK_DO_CMD, 1, *reply.mutable_update(), proto::WalkerClick);
        }
    }
    *reply.mutable_walkers() = walkers;
}

}  // namespace

void addWalkers(Handlers& handlers) {
    handlers.on(click);
}

}  // namespace sandbox
