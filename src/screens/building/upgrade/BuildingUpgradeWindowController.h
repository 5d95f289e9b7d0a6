#pragma once

#include <memory>

#include "logic/rules/LocString.h"

class Bill;
class BuildingUpgradeWindowManager;
class Model;
class PricePanelManager;

/// Carries out the buttons of the upgrade window, and of the dialogs that it opens over that window.
class BuildingUpgradeWindowController : public std::enable_shared_from_this<BuildingUpgradeWindowController> {
public:
    BuildingUpgradeWindowController(std::shared_ptr<BuildingUpgradeWindowManager> manager, std::shared_ptr<Model> model)
        : manager_(std::move(manager)), model_(std::move(model)) {}

    void closeWindow();
    void upgradeBuildingButtonClick();
    void instantUpgradeBuildingButtonClick();
    void instantUpgradeBuildingForRealButtonClick();
    void capacityWarningButtonClick();

private:
    struct Dialog {
        TextId title;
        TextId description;
        TextId label;
        void (BuildingUpgradeWindowController::*action)();
    };

    /// Null in a state without a price.
    const PricePanelManager* getPrice() const;
    int64_t getInstantPrice() const;
    bool priceHoldsDiamonds() const;
    static bool checkFreeWorkersEnough();
    bool checkUpgradePriceEnough() const;
    /// Whether diamonds can stand in for everything that the player lacks.
    bool isResourceUpgrade() const;
    bool checkInstantUpgradePriceEnough() const;

    static void showSpeedupWorkersWindow();
    void upgradeBuilding(int diamonds);
    void instantUpgradeBuilding();
    void instantUpgradeBuildingForReal();

    void showDialog(const Dialog& dialog, std::shared_ptr<Bill> price = nullptr);
    void showPriceEnoughWindow();
    void showInstantPriceEnoughWindow();
    void upgradeConfirm();
    void showShopWindowSpecialTab();
    void showShopWindow();

    std::shared_ptr<BuildingUpgradeWindowManager> manager_;
    std::shared_ptr<Model> model_;
    /// What the last dialog asked for the missing resources.
    int upgradeDiamonds_ = 0;
};
