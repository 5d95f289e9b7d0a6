#include <algorithm>

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Armies.h"

namespace sandbox {
namespace {

std::int64_t secondsSavedBy(Realm& realm, const go::Item& item) {
    const go::ItemType* type = findById(realm.world().data.itemtypes(), item.itemtypeid());
    const go::ItemCommand* command =
        type ? findById(realm.world().data.itemcommands(), type->itemcommandid()) : nullptr;
    if (command && command->commandid() == go::ICI_SPEEDUP) {
        for (const auto& parameter : command->params()) {
            if (parameter.key() == go::ICK_TIME_SEC) {
                return std::stoll(parameter.value());
            }
        }
    }
    throw Refusal{cm::INCORRECTDATA};
}

Process& timedProcessOf(go::Building& building) {
    for (Process& process : *building.mutable_processes()) {
        if (process.processtype() != pb::process::MINING) {
            return process;
        }
    }
    throw Refusal{cm::PROCESSNOTFIND};
}

/// Only the speed-up of a building's work. Any diamonds finish it, whatever is left.
void useItems(Realm& realm, const proto::ItemsUse_in& request, proto::ItemsUse_out& reply) {
    if (request.cmdid() == go::ICI_SPEEDUP && request.subject() == cm::OT_ARMY) {
        return speedUpMarch(realm, request, *reply.mutable_update());
    }
    if (request.cmdid() != go::ICI_SPEEDUP || request.subject() != cm::OT_BUILDING) {
        throw Refusal{cm::INCORRECTDATA};
    }
    Process& process = timedProcessOf(buildingOf(realm, static_cast<int>(request.spec())));
    auto items = realm.user().items();
    std::map<int, go::Item> spent;
    std::int64_t savedMs = 0;
    for (const int id : request.items()) {
        go::Item* item = findById(items, id);
        if (!item || item->count() <= 0) {
            throw Refusal{cm::INCORRECTDATA};
        }
        item->set_count(item->count() - 1);
        spent[id] = *item;
        savedMs += secondsSavedBy(realm, *item) * 1000;
    }

    proto::Update& update = *reply.mutable_update();
    const bool isFree =
        process.finishtimems() - savedMs - realm.nowMs() <= realm.world().data.globalconstants(0).freetimesec() * 1000;
    pay(realm, {{cm::DIAMOND, isFree ? 0 : request.diamonds()}}, update);
    items.erase(std::remove_if(items.begin(), items.end(), [](const go::Item& item) { return item.count() == 0; }),
                items.end());
    *realm.user().mutable_items() = items;
    for (const auto& [id, item] : spent) {
        go::UpdateItem& record = *update.add_items();
        record.set_type(item.count() > 0 ? cm::CHANGE : cm::REMOVE);
        *record.mutable_item() = item;
    }
    process.set_starttimems(process.starttimems() - savedMs);
    process.set_finishtimems(request.diamonds() > 0 ? realm.nowMs() : process.finishtimems() - savedMs);
    report(update, cm::CHANGE, process);
}

}  // namespace

void addItems(Handlers& handlers) {
    handlers.on(useItems);
}

}  // namespace sandbox
