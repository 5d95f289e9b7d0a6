/*
 * Holds the prizes of a town hall's level among the user's updates until the player claims them.
 * An offer adds an entry under a new id and reports it as ADD; a claim finds the entry by that id,
 * pays out its level's prizes, reports REMOVE and erases it. Erasing the entry is what keeps a
 * repeated claim from paying twice.
 */
#include "sandbox/features/LevelUps.h"

#include <algorithm>

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Items.h"

namespace sandbox {
namespace {

void reportLevelUp(proto::Update& update, cm::ActionType type, const go::UpdateObject& levelUp) {
    go::UpdateUpdateObject& record = *update.add_updateobjects();
    record.set_type(type);
    *record.mutable_object() = levelUp;
}

/// Of the prizes only resources and items are given. A level that is not waiting, as the id 0, gives nothing.
void claimPrizes(Realm& realm, const proto::ConfirmNextLevelReceived_in& request,
                 proto::ConfirmNextLevelReceived_out& reply) {
    auto& waiting = *realm.user().mutable_updates();
    const auto levelUp = std::find_if(waiting.begin(), waiting.end(),
                                      [&](const go::UpdateObject& each) { return each.id() == request.id(); });
    if (levelUp == waiting.end()) {
        return;
    }
    proto::Update& update = *reply.mutable_update();
    for (const auto& step : buildingTypeOf(realm, levelUp->spec()).levelsteps()) {
        for (const cm::Action& prize : step.actions()) {
            const auto resource = static_cast<int>(prize.spec());
            // Steps of other levels and social prizes are passed over. A resource prize whose
            // number is no known resource pays nothing, yet the claim still goes through.
            if (step.level() == levelUp->level() && !prize.socialprise() &&
                prize.relaitedto() == cm::RELAITED_TO_RESOURCE && cm::Resource_IsValid(resource)) {
                earn(realm, static_cast<cm::Resource>(resource), prize.value1(), update);
            } else if (step.level() == levelUp->level() && !prize.socialprise() &&
                       prize.relaitedto() == cm::RELAITED_TO_ITEMS) {
                gainItem(realm, prize.spec(), static_cast<int>(prize.value1()), update);
            }
        }
    }
    // The report copies the entry, so it must come before the erase, which invalidates the
    // iterator.
    reportLevelUp(update, cm::REMOVE, *levelUp);
    waiting.erase(levelUp);
}

}  // namespace

void offerLevelPrizes(Realm& realm, const go::Building& building, proto::Update& update) {
    if (buildingTypeOf(realm, building.buildingtypeid()).function() != go::TOWNHALL) {
        return;
    }
    const int id = nextId(realm);
    go::UpdateObject& levelUp = *realm.user().add_updates();
    levelUp.set_id(id);
    levelUp.set_type(cm::OT_BUILDING);
    levelUp.set_spec(building.buildingtypeid());
    // The level is copied now, so an entry made at level 4 still pays level 4's prizes once the
    // hall reaches 5.
    levelUp.set_level(building.level());
    reportLevelUp(update, cm::ADD, levelUp);
}

void addLevelUps(Handlers& handlers) {
    handlers.on(claimPrizes);
}

}  // namespace sandbox
