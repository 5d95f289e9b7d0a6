/*
 * Prices the columns the player fills, works out the cost limit and the march time, and sends the
 * army once a chain of checks and questions has been passed. A change in a column runs through
 * onColumnPriceChanged into calculateMoney, which colours the price and enables or disables the
 * button from armyCost_ and costLimit_. A press on the button runs through setArmyAttack into
 * doAttack, which builds attackArmy_ and then either sends it or stops at an alert. The answer
 * comes back to alertHandler as a tag, and the stored attackArmy_ is what createArmy sends, so
 * doAttack has to run before any tag that confirms a send.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/ArmyCommands.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/MarchTime.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/stat/Technology.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/ControllersFacade.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/controllers/InvaderController.h"
#include "logic/rules/controllers/ModifierController.h"
#include "logic/rules/models/GeneralModel.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/general/GeneralAddToArmy.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

constexpr TextId kJourneyText{40153877};   // "March:"
constexpr TextId kShortestText{44170051};  // "(the shortest)"
constexpr TextId kHastensForNothingText{
    44170052};                                    // "The march is as short as it gets: the booster stays in your bag."
constexpr TextId kAttentionTitle{1694298};        // "Attention"
constexpr TextId kOkText{40175125};               // "OK"
constexpr TextId kYesText{12407};                 // "Yes"
constexpr TextId kNoText{12411};                  // "No"
constexpr TextId kNeedsBoosterText{43567835};     // "Only an army with a booster can harm the invader. Choose a …"
constexpr TextId kNoGeneralTitle{43554806};       // "No general"
constexpr TextId kNoGeneralText{43554812};        // "A general of yours could lead these troops. Go on without one?"
constexpr TextId kFewColumnsTitle{42155957};      // "Too few columns"
constexpr TextId kFewColumnsText{42155962};       // "... troops in each of the three columns on the right; ..."
constexpr TextId kAlreadyMarchingText{40318548};  // "One of your armies is already on its way there."
constexpr TextId kConfirmTitle{1049376};          // "Attack again?"
constexpr TextId kConfirmText{1694316};           // "An attack will end your city's shield. Attack anyway?"

// Compared with a strict greater-than in setArmyAttack: at hall level 5 the three columns must
// still be filled, from level 6 on they need not be.
constexpr int kFewestHallLevel = 5;
// isDailyEvent answers false for these camp ids. doAttack then holds an army against them to the
// city's maximum of attack armies, instead of looking for one already marching to the same spot.
const int64_t kEventCampsWithoutLimit[] = {40359056, 42094756, 1446008};

// The tags of this window's alerts.
enum Tag : int {
    // Like kDismiss, this has no case of its own in alertHandler, so the answer falls to the
    // default branch and the window stays open with nothing sent.
    kNothing = 0,
    kDismiss = -1,
    kCooldownConfirmed = 7,
    kSendConfirmed = 8,
    kFortressConfirmed = 16,
    kWithoutGeneral = 20,
    kCloseWindow = 21,
};

Client& client() {
    return *Client::sharedInstance();
}

int unboxedInt(engine::Object* object) {
    return engine::unbox<int>(object, 0);
}

}  // namespace

// Gives at most two entries, the first slot's before the second's, and an empty list while there
// is no panel. The same type in both slots gives two entries.
std::vector<ArmyAttackView::ChosenBooster> ArmyAttackView::chosenBoosters() const {
    std::vector<ChosenBooster> chosen;
    if (!boosterSelectionPanel_) {
        return chosen;
    }
    // A slot whose item has left the bag reads type 0 and count 0, and so carries nothing.
    for (const BoostAddToArmy* slot :
         {boosterSelectionPanel_->getFirstBoost(), boosterSelectionPanel_->getSecondBoost()}) {
        // The test is on the type alone. Callers that need a real item, onActionButtonPress and
        // doAttack, test the count themselves, while the limit and the speed take each entry's
        // modifiers once, whatever its count.
        if (slot && slot->getBoostTypeId() != 0) {
            chosen.push_back({slot->getBoostTypeId(), slot->getBoostCount()});
        }
    }
    return chosen;
}

// 0 stands for no general, whether the view is absent or reports none; onActionButtonPress relies
// on that value to ask its question.
int64_t ArmyAttackView::chosenGeneralId() const {
    return generalView_ ? generalView_->getGeneralId() : 0;
}

// Gathers one price per unit type first and multiplies afterwards, so a type that stands in two
// columns enters the cost once, through getUsedCount. The same pass brings the table's available
// counts in line with the columns.
void ArmyAttackView::onColumnPriceChanged() {
    if (!tableLayer_) {
        return;
    }
    std::map<int64_t, int64_t> prices;
    const Country& country = *client().getCountry();
    for (const auto& column : attackColumns_) {
        const ArmyCellInfo* row = column->getArmyCellInfo();
        // A column without a row has no unit to price; a type already in the map has been priced
        // from an earlier column.
        if (!row || prices.contains(column->getUnitTypeID())) {
            continue;
        }
        int64_t price = row->getPrice();
        // Against a fortress the army is paid for in provisions, so the row's own price gives way
        // to the technology's bread price, or to 0 when the country lacks that technology.
        if (isFortress()) {
            const mclient::Technology* technology = country.TechByID(row->getUnitType().technologyid());
            // Bounded: a bread price from the static data outside the type's range would make the price undefined.
            price = technology ? truncatedTo<int64_t>(technology->getStat(pb::statvalue::UNIT_PRICE_BREAD)) : 0;
        }
        prices.emplace(column->getUnitTypeID(), price);
    }
    int64_t cost = 0;
    for (const auto& [typeId, price] : prices) {
        const int used = getUsedCount(typeId);
        // A type in use adds at least 1: thirty units at price 0 add 1, not 0. Without that floor
        // an army of such units would cost 0, and applyCostTest would disable the button as if no
        // troops were chosen.
        if (used >= 1) {
            // Bounded: prices from the server whose products or sum leave the type would make the cost undefined.
            cost = saturatedSum(cost, std::max<int64_t>(saturatedProduct(price, used), 1));
        }
        // With 500 units in the row and 120 in the columns, 380 stay available.
        if (ArmyCellInfo* row = tableLayer_->getCellById(typeId)) {
            row->setCountAvailable(row->getCount() - used);
        }
    }
    // Types that left every column are free again.
    for (const ArmyCellInfo& row : tableLayer_->getCellsInfos()) {
        if (!prices.contains(row.getUnitType().id()) && row.getCountAvailable() != row.getCount()) {
            const_cast<ArmyCellInfo&>(row).setCountAvailable(row.getCount());
        }
    }
    // Must be stored before the call below, which reads armyCost_ for the label, the colour and
    // the button.
    armyCost_ = cost;
    calculateMoney();
}

// A costLimit_ of 0 or less means that no limit applies, not that nothing may be sent.
int64_t ArmyAttackView::effectiveLimit() const {
    return pvpRules_ && costLimit_ > 0 ? costLimit_ : kNoLimit;
}

// Can take the button away but does not give it back, which is why calculateMoney enables it
// first. A cost equal to the limit passes: with a limit of 1000, 1000 may go and 1001 may not; a
// cost of 0 may not go either.
void ArmyAttackView::applyCostTest() {
    if (armyCost_ > effectiveLimit() || armyCost_ < 1) {
        GraphicUtils::setEnableButton(actionButton_, false);
    }
    // Provisions cap the army twice, by the amount at hand and by the maximum. With 400 at hand, a
    // maximum of 1000 and a cost of 600, calculateMoney has just chosen sendArmy for a filled
    // army, and this test turns it into sendOverResource.
    if (isFortress() && (armyCost_ > getCurrentResAmount() || armyCost_ > getMaxResAmount())) {
        buttonMode_ = sendOverResource;
        refreshInterface();
        // Comes after refreshInterface so that the disabled state is the last one this method
        // writes to the button.
        GraphicUtils::setEnableButton(actionButton_, false);
    }
}

// Starts from an enabled button and lets the later steps withdraw it, so the order matters:
// enabling after applyCostTest or checkUnitRestiction would undo their verdict.
void ArmyAttackView::calculateMoney() {
    armyCost_ = std::max<int64_t>(armyCost_, 0);
    priceLabel_->setText(GraphicUtils::makeMoneyFormatString(armyCost_, " ", 3));
    GraphicUtils::setEnableButton(actionButton_, true);
    priceLabel_->setColor(armyCost_ > effectiveLimit() ? engine::Color{255, 0, 0} : normalPriceColour_);
    // For a fortress the colour set above is overwritten in both branches, since the maximum of
    // provisions decides it here and not the attack limit.
    if (isFortress()) {
        if (armyCost_ > getMaxResAmount()) {
            priceLabel_->setColor({255, 0, 0});
            setButtonMode(sendOverResource);
        } else {
            priceLabel_->setColor(normalPriceColour_);
            if (isArmyEmpty()) {
                checkLastArmy();
            } else {
                setButtonMode(sendArmy);
            }
        }
    }
    applyCostTest();
    checkUnitRestiction();
}

// Recomputes costLimit_ from the hall's stat, the general and the boosters. It does not recolour
// the price or test the button again; calculateMoney picks up the new limit when it next runs.
void ArmyAttackView::updateLimits() {
    const City& city = *client().getCurCity();
    const Building* hall = city.getHall();
    SingleEffectiveStat stat =
        hall ? hall->getSingleEffectiveStat(pb::statvalue::LIMIT_ATTACK_ARMY_COST) : SingleEffectiveStat();
    // The general's modifier is the starting sum into which the loop below adds each booster's, so
    // that all of them reach the hall's stat in a single application.
    Modifier modifier = client().getModelsFacade()->getGeneralModel()->getGeneralModifier(
        chosenGeneralId(), pb::statvalue::LIMIT_ATTACK_ARMY_COST, {}, {});
    for (const ChosenBooster& booster : chosenBoosters()) {
        if (const auto* item = StaticData::find(StaticData::current().getItemTypeMap(), booster.itemTypeId)) {
            ModifierCalculateHelper::accumulateModifier(
                ModifierCalculateHelper::calculateModifier(item->mods(), pb::statvalue::LIMIT_ATTACK_ARMY_COST),
                modifier);
        }
    }
    // Bounded: a limit from the static data outside the type's range would make the limit undefined.
    costLimit_ = truncatedTo<int64_t>(ModifierController::applyModifier(stat, modifier));
    if (isFortress()) {
        // A fortress's line is its provisions, which hold the army back whatever boosters or general it takes.
        showProvisionsLine();
        return;
    }
    // The limit holds against players only; a booster chosen against a camp must not bring up one that does not apply.
    if (costLimit_ > 0 && pvpRules_) {
        limitLabel_->setText(GraphicUtils::makeMoneyFormatString(costLimit_, " ", 3));
        limitLabel_->setVisible(true);
    } else {
        limitLabel_->setVisible(false);
    }
    // The caption follows the label, so neither is shown without the other.
    limitCaption_->setVisible(limitLabel_->isVisible());
}

// Each booster's modifier is applied to the speed that the one before it left. leftOutTypeId works
// by type, so a type that fills both slots is left out of both.
float ArmyAttackView::journeySeconds(bool withBoosters, int64_t leftOutTypeId) const {
    const City& city = *client().getCurCity();
    float speed = marchTime::citySpeed(city);
    if (withBoosters) {
        for (const ChosenBooster& booster : chosenBoosters()) {
            const auto* item = StaticData::find(StaticData::current().getItemTypeMap(), booster.itemTypeId);
            if (item && booster.itemTypeId != leftOutTypeId) {
                speed = ModifierController::applyModifier(
                    speed, ModifierCalculateHelper::calculateModifier(item->mods(), pb::statvalue::UNIT_SPEED));
            }
        }
    }
    return marchTime::seconds(city, targetX_, targetY_, speed, isFortress());
}

// Tells whether at least one chosen booster, judged by itself, gains no whole second. A positive
// pathTime_ is a given time that boosters do not enter, so the answer is then false.
bool ArmyAttackView::hastensForNothing() const {
    if (pathTime_ > 0) {
        return false;
    }
    const auto onlySpeed = [](const go::ItemType& item) {
        // The test for emptiness is needed because all_of is true on an empty range: an item
        // without modifiers would otherwise pass as a pure speed booster.
        return !item.mods().empty() && std::all_of(item.mods().begin(), item.mods().end(), [](const auto& mod) {
            return mod.value().statname() == pb::statvalue::UNIT_SPEED;
        });
    };
    const auto all = static_cast<int64_t>(journeySeconds(true));
    const std::vector<ChosenBooster> chosen = chosenBoosters();
    return std::any_of(chosen.begin(), chosen.end(), [&](const ChosenBooster& booster) {
        const auto* item = StaticData::find(StaticData::current().getItemTypeMap(), booster.itemTypeId);
        // Both times are cut to whole seconds first. If the march takes 60.2 seconds with
        // everything and 60.9 without this booster, both read 60 and the booster is idle; at 61.1
        // without it, it is not. Items with any other effect are passed over, since they may be
        // worth taking for that.
        return item && onlySpeed(*item) && static_cast<int64_t>(journeySeconds(true, booster.itemTypeId)) <= all;
    });
}

int64_t ArmyAttackView::getJourneyTime() const {
    if (pathTime_ > 0) {
        return pathTime_;
    }
    return static_cast<int64_t>(journeySeconds(true));
}

void ArmyAttackView::updateJourneyTimeLabel() {
    // The server leaves a booster of speed in the bag when the march is as short without it; the window says so,
    // once as the booster is chosen and for as long as it stays chosen.
    const bool idle = hastensForNothing();
    timeValueLabel_->setText(locString(kJourneyText) + " " +
                             GraphicUtils::makeTimeFormatString(getJourneyTime(), false, 2, false) +
                             (idle ? " " + locString(kShortestText) : std::string()));
    if (idle && !idleHastenerTold_) {
        client().getPopupMessageCenter()->addMessage({.text = locString(kHastensForNothingText)});
    }
    // Keeps the last answer, so the message appears on a change from not idle to idle. For the
    // answers idle, idle, not idle, idle, it is shown at the first and the fourth.
    idleHastenerTold_ = idle;
}

void ArmyAttackView::onActionButtonPress() {
    const std::vector<ChosenBooster> boosters = chosenBoosters();
    const bool anyBooster =
        std::any_of(boosters.begin(), boosters.end(), [](const ChosenBooster& each) { return each.count > 0; });
    // An invader in any phase but kInvaderWithoutBoosterPhase needs a booster with a count above
    // 0; a chosen type alone does not satisfy this.
    if (invaderId_ > 0 && invaderPhase_ != kInvaderWithoutBoosterPhase && !anyBooster) {
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kAttentionTitle), locString(kNeedsBoosterText),
                                {this, &ArmyAttackView::alertHandler},
                                {AlertBox::button(locString(kOkText), AlertBox::GREEN, kDismiss)});
        return;
    }
    // Mends a question for a general where none is free: one who guards the city or marches cannot lead these.
    if (pvpLayer_->isVisible() && chosenGeneralId() == 0 && generalView_ && generalView_->offersAnyGeneral()) {
        // Yes returns through kWithoutGeneral straight to setArmyAttack. Going through the button
        // press again would meet the same missing general and ask once more.
        AlertBoxView::showAlertWithTags(AlertBox::PIC_ALERT_10, locString(kNoGeneralTitle), locString(kNoGeneralText),
                                        {this, &ArmyAttackView::alertHandler},
                                        {AlertBox::button(locString(kYesText), AlertBox::GREEN, kWithoutGeneral),
                                         AlertBox::button(locString(kNoText), AlertBox::BLUE, kNothing)});
        return;
    }
    setArmyAttack();
}

void ArmyAttackView::setArmyAttack() {
    const Building* hall = client().getCurCity()->getHall();
    // Index 0 is left out: an empty first column does not hold the army back.
    const bool filled = !attackColumns_[1]->isEmpty() && !attackColumns_[2]->isEmpty() && !attackColumns_[3]->isEmpty();
    // Without a hall the level cannot vouch for the army, so the three columns must be filled.
    if ((hall && hall->getLevel() > kFewestHallLevel) || filled) {
        doAttack();
        return;
    }
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kFewColumnsTitle), locString(kFewColumnsText),
                            {this, &ArmyAttackView::alertHandler},
                            {AlertBox::button(locString(kOkText), AlertBox::GREEN, kDismiss)});
}

// Completes attackArmy_, target and boosters included, before the first check that may stop at an
// alert. The confirming tags send that stored army without coming back here, so anything set after
// a check would be missing from a confirmed army.
void ArmyAttackView::doAttack() {
    SoundMgr::sharedInstance()->playEffect(Sounds::Attack);
    attackArmy_ = mclient::Army::create(-1);
    for (int index = 0; index < kColumns; ++index) {
        mclient::Column* column = mclient::Column::create(index);
        const ArmyViewColumnCell2& tile = *attackColumns_[static_cast<size_t>(index)];
        // An empty tile still yields a column, just without a unit, so the army has all kColumns
        // of them in index order.
        if (tile.getArmyCellInfo() && tile.getCount() > 0) {
            column->addChild(mclient::Unit::create(tile.getCount(), tile.getUnitTypeID(), 1, -1));
        }
        attackArmy_->addChild(column);
    }
    attackArmy_->setGeneralId(chosenGeneralId());
    mclient::TargetData& target = attackArmy_->getTarget();
    // A default that the tests below may overwrite in turn: cave, then expedition, then fortress.
    // The last that applies wins, so their order is part of the rule.
    target.targetType = cm::TT_CITY;
    target.towerTypeId = 0;
    target.attackType = static_cast<cm::AttackType>(armyAttackMode_);
    target.wx = targetX_;
    target.wy = targetY_;
    if (caveLocationId_ != kNone) {
        target.roomId = caveRoom_.id();
        target.targetType = cm::TT_CAVE;
    }
    if (expeditionTypeId_ != kNone) {
        target.targetType = cm::TT_EXPEDITION;
    }
    if (targetLocation_) {
        target.towerTypeId = targetLocation_->citytypeid();
    }
    // The boosters go in first, so that an army confirmed after a fortress alert carries them too.
    for (const ChosenBooster& booster : chosenBoosters()) {
        if (booster.count > 0) {
            attackArmy_->addInventoryItem(booster.itemTypeId, booster.count);
        }
    }
    const City& city = *client().getCurCity();
    if (isFortress()) {
        target.roomId = morwickRoomId_;
        target.targetType = cm::TT_MORWICK;
        const MorwickWorldModel& fortress = *client().getMorwickWorldModel();
        if (fortress.getPhase() == MorwickWorldModel::PEACE) {
            AlertBoxView::showAlertDefault(AlertPreset::FortressLocked, {}, kDismiss);
            closeSelf();
            return;
        }
        // Takes the march without boosters, in whole seconds, and turns it into the milliseconds
        // in which the phase ends are kept. With the clock at 5,000 and a march of 90.7 seconds,
        // arrival is 95,000.
        const int64_t arrival =
            saturatedSum(ProcessCenter::now(), saturatedProduct(static_cast<int64_t>(journeySeconds(false)), 1000));
        // An arrival at the very end of the phase still passes. The phase end is tested before the
        // next event, and each test returns, so the player sees one question at most; a yes sends
        // the army at once.
        if (arrival > fortress.getPhaseEndTimeMs()) {
            AlertBoxView::showAlertDefault(AlertPreset::FortressArrivalAfterPhase,
                                           {this, &ArmyAttackView::alertHandler}, kFortressConfirmed);
            return;
        }
        if (arrival > fortress.getNextAvailableEventTime()) {
            // Mends a question that spoke of the next period in the last one, whose end is the end of the fighting.
            AlertBoxView::showAlertDefault(fortress.isLastPeriod() ? AlertPreset::FortressArrivalAfterFighting
                                                                   : AlertPreset::FortressArrivalAfterEvent,
                                           {this, &ArmyAttackView::alertHandler}, kFortressConfirmed);
            return;
        }
    } else if (expeditionTypeId_ == kNone) {
        if (isDailyEvent()) {
            // Puts the camp's place into the same form as an army's target: zone 12 with 7 inside
            // it gives 127.
            const int wx = targetLocation_->zonex() * 10 + targetLocation_->inzonex();
            const int wy = targetLocation_->zoney() * 10 + targetLocation_->inzoney();
            for (const mclient::Army* army : city.getArmyAttack()) {
                // The army with kDefenceId is passed over, so its target is not taken for a march
                // to the camp.
                if (army->getID() != mclient::Army::kDefenceId && army->getTarget().wx == wx &&
                    army->getTarget().wy == wy) {
                    AlertBoxView::showAlert(AlertBox::PIC_ALERT_01, locString(kAttentionTitle),
                                            locString(kAlreadyMarchingText), {this, &ArmyAttackView::alertHandler},
                                            {AlertBox::button(locString(kYesText), AlertBox::GREEN, kCloseWindow)});
                    return;
                }
            }
        } else if (city.getCurrentAttackArmy() >= city.getMaxAttackArmy()) {
            AlertBoxView::showAlertDefault(AlertPreset::AttackArmiesAtMaximum, {this, &ArmyAttackView::alertHandler},
                                           kNothing);
            return;
        }
    } else if (city.getCurrentAttackArmyExp() >= city.getMaxAttackArmyExp()) {
        AlertBoxView::showAlertDefault(AlertPreset::ExpeditionsAtMaximum, {this, &ArmyAttackView::alertHandler},
                                       kNothing);
        return;
    }
    if (invaderId_ > 0) {
        client().getControllersFacade()->getInvaderController()->clearCachedInvaderArmy(invaderId_);
    }
    // Asks about the shield while it still runs; a cooldown of 0 means there is none. This
    // question comes before the general confirmation, which alertHandler then asks in its turn if
    // confirmSend_ is set.
    if (pvpRules_ && city.getCooldownTill() > 0 && ProcessCenter::now() < city.getCooldownTill()) {
        AlertBoxView::showAlertDefault(AlertPreset::AttackDropsShield, {this, &ArmyAttackView::alertHandler},
                                       kCooldownConfirmed);
        return;
    }
    if (confirmSend_) {
        AlertBoxView::showAlert(
            AlertBox::PIC_ALERT_02, locString(kConfirmTitle), locString(kConfirmText),
            {this, &ArmyAttackView::alertHandler},
            {AlertBox::buttonWithObject(locString(kYesText), AlertBox::GREEN, kSendConfirmed, engine::box(0))});
        return;
    }
    createArmy(0);
    closeSelf();
}

// Sends attackArmy_ as doAttack last built it and does not read the columns again. With no army
// built it does nothing, and armySent_ stays as it was.
void ArmyAttackView::createArmy(int diamonds) {
    if (!attackArmy_) {
        return;
    }
    gameCommand::ArmyEdit* command =
        gameCommand::ArmyEdit::create(client().getCurCityID(), *attackArmy_, getTime(), false, diamonds, kNone);
    saveArmy(*attackArmy_);
    command->execute(false);
    armySent_ = true;
}

// Takes up the send where an alert broke it off. The tag says which question was answered, and for
// the two that may cost diamonds the object carries the amount.
void ArmyAttackView::alertHandler(int tag, engine::Object* object) {
    switch (tag) {
    case kCooldownConfirmed: {
        const int diamonds = unboxedInt(object);
        // The second question must not lose the first one's amount, so the diamonds are boxed
        // again into its button and come back with kSendConfirmed.
        if (confirmSend_) {
            AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kConfirmTitle), locString(kConfirmText),
                                    {this, &ArmyAttackView::alertHandler},
                                    {AlertBox::buttonWithObject(locString(kYesText), AlertBox::GREEN, kSendConfirmed,
                                                                engine::box(diamonds))});
        } else {
            createArmy(diamonds);
            closeSelf();
        }
        break;
    }
    case kSendConfirmed:
        createArmy(unboxedInt(object));
        closeSelf();
        break;
    case kFortressConfirmed:
        createArmy(0);
        closeSelf();
        break;
    case kWithoutGeneral:
        // Enters below the booster and general questions but above the column test, which
        // therefore still applies to an army without a general.
        setArmyAttack();
        break;
    case kCloseWindow:
        closeSelf();
        break;
    default:
        break;
    }
}

// True guarantees that targetLocation_ is set, and doAttack relies on this when it reads the
// camp's zone without a test of its own.
bool ArmyAttackView::isDailyEvent() const {
    if (!targetLocation_) {
        return false;
    }
    const auto* camp = StaticData::find(StaticData::current().getCampTypeMap(), targetLocation_->citytypeid());
    // A target whose type is not among the camp types counts as no daily event, as do the listed
    // camps.
    if (!camp || std::find(std::begin(kEventCampsWithoutLimit), std::end(kEventCampsWithoutLimit), camp->id()) !=
                     std::end(kEventCampsWithoutLimit)) {
        return false;
    }
    return targetLocation_->targettype() == cm::TT_EXT && !camp->baseresourcename().empty() && !camp->canbecaptured();
}
