/*
 * Works out what the bar's badges show and carries out what its buttons do. refresh builds one
 * HudButtonManager per button with a callback to a handle method here, and a press travels through
 * handleButtonPress to that callback. The refresh methods of the single buttons read the client's
 * models and write into the indicators, so refresh has to run before them; only those for post and
 * notices tolerate a missing button.
 */
#include "screens/hud/HudManager.h"

#include <algorithm>
#include <map>

#include "logic/core/Numbers.h"
#include "logic/core/WeakFunction.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/TimeModel.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/window/WindowModel.h"
#include "screens/city/CityView.h"
#include "screens/post/PostView.h"
#include "ui/window/indicator/LabelIndicator.h"

namespace {

constexpr int kDefenceArmyId = 0;
constexpr int kFirstBuildingSection = 0;
constexpr int64_t kSecondsPerHour = 3600;

enum NoticeGroup { kUrgent = 1, kDone = 2, kRoutine = 3 };

City& currentCity() {
    return *Client::sharedInstance()->getCurCity();
}

// At zero or below the old text stays in place, since the badge is hidden anyway.
void showCount(LabelIndicatorManager& indicator, int64_t count) {
    if (count > 0) {
        indicator.setText(std::to_string(count));
    }
    indicator.setVisible(count > 0);
}

}  // namespace

HudButtonManager::HudButtonManager(const std::shared_ptr<Model>& model, const std::shared_ptr<WeakFunction>& callback)
    : callback_(callback),
      indicatorBlack_(std::make_shared<LabelIndicatorManager>(model)),
      indicatorGreen_(std::make_shared<LabelIndicatorManager>(model)),
      indicatorGray_(std::make_shared<LabelIndicatorManager>(model)),
      indicatorRed_(std::make_shared<LabelIndicatorManager>(model)) {}

void HudButtonManager::handleButtonPress() {
    (*callback_)();
}

HudManager::HudManager(const std::shared_ptr<Model>& model) : model_(model) {}

void HudManager::refresh() {
    // shared_from_this needs a shared_ptr that already owns this object, so the buttons cannot be
    // built in the constructor.
    const auto button = [this](void (HudManager::*press)()) {
        return std::make_shared<HudButtonManager>(model_, WeakFunction::create(shared_from_this(), press));
    };
    building_ = button(&HudManager::handleBuildingButtonPress);
    army_ = button(&HudManager::handleArmyButtonPress);
    inventory_ = button(&HudManager::handleInventoryButtonPress);
    defence_ = button(&HudManager::handleDefenceButtonPress);
    post_ = button(&HudManager::handlePostButtonPress);
    notification_ = button(&HudManager::handleNotificationButtonPress);

    building_->getIndicatorBlack()->setVisible(true);
    // The mark is set once here, because the refresh methods of these two buttons only switch the
    // badge's visibility.
    defence_->getIndicatorGreen()->setText("!");
    post_->getIndicatorGreen()->setText("!");
}

// Must be paired with deactivate. In between, an added, changed or deleted notice leads to a new
// count of the notices.
void HudManager::activate() {
    Client::sharedInstance()->getGameNotificationCenter()->addListener(this);
}

void HudManager::deactivate() {
    Client::sharedInstance()->getGameNotificationCenter()->removeListner(this);
}

void HudManager::refreshBuildingButtonManager() {
    const int workers = currentCity().getWorkerCount();
    // Free workers come first in the text: 5 workers of whom 2 are used give "3/5".
    const int free = workers - currentCity().getUsedWorkerCount();
    building_->getIndicatorBlack()->setText(std::to_string(free) + "/" + std::to_string(workers));
}

void HudManager::refreshArmyButtonManager() {
    const City& city = currentCity();
    // Finished camps and armies at home share one badge, so 1 camp and 2 armies show 3.
    showCount(*army_->getIndicatorGreen(), city.getFinishedCamps() + city.getArmyInHome(City::ALL_ARMIES));
}

void HudManager::refreshInventoryButtonManager() {
    const auto& items = Client::sharedInstance()->getInventory()->getItems();
    showCount(*inventory_->getIndicatorGreen(),
              std::count_if(items.begin(), items.end(), [](const auto& item) { return item.second->getIsNew(); }));
}

void HudManager::refreshDefenceButtonManager() {
    defence_->getIndicatorGreen()->setVisible(defenceNeedsAttention());
}

bool HudManager::defenceNeedsAttention() const {
    const mclient::Army* army = currentCity().getArmyById(kDefenceArmyId);
    // Without a defence army, or once it has a general, there is nothing to remind the player of.
    if (!army || army->getGeneralId() > 0) {
        return false;
    }
    const pb::army::DefencePrice& price = army->getDefencePrice();
    // Both times are in milliseconds, and the difference is cut to whole seconds.
    const int64_t elapsedSeconds =
        saturatedDifference(model_->getTimeModel()->getServerTime(), price.starttime()) / 1000;
    // The interval is in hours, and the badge comes on when less than one hour of it is left. With
    // 8 hours, or 28800 seconds, 25200 elapsed leave exactly 3600 and no badge, while 25300 leave
    // 3500 and show it. An interval of zero or less shows it at once.
    return price.interval() <= 0 || price.interval() * kSecondsPerHour - elapsedSeconds < kSecondsPerHour;
}

void HudManager::refreshPostButtonManager() {
    // A scene without the bar may ask before any bar has existed.
    if (post_) {
        const PostOffice* office = Client::sharedInstance()->getPostOffice();
        post_->getIndicatorGreen()->setVisible(office->getTotalUnreaded() != 0 || office->getNewPromoCodesCount() != 0);
    }
}

void HudManager::refreshNotificationButtonManager() {
    // The notification window may open before any bar has existed.
    if (!notification_) {
        return;
    }
    // The map is sorted by group, so its first entry is the lowest group that has new notices.
    std::map<int, int> newByGroup;
    for (const auto& [id, notice] : Client::sharedInstance()->getGameNotificationCenter()->getNotificationMap()) {
        if (notice.isNew() && notice.type != NT_RANDOM_TASK) {
            ++newByGroup[notice.group];
        }
    }
    // Only that first group gets a badge: 2 urgent and 5 done notices show a red 2 and no green.
    // If the lowest group is none of the three, all three badges are hidden. The test for an empty
    // map must come first, as begin() may not be dereferenced then.
    const auto countIfFirst = [&](int group) {
        return !newByGroup.empty() && newByGroup.begin()->first == group ? newByGroup.begin()->second : 0;
    };
    notification_->getIndicatorBlack()->setVisible(false);
    showCount(*notification_->getIndicatorRed(), countIfFirst(kUrgent));
    showCount(*notification_->getIndicatorGreen(), countIfFirst(kDone));
    showCount(*notification_->getIndicatorGray(), countIfFirst(kRoutine));
}

void HudManager::handleBuildingButtonPress() {
    // Without a current city scene the press does nothing; the army, inventory, defence and
    // diamond handlers follow the same rule.
    if (CityView* scene = CityView::current()) {
        scene->openShopSection(kFirstBuildingSection);
    }
}

void HudManager::handleArmyButtonPress() {
    if (CityView* scene = CityView::current()) {
        scene->showArmy();
    }
}

void HudManager::handleInventoryButtonPress() {
    if (CityView* scene = CityView::current()) {
        scene->setState(CityStateId::Inventory);
    }
}

void HudManager::handleDefenceButtonPress() {
    if (CityView* scene = CityView::current()) {
        scene->showDefence();
    }
}

void HudManager::handlePostButtonPress() {
    PostView::openWindow(PostView::kNewestTab);
}

void HudManager::handleNotificationButtonPress() {
    // Goes through the window model and not the city scene, so it needs no CityView.
    model_->getWindowModel()->replaceState(WindowState::NOTIFICATION);
}

void HudManager::handleDiamondButtonPress() {
    if (CityView* scene = CityView::current()) {
        scene->openShopBank();
    }
}
