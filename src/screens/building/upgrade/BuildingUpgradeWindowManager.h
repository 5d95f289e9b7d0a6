#pragma once

#include "logic/model/city/Building.h"
#include "logic/model/shop/ResourceShopItem.h"
#include "logic/model/window/WindowState.h"
#include "screens/building/upgrade/BuildingUpgradeWindowGraphicsData.h"
#include "ui/window/BasicManagedView.h"

class BuildingUpgradeWindowController;
class WindowBasisManager;
struct CountableBillItem;

/// Opens the info window for a building that the city does not hold.
class BuildingPreviewWindowState : public WindowState {
public:
    explicit BuildingPreviewWindowState(Building* preview)
        : WindowState(BUILDING_INFO, preview->getID()), preview_(preview) {}

    Building* getPreview() const { return preview_; }

private:
    engine::Ref<Building> preview_;
};

/// Works out what the upgrade window and the info window show of one building, once for each opening.
class BuildingUpgradeWindowManager
    : public BasicViewManager<BuildingUpgradeWindowGraphicsData, BuildingUpgradeWindowController>,
      public ViewManager,
      public std::enable_shared_from_this<BuildingUpgradeWindowManager> {
public:
    explicit BuildingUpgradeWindowManager(const std::shared_ptr<Model>& model);

    /// Takes effect with the next refresh. A `preview` is shown in place of the city's building.
    void setBuildingId(int64_t id, Building* preview = nullptr);
    int getBuildingId() const { return static_cast<int>(buildingId_); }

    /// For the upgrade window.
    void refreshData() override;
    /// For the info window, which needs neither the new buildings nor the state.
    void refresh() override;
    std::shared_ptr<BuildingUpgradeWindowController> getViewController() override;
    void activateManager() override {}
    void deactivateManager() override {}

    const std::shared_ptr<WindowBasisManager>& getBasisManager() const { return basisManager_; }
    BuildingUpgradeWindowGraphicsData::Stats getCurrentStats() const { return data_->currentStats; }
    engine::Ref<Building> getBuilding() const { return building_; }
    /// Null at the last level.
    engine::Ref<Building> getNextLevelBuilding() const { return nextLevelBuilding_; }
    /// The store product of the fast-upgrade state.
    mclient::ResourceShopItem getShopItem() const { return shopItem_; }
    /// Whether the stores are too small for the next level's price in gold, wood or ore.
    bool lacksCapacity(cm::Resource resource) const;

    static std::string getResourceIconName(cm::Resource resource);
    static BuildingPictureGraphicsData::Animation getBuildingAnimationData(int64_t typeId, int level);
    static BuildingPictureGraphicsData::Icon getBuildingIcon(int64_t typeId, int level, bool bottomAnchored);
    static BuildingUpgradeWindowGraphicsData::Stats getStatsGraphicsData(const Building& building);
    static std::string getStatName(const pb::statvalue::StatValue& stat);
    static std::string getStatValue(const pb::statvalue::StatValue& stat);

private:
    bool hasNextLevel() const { return nextLevelBuilding_ != nullptr; }
    std::string text(TextId id) const;

    void updateSourceData();
    void fillTitleData();
    void fillPictureData();
    void fillStatsGroupData();
    void fillBuildingLevelData();
    void fillNewsBuildingsGroupData();

    // The state and its prices (BuildingUpgradeWindowManagerStates.cpp).

    void fillStatesGroupData();
    bool trySetCapacityWarningState();
    bool trySetWarningState();
    bool trySetFastUpgradeState();
    bool trySetCommonState();
    bool trySetSlowUpgradeState();
    double getBuildingUpgradeTime() const;
    std::string formatTime(double seconds) const;
    std::shared_ptr<CountableBillItem> getResourceFormatPrice(pb::statvalue::StatName stat,
                                                              cm::Resource resource) const;
    static std::shared_ptr<CountableBillItem> getReceiptFormatPrice(const Building::InfoUpgradePriceReceipt& line);
    std::shared_ptr<PricePanelManager> getPriceGraphicsData() const;
    std::shared_ptr<PricePanelManager> getInstantPriceGraphicsData() const;

    int64_t buildingId_ = -1;
    engine::Ref<Building> preview_;
    engine::Ref<Building> building_;
    engine::Ref<Building> nextLevelBuilding_;
    mclient::ResourceShopItem shopItem_;
    std::shared_ptr<WindowBasisManager> basisManager_;
};
