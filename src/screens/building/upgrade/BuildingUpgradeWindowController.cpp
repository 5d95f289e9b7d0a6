/*
 * Turns button presses of the upgrade window into commands, dialogs or jumps to other places in
 * the city. A press first checks workers or price; if the check passes, a command is executed and
 * the window closes, and if not, a dialog is pushed whose button calls back into this same
 * controller. Prices and the building come from the manager, which must have been refreshed for a
 * building with a next level. The diamond sum offered in a dialog is kept in upgradeDiamonds_
 * until the player confirms it.
 */
#include "screens/building/upgrade/BuildingUpgradeWindowController.h"

#include "logic/command/BuildingCommands.h"
#include "logic/command/CityCommands.h"
#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/model/BillConverter.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Model.h"
#include "logic/model/shop/AppStoreConnector.h"
#include "logic/model/window/WindowModel.h"
#include "logic/rules/StaticData.h"
#include "screens/building/upgrade/BuildingUpgradeWindowManager.h"
#include "screens/city/CityView.h"
#include "ui/window/bill/PricePanel.h"
#include "ui/window/dialog/DialogWindowManager.h"

namespace {

using Self = BuildingUpgradeWindowController;

// Three pairs of title and text, for missing resources, missing items and missing diamonds. The
// item dialog uses the shop label on its button, and the other two use the yes label.
constexpr TextId kLacksResourcesTitle{1694324};
constexpr TextId kBuyResourcesText{1694329};
constexpr TextId kLacksItemsTitle{43483522};
constexpr TextId kBuyItemsText{43540203};
constexpr TextId kLacksDiamondsTitle{10019516};
constexpr TextId kBuyDiamondsText{20115934};
constexpr TextId kYesText{12407};
constexpr TextId kShopText{11058};

// A price line is recognised by its icon name, so the lines must be built with the same
// getResourceIconName. Two resources that shared an icon could not be told apart here.
bool shows(const ResourcePrice& item, cm::Resource resource) {
    return item.iconName == BuildingUpgradeWindowManager::getResourceIconName(resource);
}

// Gives false for a null price, for a price without data and for an empty list, so callers need no
// null checks of their own.
template <class Predicate>
bool anyItem(const PricePanelManager* price, Predicate predicate) {
    const PriceData* data = price ? price->getPriceData().get() : nullptr;
    return data && std::any_of(data->resources.begin(), data->resources.end(), predicate);
}

}  // namespace

void BuildingUpgradeWindowController::closeWindow() {
    model_->getWindowModel()->removeState(WindowState::BUILDING_UPGRADE);
}

// The worker check comes first, but it is skipped when the price includes diamonds. With no free
// worker and a price of wood only, the player is sent to release a worker, even if the wood is
// lacking too. The zero means that no diamonds stand in for resources.
void BuildingUpgradeWindowController::upgradeBuildingButtonClick() {
    LOG_INFO("Upgrade building button is pressed");
    if (!checkFreeWorkersEnough() && !priceHoldsDiamonds()) {
        showSpeedupWorkersWindow();
    } else if (checkUpgradePriceEnough()) {
        upgradeBuilding(0);
    } else {
        showPriceEnoughWindow();
    }
}

// Unlike the ordinary upgrade, this path does not ask for a free worker; only the diamonds are
// compared.
void BuildingUpgradeWindowController::instantUpgradeBuildingButtonClick() {
    LOG_INFO("Instant upgrade building button is pressed");
    if (checkInstantUpgradePriceEnough()) {
        instantUpgradeBuilding();
    } else {
        showInstantPriceEnoughWindow();
    }
}

void BuildingUpgradeWindowController::instantUpgradeBuildingForRealButtonClick() {
    LOG_INFO("Instant upgrade building fo real button is pressed");
    instantUpgradeBuildingForReal();
}

void BuildingUpgradeWindowController::capacityWarningButtonClick() {
    // Only the first resource that lacks room is handled, in this order: if wood and gold both
    // lack it, the player is led to the wood storage. If none does, the window stays open.
    for (const cm::Resource resource : {cm::ORE, cm::WOOD, cm::GOLD}) {
        if (manager_->lacksCapacity(resource)) {
            closeWindow();
            if (CityView* scene = CityView::current()) {
                scene->needUpgradeStorage(resource);
            }
            return;
        }
    }
}

// The pointer is borrowed from the manager's data, which a refresh resets, so do not keep it
// across one.
const PricePanelManager* BuildingUpgradeWindowController::getPrice() const {
    const BuildingUpgradeWindowGraphicsData& data = *manager_->getViewData();
    switch (data.state) {
    case BuildingUpgradeWindowGraphicsData::COMMON:
        return data.commonPrice.get();
    case BuildingUpgradeWindowGraphicsData::SLOW_UPGRADE:
        return data.slowPrice.get();
    default:
        return nullptr;
    }
}

// The price is a stat of the next level's building, so this needs a building that is not at its
// last level.
int64_t BuildingUpgradeWindowController::getInstantPrice() const {
    return truncatedTo<int64_t>(
        manager_->getNextLevelBuilding()->getStat(pb::statvalue::BUILDING_INSTANT_UPGRADE_PRICE));
}

bool BuildingUpgradeWindowController::priceHoldsDiamonds() const {
    return anyItem(getPrice(), [](const ResourcePrice& item) { return shows(item, cm::DIAMOND); });
}

bool BuildingUpgradeWindowController::checkFreeWorkersEnough() {
    return Client::sharedInstance()->getCurCity()->getFreeWorkersCount() > 0;
}

// A state without a price counts as paid for, so the upgrade then goes ahead.
bool BuildingUpgradeWindowController::checkUpgradePriceEnough() const {
    return !getPrice() || getPrice()->isPriceEnough();
}

// Only lines marked as not enough matter. Lacking wood and ore gives true; lacking wood and any
// other item gives false, and so does a lack of diamonds, since they are not among the three. With
// no price the answer is true.
bool BuildingUpgradeWindowController::isResourceUpgrade() const {
    return !anyItem(getPrice(), [](const ResourcePrice& item) {
        return item.notEnough && !shows(item, cm::WOOD) && !shows(item, cm::ORE) && !shows(item, cm::GOLD);
    });
}

// Equality is enough: 50 diamonds pay a price of 50.
bool BuildingUpgradeWindowController::checkInstantUpgradePriceEnough() const {
    return Client::sharedInstance()->getUser().diamonds() >= getInstantPrice();
}

void BuildingUpgradeWindowController::showSpeedupWorkersWindow() {
    if (CityView* scene = CityView::current()) {
        scene->onReleaseWorker();
    }
}

// The window closes without looking at a result of the command. `diamonds` is zero for a price
// paid in full, or the sum that the player confirmed in the dialog.
void BuildingUpgradeWindowController::upgradeBuilding(int diamonds) {
    gameCommand::CBUpgrade::create(Client::sharedInstance()->getCurCityID(), manager_->getBuildingId(), diamonds)
        ->execute(false);
    closeWindow();
}

void BuildingUpgradeWindowController::instantUpgradeBuilding() {
    gameCommand::CBFastUpgrade::create(Client::sharedInstance()->getCurCityID(), manager_->getBuildingId(),
                                       static_cast<int>(getInstantPrice()))
        ->execute(false);
    closeWindow();
}

// This goes to the store connector with the product's price and currency, so no diamond check
// applies. The window closes at once, whatever becomes of the payment.
void BuildingUpgradeWindowController::instantUpgradeBuildingForReal() {
    const mclient::ResourceShopItem item = manager_->getShopItem();
    AppStoreConnector::prePayRequestWithPaymentInfo(item.id, false, item.priceMicrosText, item.currency);
    closeWindow();
}

// Pushes the dialog over the upgrade window, which stays in the window model, so each action has
// to remove the dialog state itself. shared_from_this requires that a shared_ptr owns this
// controller. `price` is null for the dialogs that only lead to the shop.
void BuildingUpgradeWindowController::showDialog(const Dialog& dialog, std::shared_ptr<Bill> price) {
    const auto manager = std::make_shared<DialogWindowManager>(model_);
    manager->setSprite(DialogWindowSprite::ALERT_05);
    manager->setTitle(dialog.title);
    manager->setDescription(dialog.description);
    manager->setBill(std::move(price));
    manager->addLabelButton(LabelButtonColor::GREEN, dialog.label,
                            WeakFunction::create(shared_from_this(), dialog.action));
    model_->getWindowModel()->pushState(manager);
}

void BuildingUpgradeWindowController::showPriceEnoughWindow() {
    // One line that diamonds cannot replace is enough to send the player to the shop, even if the
    // rest of the shortfall is ore or wood.
    if (!isResourceUpgrade()) {
        showDialog({kLacksItemsTitle, kBuyItemsText, kShopText, &Self::showShopWindowSpecialTab});
        return;
    }
    // The sum is at least 1, so a computed price of 0 is offered as 1 while 37 stays 37. It is
    // stored because upgradeConfirm takes no arguments and must charge the same sum that the
    // dialog showed.
    upgradeDiamonds_ = std::max(1, StaticData::current().getDiamondsPrice(manager_->getNextLevelBuilding(),
                                                                          Client::sharedInstance()->getCurCity()));
    showDialog({kLacksResourcesTitle, kBuyResourcesText, kYesText, &Self::upgradeConfirm},
               BillConverter().convertBill(cm::DIAMOND, upgradeDiamonds_));
}

void BuildingUpgradeWindowController::showInstantPriceEnoughWindow() {
    LOG_INFO("Instant price enough alert will show");
    showDialog({kLacksDiamondsTitle, kBuyDiamondsText, kYesText, &Self::showShopWindow});
}

void BuildingUpgradeWindowController::upgradeConfirm() {
    model_->getWindowModel()->removeState(WindowState::DIALOG);
    // The upgrade runs only if there is a city view and its check of the sum returns false.
    // Otherwise the window closes and no command is made.
    if (CityView* scene = CityView::current(); scene && !scene->noMoneyNoHoney(upgradeDiamonds_)) {
        upgradeBuilding(upgradeDiamonds_);
    } else {
        closeWindow();
    }
}

void BuildingUpgradeWindowController::showShopWindowSpecialTab() {
    // All window states go here, the upgrade window included, whereas showShopWindow removes only
    // the dialog and leaves the upgrade window's state in place.
    model_->getWindowModel()->removeAllStates();
    if (CityView* scene = CityView::current()) {
        scene->openShopSpecial();
    }
}

void BuildingUpgradeWindowController::showShopWindow() {
    model_->getWindowModel()->removeState(WindowState::DIALOG);
    if (CityView* scene = CityView::current()) {
        scene->openShopBank();
    }
}
