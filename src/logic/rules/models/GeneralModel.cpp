/*
 * Holds static descriptions, perks and formula variables next to the player's own generals, and
 * derives prices, experience, stats and modifiers from them. The static indexes point into the
 * caller's data, while the player's generals are copies that recoveryGeneral may change in place.
 * A general counts as owned when its id is in `generals_`. The hire flag is raised from outside
 * and falls with the next list of generals or a failed response.
 */
#include "logic/rules/models/GeneralModel.h"

#include <algorithm>
#include <cmath>

#include "logic/core/Numbers.h"
#include "logic/rules/StaticData.h"

using pb::general::GeneralEntity;
using pb::statvalue::StatName;

namespace {

constexpr int kPriceStep = 10;
constexpr int kExperienceStep = 100;

/// The formulas give no number when static data lacks their variables; that counts as 0.
int64_t roundTo(int step, double value) {
    // With step 10, 1234 becomes 123.4, then 123, then 1230. The test comes first because llround
    // gives no meaningful result for infinity or NaN.
    return std::isfinite(value) ? std::llround(std::round(value / step) * step) : 0;
}

}  // namespace

// The indexes keep pointers into `data`, so it must stay alive until the next update or clear. The
// signal comes last so that listeners see every part renewed.
void GeneralModel::updateStaticDataGeneralModel(const pb::general::GeneralsData& data) {
    descriptions_.assign(data.descriptions());
    slots_.assign(data.slot_descriptions());
    perks_.assign(data.perk_descriptions());
    variables_ = data.variables();
    staticDataUpdatedSignal.emit();
}

void GeneralModel::clearStaticDataGeneralModel() {
    descriptions_.clear();
    slots_.clear();
    perks_.clear();
}

void GeneralModel::updateDynamicDataGeneralModel(const RecordList<GeneralEntity>& generals) {
    clearDynamicDataGeneralModel();
    for (const GeneralEntity& general : generals) {
        generals_[general.id()] = std::make_shared<GeneralEntity>(general);
    }
    // Listeners such as GeneralController see the complete new list before the hire is declared
    // over.
    generalsUpdatedSignal.emit();
    updateHireInProgress(false);
}

std::shared_ptr<GeneralEntity> GeneralModel::findDynamicDataGeneral(int64_t id) const {
    const auto found = generals_.find(id);
    return found == generals_.end() ? nullptr : found->second;
}

int GeneralModel::levelOf(int64_t id) const {
    const auto general = findDynamicDataGeneral(id);
    return general ? general->level() : 1;
}

std::vector<int64_t> GeneralModel::collectHirableIds() const {
    auto ids = collectGeneralStaticIds();
    // Erasing keeps the ids in order, on which the binary search in getPromoGeneralId depends.
    std::erase_if(ids, [this](int64_t id) { return findStaticDataGeneral(id).disabled() || generals_.contains(id); });
    return ids;
}

std::vector<int64_t> GeneralModel::collectGeneralIdsForSale() const {
    auto ids = collectHirableIds();
    std::erase_if(ids,
                  [this](int64_t id) { return findStaticDataGeneral(id).type() != pb::general::GENERAL_TYPE_REGULAR; });
    return ids;
}

int64_t GeneralModel::getPromoGeneralId() const {
    const auto ids = collectHirableIds();
    if (ids.empty()) {
        return kNoGeneral;
    }
    const int64_t promoted = variables_.promo_general_id();
    if (promoted >= 0 && std::binary_search(ids.begin(), ids.end(), promoted)) {
        return promoted;
    }
    // Otherwise the highest type by enum value wins, and on a tie the first: ids 3, 5 and 8 of
    // types 1, 2 and 2 give 5.
    return *std::max_element(ids.begin(), ids.end(), [this](int64_t a, int64_t b) {
        return findStaticDataGeneral(a).type() < findStaticDataGeneral(b).type();
    });
}

int GeneralModel::calculateGeneralCountByType(pb::general::GeneralType type) const {
    return static_cast<int>(std::count_if(generals_.begin(), generals_.end(), [&](const auto& entry) {
        return findStaticDataGeneral(entry.first).type() == type;
    }));
}

// Computes (x * log_y(hired + 1)) ^ z, rounded to tens. With x 100, y 2, z 1 and three regular
// generals owned, log2(4) is 2 and the price 200. Generals of other types don't raise it.
int GeneralModel::calculateGeneralDiamondPrice() const {
    const int hired = calculateGeneralCountByType(pb::general::GENERAL_TYPE_REGULAR);
    const double base = variables_.price_mod_x() * std::log(hired + 1) / std::log(variables_.price_mod_y());
    return static_cast<int>(roundTo(kPriceStep, std::pow(base, variables_.price_mod_z())));
}

const mclient::ResourceShopItem* GeneralModel::findShopItem(int64_t id) {
    for (const auto& [key, item] : StaticData::current().getResourceShopItems()) {
        if (item.linked.type() == cm::OT_GENERAL && item.linked.spec() == id) {
            return &item;
        }
    }
    return nullptr;
}

std::string GeneralModel::getGeneralPremiumPrice(int64_t id) const {
    const auto* item = findShopItem(id);
    return item ? item->priceText : "";
}

int64_t GeneralModel::calculateRecoveryGeneralCost(int64_t id, int64_t serverTimeMs) const {
    const auto general = findDynamicDataGeneral(id);
    if (!general) {
        return 0;
    }
    // Times are in milliseconds, the formula works in seconds. Of a 600 s cooldown with 240 s
    // passed, 360 s remain; k 2 and b 5 then give 360 * 2 / 60 + 5 = 17.
    const int64_t totalSec = (general->cooldown_till() - general->cooldown_started()) / 1000;
    const int64_t passedSec = saturatedDifference(serverTimeMs, general->cooldown_started()) / 1000;
    const auto remainingSec = static_cast<double>(totalSec - passedSec);
    return std::llround(std::ceil(remainingSec * variables_.heal_speed_mod_k() / 60 + variables_.heal_speed_mod_b()));
}

// A level that doesn't list the stat inherits it from the step before, so the steps must ascend.
// With 10 at level 1, nothing at 2 and 30 at 3, a level 2 general gets 10. If no visited step
// lists the stat, the result is 1.
double GeneralModel::findGeneralStat(int64_t id, StatName name) const {
    const int level = levelOf(id);
    int64_t value = 1;
    for (const auto& step : findStaticDataGeneral(id).level_steps()) {
        const auto stat = std::find_if(step.stats().begin(), step.stats().end(),
                                       [name](const auto& candidate) { return candidate.statname() == name; });
        if (stat != step.stats().end()) {
            // The quotient is kept as a whole number, so 25 with divider 10 counts as 2.
            value = stat->valuedivider() == 0 ? 0 : stat->value() / stat->valuedivider();
        }
        if (step.level() == level) {
            break;
        }
    }
    return static_cast<double>(value);
}

// The curve is taken at `level` + 1, but the stat at the general's own level. With stat 1, a 1000,
// b 0 and d 1, level 1 gives 1000 * ln 2 = 693, rounded to 700.
int64_t GeneralModel::calculateExperience(int64_t id, int level) const {
    const double next = level + 1.0;
    const double curve = variables_.level_exp_mod_a() /
                         (1 + variables_.level_exp_mod_b() * std::exp(variables_.level_exp_mod_c() * next));
    return roundTo(kExperienceStep, findGeneralStat(id, pb::statvalue::GENERAL_EXP_MOD_Q) * curve *
                                        std::pow(std::log(next), variables_.level_exp_mod_d()));
}

// Relies on the last step being the highest; a general the player doesn't own is never at the
// maximum.
bool GeneralModel::isGeneralOnMaxLevel(int64_t id) const {
    const auto general = findDynamicDataGeneral(id);
    const auto& steps = findStaticDataGeneral(id).level_steps();
    return general && !steps.empty() && steps.rbegin()->level() == general->level();
}

// Sums the perks, each read at the general's level. An id that isn't owned gives an empty sum.
Modifier GeneralModel::getGeneralModifier(int64_t id, StatName name, const FilterIds& whereIds,
                                          const FilterIds& forIds) const {
    Modifier sum;
    if (const auto general = findDynamicDataGeneral(id)) {
        for (const int64_t perkId : general->perks_ids()) {
            const auto& steps = findStaticDataPerk(perkId).level_steps();
            accumulateModifier(calculateModifier(steps, general->level(), name, whereIds, forIds), sum);
        }
    }
    return sum;
}

// Repeating the current state emits nothing.
void GeneralModel::updateHireInProgress(bool inProgress) {
    if (inProgress != hireInProgress_) {
        hireInProgress_ = inProgress;
        hireInProgressChangedSignal.emit(inProgress);
    }
}

void GeneralModel::handleHireGeneralResponse(int64_t /*id*/, bool success) {
    // A successful hire ends when the server sends the new list of generals.
    if (!success) {
        updateHireInProgress(false);
    }
}

// Changes the shared entity in place, so holders of its pointer see the recovery too. An unknown
// id is ignored without a signal.
void GeneralModel::recoveryGeneral(int64_t id) {
    if (const auto general = findDynamicDataGeneral(id)) {
        general->set_is_dead(false);
        general->clear_cooldown_till();
        generalRecoveredSignal.emit(id);
    }
}
