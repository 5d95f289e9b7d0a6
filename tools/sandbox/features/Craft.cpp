/*
 * Runs timed craft orders on a building, from payment to delivery. An order is checked against its
 * recipe and the building, charged in full, and left as a process on that building, with the
 * recipe's id in the process's spec and the number of crafts in its value. Collecting reads both
 * back from the process, waits for the finish time, hands over the goods and only then removes the
 * process. Changes to the player's goods and city are also written into the reply's update.
 */
#include <algorithm>

#include "city_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Items.h"

// Crafting at an altar: one order at a time, paid at once and collected once it is due.
namespace sandbox {
namespace {

namespace stat = pb::statvalue;
using pb::process::PRODUCING;
using pb::process::TO_CRAFT;

// Recipes name diamonds by this spec, for costs and for rewards alike; their other resource specs
// are cast to cm::Resource as they stand.
constexpr std::int64_t kDiamondResource = 1;

// The state is a bit mask, so other bits may be set beside PRODUCING. The output tells a craft
// order from other producing work.
bool isCraft(const Process& process) {
    return (process.buildingstate() & PRODUCING) != 0 && process.processoutput() == TO_CRAFT;
}

// An unknown recipe and one that belongs to another altar type get the same refusal. The reference
// points into the world's data and is no copy.
const go::CraftReceipt& recipeOf(Realm& realm, std::int64_t id, std::int64_t altarTypeId) {
    const go::CraftReceipt* recipe = findById(realm.world().data.craftreceipts(), id);
    if (!recipe || recipe->altartypeid() != altarTypeId) {
        throw Refusal{cm::INCORRECTDATA};
    }
    return *recipe;
}

// Sends a city record with just the id and the whole reserve, unchanged entries included.
void reportReserve(Realm& realm, proto::Update& update) {
    go::UpdateCity& record = *update.add_cities();
    record.set_type(cm::CHANGE);
    record.mutable_city()->set_id(realm.city().id());
    *record.mutable_city()->mutable_reserve() = realm.city().reserve();
}

// Null when the reserve has no entry for the type. An entry can be there with a count of 0, since
// spending units leaves it in place.
pb::unit::Unit* reserveOf(Realm& realm, std::int64_t unitTypeId) {
    for (pb::unit::Unit& unit : *realm.city().mutable_reserve()) {
        if (unit.unittypeid() == unitTypeId) {
            return &unit;
        }
    }
    return nullptr;
}

/// Checks everything first, since a refusal undoes nothing.
void spend(Realm& realm, const go::CraftReceipt& recipe, int count, proto::Update& update) {
    Price price;
    Spending items(realm);
    auto reserve = realm.city().reserve();
    for (const cm::GameObject& need : recipe.requireddata()) {
        // Widened before multiplying, so that a large order cannot overflow an int.
        const std::int64_t amount = static_cast<std::int64_t>(need.count()) * count;
        if (need.type() == cm::OT_RESOURCE) {
            price[need.spec() == kDiamondResource ? cm::DIAMOND : static_cast<cm::Resource>(need.spec())] += amount;
        } else if (need.type() == cm::OT_ITEM) {
            items.spendOfType(need.spec(), amount, cm::NOT_ENOUGH_RESOURCES);
        } else if (need.type() == cm::OT_UNIT) {
            // Units are taken from the copy, so a refusal at a later need leaves the city's
            // reserve as it was. Needs that name the same unit add up: with 10 in reserve, a need
            // of 5 leaves 5, and a further need of 6 is refused.
            auto unit = std::find_if(reserve.begin(), reserve.end(),
                                     [&](const pb::unit::Unit& each) { return each.unittypeid() == need.spec(); });
            if (unit == reserve.end() || unit->count() < amount) {
                throw Refusal{cm::NOT_ENOUGH_RESOURCES};
            }
            unit->set_count(unit->count() - static_cast<int>(amount));
        }
    }
    pay(realm, price, update);
    items.commit(update);
    // Comparing counts is enough, because the loop above alters nothing else in the copy. A recipe
    // that takes no units sends no city record.
    if (reserve.size() != realm.city().reserve().size() ||
        !std::equal(reserve.begin(), reserve.end(), realm.city().reserve().begin(),
                    [](const auto& a, const auto& b) { return a.count() == b.count(); })) {
        *realm.city().mutable_reserve() = reserve;
        reportReserve(realm, update);
    }
}

void craft(Realm& realm, const proto::CraftRun_in& request, proto::CraftRun_out& reply) {
    proto::Update& update = *reply.mutable_update();
    go::Building& altar = buildingOf(realm, request.building_id());
    const go::BuildingType& type = buildingTypeOf(realm, altar.buildingtypeid());
    // Altars craft, and so does the clan house: the rewards of its fortress window.
    if (type.function() != go::ALTAR && type.function() != go::GUILD_BUILDING) {
        throw Refusal{cm::INCORRECTDATA};
    }
    // The finish time plays no part here: a finished order blocks the altar until it is collected.
    if (std::any_of(altar.processes().begin(), altar.processes().end(), isCraft)) {
        throw Refusal{cm::BUSY};
    }
    const go::CraftReceipt& recipe = recipeOf(realm, request.receipt_id(), type.id());
    const int count = request.has_receipt_count() ? request.receipt_count() : 1;
    const std::int64_t seconds = static_cast<std::int64_t>(recipe.crafttimesec()) * count;
    // A single craft may take any time; only a larger order must fit the altar's limit. With 600
    // seconds a craft and a limit of 3600, six pass and seven, at 4200, are refused. A count below
    // 1 would turn costs into nothing or into gains.
    if (count < 1 || (count > 1 && seconds > statOf(type, altar.level(), stat::MAX_CRAFT_TIME_SEC))) {
        throw Refusal{cm::INCORRECTDATA};
    }
    spend(realm, recipe, count, update);
    Process& work = startProcess(realm, altar, PRODUCING, seconds);
    work.set_processtype(pb::process::CRAFT);
    work.set_processoutput(TO_CRAFT);
    // The recipe and count are kept here for collect, whose request names only the building and
    // the process.
    work.set_spec(recipe.id());
    work.set_value(count);
    altar.set_state(altar.state() | PRODUCING);
    report(update, cm::ADD, work);
    report(update, cm::CHANGE, altar);
}

// Adds to the first stack of the type, or starts a new stack with its own id and creation time.
void addItems(Realm& realm, std::int64_t itemTypeId, int count, proto::Update& update) {
    auto& items = *realm.user().mutable_items();
    auto found =
        std::find_if(items.begin(), items.end(), [&](const go::Item& item) { return item.itemtypeid() == itemTypeId; });
    go::Item* item = found == items.end() ? nullptr : &*found;
    if (!item) {
        item = realm.user().add_items();
        item->set_id(nextId(realm));
        item->set_itemtypeid(itemTypeId);
        item->set_createtime(realm.nowMs());
    }
    item->set_count(item->count() + count);
    go::UpdateItem& record = *update.add_items();
    record.set_type(found == items.end() ? cm::ADD : cm::CHANGE);
    *record.mutable_item() = *item;
}

// Without both coordinates it refuses before adding a building. The order then stays on the altar
// and can be collected again with a place given.
void placeBuilding(Realm& realm, std::int64_t typeId, const proto::CraftCollect_in& request, proto::Update& update) {
    if (!request.has_tox() || !request.has_toy()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    buildingTypeOf(realm, typeId);
    go::Building& building = *realm.city().add_building();
    building.set_id(nextId(realm));
    building.set_cityid(realm.city().id());
    building.set_buildingtypeid(typeId);
    building.set_x(request.tox());
    building.set_y(request.toy());
    building.set_level(1);
    building.set_state(pb::process::FREE);
    report(update, cm::ADD, building);
}

void deliver(Realm& realm, const go::CraftReceipt& recipe, int count, const proto::CraftCollect_in& request,
             proto::CraftCollect_out& reply) {
    proto::Update& update = *reply.mutable_update();
    // A recipe that yields 5, ordered 3 times, delivers 15.
    const int amount = recipe.count() * count;
    switch (recipe.type()) {
    case cm::OT_RESOURCE:
        earn(realm, recipe.spec() == kDiamondResource ? cm::DIAMOND : static_cast<cm::Resource>(recipe.spec()), amount,
             update);
        break;
    case cm::OT_ITEM:
        addItems(realm, recipe.spec(), amount, update);
        break;
    case cm::OT_UNIT: {
        pb::unit::Unit* unit = reserveOf(realm, recipe.spec());
        if (!unit) {
            unit = realm.city().add_reserve();
            unit->set_unittypeid(recipe.spec());
            unit->set_level(1);
        }
        unit->set_count(unit->count() + amount);
        reportReserve(realm, update);
        break;
    }
    case cm::OT_DROPBOX:
        // The box is opened on the spot and nothing is rolled: a resource line pays its highest
        // value for each box, so 200 at most and 3 boxes give 600. What came out is also listed in
        // the reply.
        if (const go::Drop* drop = findById(realm.world().data.drop(), recipe.spec())) {
            for (const go::DropLine& line : drop->lines()) {
                if (line.droptype() == cm::OT_RESOURCE && cm::Resource_IsValid(static_cast<int>(line.dropspec()))) {
                    earn(realm, static_cast<cm::Resource>(line.dropspec()), line.maxdropvalue() * amount, update);
                    cm::RobData& got = *reply.add_frombox();
                    got.set_type(cm::OT_RESOURCE);
                    got.set_spec(line.dropspec());
                    got.set_initvalue(line.maxdropvalue() * amount);
                }
            }
        }
        break;
    case cm::OT_BUILDING:
        for (int placed = 0; placed < amount; ++placed) {
            placeBuilding(realm, recipe.spec(), request, update);
        }
        break;
    default:
        throw Refusal{cm::INCORRECTDATA};
    }
}

void collect(Realm& realm, const proto::CraftCollect_in& request, proto::CraftCollect_out& reply) {
    go::Building& altar = buildingOf(realm, request.buildingid());
    // A copy, so the order's data stays usable through delivery and until endProcess.
    const Process work = processOf(altar, request.ftid());
    if (!isCraft(work)) {
        throw Refusal{cm::PROCESSNOTFIND};
    }
    if (work.finishtimems() > realm.nowMs()) {
        throw Refusal{cm::BUSY};
    }
    const go::CraftReceipt& recipe = recipeOf(realm, work.spec(), altar.buildingtypeid());
    // A process without a stored count is taken as one craft.
    const int count = std::max<int>(static_cast<int>(work.value()), 1);
    // Delivery comes before the order is ended because it can refuse; ending the order first would
    // lose goods already paid for.
    deliver(realm, recipe, count, request, reply);
    // Looked up afresh, as delivery may have added buildings to the city.
    go::Building& same = buildingOf(realm, request.buildingid());
    endProcess(same, work, *reply.mutable_update());
    // Clears this one bit and keeps the altar's other state bits.
    same.set_state(same.state() & ~PRODUCING);
    report(*reply.mutable_update(), cm::CHANGE, same);
}

}  // namespace

// The handlers have internal linkage, so other sources reach them only through this registration.
void addCraft(Handlers& handlers) {
    handlers.on(craft);
    handlers.on(collect);
}

}  // namespace sandbox
