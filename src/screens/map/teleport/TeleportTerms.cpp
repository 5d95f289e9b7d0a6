#include "screens/map/teleport/TeleportTerms.h"

#include <cmath>

#include "engine/action/Actions.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/widget/alert/AlertBox.h"
#include "ui/widget/alert/AlertBoxView.h"

using pb::constants::GlobalConstants;

namespace {

constexpr TextId kCannotTeleportText{30000036};  // "Cannot teleport"
constexpr TextId kOkText{40175125};              // "OK"
constexpr TextId kItemGoneText{44197301};        // "The teleport that was to move your city is no longer in your bag."
constexpr TextId kPlaceRefusedText{44197302};    // "That place cannot take your city. Choose another one."
constexpr TextId kHallLevelText{44197303};       // "Your town hall is not of the levels that the land there takes. ..."
constexpr int kShopTag = 1;
/// How often a question about a raid on its way looks whether the raid has landed.
constexpr float kRaidWatchSeconds = 0.25f;

}  // namespace

namespace teleportTerms {

int randomTeleportPrice() {
    const int count = Client::sharedInstance()->getCountry()->getTeleportData().randomteleportcounter();
    const int64_t first =
        StaticData::current().getGlobalIntByKey(GlobalConstants::kRandomTeleportStartPriceFieldNumber);
    return truncatedTo<int>(std::ldexp(static_cast<double>(first), count));
}

bool raidOnItsWay() {
    const int64_t now = ProcessCenter::now();
    const auto& attacks = Client::sharedInstance()->getAttackNotifications();
    return std::any_of(attacks.begin(), attacks.end(),
                       [now](const auto& entry) { return entry.second.fightTime > now; });
}

AlertBox* askToStayAndDefend(std::function<void()> defend) {
    const auto answer = [defend = std::move(defend)](int tag, engine::Object*) {
        if (tag != AlertBox::kCloseTag && defend) {
            defend();
        }
    };
    AlertBox* alert = AlertBoxView::showAlertDefault(AlertPreset::TeleportPlaceTaken, answer);
    // A refusal for a raid that the game has not heard of yet has no landing to wait for.
    if (!alert || !raidOnItsWay()) {
        return alert;
    }
    // Mends a question that stood on after the raid had landed, speaking of an army on its way when none was, and
    // whose Yes then led to the garrison after the fight: it goes with the last raid to land.
    const auto goOnceLanded = [alert] {
        if (!raidOnItsWay()) {
            alert->removeAlert();
        }
    };
    namespace action = engine::action;
    alert->runAction(
        action::repeatForever(action::sequence({action::delay(kRaidWatchSeconds), action::call(goOnceLanded)})));
    return alert;
}

bool refusedForDiamonds(cm::ErrorCodes code) {
    return code == cm::LOWDIAMONDS || code == cm::LOW_MONEY;
}

AlertBox* tellRefusal(cm::ErrorCodes code, int64_t itemId, std::function<void()> toShop) {
    if (refusedForDiamonds(code)) {
        return AlertBoxView::showAlertDefault(
            AlertPreset::NotEnoughDiamonds,
            [toShop = std::move(toShop)](int tag, engine::Object*) {
                if (tag == kShopTag && toShop) {
                    toShop();
                }
            },
            kShopTag);
    }
    // The server names a spent item in more than one way; the bag says it.
    const bool itemGone =
        itemId >= 0 && !Client::sharedInstance()->getInventory()->getItems().contains(static_cast<int>(itemId));
    std::string words;
    switch (itemGone ? cm::LOW_ITEMS : code) {
    case cm::LOW_ITEMS:
        words = locString(kItemGoneText);
        break;
    case cm::WRONG_TARGET_LOCATION:
        words = locString(kPlaceRefusedText);
        break;
    case cm::THLEVELERROR:
        words = locString(kHallLevelText);
        break;
    default:
        words = StaticData::current().getRefusalText(code);
        break;
    }
    return AlertBoxView::showAlert(AlertBox::PIC_ALERT_03, locString(kCannotTeleportText), words, {},
                                   {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
}

}  // namespace teleportTerms
