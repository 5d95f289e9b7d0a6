/*
 * Applies records to a city and works out its resources as the amounts of the last commit plus
 * what the buildings have produced since. Full and incremental updates share `updateCityCommon`
 * and differ in whether the accounts replace the amounts or add to them. A rebuild fills a new
 * city in a fixed order: armies, buildings, amounts, camps. Accounts are applied after a commit,
 * so that production up to now is settled under the old amounts.
 */
#include "logic/model/city/City.h"

#include <algorithm>

#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/StoredResource.h"
#include "logic/ports/CityViews.h"
#include "logic/ports/Walkers.h"

namespace {

constexpr int64_t kMsPerHour = 3'600'000;

// The destructor doesn't run at exit, so `emptyCity` stays usable while other statics are being
// destroyed.
[[clang::no_destroy]] City missingCity;

}  // namespace

City* const City::emptyCity = &missingCity;

City* City::create(const go::City& record) {
    auto* city = engine::create<City>();
    city->updateCity(record, true);
    return city;
}

void City::updateCity(const go::City& record, bool rebuild) {
    updateCityCommon(record, rebuild);
    // A rebuild has already taken the accounts in `rebuildFrom`.
    if (!rebuild) {
        updateResources(record.accounts());
    }
}

void City::updateCityIncremental(const go::City& record) {
    updateCityCommon(record, false);
    updateResourcesIncremental(record.accounts());
}

// Scalar fields that the record lacks keep their values. The id and the type come first because
// later steps read them: `updateDefenceArmy` hands the id to the army, and `findDefencePost` looks
// up the defence points of the type.
void City::updateCityCommon(const go::City& record, bool rebuild) {
    if (record.has_id()) {
        setID(record.id());
    }
    if (record.has_citytypeid()) {
        setTypeID(record.citytypeid());
    }
    if (record.has_colldowntill()) {
        cooldownTill_ = record.colldowntill();
    }
    if (record.has_x()) {
        x_ = record.x();
    }
    if (record.has_y()) {
        y_ = record.y();
    }
    if (record.has_ownerid()) {
        ownerId_ = record.ownerid();
    }
    if (record.has_title()) {
        title_ = record.title();
    }
    if (record.has_warehouse()) {
        warehouse_ = record.warehouse();
    }
    updateReserve(record.reserve());
    // During a rebuild the defence army doesn't exist yet; `rebuildArmies` creates it and reads
    // the same record.
    if (!rebuild && record.has_defencearmy()) {
        if (mclient::Army* army = getArmyById(record.defencearmy().id())) {
            updateDefenceArmy(*army, record.defencearmy());
        } else {
            LOG_FATAL("[DEFENCE ARMY] Defence army change error");
        }
    }
    // Merges by type: shields that the record doesn't name keep their times.
    for (const auto& shield : record.shieldcooldowndata().items()) {
        shieldCooldowns_[shield.shieldtypeid()] = shield.cooldowntill();
    }
    if (rebuild) {
        rebuildFrom(record);
    }
    if (!record.walkers().empty()) {
        updateWalker(record.walkers());
    }
    if (!record.thief3tabdata().empty()) {
        Client::sharedInstance()->setTabData(record.thief3tabdata());
    }
}

void City::rebuildFrom(const go::City& record) {
    // The armies come before the buildings, because walls and cannons hang under the defence army.
    // Without it `findDefencePost` finds no post and they would stay with the city.
    rebuildArmies(record);

    usedWorkers_ = 0;
    batch([&] {
        for (const go::Building& entry : record.building()) {
            Building* building = Building::create(entry, nullptr);
            addChild(building);
            for (const auto& [id, process] : building->getProcesses()) {
                building->setPushNotificationForBuildingProcess(process);
                // Each busy process takes one worker; an idle one passes 0, which changes and
                // announces nothing.
                changeWorkerUsing(Building::isBusy(process.buildingstate()));
            }
        }
    });

    // Matters here for the commit time, as the amounts are cleared next. Were the time still 0,
    // `getCurrentAmount` would add no production to the new amounts.
    commitCurrentResourcesAmounts();
    resources_.clear();
    for (const cm::Account& account : record.accounts()) {
        resources_[account.resource()] = account.count();
    }
    rebuildCamps(record);
    for (const auto& [resource, amount] : resources_) {
        informer_.onResAmountChange(resource, amount);
    }
}

void City::updateWalker(const Records<pb::walker::Walker>& walkers) {
    Walkers::get().setWalkers(walkers);
    informer_.onAnimationUpdate();
}

void City::setCityView(engine::Ref<CityView> view) {
    view_ = std::move(view);
    // Gives a new view the current time at once. With a null view just the camp counters are
    // updated.
    updateServerTime(ProcessCenter::now());
}

void City::updateServerTime(int64_t serverTimeMs) {
    if (view_) {
        CityViews::get().updateByServerTime(view_, serverTimeMs);
    }
    updateCampCounters(serverTimeMs);
}

double City::getHallStat(StatName name) const {
    const Building* hall = getHall();
    return hall ? hall->getStat(name) : 0;
}

int64_t City::getResourceCapacity(cm::Resource resource) const {
    if (const StoredResource* stored = StoredResource::find(resource)) {
        return truncatedTo<int64_t>(getHallStat(stored->capacity));
    }
    // A resource that isn't stored has a capacity of 0, so `getCurrentAmount` gives at most 0 for
    // it.
    return resource == cm::magic_stone && getHall() ? kUnlimited : 0;
}

bool City::canStoreUpgradePrice(const StatCompositor& object) const {
    // A price equal to the capacity fits. Without a hall the capacities are 0, so a price above 0
    // doesn't.
    return std::ranges::none_of(kStoredResources, [&](const StoredResource& stored) {
        return object.getStat(stored.upgradePrice) > getHallStat(stored.capacity);
    });
}

// Computes the amount without storing it. Each matching process adds its building's productivity
// per hour for the time since the commit: 1200 over 900,000 ms adds 1200 * 900,000 / 3,600,000 =
// 300.
int64_t City::getCurrentAmount(cm::ObjectType type, cm::Resource resource) const {
    if (type != cm::OT_RESOURCE) {
        return 0;
    }
    const auto stored = resources_.find(resource);
    int64_t amount = stored == resources_.end() ? 0 : stored->second;

    const int64_t elapsed = commitTime_ == 0 ? 0 : saturatedDifference(ProcessCenter::now(), commitTime_);
    for (const Building* building : buildings_) {
        if (building->getFunctionType() != go::RESOURCE_PRODUCTION) {
            continue;
        }
        for (const auto& [id, process] : building->getProcesses()) {
            if (process.processtype() == pb::process::RESOURCE_PRODUCTING && process.spec() == resource) {
                const int64_t productivity = truncatedTo<int64_t>(building->getStat(pb::statvalue::PRODUCTIVITY));
                amount = saturatedSum(amount, saturatedProduct(productivity, elapsed) / kMsPerHour);
            }
        }
    }
    const int64_t capacity = getResourceCapacity(resource);
    // `kUnlimited` is -1, so taking the minimum with it would turn the amount into -1.
    return capacity == kUnlimited ? amount : std::min(amount, capacity);
}

void City::commitCurrentResourcesAmounts() {
    // A second call at the same time, or a clock that went back, changes nothing, so no production
    // is counted twice.
    if (const int64_t now = ProcessCenter::now(); commitTime_ < now) {
        for (auto& [resource, amount] : resources_) {
            amount = getCurrentAmount(cm::OT_RESOURCE, resource);
        }
        // Set after the loop, since `getCurrentAmount` measures from the old time; set earlier,
        // the production would be lost.
        commitTime_ = now;
    }
}

void City::updateResources(const Records<cm::Account>& accounts) {
    applyAccounts(accounts, false);
}

void City::updateResourcesIncremental(const Records<cm::Account>& accounts) {
    applyAccounts(accounts, true);
}

void City::applyAccounts(const Records<cm::Account>& accounts, bool incremental) {
    // With 500 stored and 40 produced since, an incremental account of -100 leaves 440.
    commitCurrentResourcesAmounts();
    for (const cm::Account& account : accounts) {
        // The known resources are those that the rebuild brought; an account can't add a new one.
        const auto stored = resources_.find(account.resource());
        if (stored == resources_.end()) {
            LOG_ERROR("Unexpected resource enumerator");
            continue;
        }
        const int64_t amount = account.count() + (incremental ? stored->second : 0);
        // Compares with the committed amount, so listeners hear of a change by the account, not of
        // the production that the commit added.
        if (std::exchange(stored->second, amount) != amount) {
            informer_.onResAmountChange(account.resource(), amount);
        }
    }
}
