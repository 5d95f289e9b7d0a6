/*
 * Runs the player's item commands (speeding up work, crafting, buffs, chests), sells items, and
 * keeps the item list that other features draw on. A handler opens a `Spending`, which works on a
 * copy of the items, takes or adds pieces there, and calls `commit` as one of its last steps to
 * write the copy back and fill the reply's update. A `Refusal` thrown before that point drops the
 * copy, so the held items stay as they were. A tick dates new items and clears expired buffs.
 */
#include "sandbox/features/Items.h"

#include <algorithm>
#include <functional>
#include <set>

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Tavern.h"

namespace sandbox {
namespace {

// Turns a failed lookup into a refusal, so that callers can use the record without a null check of
// their own.
template <class Record>
Record& found(Record* record) {
    if (!record) {
        throw Refusal{cm::INCORRECTDATA};
    }
    return *record;
}

const go::ItemType& itemTypeOf(Realm& realm, std::int64_t typeId) {
    return found(findById(realm.world().data.itemtypes(), typeId));
}

// Null both when the type names no command and when the named one is not in the world's data; the
// overload below refuses the two alike.
const go::ItemCommand* commandOf(Realm& realm, const go::ItemType& type) {
    return type.has_itemcommandid() ? findById(realm.world().data.itemcommands(), type.itemcommandid()) : nullptr;
}

/// 0 when the command lacks it.
std::int64_t paramOf(const go::ItemCommand& command, go::ItemCommandKeys key) {
    // An absent parameter and one written as 0 look the same to callers, so each of them decides
    // whether 0 is refused or means "none".
    for (const auto& parameter : command.params()) {
        if (parameter.key() == key) {
            return std::stoll(parameter.value());
        }
    }
    return 0;
}

/// The command that the player asks to run with the item, refused when the item's type has another.
const go::ItemCommand& commandOf(Realm& realm, const go::Item& item, go::ItemCommandIds asked) {
    const go::ItemCommand* command = commandOf(realm, itemTypeOf(realm, item.itemtypeid()));
    if (!command || command->commandid() != asked) {
        throw Refusal{cm::INCORRECTDATA};
    }
    return *command;
}

// Refuses an item whose command is not a speed-up, or whose time is absent or not positive, so a
// speed-up can't lengthen the work.
std::int64_t secondsSavedBy(Realm& realm, const go::Item& item) {
    const std::int64_t seconds = paramOf(commandOf(realm, item, go::ICI_SPEEDUP), go::ICK_TIME_SEC);
    if (seconds <= 0) {
        throw Refusal{cm::INCORRECTDATA};
    }
    return seconds;
}

// The first process that is not mining, as a reference into the building, so that `speedUp`
// changes the stored record itself. Mining is passed over because it is not work that an item may
// finish.
Process& timedProcessOf(go::Building& building) {
    for (Process& process : *building.mutable_processes()) {
        if (process.processtype() != pb::process::MINING) {
            return process;
        }
    }
    throw Refusal{cm::PROCESSNOTFIND};
}

// Stackable items never run out. For the others `ttl` is in seconds and the times are in
// milliseconds: one created at 5000 with a `ttl` of 60 has run out from 65000 on, that moment
// included. The product is widened to 64 bits before it is multiplied, as a long `ttl` in
// milliseconds would overflow an `int`.
bool hasRunOut(Realm& realm, const go::Item& item) {
    const go::ItemType& type = itemTypeOf(realm, item.itemtypeid());
    return !type.stackable() && item.createtime() + std::int64_t{type.ttl()} * 1000 <= realm.nowMs();
}

/// The speed-up of a building's work, research, craft or training. Any diamonds finish it, whatever is left.
void speedUp(Realm& realm, const proto::ItemsUse_in& request, proto::Update& update) {
    // For all four subjects `spec` is the id of the building where the work runs, not of the thing
    // being made. Armies and generals are sent elsewhere by `useItems` before this point.
    if (request.subject() != cm::OT_BUILDING && request.subject() != cm::OT_TECHNOLOGY &&
        request.subject() != cm::OT_RECEIT && request.subject() != cm::OT_UNIT) {
        throw Refusal{cm::INCORRECTDATA};
    }
    Process& process = timedProcessOf(buildingOf(realm, static_cast<int>(request.spec())));
    Spending spending(realm);
    std::int64_t savedMs = 0;
    // An id may be listed several times: each mention takes one more piece from the copy, so
    // listing more than are held is refused.
    for (const int id : request.items()) {
        savedMs += secondsSavedBy(realm, spending.spend(id)) * 1000;
    }
    // Work whose remainder after the items is within the free time costs no diamonds. With 600
    // seconds left, items that save 400 and a free time of 300, the 200 left are free; with items
    // that save 200, the 400 left are not.
    const bool isFree =
        process.finishtimems() - savedMs - realm.nowMs() <= realm.world().data.globalconstants(0).freetimesec() * 1000;
    // Payment comes before the items are saved and the process is moved, so a refused payment
    // leaves both untouched.
    pay(realm, {{cm::DIAMOND, isFree ? 0 : request.diamonds()}}, update);
    spending.commit(update);
    // Start and finish move back together, which keeps the work's full length, and with it the
    // share already done, consistent. Only a finish by diamonds sets the end to the present
    // moment.
    process.set_starttimems(process.starttimems() - savedMs);
    process.set_finishtimems(request.diamonds() > 0 ? realm.nowMs() : process.finishtimems() - savedMs);
    report(update, cm::CHANGE, process);
}

/// The items list one part once per piece; the resource that is missing may be paid in diamonds.
void craft(Realm& realm, const proto::ItemsUse_in& request, proto::Update& update) {
    // `adjacent_find` with `not_equal_to` looks for two neighbours that differ; finding none means
    // that every entry is the same id. The number of entries is then the number of pieces to
    // spend.
    if (request.items().empty() || std::adjacent_find(request.items().begin(), request.items().end(),
                                                      std::not_equal_to<>()) != request.items().end()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    Spending spending(realm);
    const go::Item& part = spending.spend(request.items(0), request.items_size());
    const go::ItemCommand& command = commandOf(realm, part, go::ICI_MANUFACTURE);
    const std::int64_t perOutput = paramOf(command, go::ICK_REQUIRED_ITEMS_COUNT);
    // The test for a positive count must stand first, as it keeps the remainder from dividing by
    // zero. The pieces must make whole outputs, and the output asked for must be the one that the
    // command makes.
    if (perOutput <= 0 || request.items_size() % perOutput != 0 ||
        request.spec() != paramOf(command, go::ICK_OUTPUT_ITEM)) {
        throw Refusal{cm::INCORRECTDATA};
    }
    // Eight pieces at four per output make two outputs, and a resource price of 500 becomes 1000.
    const int outputs = static_cast<int>(request.items_size() / perOutput);
    const auto resource = static_cast<cm::Resource>(paramOf(command, go::ICK_REQUIRED_RESOURCE));
    pay(realm, {{resource, paramOf(command, go::ICK_REQUIRED_RESOURCE_COUNT) * outputs}}, update, request.diamonds());
    spending.gain(request.spec(), outputs);
    spending.commit(update);
}

/// Starts the buff for its lifetime; one that runs already starts again.
void startBuff(Realm& realm, const proto::ItemsUse_in& request, proto::Update& update) {
    if (request.items_size() != 1) {
        throw Refusal{cm::INCORRECTDATA};
    }
    Spending spending(realm);
    const std::int64_t buffId =
        paramOf(commandOf(realm, spending.spend(request.items(0)), go::ICI_USE_BUF), go::ICK_BUF);
    const pb::buf::BufType& type = found(findById(realm.world().data.buftypes(), buffId));
    auto& running = *realm.country().mutable_bufused();
    // A buff is found by the id of its type, so the country holds one record per type at most from
    // here, and using another item renews that record.
    pb::buf::BufUsed* buff = findById(running, buffId);
    const bool restarts = buff != nullptr;
    if (!buff) {
        buff = running.Add();
        buff->set_id(buffId);
        buff->add_path()->set_id(realm.country().id());
    }
    // Counted from now, not from the old end: a buff of 3600 seconds with 1000 left goes back to
    // 3600, not to 4600.
    buff->set_expiretime(realm.nowMs() + std::int64_t{type.ttl()} * 1000);
    spending.commit(update);
    go::UpdateBufUsed& record = *update.add_bufused();
    record.set_type(restarts ? cm::CHANGE : cm::ADD);
    *record.mutable_bufused() = *buff;
}

/// Takes the key that the chest asks for, and gives what lies inside.
void openChest(Realm& realm, const proto::ItemsUse_in& request, proto::Update& update) {
    if (request.items_size() != 1) {
        throw Refusal{cm::INCORRECTDATA};
    }
    Spending spending(realm);
    const go::ItemCommand& command = commandOf(realm, spending.spend(request.items(0)), go::ICI_OPEN);
    // A key type of 0 means that the chest opens without a key.
    if (const std::int64_t keyType = paramOf(command, go::ICK_REQUIRED_ITEM); keyType != 0) {
        const auto& items = realm.user().items();
        // The search reads the saved items, while the key is taken from the copy by its id.
        // Throwing here also gives back the chest, which so far is spent only in the copy.
        const auto key = std::find_if(items.begin(), items.end(), [&](const go::Item& item) {
            return item.itemtypeid() == keyType && item.count() > 0 && !hasRunOut(realm, item);
        });
        if (key == items.end()) {
            throw Refusal{cm::INCORRECTDATA};
        }
        spending.spend(key->id());
    }
    // A command without a count gives one piece.
    spending.gain(paramOf(command, go::ICK_OUTPUT_ITEM),
                  static_cast<int>(std::max<std::int64_t>(paramOf(command, go::ICK_COUNT), 1)));
    spending.commit(update);
}

void useItems(Realm& realm, const proto::ItemsUse_in& request, proto::ItemsUse_out& reply) {
    proto::Update& update = *reply.mutable_update();
    // These two subjects have no building process to shorten, so they must branch off before the
    // switch, where `speedUp` would refuse them.
    if (request.cmdid() == go::ICI_SPEEDUP && request.subject() == cm::OT_ARMY) {
        return speedUpMarch(realm, request, update);
    }
    if (request.cmdid() == go::ICI_SPEEDUP && request.subject() == cm::OT_GENERAL) {
        return speedUpRecovery(realm, request, update);
    }
    switch (request.cmdid()) {
    case go::ICI_SPEEDUP:
        return speedUp(realm, request, update);
    case go::ICI_MANUFACTURE:
        return craft(realm, request, update);
    case go::ICI_USE_BUF:
        return startBuff(realm, request, update);
    case go::ICI_OPEN:
        return openChest(realm, request, update);
    case go::ICI_CHANGE_PERK:
        return changePerk(realm, request, update);
    default:
        throw Refusal{cm::INCORRECTDATA};
    }
}

/// Pays the sale price into the stores; what does not fit is lost.
void sellItems(Realm& realm, const proto::ItemsSale_in& request, proto::ItemsSale_out& reply) {
    Spending spending(realm);
    // `spend` refuses a count of zero or less, so the product below can't turn a sale into a
    // charge. Three pieces at 50 bring 150.
    const go::Item& item = spending.spend(request.itemid(), request.count());
    const go::ItemType& type = itemTypeOf(realm, item.itemtypeid());
    if (type.saleprice().count() <= 0) {
        throw Refusal{cm::INCORRECTDATA};
    }
    proto::Update& update = *reply.mutable_update();
    earn(realm, type.saleprice().resource(), type.saleprice().count() * request.count(), update);
    spending.commit(update);
}

/// Items of the sample world have no time of their own: they are found when the sandbox first meets them. Buffs that
/// have run out are let go.
void keepItemsAndBuffs(Realm& realm) {
    // Without a time of its own, an item's lifetime in `hasRunOut` would be counted from zero.
    for (go::Item& item : *realm.user().mutable_items()) {
        if (item.createtime() == 0) {
            item.set_createtime(realm.nowMs());
        }
    }
    auto& buffs = *realm.country().mutable_bufused();
    buffs.erase(std::remove_if(buffs.begin(), buffs.end(),
                               [&](const pb::buf::BufUsed& buff) { return buff.expiretime() <= realm.nowMs(); }),
                buffs.end());
}

}  // namespace

// Copies the whole list, and `commit` writes the whole list back. Items changed in the realm
// between the two, by another `Spending` for example, would be overwritten, so use one at a time.
Spending::Spending(Realm& realm) : realm_(realm), items_(realm.user().items()) {}

// The returned item belongs to the copy and stays there even at a count of zero, so callers can
// still read its type. Read it before `commit`, which rearranges the list.
go::Item& Spending::spend(int itemId, int count) {
    go::Item* item = findById(items_, itemId);
    if (!item || count <= 0 || item->count() < count || hasRunOut(realm_, *item)) {
        throw Refusal{cm::INCORRECTDATA};
    }
    item->set_count(item->count() - count);
    changed_.insert(itemId);
    return *item;
}

// The total is taken first, so a shortage is refused before a stack is touched. To take 5 from
// stacks of 3 and 4, the first gives 3 and the second 2, leaving 0 and 2.
void Spending::spendOfType(std::int64_t typeId, std::int64_t count, cm::ErrorCodes refusal) {
    std::int64_t held = 0;
    for (const go::Item& item : items_) {
        held += item.itemtypeid() == typeId ? std::max(0, item.count()) : 0;
    }
    if (count < 0 || held < count) {
        throw Refusal{refusal};
    }
    for (go::Item& item : items_) {
        if (count == 0) {
            return;
        }
        if (item.itemtypeid() == typeId && item.count() > 0) {
            const int taken = static_cast<int>(std::min<std::int64_t>(count, item.count()));
            item.set_count(item.count() - taken);
            count -= taken;
            changed_.insert(item.id());
        }
    }
}

void Spending::gain(std::int64_t typeId, int count) {
    const go::ItemType& type = itemTypeOf(realm_, typeId);
    for (go::Item& item : items_) {
        // A stack emptied earlier in the same spending is passed over: it is reported as removed,
        // and the gain becomes a new item with its own id.
        if (type.stackable() && item.itemtypeid() == typeId && item.count() > 0) {
            item.set_count(item.count() + count);
            changed_.insert(item.id());
            return;
        }
    }
    // Three stackable pieces make one item with a count of 3; three others make three items, each
    // with its own id and creation time, since each runs out by itself.
    for (int made = 0; made < (type.stackable() ? 1 : count); ++made) {
        go::Item& item = *items_.Add();
        item.set_id(nextId(realm_));
        item.set_itemtypeid(typeId);
        item.set_count(type.stackable() ? count : 1);
        item.set_createtime(realm_.nowMs());
        added_.insert(item.id());
    }
}

// Call it once per `Spending`, as the sets of changed and added ids are not cleared. The records
// are written before the empty stacks are erased, because a removal is reported with the item
// itself.
void Spending::commit(proto::Update& update) {
    for (const go::Item& item : items_) {
        if (changed_.contains(item.id()) || added_.contains(item.id())) {
            go::UpdateItem& record = *update.add_items();
            // Being added wins over being changed: an item made here and then topped up is still
            // new to the client.
            record.set_type(added_.contains(item.id()) ? cm::ADD : item.count() > 0 ? cm::CHANGE : cm::REMOVE);
            *record.mutable_item() = item;
        }
    }
    // A stack that a spending leaves with nothing goes, whatever brought it there.
    items_.erase(std::remove_if(items_.begin(), items_.end(), [](const go::Item& item) { return item.count() <= 0; }),
                 items_.end());
    *realm_.user().mutable_items() = items_;
}

void spendItem(Realm& realm, int itemId, go::ItemCommandIds command, proto::Update& update) {
    Spending spending(realm);
    // The type's command is checked after the piece is taken, which is harmless because a refusal
    // leaves before `commit`.
    commandOf(realm, spending.spend(itemId), command);
    spending.commit(update);
}

void gainItem(Realm& realm, std::int64_t itemTypeId, int count, proto::Update& update) {
    Spending spending(realm);
    spending.gain(itemTypeId, count);
    spending.commit(update);
}

void addItems(Handlers& handlers) {
    handlers.on(useItems);
    handlers.on(sellItems);
    handlers.onTick(keepItemsAndBuffs);
}

}  // namespace sandbox
