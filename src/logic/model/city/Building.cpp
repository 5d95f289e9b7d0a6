/*
 * Builds a building from a record or as a preview of a type at some level, and answers whether it
 * can be upgraded or can produce. A record goes through `init` into `update`, which copies the
 * sent fields, refills the processes on a rebuild, swaps the stat modifiers and then signals the
 * change. Stats come back through `changed`, which restarts a mine's digging or hands the hall's
 * limits to the current city. The questions about upgrades weigh the building against the current
 * city's hall, its stores and the restrictions.
 */
#include "logic/model/city/Building.h"

#include <algorithm>

#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/City.h"
#include "logic/model/game/BuildingModelNew.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/model/stat/Technology.h"
#include "logic/ports/CityViews.h"
#include "logic/rules/RestrictParser.h"
#include "logic/rules/StaticData.h"

namespace {

namespace stat = pb::statvalue;

City* currentCity() {
    return Client::sharedInstance()->getCurCity();
}

// Shared with the store, not copied: a type holds all its levels, and every building of it reads the same record.
std::shared_ptr<const go::BuildingType> findType(int64_t typeId) {
    return StaticData::current().shareBuildingType(typeId);
}

}  // namespace

// The type is looked up before anything is created, so an unknown one ends in null with no
// building left behind. A preview skips `init`: it gets no id, parent or processes here.
Building* Building::create(int level, int64_t typeId) {
    std::shared_ptr<const go::BuildingType> type = findType(typeId);
    if (!type) {
        return nullptr;
    }
    auto* building = engine::create<Building>();
    building->level_ = level;
    building->setTypeID(typeId);
    building->buildingType_ = std::move(type);
    building->function_ = building->getBuildingType().function();
    building->setBuildingStatModifier(StatBuildingModifier::create(level, typeId));
    building->setLevelModifier(StatBuildingModifier::create(level, typeId));
    return building;
}

Building* Building::create(const go::Building& record, StatCompositor* parent) {
    auto* building = engine::create<Building>();
    building->init(record, parent, false);
    return building;
}

Building* Building::createGuest(const go::Building& record) {
    auto* building = engine::create<Building>();
    building->init(record, nullptr, true);
    return building;
}

// The id is set first because the informing rule at the end reads it, and that rule must follow
// `update`, which finds out `function_`.
void Building::init(const go::Building& record, StatCompositor* parent, bool guest) {
    setID(record.id());
    cityId_ = record.cityid();
    if (parent) {
        parent->addChild(this);
    }
    update(record, true);
    // `changed` has work to do for the hall and for mines alone. A visited hall stays silent,
    // since its limits would be written to the current city.
    setChangeInformingOn((getID() == kHallId && !guest) || function_ == go::MINE);
}

// A field that the record lacks keeps its value: a record with just a level leaves position, state
// and ruin as they were.
void Building::update(const go::Building& record, bool rebuild) {
    // Kept because `level_` is overwritten below. A record that repeats level 5 for a building at
    // level 5 then leaves the level modifier alone, unless the type is sent too or it is a
    // rebuild.
    const int oldLevel = level_;
    if (record.has_buildingtypeid()) {
        setTypeID(record.buildingtypeid());
        // A building rebuilt as another kind answers with the new type; one that static data lacks has none.
        if (!buildingType_ || buildingType_->id() != getTypeID()) {
            buildingType_ = findType(getTypeID());
        }
    }
    if (record.has_x()) {
        x_ = record.x();
    }
    if (record.has_y()) {
        y_ = record.y();
    }
    if (record.has_state()) {
        state_ = record.state();
    }
    if (record.has_level()) {
        level_ = record.level();
    }
    if (record.has_damagelevel()) {
        damageLevel_ = record.damagelevel();
    }
    if (record.has_ruin()) {
        ruin_ = record.ruin();
    }
    if (record.has_columnid()) {
        columnId_ = record.columnid();
    }
    if (record.has_armyid()) {
        armyId_ = record.armyid();
    }
    // Derived again on every record, so a function set through `setFunctionType` lasts only until
    // the next one.
    function_ = getBuildingType().function();

    if (rebuild) {
        availableKnowledgeIds_.clear();
        availableUnitIds_.clear();
        mclient::ProcessMapFill(processes_, record.processes());
        // The mine's start value must be in place before the stat modifier is swapped below,
        // because a changed productivity restarts the digging from it.
        for (const auto& [id, process] : processes_) {
            if (process.processtype() == pb::process::MINING) {
                takeMine(process);
            }
        }
        announceProcesses();
    }
    if (rebuild || record.has_buildingtypeid() || record.has_level() || record.has_damagelevel()) {
        setBuildingStatModifier(StatBuildingModifier::create(level_, getTypeID()));
    }
    if (rebuild || record.has_buildingtypeid() || level_ != oldLevel) {
        setLevelModifier(StatBuildingModifier::create(level_, getTypeID()));
    }
    // These are appended. Only a rebuild has emptied the lists beforehand; otherwise the sent ids
    // join those already held.
    std::ranges::copy(record.availableknowledgeids(), std::back_inserter(availableKnowledgeIds_));
    std::ranges::copy(record.availableunitids(), std::back_inserter(availableUnitIds_));

    // Emitted last, so that listeners who read the building back find its fields, processes and
    // modifiers already updated.
    changeSignal.emit();
    Game::getModel()->getBuildingModel()->buildingChangedSignal.emit(this);
}

// When both modifiers stand for the same step, nothing is replaced and a mine is not restarted for
// nothing.
void Building::setBuildingStatModifier(StatModifier* modifier) {
    if (isSameStep(statModifier_, modifier)) {
        return;
    }
    // Listeners hear the new stats once, and not the gap between the two levels.
    const bool informing = isChangeInformingOn();
    setChangeInformingOn(false);
    replaceStat(statModifier_, modifier);
    setChangeInformingOn(informing);
}

void Building::changed(StatName name, double value) {
    if (function_ == go::MINE && name == stat::PRODUCTIVITY) {
        updateProductivityProcess();
    }
    // Any building but the hall is given the empty city and stops at the next check, so the limits
    // below come from the hall alone.
    City* city = getID() == kHallId ? currentCity() : City::emptyCity;
    if (city == City::emptyCity) {
        return;
    }
    // Stats are fractional, while the city takes whole numbers: 1500.75 is passed on as 1500.
    const auto amount = truncatedTo<int64_t>(value);
    const auto count = truncatedTo<int>(value);
    switch (name) {
    case stat::ORE_CAPACITY:
        return city->getInformer()->onMaxResAmountChange(cm::ORE, amount);
    case stat::GOLD_CAPACITY:
        return city->getInformer()->onMaxResAmountChange(cm::GOLD, amount);
    case stat::WOOD_CAPACITY:
        return city->getInformer()->onMaxResAmountChange(cm::WOOD, amount);
    case stat::WORKER_COUNT:
        return city->setWorkerCount(count);
    case stat::MAX_ATTACK:
        return city->setMaxAttackArmy(count);
    case stat::MAX_TOWERS:
        return city->setMaxGarrison(count);
    case stat::MAX_ATTACK_EXP:
        return city->setMaxAttackArmyExp(count);
    case stat::QUESTS_PER_DAY:
        return Client::sharedInstance()->getDailyQuest()->addNotice();
    default:
        return;
    }
}

// Does nothing for another building's id, so it can be offered to buildings that the change does
// not concern.
void Building::setBuildingID(int fakeId, int realId) {
    if (getID() != fakeId) {
        return;
    }
    setID(realId);
    if (view_) {
        CityViews::get().setID(view_, realId);
    }
}

// Asks the current static data and not the shared type that the building holds. At level 4 it
// looks for the step of level 5; an unknown type has no next level.
bool Building::isExistsNextLevel() const {
    const go::BuildingType* type = StaticData::find(StaticData::current().getBuildingTypes(), getTypeID());
    return type && findLevelStep(*type, level_ + 1);
}

// The flag is cleared as the answer is renewed. Whoever changes something that `isUpgradePossible`
// reads must set it again, or the old answer stays.
bool Building::canUpgrade() {
    if (std::exchange(canUpgradeDirty_, false)) {
        canUpgrade_ = isUpgradePossible();
    }
    return canUpgrade_;
}

// The hall is checked first since its level is read further down; a city without one allows no
// upgrade. Unlike `canUpgradeMin`, this also looks at the building's own state and at the price.
bool Building::isUpgradePossible() const {
    const Building* hall = currentCity()->getHall();
    if (!hall || !getBuildingType().upgradable() || function_ == go::STONESANDFOREST || isBusy(state_) ||
        !isExistsNextLevel() || !currentCity()->canStoreUpgradePrice(*this)) {
        return false;
    }
    // A building level with the hall has to wait for it: with both at 5 the answer is no, while a
    // building at 4 passes on to the restrictions. The town hall itself is exempt, as is a
    // building with the diamond price stat.
    if (level_ == hall->level_ && function_ != go::TOWNHALL && !checkStat(stat::UPGRADE_PRICE_DIAMOND)) {
        return false;
    }
    return !isUpgradeRestricted();
}

// The comparison is strict, so the current city's own hall gets false here.
bool Building::canUpgradeMin() const {
    const Building* hall = currentCity()->getHall();
    return hall && isExistsNextLevel() && level_ < hall->level_ && !isUpgradeRestricted();
}

// The level passed is the present one, not the one aimed at. The reason is dropped, as callers
// need just the verdict.
bool Building::isUpgradeRestricted() const {
    std::string reason;
    return RestrictParser::restrictForId(reason, getTypeID(), proto::CBUpgrade, level_);
}

bool Building::canProduce() {
    if (std::exchange(canProduceDirty_, false)) {
        canProduce_ = isProductionPossible();
    }
    return canProduce_;
}

bool Building::isProductionPossible() {
    // One process that yields units, technologies or crafts blocks further production. Processes
    // with another output do not count.
    for (const auto& [id, process] : processes_) {
        const auto output = process.processoutput();
        if (output == pb::process::TO_UNIT || output == pb::process::TO_TECHNOLOGY || output == pb::process::TO_CRAFT) {
            return false;
        }
    }
    // An altar or a barrack needs no more than the absence of such a process, and other kinds
    // produce nothing. An academy must also have something left to research.
    if (function_ != go::ACADEMY) {
        return function_ == go::ALTAR || function_ == go::BARRAK;
    }
    // One technology of the type's list that can be upgraded is enough. Ids that the country does
    // not know are passed over, and an empty list gives false.
    return std::ranges::any_of(getBuildingType().knowledgetypeids(), [&](int64_t typeId) {
        mclient::Technology* technology = Client::sharedInstance()->getCountry()->TechByID(typeId);
        return technology && technology->canUpgrade(this);
    });
}

std::vector<Building::InfoUpgradePriceReceipt> Building::getInfoUpgradePriceReceipt(int64_t receiptId) {
    const StaticData& data = StaticData::current();
    const go::CraftReceipt* receipt = StaticData::find(data.getPriceReceiptsMap(), receiptId);
    if (!receipt) {
        return {};
    }
    std::vector<InfoUpgradePriceReceipt> lines;
    // Every requirement gets its line, even when its type or id is unknown; the counts then stay 0
    // and the picture empty. If 3 of an item are required and 1 is held, the line says needed 3,
    // held 1.
    for (const cm::GameObject& object : receipt->requireddata()) {
        InfoUpgradePriceReceipt& line = lines.emplace_back();
        line.spec = object.spec();
        line.type = object.type();
        if (line.type == cm::OT_RESOURCE) {
            line.countNeeded = object.count();
            line.countHeld =
                static_cast<int32_t>(currentCity()->getCurrentAmount(line.type, static_cast<cm::Resource>(line.spec)));
        } else if (line.type == cm::OT_ITEM) {
            if (const auto* item = StaticData::find(data.getItemTypeMap(), line.spec)) {
                line.countNeeded = object.count();
                line.picture = item->baseresourcename() + ".png";
                line.countHeld = Client::sharedInstance()->getInventory()->getCountOfType(line.spec);
            }
        } else if (line.type == cm::OT_UNIT) {
            if (const auto* unit = StaticData::find(data.getUnitTypes(), line.spec)) {
                const mclient::Unit* stack = currentCity()->UnitByID(line.spec);
                line.countNeeded = object.count();
                line.picture = unit->baseresourcename() + ".png";
                // The city may have no stack of a unit that static data knows, which counts as
                // none held.
                line.countHeld = stack ? stack->getCount() : 0;
            }
        }
    }
    return lines;
}
