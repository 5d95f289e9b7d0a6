/*
 * Manages the player's generals: hiring them for diamonds, healing them, changing their perks with
 * runes and raising their levels. The work is done on one list in the player's data, and after a
 * change that list is pushed whole, so the client replaces what it had instead of merging single
 * entries. Paid hires and grants meet in hire, which neither checks nor charges, so its callers
 * must. The tick ends recoveries that are over and catches up levels for which the experience is
 * already there.
 */
#include "sandbox/features/Tavern.h"

#include <algorithm>
#include <cmath>

#include "general_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Items.h"

namespace sandbox {
namespace {

using pb::general::GeneralDescription;
using pb::general::GeneralEntity;

const pb::general::GeneralsData& generalsData(Realm& realm) {
    return realm.world().data.generalsdata();
}

const GeneralDescription& descriptionOf(Realm& realm, std::int64_t generalId) {
    const GeneralDescription* description = findById(generalsData(realm).descriptions(), generalId);
    if (!description) {
        throw Refusal{cm::INCORRECTDATA};
    }
    return *description;
}

// Null means that the player does not hold him, and each caller decides whether that is a refusal.
GeneralEntity* generalOf(Realm& realm, std::int64_t generalId) {
    return findById(*realm.player().mutable_generals(), generalId);
}

bool isSoldInBank(Realm& realm, std::int64_t generalId) {
    const auto& lots = realm.world().data.bankdata();
    return std::any_of(lots.begin(), lots.end(), [&](const pb::bankdata::BankData& lot) {
        return lot.linked().type() == cm::OT_GENERAL && lot.linked().spec() == generalId;
    });
}

/// The perks of a group, in the order of the static data.
std::vector<std::int64_t> perksOfGroup(Realm& realm, std::int64_t groupId) {
    std::vector<std::int64_t> perks;
    for (const go::GroupLink& link : realm.world().data.grouplinks()) {
        if (link.groupid() == groupId && link.objecttype() == cm::OT_PERK) {
            perks.push_back(link.spec());
        }
    }
    return perks;
}

/// What a newly hired general knows: the first perk of each slot that his level opens.
std::vector<std::int64_t> startingPerks(Realm& realm, const GeneralDescription& description, int level) {
    std::vector<std::int64_t> perks;
    for (const pb::general::Slot& slot : description.slots()) {
        // Stopping at the first slot above his level relies on the slots being listed by rising
        // level.
        if (slot.general_level() > level) {
            break;
        }
        // A slot for which no perk is found still gets a 0, because a perk belongs to its slot by
        // position: leaving it out would shift the later perks.
        std::int64_t perk = 0;
        if (const auto* found = findById(generalsData(realm).slot_descriptions(), slot.id())) {
            for (const std::int64_t group : found->groups_ids()) {
                if (const auto inGroup = perksOfGroup(realm, group); !inGroup.empty()) {
                    perk = inGroup.front();
                    break;
                }
            }
        }
        perks.push_back(perk);
    }
    return perks;
}

/// The diamonds of the next hire, as the client reckons them.
int hirePrice(Realm& realm) {
    const pb::general::GeneralsVariables& variables = generalsData(realm).variables();
    const auto& owned = realm.player().generals();
    // Only regular generals raise the price; the other types, and those without a description, are
    // not counted.
    const auto regular = std::count_if(owned.begin(), owned.end(), [&](const GeneralEntity& general) {
        const GeneralDescription* description = findById(generalsData(realm).descriptions(), general.id());
        return description && description->type() == pb::general::GENERAL_TYPE_REGULAR;
    });
    // The quotient is a logarithm to base y. Were x 100, y 2 and z 1, three regular generals would
    // give 100 * log2(4) = 200. With none held the logarithm is 0, and so is the price for a
    // positive z.
    const double base =
        variables.price_mod_x() * std::log(static_cast<double>(regular) + 1) / std::log(variables.price_mod_y());
    const double price = std::pow(base, variables.price_mod_z());
    // The price is rounded to tens, and a result that is no finite number, as from a y of 1,
    // becomes 0.
    return std::isfinite(price) ? static_cast<int>(std::llround(std::round(price / 10) * 10)) : 0;
}

/// The experience that a level takes, as the client reckons it: the same curve, rounded to hundreds.
std::int64_t experienceOfLevel(const GeneralDescription& description, const pb::general::GeneralsVariables& variables,
                               int level, int atLevel) {
    // The curve's factor is the general's own stat, read up to his present level.
    std::int64_t factor = 1;
    // The last step that names the stat wins, and a step without it keeps the earlier factor. The
    // steps must be in rising order for the stop at `atLevel` to hold.
    for (const pb::statvalue::LevelStep& step : description.level_steps()) {
        for (const pb::statvalue::StatValue& stat : step.stats()) {
            if (stat.statname() == pb::statvalue::GENERAL_EXP_MOD_Q) {
                // A zero divider gives a factor of 0, hence a mark of 0, at which raiseLevel
                // stops.
                factor = stat.valuedivider() == 0 ? 0 : stat.value() / stat.valuedivider();
                break;
            }
        }
        if (step.level() == atLevel) {
            break;
        }
    }
    // The curve is read one above the level asked for. Were the factor 10, a 100, b 0 and d 1,
    // level 2 would take 1000 * ln 3, about 1099, rounded to 1100.
    const double next = level + 1.0;
    const double curve = static_cast<double>(factor) * variables.level_exp_mod_a() /
                         (1 + variables.level_exp_mod_b() * std::exp(variables.level_exp_mod_c() * next)) *
                         std::pow(std::log(next), variables.level_exp_mod_d());
    return std::isfinite(curve) ? std::llround(std::round(curve / 100) * 100) : 0;
}

/// A general rises while his experience reaches what his next level takes, up to his last level. The slots that a
/// level opens stay empty until a rune teaches them. Whether he rose.
bool raiseLevel(Realm& realm, GeneralEntity& general) {
    const GeneralDescription* description = findById(generalsData(realm).descriptions(), general.id());
    if (!description || description->level_steps().empty()) {
        return false;
    }
    // The last step is taken as the highest level, which again needs the steps in rising order.
    const int last = description->level_steps(description->level_steps_size() - 1).level();
    bool rose = false;
    // One gain may pass several marks, hence the loop. Experience is compared but never spent, so
    // each mark is a total since the hire, not a distance from the level before.
    while (general.level() < last) {
        const std::int64_t mark =
            experienceOfLevel(*description, generalsData(realm).variables(), general.level() + 1, general.level());
        // A mark of 0 or less ends the rise; otherwise he would climb through such levels for
        // nothing.
        if (mark <= 0 || general.experience() < mark) {
            break;
        }
        general.set_level(general.level() + 1);
        rose = true;
    }
    return rose;
}

void pushGenerals(Realm& realm) {
    proto::GeneralsInfo_ntfc_task task;
    task.set_userid(realm.user().id());
    *task.mutable_generals() = realm.player().generals();
    realm.push(proto::GeneralsInfo_ntfc, task);
}

void hire(Realm& realm, std::int64_t generalId) {
    // The description is looked up before anything is added, so an unknown id is refused with the
    // list untouched.
    const GeneralDescription& description = descriptionOf(realm, generalId);
    GeneralEntity& general = *realm.player().add_generals();
    general.set_id(generalId);
    general.set_level(1);
    general.set_experience(0);
    for (const std::int64_t perk : startingPerks(realm, description, 1)) {
        general.add_perks_ids(perk);
    }
    pushGenerals(realm);
}

/// Any general of the tavern but those who are disabled, held already or sold only in the bank.
void hireGeneral(Realm& realm, const proto::HireGeneral_in& request, proto::HireGeneral_out& reply) {
    const GeneralDescription& description = descriptionOf(realm, request.general_id());
    if (generalOf(realm, request.general_id())) {
        throw Refusal{cm::GENERAL_ALREADY_HIRED};
    }
    if (description.disabled() || isSoldInBank(realm, request.general_id())) {
        throw Refusal{cm::INCORRECTDATA};
    }
    const int price = hirePrice(realm);
    // The client must name exactly the price reckoned here, so a stale one, from before another
    // regular general was hired, is refused when the price has moved since.
    if (request.diamonds() != price) {
        throw Refusal{cm::INCORRECTDATA};
    }
    // Paying comes before hiring, so a payment that throws leaves no general behind.
    pay(realm, {{cm::DIAMOND, price}}, *reply.mutable_update());
    hire(realm, request.general_id());
}

/// A general whose recovery is over is well again; one whose stored experience is past his mark has risen.
void recoverGenerals(Realm& realm) {
    bool changed = false;
    for (GeneralEntity& general : *realm.player().mutable_generals()) {
        // Without a stored end of recovery a dead general stays dead here.
        if (general.is_dead() && general.has_cooldown_till() && general.cooldown_till() <= realm.nowMs()) {
            general.set_is_dead(false);
            changed = true;
        }
        // raiseLevel stands first so that it runs for each general; after the `||` it would be
        // skipped once something had changed.
        changed = raiseLevel(realm, general) || changed;
    }
    if (changed) {
        pushGenerals(realm);
    }
}

// The perk is reached from the rune through its item type and that type's command, whose parameter
// holds the id as text. A break anywhere in this chain refuses the request.
std::int64_t perkOfRune(Realm& realm, const go::Item& rune) {
    const go::ItemType* type = findById(realm.world().data.itemtypes(), rune.itemtypeid());
    const go::ItemCommand* command =
        type ? findById(realm.world().data.itemcommands(), type->itemcommandid()) : nullptr;
    if (command) {
        for (const go::ItemCommandParam& param : command->params()) {
            if (param.key() == go::ICK_PERK_ID) {
                return std::stoll(param.value());
            }
        }
    }
    throw Refusal{cm::INCORRECTDATA};
}

}  // namespace

void changePerk(Realm& realm, const proto::ItemsUse_in& request, proto::Update& update) {
    GeneralEntity* general = generalOf(realm, request.general_id());
    const go::Item* rune = request.items_size() == 1 ? findById(realm.user().items(), request.items(0)) : nullptr;
    if (!general || !rune || general->is_dead()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    const auto& slots = descriptionOf(realm, general->id()).slots();
    const std::int64_t index = request.slot_index();
    // The presence of the index is asked for as well, since 0 is a real slot and a missing index
    // would read as the first one.
    if (!request.has_slot_index() || index < 0 || index >= slots.size() ||
        slots.Get(static_cast<int>(index)).general_level() > general->level()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    // The perk is read before the rune is spent, as `rune` points into the player's own items.
    const std::int64_t perk = perkOfRune(realm, *rune);
    const auto* slot = findById(generalsData(realm).slot_descriptions(), slots.Get(static_cast<int>(index)).id());
    const auto* perkDescription = findById(generalsData(realm).perk_descriptions(), perk);
    // A perk already in this very slot is refused, so no rune is spent on a change that changes
    // nothing.
    const bool held = index < general->perks_ids_size() && general->perks_ids(static_cast<int>(index)) == perk;
    if (!slot || !perkDescription || perkDescription->slottype() != slot->slot_type() || held) {
        throw Refusal{cm::INCORRECTDATA};
    }
    spendItem(realm, request.items(0), go::ICI_CHANGE_PERK, update);
    // The list may be shorter than the slots his level has opened: with one perk held and index 2,
    // two zeros are added, and the last of them is then overwritten.
    while (general->perks_ids_size() <= index) {
        general->add_perks_ids(0);
    }
    general->set_perks_ids(static_cast<int>(index), perk);
    pushGenerals(realm);
}

void speedUpRecovery(Realm& realm, const proto::ItemsUse_in& request, proto::Update& update) {
    GeneralEntity* general = generalOf(realm, request.spec());
    // This way out is paid in diamonds alone, so a request that brings items is refused, as is one
    // whose recovery is already over.
    if (!general || !request.items().empty() || !general->has_cooldown_till() ||
        general->cooldown_till() <= realm.nowMs()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    const pb::general::GeneralsVariables& variables = generalsData(realm).variables();
    const double remainingSec = static_cast<double>(general->cooldown_till() - realm.nowMs()) / 1000;
    // With 90 seconds left, a k of 2 and a b of 1, the cost is 90 * 2 / 60 + 1 = 4; fractions are
    // rounded up.
    const auto cost = static_cast<std::int64_t>(
        std::ceil(remainingSec * variables.heal_speed_mod_k() / 60 + variables.heal_speed_mod_b()));
    if (request.diamonds() < cost) {
        throw Refusal{cm::LOWDIAMONDS};
    }
    // What is taken is the offer itself, which may lie above the cost but not below it.
    pay(realm, {{cm::DIAMOND, request.diamonds()}}, update);
    general->set_is_dead(false);
    // Ending the recovery now, instead of leaving its old end, makes a second request fail the
    // check above.
    general->set_cooldown_till(realm.nowMs());
    pushGenerals(realm);
}

// A general already held keeps his level, experience and perks, so granting him twice changes
// nothing.
void grantGeneral(Realm& realm, std::int64_t generalId) {
    if (!generalOf(realm, generalId)) {
        hire(realm, generalId);
    }
}

void gainExperience(Realm& realm, std::int64_t generalId, std::int64_t experience) {
    GeneralEntity* general = findById(*realm.player().mutable_generals(), generalId);
    if (!general || experience <= 0) {
        return;
    }
    general->set_experience(general->experience() + experience);
    // The result is not needed, as the list is pushed below whether he rose or not. At his last
    // level the experience still goes on growing.
    raiseLevel(realm, *general);
    // An army carries its general's experience, which the army centre shows on its row.
    for (pb::army::Army& army : *realm.city().mutable_attackarmies()) {
        if (army.generalid() == generalId) {
            army.set_generalexp(general->experience());
        }
    }
    pushGenerals(realm);
}

void addTavern(Handlers& handlers) {
    handlers.on(hireGeneral);
    // Without this tick a general whose recovery ran out would stay dead until speedUpRecovery,
    // which by then refuses him.
    handlers.onTick(recoverGenerals);
}

}  // namespace sandbox
