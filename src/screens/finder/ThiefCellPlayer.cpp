#include "screens/finder/ThiefCellPlayer.h"

#include <cmath>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/MapCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/HorizontalGroupLayer.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/badge/ElementReward.h"

namespace {

namespace stat = pb::statvalue;

double hallStatValue(stat::StatName name) {
    const Building* hall = Client::sharedInstance()->getCurCity()->getHall();
    return hall ? hall->getStat(name) : 0;
}

constexpr TextId kViewText{32993};
constexpr TextId kLevelText{11045};
constexpr TextId kFreeCampReward{40498236};
constexpr TextId kOwnedCampReward{40498239};
constexpr TextId kOwnedCampDescription{40498245};
constexpr TextId kEventReward{40506060};
constexpr TextId kConfirmTitle{40503928};
constexpr TextId kConfirmText{40503920};
constexpr TextId kYesText{12407};
constexpr int kIntelligencePriceBaseKey = 97;
constexpr engine::Color kWarningColor{255, 0, 0};
constexpr engine::Color kGreyColor{127, 127, 127};
constexpr engine::Color kPlainColor{255, 255, 255};

struct Warning {
    cm::ErrorCodes code;
    TextId text;
};

constexpr Warning kWarnings[] = {
    {cm::NOTFIND, TextId{40520525}},
    {cm::LOW_MONEY, TextId{1694324}},
    {cm::UNDER_SHIELD, TextId{40520519}},
    {cm::AWAY, TextId{40520369}},
};
constexpr TextId kOtherWarning{43889227};

enum Tab { kPlayers = 0, kCamps = 1, kEvents = 2, kExpeditions = 3, kAdventures = 4, kInvasions = 5 };

City& currentCity() {
    return *Client::sharedInstance()->getCurCity();
}

const go::TowerType* campType(const go::NextTarget& target) {
    return StaticData::find(StaticData::current().getCampTypeMap(), target.towertypeid());
}

void greyTree(engine::Node& node, bool grey, const engine::Node* spared) {
    if (&node == spared) {
        return;
    }
    if (auto* tinted = dynamic_cast<engine::TintedNode*>(&node)) {
        tinted->setColor(grey ? kGreyColor : kPlainColor);
    }
    for (const auto& child : node.children()) {
        greyTree(*child, grey, spared);
    }
}

}  // namespace

ThiefCellPlayer* ThiefCellPlayer::load() {
    return loadLayout<ThiefCellPlayer>("ThiefCellPlayer");
}

void ThiefCellPlayer::bind(engine::Binder& layout) {
    layout.member("labelNick", labelNick_);
    layout.member("nodeClan", nodeClan_);
    layout.member("labelClan", labelClan_);
    layout.member("labelUserLevel", labelUserLevel_);
    layout.member("labelCostTime", labelCostTime_);
    layout.member("labelCostRes", labelCostRes_);
    layout.member("spriteCostRes", spriteCostRes_);
    layout.member("buttonView", buttonView_);
    layout.member("nodeRewardUser", nodeRewardUser_);
    layout.member("nodeRewardCamp", nodeRewardCamp_);
    layout.member("labelRewardTitle", labelRewardTitle_);
    layout.member("labelRewardDescription", labelRewardDescription_);
    layout.member("labelTimeRemain", labelTimeRemain_);
    layout.member("nodeCost", nodeCost_);
    layout.member("nodeProgress", nodeProgress_);
    layout.member("labelName", labelName_);
    layout.member("nodeWarning", nodeWarning_);
    layout.member("labelWarning", labelWarning_);
    layout.member("spritePicFrame", spritePicFrame_);
    layout.member("rewardUserLayer", rewardUserLayer_);
    layout.selector("onButtonViewPress", &ThiefCellPlayer::onButtonViewPress);
}

void ThiefCellPlayer::onLayoutLoaded() {
    nodeProgress_->setVisible(false);
    GraphicUtils::initButton(buttonView_, kViewText, kFirstTouchPriority);
    labelWarning_->setColor(kWarningColor);
    nodeWarning_->setVisible(false);
    labelName_->setText({});
}

void ThiefCellPlayer::setTarget(int tab, const go::NextTarget& target) {
    switch (tab) {
    case kPlayers:
        setUser(target);
        break;
    case kCamps:
        setCamp(target, 0);
        break;
    case kEvents:
    case kAdventures:
        setEvent(target);
        break;
    case kExpeditions:
        setExpedition(target);
        break;
    case kInvasions:
        setInvasion(target);
        break;
    default:
        break;
    }
}

void ThiefCellPlayer::resetShown(const go::NextTarget& target) {
    tabId_ = target.tab();
    cellId_ = target.id();
    labelName_->setText({});
    labelNick_->setText({});
}

void ThiefCellPlayer::setUser(const go::NextTarget& target) {
    if (target.id() == 0 || !target.has_userid()) {
        setEmpty();
        onServerTime(ProcessCenter::now());
        return;
    }
    resetShown(target);
    nodeRewardCamp_->setVisible(false);
    nodeRewardUser_->setVisible(true);
    nodeClan_->setVisible(false);
    if (target.has_sud()) {
        const cm::ShortUserData& user = target.sud();
        labelNick_->setText(user.nickname());
        if (user.has_guildname() && !user.guildname().empty()) {
            labelClan_->setText(user.guildname());
            nodeClan_->setVisible(true);
        }
        labelUserLevel_->setText(formatText("%d", user.thlevel()));
    }
    rewardUserLayer_->setGap(4);
    rewardUserLayer_->removeAllChildren();
    for (const cm::Account& loot : target.resources()) {
        ElementReward* reward = ElementReward::load();
        reward->setReward(cm::OT_RESOURCE, loot.resource(), loot.count());
        rewardUserLayer_->addChild(reward);
    }
    setTime(static_cast<int>(static_cast<float>(hallStatValue(stat::THIEF3_TRIP_TIME))));
    setCost(false);
    onServerTime(ProcessCenter::now());
}

void ThiefCellPlayer::setCamp(const go::NextTarget& target, int level) {
    if (target.id() == 0 || !target.has_towertypeid()) {
        setEmpty();
        onServerTime(ProcessCenter::now());
        return;
    }
    resetShown(target);
    nodeRewardUser_->setVisible(false);
    nodeRewardCamp_->setVisible(true);
    labelUserLevel_->setVisible(false);
    nodeClan_->setVisible(false);
    if (const go::TowerType* type = campType(target)) {
        labelName_->setText(formatText("%s %i %s", locString(TextId{type->title2id()}),
                                       level < 1 ? static_cast<int>(type->minelevel()) : level, locString(kLevelText)));
    }
    const bool owned = target.has_owner();
    labelRewardTitle_->setText(locString(owned ? kOwnedCampReward : kFreeCampReward));
    labelRewardDescription_->setVisible(owned);
    if (owned) {
        labelNick_->setText(target.owner().nickname());
        labelRewardDescription_->setText(locString(kOwnedCampDescription));
        if (target.owner().has_guildname() && !target.owner().guildname().empty()) {
            labelClan_->setText(target.owner().guildname());
            labelClan_->setColor(kWarningColor);
            nodeClan_->setVisible(true);
        }
    }
    // TODO(finder): the reward line of the camp type's drop.
    setTimeByDistance(target.distance());
    setCost(false);
    onServerTime(ProcessCenter::now());
}

void ThiefCellPlayer::setEvent(const go::NextTarget& target) {
    if (target.id() == 0 || !target.has_towertypeid()) {
        setEmpty();
        onServerTime(ProcessCenter::now());
        return;
    }
    resetShown(target);
    nodeRewardUser_->setVisible(false);
    nodeRewardCamp_->setVisible(true);
    labelRewardDescription_->setVisible(false);
    labelUserLevel_->setVisible(false);
    nodeClan_->setVisible(false);
    if (const go::TowerType* type = campType(target)) {
        labelNick_->setText(locString(TextId{type->title2id()}));
    }
    labelRewardTitle_->setText(locString(kEventReward));
    setTimeByDistance(target.distance());
    setCost(false);
    onServerTime(ProcessCenter::now());
}

void ThiefCellPlayer::setExpedition(const go::NextTarget& target) {
    setEvent(target);
    if (const go::TowerType* type = campType(target)) {
        labelRewardDescription_->setText(locString(TextId{type->descriptionid()}));
        labelRewardDescription_->setVisible(true);
    }
}

void ThiefCellPlayer::setInvasion(const go::NextTarget& target) {
    if (!target.has_invader()) {
        return;
    }
    setCamp(target, static_cast<int>(target.invader().level()));
    nodeRewardUser_->setVisible(false);
    nodeRewardCamp_->setVisible(false);
    // TODO(finder): the invader's picture and its health bar.
}

void ThiefCellPlayer::setCost(bool premium) {
    const double stat = hallStatValue(premium ? stat::INTELL_AGAINST_PRICE : stat::INTELLIGENCE_PRICE);
    price_ = static_cast<int>(std::trunc(stat * StaticData::current().getGlobalDoubleByKey(kIntelligencePriceBaseKey)));
    labelCostRes_->setText(formatText("%d", price_));
    if (premium) {
        if (engine::SpriteFrame* gem = ContentManager::current().spriteFrame("shop_gem.png")) {
            spriteCostRes_->reset(gem);
        }
        payMode_ = kDiamonds;
    }
}

void ThiefCellPlayer::setTime(int seconds) {
    if (seconds >= 1) {
        labelCostTime_->setText(GraphicUtils::makeTimeFormatString(seconds, false, 2, false));
    }
}

void ThiefCellPlayer::setEmpty() {
    setContentSize({contentSize().width, 0});
    setVisible(false);
}

void ThiefCellPlayer::onServerTime(int64_t nowMs) {
    if (nodeWarning_->isVisible()) {
        return;
    }
    const ThiefNextTarget* record = nullptr;
    for (const ThiefNextTarget& target : Client::sharedInstance()->getCurrentTargets()) {
        if (target.target.tab() == tabId_ && target.target.id() == cellId_) {
            record = &target;
            break;
        }
    }
    const ThiefNextTarget none;
    const ThiefNextTarget& shown = record ? *record : none;
    nodeCost_->setVisible(true);
    buttonView_->setVisible(true);
    nodeProgress_->setVisible(false);
    if (shown.attacked) {
        setEmpty();
        return;
    }
    for (const mclient::Army* army : currentCity().getArmyAttack()) {
        if (!army) {
            break;
        }
        const auto& aim = army->getTarget();
        const bool atTarget = aim.wx == shown.target.x() && aim.wy == shown.target.y();
        const bool atBought = aim.wx == shown.boughtX && aim.wy == shown.boughtY;
        if (!atTarget && !atBought) {
            continue;
        }
        const int64_t remaining = army->getAttackTime() - nowMs;
        if (remaining < 0) {
            setEmpty();
            return;
        }
        nodeCost_->setVisible(false);
        buttonView_->setVisible(false);
        nodeProgress_->setVisible(true);
        labelTimeRemain_->setText(GraphicUtils::makeTimeFormatString(remaining, true, 2, false));
        // TODO(speedup): the speed-up button of the marching army.
        return;
    }
}

void ThiefCellPlayer::setWarning(cm::ErrorCodes code) {
    const bool ok = code == cm::OK;
    nodeWarning_->setVisible(!ok);
    buttonView_->setVisible(ok);
    nodeProgress_->setVisible(ok);
    nodeCost_->setVisible(ok);
    setGray(!ok);
    if (ok) {
        return;
    }
    TextId text = kOtherWarning;
    for (const Warning& warning : kWarnings) {
        if (warning.code == code) {
            text = warning.text;
        }
    }
    labelWarning_->setText(locString(text));
}

void ThiefCellPlayer::setGray(bool grey) {
    greyTree(*this, grey, nodeWarning_);
}

void ThiefCellPlayer::onButtonViewPress() {
    Client* client = Client::sharedInstance();
    if (payMode_ == kDiamonds) {
        if (price_ > client->getUser().diamonds()) {
            showNotEnoughDiamonds();
            return;
        }
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_05, locString(kConfirmTitle), locString(kConfirmText),
                                {this, &ThiefCellPlayer::alertHandler},
                                {AlertBox::button(locString(kYesText), AlertBox::GREEN, kPayDiamonds, price_)});
        return;
    }
    if (currentCity().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD) >= price_) {
        buy(gameCommand::kNone);
        return;
    }
    AlertBoxView::showAlertDefault(
        AlertPreset::BuyMissingResources, {this, &ThiefCellPlayer::alertHandler}, kBuyMissingGold,
        StaticData::current().getDiamondsPriceForResourceType(price_, cm::GOLD, &currentCity()));
}

void ThiefCellPlayer::alertHandler(int tag, engine::Object* object) {
    const int64_t diamonds = Client::sharedInstance()->getUser().diamonds();
    if (tag == kToShop) {
        shopCallback_.invoke(nullptr);
    } else if (tag == kPayDiamonds || tag == kBuyMissingGold) {
        const int amount = tag == kPayDiamonds ? price_ : engine::unbox<int>(object);
        if (amount <= diamonds) {
            buy(amount);
        } else {
            showNotEnoughDiamonds();
        }
    }
}

void ThiefCellPlayer::buy(int diamonds) const {
    gameCommand::Thief3Buy::create(tabId_, cellId_, diamonds)->execute(false);
}

void ThiefCellPlayer::showNotEnoughDiamonds() {
    AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds, {this, &ThiefCellPlayer::alertHandler}, kToShop);
}
