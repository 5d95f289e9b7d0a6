/*
 * Turns confirmed army orders and changes to generals into analytics events. Both army entry
 * points go through one builder, which differs for them in the order, place and name texts. The
 * check of generals compares an incoming list with the entities still held by the general model,
 * so its result depends on being run before that model is updated. Events are sent at once and
 * nothing is kept between calls.
 */
#include "logic/analytics/ArmyTracking.h"

#include "logic/analytics/EventParts.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/GeneralModel.h"

using pb::general::GeneralEntity;

namespace {

constexpr int64_t kSecondsPerHour = 3600;

template <class Numbers>
std::string listText(const Numbers& numbers) {
    return StringUtils::join(numbers, ",");
}

std::shared_ptr<GeneralEntity> findGeneral(int64_t id) {
    return Client::sharedInstance()->getModelsFacade()->getGeneralModel()->findDynamicDataGeneral(id);
}

void trackArmy(const pb::army::Army& army, int64_t hours, const char* order, const char* place, const char* name) {
    // One entry per unit message, not per distinct type: two units of type 5 and one of type 8
    // give "5,5,8".
    std::vector<int64_t> unitTypes;
    for (const pb::army::Column& column : army.columns()) {
        for (const pb::unit::Unit& unit : column.unit()) {
            unitTypes.push_back(unit.unittypeid());
        }
    }
    const auto event = std::make_shared<UpsightEvent>()->setSt1("army")->setSt2(order)->setSt3(place)->setName(name);
    // The caller passes hours but the event carries seconds, so 8 hours become "28800".
    event->addData("units", listText(unitTypes))->addData("time", std::to_string(hours * kSecondsPerHour));
    // An army without a general, or with one the model does not know, is still reported, just
    // without the three general fields.
    if (const auto general = army.has_generalid() ? findGeneral(army.generalid()) : nullptr) {
        event->addData("general_id", std::to_string(general->id()))
            ->addData("general_level", std::to_string(general->level()))
            ->addData("general_perks", listText(general->perks_ids()));
    }
    event->sendEvent();
}

void trackGeneralRecoverySpeedUp(const GeneralEntity& general) {
    std::make_shared<UpsightEvent>()
        ->setSt3("speedup_general_restore")
        ->addData("source", std::to_string(general.id()))
        ->addData("subsource", std::to_string(general.level()))
        ->addData("subject", listText(general.perks_ids()))
        ->sendEvent();
}

void trackGeneralPerksChange(const GeneralEntity& before, const GeneralEntity& after) {
    std::make_shared<UpsightEvent>()
        ->setSt1("army_general")
        ->setSt2("perks")
        ->setSt3(std::to_string(after.id()))
        ->setName("change")
        ->setValue(1)
        ->addData("general_level_old", std::to_string(before.level()))
        ->addData("general_perks_old", listText(before.perks_ids()))
        ->addData("general_perks", listText(after.perks_ids()))
        ->sendEvent();
}

}  // namespace

void trackArmyDefence(const pb::army::Army& army, int64_t hours) {
    trackArmy(army, hours, "defence", "castle", "set");
}

void trackArmyAttack(const pb::army::Army& army, int64_t hours) {
    trackArmy(army, hours, "attack", eventParts::targetName(army.targetdata().targettype()), "sent");
}

void checkGeneralsChange(const google::protobuf::RepeatedPtrField<GeneralEntity>& generals) {
    for (const GeneralEntity& after : generals) {
        // The model supplies the older state. A general it does not hold yet has nothing to be
        // compared with and is skipped.
        const auto before = findGeneral(after.id());
        if (!before) {
            continue;
        }
        // A cooldown going from 5000 to 0 counts as an ended recovery; one going from 5000 to 4000
        // does not.
        if (before->cooldown_till() > 0 && after.cooldown_till() == 0) {
            trackGeneralRecoverySpeedUp(after);
        }
        // The joined ids are compared as text, so order matters: "3,7" and "7,3" count as a
        // change. This test is independent of the cooldown one, and one general can cause both
        // events.
        if (listText(before->perks_ids()) != listText(after.perks_ids())) {
            trackGeneralPerksChange(*before, after);
        }
    }
}
