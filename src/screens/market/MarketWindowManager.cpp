/*
 * Works out what the market can exchange and fills the data that the window shows. Counts of the
 * warehouse and the market are read into two maps; from these and the price of the chosen pair
 * come the largest number of points, the number that the warehouse has room for, and the current
 * points. The order matters: counts before limits, price before limits, limits before points, and
 * availability last. A choice, a slider move, a timer tick and a completed exchange each enter
 * this chain at a different place.
 */
#include "screens/market/MarketWindowManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/core/TimerNew.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/AdapterModel.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/TimeModel.h"
#include "logic/model/market/MarketModel.h"
#include "screens/market/MarketWindowController.h"

namespace {

constexpr TextId kTitleText{43695366};        // "Market"
constexpr TextId kDescriptionText{43695367};  // "Choose what you give from your stores, then what you take from the …"
constexpr TextId kMarketTitleText{43695369};  // "The market offers"
// The window's header, "Market", over the player's own stores would say that they are the market's.
constexpr TextId kWarehouseTitleText{44195701};  // "Your stores"
constexpr TextId kExchangeText{43695370};        // "Exchange"
constexpr TextId kWarningText{43695371};         // "Your stores cannot hold that much"

constexpr int64_t kTimerIntervalMs = 1000;
// Process times are in milliseconds, while the resupply speed counts units per hour.
constexpr double kMsPerHour = 1000.0 * 60 * 60;
// The loops below run over this list. A further resource would also need panels and cases of its
// own, as both panel lookups fall back to gold.
constexpr cm::Resource kTraded[] = {cm::WOOD, cm::ORE, cm::GOLD};

// A resource without an entry counts as 0. RES_UNKNOWN is never stored, so an unchosen target has
// no stock and allows no points.
int64_t countOf(const std::map<cm::Resource, int64_t>& counts, cm::Resource resource) {
    const auto found = counts.find(resource);
    return found == counts.end() ? 0 : found->second;
}

/// A number of points, which a quotient of amounts may exceed.
int32_t toPoints(double value) {
    // Infinity and NaN have no integer value, so they become 0 before the cast.
    if (!std::isfinite(value)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp<double>(std::trunc(value), std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

// Limits 64-bit quotients as well: 3000000000 becomes 2147483647 instead of wrapping round.
int32_t toPoints(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

City& currentCity() {
    return *Client::sharedInstance()->getCurCity();
}

}  // namespace

std::string MarketResourceItemPanelData::getIconName(cm::Resource resource) {
    switch (resource) {
    case cm::GOLD:
        return "market_res_gold.png";
    case cm::ORE:
        return "market_res_ore.png";
    case cm::WOOD:
        return "market_res_wood.png";
    default:
        return "";
    }
}

void MarketResourceItemPanelData::setEnabled(bool enabled) {
    // std::exchange stores the new value and returns the old one, so the signal goes out only on a
    // real change.
    if (std::exchange(enabled_, enabled) != enabled) {
        signals_->interactiveStateSignal.emit();
    }
}

void MarketResourceItemPanelData::setSelected(bool selected) {
    if (std::exchange(selected_, selected) != selected) {
        signals_->interactiveStateSignal.emit();
    }
}

void MarketResourceItemPanelData::setCount(int64_t count) {
    std::string text = std::to_string(count);
    // The text starts empty, so the first count is signalled even when it is 0.
    if (text != countText_) {
        countText_ = std::move(text);
        signals_->countTextSignal.emit();
    }
}

void MarketSelectedResourceItemPanelData::setResourceType(cm::Resource resource) {
    iconName_ = MarketResourceItemPanelData::getIconName(resource);
    signals_->resourceTypeSignal.emit();
}

void MarketSelectedResourceItemPanelData::clear() {
    iconName_.clear();
    signals_->resourceTypeSignal.emit();
}

void MarketSelectedResourceItemPanelData::setCount(int64_t count) {
    std::string text = std::to_string(count);
    if (text != countText_) {
        countText_ = std::move(text);
        signals_->countTextSignal.emit();
    }
}

MarketWindowManager::MarketWindowManager(const std::shared_ptr<Model>& model)
    : BasicViewManager(model), timer_(std::make_shared<TimerNew>(kTimerIntervalMs, TimerNew::kEndless)) {
    // These objects are created once and later only their contents change, so panels that hold
    // them stay connected to the right signals.
    data_->warehouseWoodItemPanelData = std::make_shared<MarketResourceItemPanelData>(cm::WOOD);
    data_->warehouseOreItemPanelData = std::make_shared<MarketResourceItemPanelData>(cm::ORE);
    data_->warehouseGoldItemPanelData = std::make_shared<MarketResourceItemPanelData>(cm::GOLD);
    data_->marketWoodItemPanelData = std::make_shared<MarketResourceItemPanelData>(cm::WOOD);
    data_->marketOreItemPanelData = std::make_shared<MarketResourceItemPanelData>(cm::ORE);
    data_->marketGoldItemPanelData = std::make_shared<MarketResourceItemPanelData>(cm::GOLD);
    data_->warehouseSelectedResourcePanelData = std::make_shared<MarketSelectedResourceItemPanelData>();
    data_->marketSelectedResourcePanelData = std::make_shared<MarketSelectedResourceItemPanelData>();
    data_->choiceSliderBarManager = std::make_shared<SliderBarManager>();
    timer_->establishObservation();
}

MarketWindowManager::~MarketWindowManager() {
    // Both signals were connected with a bare this, which must not stay behind in them after
    // destruction.
    MarketWindowManager::deactivateManager();
}

std::shared_ptr<MarketWindowController> MarketWindowManager::getViewController() {
    // shared_from_this needs the manager to be owned by a shared_ptr already. The controller then
    // keeps it alive.
    return std::make_shared<MarketWindowController>(shared_from_this(), model_);
}

std::shared_ptr<MarketResourceItemPanelData> MarketWindowManager::warehousePanel(cm::Resource resource) const {
    switch (resource) {
    case cm::WOOD:
        return data_->warehouseWoodItemPanelData;
    case cm::ORE:
        return data_->warehouseOreItemPanelData;
    default:
        return data_->warehouseGoldItemPanelData;
    }
}

std::shared_ptr<MarketResourceItemPanelData> MarketWindowManager::marketPanel(cm::Resource resource) const {
    switch (resource) {
    case cm::WOOD:
        return data_->marketWoodItemPanelData;
    case cm::ORE:
        return data_->marketOreItemPanelData;
    default:
        return data_->marketGoldItemPanelData;
    }
}

void MarketWindowManager::updateResourceMaps() {
    for (const cm::Resource resource : kTraded) {
        warehouseResourceCounts_[resource] = currentCity().getCurrentAmount(cm::OT_RESOURCE, resource);
    }
    for (const cm::Resource resource : kTraded) {
        marketResourceCounts_[resource] = calculateMarketResourceCount(resource);
    }
}

// Takes the first resupply process whose spec is the resource. Without a market building or such a
// process the stock is 0.
int64_t MarketWindowManager::calculateMarketResourceCount(cm::Resource resource) const {
    const Building* market = currentCity().getBuildingByTypeID(kMarketTypeId, -1);
    if (!market) {
        LOG_ERROR("Instance of building with typeId %ld was not found", static_cast<long>(kMarketTypeId));
        return 0;
    }
    for (const auto& [id, process] : market->getProcesses()) {
        if (process.processtype() == pb::process::MARKET_RESUPPLY &&
            static_cast<cm::Resource>(process.spec()) == resource) {
            return calculateResourceCount(process);
        }
    }
    return 0;
}

int64_t MarketWindowManager::calculateResourceCount(const pb::process::Process& process) const {
    const int64_t elapsed = saturatedDifference(model_->getTimeModel()->getServerTime(), process.starttimems());
    // A start in the future, or at this very moment, has added nothing yet.
    if (elapsed <= 0) {
        return process.startvalue();
    }
    const double hours = static_cast<double>(elapsed) / kMsPerHour;
    // Without a speed the stock does not grow.
    const double rate = process.futurespeed_size() > 0 ? process.futurespeed(0).speedfloat() : 0;
    // Only whole units are added. From 500 at 120 an hour, 90 minutes give floor(120 * 1.5) = 180,
    // so 680; with a capacity of 600 the result is 600.
    const double grown = static_cast<double>(process.startvalue()) + std::floor(rate * hours);
    // The bounds lie just inside the int64_t range, which keeps the cast defined.
    const auto stock = std::isfinite(grown) ? static_cast<int64_t>(std::clamp<double>(grown, -9.0e18, 9.0e18)) : 0;
    return std::min(stock, process.maxcapacity());
}

void MarketWindowManager::updatePanelCounts() {
    for (const cm::Resource resource : kTraded) {
        warehousePanel(resource)->setCount(countOf(warehouseResourceCounts_, resource));
    }
    for (const cm::Resource resource : kTraded) {
        marketPanel(resource)->setCount(countOf(marketResourceCounts_, resource));
    }
}

// One point costs currentPriceValue_ of the source and brings currentPriceValueDivider_ of the
// target. The signal is needed because a new pair may change the texts while the prepared flag
// stays true.
void MarketWindowManager::updateCurrentPrice() {
    const MarketPrice price = model_->getMarketModel()->getPrice(sourceResource_, targetResource_);
    currentPriceId_ = price.id;
    currentPriceValue_ = price.value;
    currentPriceValueDivider_ = price.valueDivider;
    data_->priceSpentText = std::to_string(currentPriceValue_);
    data_->priceRewardText = std::to_string(currentPriceValueDivider_);
    data_->refreshSignal.emit();
}

// The scarcer side sets the limit. With 1000 in the warehouse at 300 a point, 3 points can be
// paid; with a market stock of 250 at 100 a point, 2 can be delivered, so the maximum is 2.
void MarketWindowManager::calculateMaxPoint() {
    // A rate of nothing for something allows no points.
    if (currentPriceValue_ == 0 || currentPriceValueDivider_ == 0) {
        maxPoint_ = 0;
    } else {
        const double spendable = std::floor(static_cast<double>(countOf(warehouseResourceCounts_, sourceResource_)) /
                                            static_cast<double>(currentPriceValue_));
        const double stocked = std::floor(static_cast<double>(countOf(marketResourceCounts_, targetResource_)) /
                                          static_cast<double>(currentPriceValueDivider_));
        maxPoint_ = toPoints(std::min(spendable, stocked));
    }
    data_->choiceSliderBarManager->setMaxValue(maxPoint_);
}

void MarketWindowManager::calculateMaxAvailablePoint() {
    // Also keeps the integer division below from dividing by zero.
    if (currentPriceValue_ == 0 || currentPriceValueDivider_ == 0) {
        maxAvailablePoint_ = 0;
        return;
    }
    // Room for 250 more at 100 a point gives 2 points. A warehouse above its capacity gives
    // negative room; setCurrentPoint later raises the resulting points to 0.
    const int64_t room =
        currentCity().getResourceCapacity(targetResource_) - countOf(warehouseResourceCounts_, targetResource_);
    maxAvailablePoint_ = toPoints(room / currentPriceValueDivider_);
}

void MarketWindowManager::setCurrentPoint(int32_t point) {
    currentPoint_ = std::min(std::max(point, 0), maxPoint_);
}

// Picks the most points that can be paid, delivered and stored, then brings the amounts and the
// slider into line. Both limits have to be fresh.
void MarketWindowManager::calculatePerfectCurrentPoint() {
    setCurrentPoint(std::min(maxAvailablePoint_, maxPoint_));
    updateSelectedResourceItemPanelDataCounts();
    updateChoiceSliderBarData();
}

void MarketWindowManager::updateSelectedResourceItemPanelDataCounts() {
    // Widened to 64 bits before multiplying, as points times price can exceed 32 bits.
    data_->warehouseSelectedResourcePanelData->setCount(int64_t{currentPoint_} * currentPriceValue_);
    data_->marketSelectedResourcePanelData->setCount(int64_t{currentPoint_} * currentPriceValueDivider_);
}

void MarketWindowManager::updateChoiceSliderBarData() {
    data_->choiceSliderBarManager->updateValue(currentPoint_);
}

// Called as the slider's observer. The slider may go beyond maxAvailablePoint_, up to maxPoint_;
// that is when the warning appears.
void MarketWindowManager::updateSliderBar() {
    setCurrentPoint(toPoints(data_->choiceSliderBarManager->getValue()));
    updateSelectedResourceItemPanelDataCounts();
    updateExchangeAvailable();
}

// With room for 3 points, 3 enable the button, 4 disable it and show the warning, and 0 disables
// it without a warning.
void MarketWindowManager::updateExchangeAvailable() {
    const int32_t points = currentPoint_;
    // The points and the price belong to the pair only while both resources are chosen.
    const bool available = isExchangePrepared_ && points > 0 && points <= maxAvailablePoint_;
    isExchangeAvailable_ = available;
    data_->isExchangeAvailable = available;
    data_->isWarningVisible = !available && isExchangePrepared_ && points > 0;
    data_->refreshSignal.emit();
}

void MarketWindowManager::checkExchangePreparation() {
    const bool prepared = sourceResource_ != cm::RES_UNKNOWN && targetResource_ != cm::RES_UNKNOWN;
    if (prepared != isExchangePrepared_) {
        isExchangePrepared_ = prepared;
        data_->isExchangePrepared = prepared;
        data_->refreshSignal.emit();
    }
}

// Each step uses results of the one before. Without a full pair the old price and points remain,
// which is why updateExchangeAvailable checks the prepared flag too.
void MarketWindowManager::updateExchangeSettings() {
    if (isExchangePrepared_) {
        updateCurrentPrice();
        calculateMaxPoint();
        calculateMaxAvailablePoint();
        calculatePerfectCurrentPoint();
    }
}

void MarketWindowManager::clearMarketSelectedResourceItemPanelData() {
    for (const cm::Resource resource : kTraded) {
        marketPanel(resource)->setSelected(false);
    }
    data_->marketSelectedResourcePanelData->clear();
    targetResource_ = cm::RES_UNKNOWN;
}

void MarketWindowManager::setSelectedWarehouseResourceItem(cm::Resource resource) {
    for (const cm::Resource each : kTraded) {
        warehousePanel(each)->setSelected(each == resource);
    }
    // The source may not be its own target, so its market panel is disabled and the other two are
    // enabled.
    for (const cm::Resource each : kTraded) {
        marketPanel(each)->setEnabled(each != resource);
    }
    data_->warehouseSelectedResourcePanelData->setResourceType(resource);
    sourceResource_ = resource;
    // With wood for ore chosen, picking ore as the source drops the target: the pair is incomplete
    // again and the price is hidden.
    if (resource == targetResource_) {
        clearMarketSelectedResourceItemPanelData();
    }
    checkExchangePreparation();
    updateExchangeSettings();
    updateExchangeAvailable();
}

// Does not compare the target with the source; it relies on the source's market panel being
// disabled.
void MarketWindowManager::setSelectedMarketResourceItem(cm::Resource resource) {
    for (const cm::Resource each : kTraded) {
        marketPanel(each)->setSelected(each == resource);
    }
    data_->marketSelectedResourcePanelData->setResourceType(resource);
    targetResource_ = resource;
    checkExchangePreparation();
    updateExchangeSettings();
    updateExchangeAvailable();
}

void MarketWindowManager::refreshData() {
    updateResourceMaps();
    const AdapterModel& texts = *model_->getAdapterModel();
    data_->windowTitle = texts.getString(kTitleText);
    data_->descriptionText = texts.getString(kDescriptionText);
    data_->warehouseTitle = texts.getString(kWarehouseTitleText);
    data_->marketTitle = texts.getString(kMarketTitleText);
    data_->exchangeButtonText = texts.getString(kExchangeText);
    data_->warningText = texts.getString(kWarningText);
    updatePanelCounts();
    // A target can be chosen only after a source. Once there is one, the panels keep the state
    // that setSelectedWarehouseResourceItem gave them.
    if (sourceResource_ == cm::RES_UNKNOWN) {
        for (const cm::Resource resource : kTraded) {
            marketPanel(resource)->setEnabled(false);
        }
    }
    updateExchangeSettings();
    updateExchangeAvailable();
}

void MarketWindowManager::updateHard() {
    refreshData();
    data_->refreshSignal.emit();
}

// Unlike updateHard, this leaves the price alone and does not jump to the best points, so a tick
// does not undo the player's slider position.
void MarketWindowManager::updateSoft() {
    updateResourceMaps();
    updatePanelCounts();
    calculateMaxPoint();
    updateChoiceSliderBarData();
}

void MarketWindowManager::activateManager() {
    model_->getMarketModel()->exchangeCompleted.connect(this, &MarketWindowManager::updateHard);
    timer_->tickSignal.connect(this, &MarketWindowManager::updateSoft);
    // The observer is weak because this manager owns the slider's manager through data_; a shared
    // pointer back would keep both alive for ever.
    data_->choiceSliderBarManager->addObserver(std::weak_ptr<SliderBarManagerObserver>(shared_from_this()));
}

void MarketWindowManager::deactivateManager() {
    model_->getMarketModel()->exchangeCompleted.disconnect(this, &MarketWindowManager::updateHard);
    timer_->tickSignal.disconnect(this, &MarketWindowManager::updateSoft);
}
