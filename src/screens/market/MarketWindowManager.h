#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "common.pb.h"
#include "process.pb.h"

#include "engine/base/Signal.h"
#include "ui/window/BasicManagedView.h"
#include "ui/window/input/SliderBar.h"

class MarketWindowController;
class TimerNew;

/// One resource of the warehouse or of the market, as its panel shows it.
class MarketResourceItemPanelData {
public:
    struct Signals {
        engine::Signal<> interactiveStateSignal;
        engine::Signal<> countTextSignal;
    };

    explicit MarketResourceItemPanelData(cm::Resource resource)
        : resourceType_(resource), iconName_(getIconName(resource)) {}

    cm::Resource getResourceType() const { return resourceType_; }
    /// The picture of a resource that the market trades; empty for any other.
    static std::string getIconName(cm::Resource resource);

    void setEnabled(bool enabled);
    void setSelected(bool selected);
    void setCount(int64_t count);

    const std::shared_ptr<Signals>& getSignals() const { return signals_; }
    const std::string& getIconName() const { return iconName_; }
    const std::string& getCountText() const { return countText_; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

private:
    std::shared_ptr<Signals> signals_ = std::make_shared<Signals>();
    cm::Resource resourceType_;
    std::string iconName_;
    std::string countText_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// The chosen source or target, with the amount that the exchange spends or brings.
class MarketSelectedResourceItemPanelData {
public:
    struct Signals {
        engine::Signal<> resourceTypeSignal;
        engine::Signal<> countTextSignal;
    };

    void setResourceType(cm::Resource resource);
    /// Shows no resource; the amount stays.
    void clear();
    void setCount(int64_t count);

    const std::shared_ptr<Signals>& getSignals() const { return signals_; }
    const std::string& getIconName() const { return iconName_; }
    const std::string& getCountText() const { return countText_; }

private:
    std::shared_ptr<Signals> signals_ = std::make_shared<Signals>();
    std::string iconName_;
    std::string countText_;
};

/// What the market window shows.
struct MarketWindowDataObject {
    /// After a change of the price texts or of the flags.
    engine::Signal<> refreshSignal;

    std::string windowTitle;
    std::string descriptionText;
    std::string warehouseTitle;
    std::string marketTitle;
    std::string priceRewardText;
    std::string priceSpentText;
    std::string exchangeButtonText;
    std::string warningText;

    std::shared_ptr<MarketResourceItemPanelData> warehouseWoodItemPanelData;
    std::shared_ptr<MarketResourceItemPanelData> warehouseOreItemPanelData;
    std::shared_ptr<MarketResourceItemPanelData> warehouseGoldItemPanelData;
    std::shared_ptr<MarketResourceItemPanelData> marketWoodItemPanelData;
    std::shared_ptr<MarketResourceItemPanelData> marketOreItemPanelData;
    std::shared_ptr<MarketResourceItemPanelData> marketGoldItemPanelData;
    std::shared_ptr<MarketSelectedResourceItemPanelData> warehouseSelectedResourcePanelData;
    std::shared_ptr<MarketSelectedResourceItemPanelData> marketSelectedResourcePanelData;
    std::shared_ptr<SliderBarManager> choiceSliderBarManager;

    /// A source and a target are chosen: the price and the slider show.
    bool isExchangePrepared = false;
    bool isExchangeAvailable = false;
    /// The points exceed what the warehouse can take of the target.
    bool isWarningVisible = false;
};

/// Exchanges wood, ore and gold of the warehouse against the market's own stock. It lives as long as the game, so
/// the choice and the points outlast the window.
class MarketWindowManager : public BasicViewManager<MarketWindowDataObject, MarketWindowController>,
                            public std::enable_shared_from_this<MarketWindowManager>,
                            public SliderBarManagerObserver {
public:
    static constexpr int64_t kMarketTypeId = 43693771;

    explicit MarketWindowManager(const std::shared_ptr<Model>& model);
    ~MarketWindowManager() override;

    std::shared_ptr<MarketWindowController> getViewController() override;
    void refreshData() override;
    void activateManager() override;
    void deactivateManager() override;
    void updateSliderBar() override;

    /// After an exchange: everything is read anew, and the points go back to the best.
    void updateHard();
    /// Once a second: the amounts, and the points within them.
    void updateSoft();

    void setSelectedWarehouseResourceItem(cm::Resource resource);
    void setSelectedMarketResourceItem(cm::Resource resource);

    int64_t getCurrentPriceId() const { return currentPriceId_; }
    int32_t getCurrentPoints() const { return currentPoint_; }
    int32_t getMaxPoint() const { return maxPoint_; }
    int32_t getMaxAvailablePoint() const { return maxAvailablePoint_; }
    bool isExchangeAvailable() const { return isExchangeAvailable_; }
    cm::Resource getSourceResource() const { return sourceResource_; }
    cm::Resource getTargetResource() const { return targetResource_; }

    /// The market's stock of a resource, as it has grown since its resupply began.
    int64_t calculateMarketResourceCount(cm::Resource resource) const;
    int64_t calculateResourceCount(const pb::process::Process& process) const;

private:
    std::shared_ptr<MarketResourceItemPanelData> warehousePanel(cm::Resource resource) const;
    std::shared_ptr<MarketResourceItemPanelData> marketPanel(cm::Resource resource) const;

    void updateResourceMaps();
    void updatePanelCounts();
    void updateCurrentPrice();
    void calculateMaxPoint();
    void calculateMaxAvailablePoint();
    void setCurrentPoint(int32_t point);
    void calculatePerfectCurrentPoint();
    void updateSelectedResourceItemPanelDataCounts();
    void updateChoiceSliderBarData();
    void updateExchangeAvailable();
    void checkExchangePreparation();
    void updateExchangeSettings();
    void clearMarketSelectedResourceItemPanelData();

    bool isExchangePrepared_ = false;
    bool isExchangeAvailable_ = false;
    cm::Resource sourceResource_ = cm::RES_UNKNOWN;
    cm::Resource targetResource_ = cm::RES_UNKNOWN;
    std::map<cm::Resource, int64_t> warehouseResourceCounts_;
    std::map<cm::Resource, int64_t> marketResourceCounts_;
    int32_t maxPoint_ = 0;
    int32_t maxAvailablePoint_ = 0;
    int32_t currentPoint_ = 0;
    int64_t currentPriceId_ = 0;
    int64_t currentPriceValue_ = 0;
    int64_t currentPriceValueDivider_ = 0;
    std::shared_ptr<TimerNew> timer_;
};
