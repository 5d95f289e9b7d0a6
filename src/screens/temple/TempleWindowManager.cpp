/*
 * Prepares everything the temple window shows from the model's list of hospital units. Each new
 * list causes a full rebuild: the packs are grouped by type and indexed by id, then turned into
 * texts for both tables, and a signal ends the work. A selection rebuilds only the lower part, and
 * the timer's tick only the time texts. The selected type links the two halves, so the upper rows,
 * which choose it, have to be filled before the lower ones. Prices come from a stat of the unit
 * type's technology, changed by the building modifier.
 */
#include "screens/temple/TempleWindowManager.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/core/TimerNew.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/game/AdapterModel.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/TimeModel.h"
#include "logic/model/stat/Technology.h"
#include "logic/rules/ControllersFacade.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/controllers/ModifierController.h"
#include "logic/rules/models/TypeModels.h"
#include "screens/temple/TempleWindowController.h"

namespace {

// The remaining times are written anew once a second.
constexpr int64_t kTimerIntervalMs = 1000;

std::string priceText(int64_t price) {
    return GraphicUtils::makeMoneyFormatString(price, " ", 3);
}

}  // namespace

TempleWindowManager::TempleWindowManager(std::shared_ptr<Model> model, std::shared_ptr<ExternalService> externalService)
    : BasicViewManager(std::move(model)),
      externalService_(std::move(externalService)),
      timer_(std::make_shared<TimerNew>(kTimerIntervalMs, TimerNew::kEndless)->establishObservation()) {}

TempleWindowManager::~TempleWindowManager() {
    // The unit model may outlive the manager and must not signal to a destroyed one.
    deactivateManager();
}

std::shared_ptr<TempleWindowController> TempleWindowManager::getViewController() {
    // The controller shares ownership of the manager, so the manager itself has to be held by a
    // shared_ptr before this is called.
    return std::make_shared<TempleWindowController>(shared_from_this(), model_, externalService_);
}

void TempleWindowManager::activateManager() {
    // Only connects. The data is filled when refreshData runs, not by the activation itself.
    model_->getUnitModel()->unitsUpdated.connect(this, &TempleWindowManager::refreshData);
    timer_->tickSignal.connect(this, &TempleWindowManager::updateTimeData);
}

void TempleWindowManager::deactivateManager() {
    model_->getUnitModel()->unitsUpdated.disconnect(this, &TempleWindowManager::refreshData);
    timer_->tickSignal.disconnect(this, &TempleWindowManager::updateTimeData);
}

std::string TempleWindowManager::text(TextId id) const {
    return model_->getAdapterModel()->getString(id);
}

void TempleWindowManager::refreshData() {
    clearData();
    fillData();
    // Comes last because the views read the data while the signal is being emitted; any earlier
    // they would see half of it.
    data_->refreshSignal.emit();
}

void TempleWindowManager::clearData() {
    clearSourceData();
    clearGraphicsData();
}

void TempleWindowManager::clearSourceData() {
    // The selection does not survive a rebuild. If anyone is in the hospital,
    // fillAggreratorGraphicsData then picks the first type again.
    selectedUnitTypeId_ = kNoneSelected;
    unitsByType_.clear();
    unitsById_.clear();
}

void TempleWindowManager::clearGraphicsData() {
    clearAggreratorGraphicsData();
    clearAdvancedGraphicsData();
}

void TempleWindowManager::clearAggreratorGraphicsData() {
    data_->windowTitle.clear();
    data_->aggregators.clear();
}

void TempleWindowManager::clearAdvancedGraphicsData() {
    data_->unitName.clear();
    data_->deadUnitDescription.clear();
    data_->deadUnitCount.clear();
    data_->healthUnitDescription.clear();
    data_->healthUnitPrice.clear();
    data_->healthUnitButtonText.clear();
    // Rows are replaced and not reused, so a cell that still holds an old one keeps a valid object
    // until the table reloads.
    data_->packs.clear();
}

void TempleWindowManager::fillData() {
    fillSourceData();
    fillGraphicsData();
}

void TempleWindowManager::fillSourceData() {
    for (const auto& pack : model_->getUnitModel()->retrieveHospitalUnits()) {
        // Both maps point to the same pack object. A type gets its entry together with its first
        // pack, so no list in the map is empty.
        unitsByType_[pack->unitTypeId].push_back(pack);
        unitsById_[pack->id] = pack;
    }
    for (auto& [type, packs] : unitsByType_) {
        // Puts the pack that runs out first in front, which the timers of the upper table rely on.
        // Packs that end at 500, 200 and 200 become 200, 200 and 500, and the two equal ones keep
        // their order.
        std::ranges::stable_sort(packs, std::ranges::less{}, &HospitalUnit::availableUntil);
    }
}

void TempleWindowManager::fillGraphicsData() {
    data_->windowTitle = text(kWindowTitle);
    data_->aggregatorTitle = text(kAggregatorTitle);
    // Has to run before the lower part, which reads the type selected here.
    fillAggreratorGraphicsData();
    fillAdvancedGraphicsData();
}

void TempleWindowManager::fillAggreratorGraphicsData() {
    // Leaves the selection at kNoneSelected, which makes the lower part show its empty texts.
    if (unitsByType_.empty()) {
        return;
    }
    std::vector<int64_t> types;
    for (const auto& [type, packs] : unitsByType_) {
        types.push_back(type);
    }
    const UnitModelNew& units = *model_->getUnitModel();
    // Unique units come first and the order stays as it was otherwise. Types collected as 3, 5 and
    // 8, with only 5 unique, become 5, 3 and 8.
    std::ranges::stable_sort(types,
                             [&](int64_t a, int64_t b) { return units.isUnitUnique(a) && !units.isUnitUnique(b); });
    // Set before the rows are made, since each compares its own type with it.
    selectedUnitTypeId_ = types.front();
    for (const int64_t type : types) {
        const HospitalUnits& packs = unitsByType_.at(type);
        auto row = std::make_shared<DeadUnitAggregatorGraphicsData>();
        row->unitTypeId = type;
        row->imageName = units.getUnitStaticData(type)->pictureName;
        row->countText = std::to_string(calculateTotalCount(packs));
        // The front pack is the one that runs out first, and the list has at least one.
        row->timerText = getRemainingTimeFormatted(packs.front());
        row->isSelected = type == selectedUnitTypeId_;
        data_->aggregators.push_back(std::move(row));
    }
}

void TempleWindowManager::fillAdvancedGraphicsData() {
    // The texts of the filled state are already cleared by now, as each path to this method runs
    // clearAdvancedGraphicsData first.
    if (selectedUnitTypeId_ == kNoneSelected) {
        data_->emptyText = text(kEmptyText);
        data_->emptyHeader = text(kEmptyHeader);
        data_->isAdvancedEmpty = true;
        return;
    }
    const auto unit = model_->getUnitModel()->getUnitStaticData(selectedUnitTypeId_);
    const HospitalUnits packs = getHospitalUnitsVector(selectedUnitTypeId_);
    data_->unitName = text(unit->titleId);
    data_->deadUnitDescription = text(kDeadDescription);
    data_->deadUnitCount = std::to_string(calculateTotalCount(packs));
    data_->healthUnitDescription = text(kHealthDescription);
    data_->healthUnitPrice = priceText(calculatePriceHealHospitalUnitsVector(packs));
    data_->healthUnitButtonText = text(kHealAllText);
    // Keeps the order of the sorted list, so the most urgent pack becomes the top row.
    for (const auto& pack : packs) {
        auto row = std::make_shared<DeadUnitPackGraphicsData>();
        row->hospitalUnitId = pack->id;
        row->countDescription = text(kPackCountText);
        row->countText = std::to_string(pack->count);
        row->timeDescription = text(kPackTimeText);
        row->timeText = getRemainingTimeFormatted(pack);
        row->healPriceText = priceText(calculatePriceHealHospitalUnit(pack));
        row->healButtonText = text(kHealText);
        data_->packs.push_back(std::move(row));
    }
    data_->isAdvancedEmpty = false;
}

void TempleWindowManager::selectUnit(int64_t unitTypeId) {
    // Set first, as both the lower part and the frames of the upper rows are worked out from it.
    // The signal comes after both, so that listeners find them in agreement.
    selectedUnitTypeId_ = unitTypeId;
    clearAdvancedGraphicsData();
    fillAdvancedGraphicsData();
    updateSelectedAggregateGraphicsData();
    data_->selectionSignal.emit();
}

void TempleWindowManager::updateSelectedAggregateGraphicsData() {
    // Walks over a copy of the list, because a listener could cause a rebuild that empties the
    // original in the middle of the loop. The copied pointers also keep the rows alive.
    for (const auto& row : std::vector(data_->aggregators)) {
        row->isSelected = row->unitTypeId == selectedUnitTypeId_;
        // Sent to every row, so the one that loses the selection drops its frame too.
        row->highlightSignal.emit();
    }
}

void TempleWindowManager::updateTimeData() {
    for (const auto& row : std::vector(data_->aggregators)) {
        const auto packs = unitsByType_.find(row->unitTypeId);
        // A type that is no longer in the map keeps its last text, and front is never called on an
        // empty list.
        if (packs != unitsByType_.end() && !packs->second.empty()) {
            row->timerText = getRemainingTimeFormatted(packs->second.front());
        }
        row->timerSignal.emit();
    }
    for (const auto& row : std::vector(data_->packs)) {
        // Looked up by id, since the row holds only texts and no pack.
        if (const auto pack = getHospitalUnit(row->hospitalUnitId)) {
            row->timeText = getRemainingTimeFormatted(pack);
        }
        row->timeSignal.emit();
    }
}

std::shared_ptr<HospitalUnit> TempleWindowManager::getHospitalUnit(int64_t hospitalUnitId) const {
    // An unknown id gives null, which callers have to check; the controller then sends nothing.
    const auto found = unitsById_.find(hospitalUnitId);
    return found == unitsById_.end() ? nullptr : found->second;
}

TempleWindowManager::HospitalUnits TempleWindowManager::getHospitalUnitsVector(int64_t unitTypeId) const {
    // Returns a copy, so the caller's list stays whole if a rebuild clears the map. An unknown
    // type gives an empty list.
    const auto found = unitsByType_.find(unitTypeId);
    return found == unitsByType_.end() ? HospitalUnits{} : found->second;
}

// The price of a single unit, with its fraction. It is 0 if the type is unknown, its technology is
// not found or that technology lacks the stat.
double TempleWindowManager::getPriceHealUnit(int64_t unitTypeId) const {
    const pb::unit::UnitType* type = StaticData::find(StaticData::current().getUnitTypes(), unitTypeId);
    if (!type) {
        return 0;
    }
    Client& client = *Client::sharedInstance();
    const mclient::Technology* technology = client.getCountry()->TechByID(type->technologyid());
    constexpr auto kPrice = pb::statvalue::HOSPITAL_HEAL_PRICE_PER_UNIT;
    if (!technology || !technology->checkStat(kPrice)) {
        return 0;
    }
    // The modifier is applied to a float, and the result is widened only afterwards for the
    // multiplication by the count.
    const auto value = static_cast<float>(technology->getStat(kPrice));
    const Modifier modifier = client.getModelsFacade()->getBuildingModel()->getModifier(kPrice);
    return static_cast<double>(ModifierController::applyModifier(value, modifier));
}

// Rounds up once for the whole pack, not for each unit. At 0.5 a unit, a pack of 3 costs 1.5 and
// so 2.
int64_t TempleWindowManager::calculatePriceHealHospitalUnit(const std::shared_ptr<HospitalUnit>& pack) const {
    // Bounded: a price or count from the server outside the type's range would make the price undefined.
    return truncatedTo<int64_t>(std::ceil(getPriceHealUnit(pack->unitTypeId) * pack->count));
}

// Adds prices that are already rounded, so the total equals the sum of the rows below it. Two
// packs of 3 at 0.5 cost 2 + 2 = 4, while 6 units in one pack would cost 3.
int64_t TempleWindowManager::calculatePriceHealHospitalUnitsVector(const HospitalUnits& packs) const {
    return std::accumulate(packs.begin(), packs.end(), int64_t{0}, [this](int64_t sum, const auto& pack) {
        // Bounded: prices from the server whose sum leaves the type would make the total undefined.
        return saturatedSum(sum, calculatePriceHealHospitalUnit(pack));
    });
}

// Sums in 64 bits and narrows only at the end. Two packs of 2000000000 make 4000000000, which is
// shown as 2147483647. An empty list gives 0.
int32_t TempleWindowManager::calculateTotalCount(const HospitalUnits& packs) const {
    // Bounded: counts from the server whose sum leaves the type would make the total undefined.
    return clampedTo<int32_t>(
        std::accumulate(packs.begin(), packs.end(), int64_t{0},
                        [](int64_t sum, const auto& pack) { return saturatedSum(sum, pack->count); }));
}

// Measured against the server's time, not the device's clock. The result turns negative once the
// pack's time has passed, and it goes on to the formatting like that.
int64_t TempleWindowManager::calculateRemainingTime(const std::shared_ptr<HospitalUnit>& pack) const {
    return saturatedDifference(pack->availableUntil, model_->getTimeModel()->getServerTime());
}

std::string TempleWindowManager::getRemainingTimeFormatted(const std::shared_ptr<HospitalUnit>& pack) const {
    return GraphicUtils::makeTimeFormatString(calculateRemainingTime(pack), true, 2, false);
}
