/*
 * Reads the game's global constants by protobuf field number and derives times and diamond prices
 * from them. The getGlobal...ByKey methods go through lookUp, which lets active buffs override the
 * base record, so the same key can give another value as buffs come and go. March times and
 * exchange rates are built on those getters. The diamond prices of buildings, technologies and
 * bills all come down to getShortagePrice, which charges for what the city lacks.
 */
#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "logic/core/Numbers.h"
#include "logic/model/Bill.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/city/StoredResource.h"
#include "logic/model/stat/Bufs.h"
#include "logic/rules/StaticData.h"

namespace {

using google::protobuf::FieldDescriptor;
using pb::constants::GlobalConstants;

constexpr int64_t kMsPerSecond = 1000;

// Holds field numbers, not values: the rates are looked up at each use, so buff overrides apply to
// them too.
struct ExchangeRate {
    cm::Resource resource;
    int factorKey;
    int exponentKey;
};

constexpr ExchangeRate kExchangeRates[] = {
    {cm::ORE, GlobalConstants::kExchangeOreRateAFieldNumber, GlobalConstants::kExchangeOreRateBFieldNumber},
    {cm::GOLD, GlobalConstants::kExchangeGoldRateAFieldNumber, GlobalConstants::kExchangeGoldRateBFieldNumber},
    {cm::WOOD, GlobalConstants::kExchangeWoodRateAFieldNumber, GlobalConstants::kExchangeWoodRateBFieldNumber},
};

// Returning nullopt_t lets each reader, whatever its value type, log and give up in one statement.
std::nullopt_t unsupported(const FieldDescriptor* field) {
    engine::trace("Field:%s unsupported type", field->name().c_str());
    return std::nullopt;
}

// A double is accepted but logged, and its fraction is dropped: 2.9 reads as 2.
std::optional<int64_t> readInt(const GlobalConstants& record, const FieldDescriptor* field) {
    switch (field->type()) {
    case FieldDescriptor::TYPE_INT32:
        return record.GetReflection()->GetInt32(record, field);
    case FieldDescriptor::TYPE_INT64:
        return record.GetReflection()->GetInt64(record, field);
    case FieldDescriptor::TYPE_DOUBLE:
        engine::trace("Field:%s is not int (double) - check function", field->name().c_str());
        return truncatedTo<int64_t>(record.GetReflection()->GetDouble(record, field));
    default:
        return unsupported(field);
    }
}

std::optional<double> readDouble(const GlobalConstants& record, const FieldDescriptor* field) {
    switch (field->type()) {
    case FieldDescriptor::TYPE_DOUBLE:
        return record.GetReflection()->GetDouble(record, field);
    case FieldDescriptor::TYPE_INT32:
    case FieldDescriptor::TYPE_INT64:
        engine::trace("Field:%s is not double (int or int64) - check function", field->name().c_str());
        // Dereferencing is sound because the two case labels above are types for which readInt
        // always returns a value.
        return static_cast<double>(*readInt(record, field));
    default:
        return unsupported(field);
    }
}

std::optional<std::string> readString(const GlobalConstants& record, const FieldDescriptor* field) {
    if (field->type() != FieldDescriptor::TYPE_STRING) {
        return unsupported(field);
    }
    return record.GetReflection()->GetString(record, field);
}

bool isSet(const GlobalConstants& record, const FieldDescriptor* field) {
    // The repeated test must come first: protobuf reflection does not allow HasField on a repeated
    // field.
    return !field->is_repeated() && record.GetReflection()->HasField(record, field);
}

/// The constant from the first active buff that sets it to something readable, else from `base`; nothing when unset.
template <class Value>
std::optional<Value> lookUp(const GlobalConstants& base, int key,
                            std::optional<Value> (*read)(const GlobalConstants&, const FieldDescriptor*)) {
    const FieldDescriptor* field = GlobalConstants::descriptor()->FindFieldByNumber(key);
    // A key that is no field of GlobalConstants ends here, before reflection is asked about a null
    // field.
    if (field == nullptr) {
        return std::nullopt;
    }
    // There are no buffs yet while the client is making its models.
    if (const Bufs* bufs = Client::sharedInstance()->getBufs()) {
        for (const mclient::BufModel* buf : bufs->getActiveBufs()) {
            const GlobalConstants& overrides = buf->getGlobalConstants();
            // A buff that sets the field to a type the reader cannot handle counts as not setting
            // it, and the search goes on to the next buff.
            if (auto value = isSet(overrides, field) ? read(overrides, field) : std::nullopt) {
                return value;
            }
        }
    }
    if (!isSet(base, field)) {
        return std::nullopt;
    }
    // A base field that is set but unreadable gives zero or an empty string rather than nothing,
    // so callers can still tell it from an unset one.
    return read(base, field).value_or(Value{});
}

}  // namespace

// An unset constant and one set to 0 both return 0; the trace is what tells them apart.
int64_t StaticData::getGlobalIntByKey(int key) const {
    const auto value = lookUp(globalConstants_, key, readInt);
    if (!value) {
        engine::trace("Field:%i not exist in globals", key);
    }
    return value.value_or(0);
}

double StaticData::getGlobalDoubleByKey(int key) const {
    return lookUp(globalConstants_, key, readDouble).value_or(0.0);
}

std::string StaticData::getGlobalStringByKey(int key) const {
    return lookUp(globalConstants_, key, readString).value_or("");
}

// The constant is in seconds; the result is in milliseconds, to be compared with
// ProcessCenter::now().
int64_t StaticData::getWinterPhaseOneTime() const {
    return getGlobalIntByKey(GlobalConstants::kWinterPhaseOneFieldNumber) * kMsPerSecond;
}

int64_t StaticData::getWinterPhaseTwoTime() const {
    return getGlobalIntByKey(GlobalConstants::kWinterPhaseTwoFieldNumber) * kMsPerSecond;
}

// Phase 1 lasts until the first time, phase 2 from then until the second, and 0 means that both
// have passed. With times of 1000 and 2000, a clock of 999 gives 1, 1000 gives 2 and 2000 gives 0.
// Unset constants read as 0 and so give phase 0.
int StaticData::getCurrentWinterPhase() const {
    const int64_t now = ProcessCenter::now();
    if (now < getWinterPhaseOneTime()) {
        return 1;
    }
    return now < getWinterPhaseTwoTime() ? 2 : 0;
}

int StaticData::calculateSpeedUpPrice(float remainingSeconds) const {
    // Every minute begun is paid whole, at the factor's price.
    const double minutes = std::ceil(remainingSeconds / 60.0f);
    // At a factor of 1.5, 61 seconds are 2 minutes and cost 3. The factor is read straight from
    // the base record, so buff overrides do not reach this price.
    return truncatedTo<int>(minutes * globalConstants_.speed_up_factor());
}

// Allowed while more than a quarter of the march is left. For a march from 0 to 100,000 ms the
// quarter is 25,000, so it is allowed at 74,999 and refused from 75,000 on.
bool StaticData::canSpeedupPvpArmy(int64_t startMs, int64_t finishMs) const {
    return saturatedDifference(finishMs, startMs) / 4 < saturatedDifference(finishMs, ProcessCenter::now());
}

int64_t StaticData::getArmyPathTime(int x, int y) const {
    const City* city = Client::sharedInstance()->getCurCity();
    const Building* hall = city->getHall();
    // A city without a hall marches at speed 1.
    const double speed = hall ? hall->getStat(pb::statvalue::UNIT_SPEED, 1) : 1;
    return getMarchTime(city->getX() - x, city->getY() - y, static_cast<float>(speed));
}

// Takes the straight-line distance in cells and returns milliseconds, never less than the minimum
// attack time. For an offset of 3 by 4 at speed 2 and 10 seconds per cell, the distance is 5 and
// the march takes 25 seconds; a minimum of 30 would raise it to 30,000 ms.
int64_t StaticData::getMarchTime(int dx, int dy, float speed) const {
    const double secondsPerCell = getGlobalDoubleByKey(GlobalConstants::kSecondsAcrossPositionFieldNumber);
    const auto minSeconds = static_cast<float>(getGlobalIntByKey(GlobalConstants::kMinAttackTimeSecFieldNumber));
    // The squares are summed in 64 bits because an offset of 50,000 cells already squares to 2.5
    // billion, more than an int holds.
    const float distance = std::sqrt(static_cast<float>(int64_t{dx} * dx + int64_t{dy} * dy));
    const float seconds = distance / static_cast<float>(speed / secondsPerCell);
    // The minimum must stay the first argument: std::max returns its first argument when the
    // comparison fails, so a NaN from zero divided by zero ends as the minimum time.
    return truncatedTo<int64_t>(std::max(minSeconds, seconds) * static_cast<float>(kMsPerSecond));
}

// The price is factor * amount ^ exponent: 10,000 units at factor 0.02 and exponent 0.5 cost 2
// diamonds. Resources outside the rate table give nothing, which is different from a price of 0.
std::optional<double> StaticData::getExchangeDiamonds(cm::Resource resource, double amount) const {
    for (const ExchangeRate& rate : kExchangeRates) {
        if (rate.resource == resource) {
            return getGlobalDoubleByKey(rate.factorKey) * std::pow(amount, getGlobalDoubleByKey(rate.exponentKey));
        }
    }
    return std::nullopt;
}

int StaticData::getShortagePrice(cm::Resource resource, int64_t shortage) const {
    if (shortage <= 0) {
        return 0;
    }
    const std::optional<double> diamonds = getExchangeDiamonds(resource, static_cast<float>(shortage));
    // A resource without a rate costs 1 diamond, however much of it is missing.
    const int price = diamonds ? truncatedTo<int>(*diamonds) : 1;
    // A real shortage is never free: 0.4 diamonds truncates to 0 and is charged as 1, while 7.9 is
    // charged as 7.
    return price == 0 ? 1 : price;
}

int StaticData::getDiamondsPriceForResourceType(int64_t amount, cm::Resource resource, City* city) const {
    // Only the missing part is priced: needing 500 with 320 in the city pays for 180, and a city
    // with enough pays 0.
    return getShortagePrice(resource, amount - city->getCurrentAmount(cm::OT_RESOURCE, resource));
}

int StaticData::getDiamondsPrice(StatCompositor* building, City* city) const {
    if (!building || !city) {
        return 0;
    }
    int price = 0;
    for (const StoredResource& stored : kStoredResources) {
        // Each resource is rounded by itself before the sum, so three shortages worth 0.4 diamonds
        // each cost 3 together.
        price += getDiamondsPriceForResourceType(truncatedTo<int>(building->getStat(stored.upgradePrice)),
                                                 stored.resource, city);
    }
    return price;
}

// Starts from the technology's own diamond price and adds the shortages to it. Unlike
// getDiamondsPrice, it needs both pointers to be non-null.
int StaticData::getDiamondsPriceTehnology(StatCompositor* technology, City* city) const {
    int price = truncatedTo<int>(technology->getStat(pb::statvalue::UPGRADE_SCIENCE_PRICE_DIAMOND));
    for (const StoredResource& stored : kStoredResources) {
        price += getDiamondsPriceForResourceType(truncatedTo<int>(technology->getStat(stored.sciencePrice)),
                                                 stored.resource, city);
    }
    return price;
}

// Always returns a bill with one diamond entry, at 0 when the cost is null or the current city can
// cover it.
std::shared_ptr<Bill> StaticData::getDiamondPriceForMissedResourcesInCity(const std::shared_ptr<Bill>& cost) const {
    int price = 0;
    if (cost) {
        for (const auto& entry : cost->items) {
            price += getDiamondsPriceForResourceType(truncatedTo<int64_t>(entry->count),
                                                     static_cast<cm::Resource>(entry->item->id),
                                                     Client::sharedInstance()->getCurCity());
        }
    }
    auto bill = std::make_shared<Bill>();
    bill->add(BillItemType::RESOURCE, cm::DIAMOND, price);
    return bill;
}
