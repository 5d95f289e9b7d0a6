#include <algorithm>
#include <cmath>

#include "guild_command.pb.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/ArmyCommands.h"
#include "logic/command/ClanCommands.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/ArmyCenter.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/stat/BufModel.h"
#include "logic/model/stat/Bufs.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/GeneralModel.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/general/GeneralAddToArmy.h"
#include "screens/shop/ShopRules.h"
#include "screens/startup/LoadingView.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

constexpr TextId kHeaderText{42504252};         // "Garrison"
constexpr TextId kNothingToSaveText{44189511};  // "Nothing to save: the garrison has no troops. ..."
constexpr TextId kNoGeneralTitle{43554806};     // "No general"
constexpr TextId kNoGeneralText{43554812};      // "A general of yours could lead these troops. Go on without one?"
constexpr TextId kYesText{12407};               // "Yes"
constexpr TextId kNoText{12411};                // "No"
constexpr TextId kSaveText{147195};             // "Save"
constexpr TextId kExtendText{1197693};          // "Extend"
constexpr TextId kNotPaidText{1197743};         // "Not garrisoned"
constexpr TextId kHelpAskedText{44190863};      // "Help asked"
constexpr TextId kAskHelpText{42076063};        // "Ask the clan"
constexpr TextId kNoClanTitle{42109808};        // "No clan"
constexpr TextId kNoClanText{838396};           // "Join a clan to ask its members for help."
constexpr TextId kOkText{40175125};             // "OK"
constexpr TextId kAttentionTitle{1694298};      // "Attention"
constexpr TextId kAlreadyHelpedText{42095386};  // "Your clan has already been asked."
constexpr TextId kPriceHeaderText{113168};      // "Ore per day"
constexpr TextId kDueNowText{44180005};         // "Ore to pay now"
constexpr TextId kTimeHeaderText{125843};       // "Ends in"
constexpr TextId kNewEndText{44189501};         // "If saved, ends in"
constexpr TextId kReleaseTitle{44189502};       // "Release the garrison"
constexpr TextId kBoostersGoText{44189503};     // "The boosters in the garrison were spent when they went in..."
constexpr TextId kPaidTimeGoesText{44189505};   // "The time paid for the garrison, %s, goes with it..."
// "The time paid for the garrison, %s, goes with it, and so do the boosters in it..."
constexpr TextId kPaidTimeAndBoostersGoText{44189506};
constexpr TextId kGeneralAloneTitle{44189507};  // "The general alone"
// "The time paid for the garrison, %s, goes with its troops..."
constexpr TextId kPaidTimeGoesWithTroopsText{44189508};
// "The time paid for the garrison, %s, goes with its troops, and so do the boosters in it..."
constexpr TextId kPaidTimeAndBoostersGoWithTroopsText{44189509};
// "The boosters in the garrison were spent when they went in, and they go with its troops..."
constexpr TextId kBoostersGoWithTroopsText{44189510};
constexpr TextId kBoosterOffTitle{44189516};   // "Booster taken off"
constexpr TextId kBoostersOffTitle{44189512};  // "Boosters taken off"
// "The %s was spent when it went into the garrison. Taken off, it is lost: nothing is given back. Go on without it?"
constexpr TextId kBoosterOffText{44189513};
// "These boosters were spent when they went into the garrison: %s. Taken off, they are lost: nothing is given back..."
constexpr TextId kBoostersOffText{44189514};
constexpr TextId kNotEnoughOreTitle{44189517};  // "Not enough ore"
// "The garrison costs %s ore now, and you hold %s: %s are missing. Buy them for %s diamonds and save?"
constexpr TextId kBuyMissingOreText{44189518};
// "The garrison costs %s ore now, and you hold %s: %s are missing, more than your stores can take. ..."
constexpr TextId kOreBeyondStoresText{44189519};
constexpr int kDismiss = 0;
constexpr int kToResourceShop = 1;
constexpr int64_t kMsPerMinute = 60'000;
constexpr int64_t kMinutesPerHour = 60;
constexpr int64_t kMsPerHour = kMsPerMinute * kMinutesPerHour;
constexpr int kGarrisonId = mclient::Army::kDefenceId;
constexpr int kTimeParts = 2;

Client& client() {
    return *Client::sharedInstance();
}

}  // namespace

void ArmyDefenceView::onActionButtonPress() {
    if (generalView_->getGeneralId() != 0) {
        alertSetDefenceArmy(kSaveTag, nullptr);
        return;
    }
    const ModelsFacade& models = *client().getModelsFacade();
    const auto& tutorials = models.getTutorialModel();
    const bool anyTroops = std::any_of(defenceColumns_.begin(), defenceColumns_.end(),
                                       [](const auto& column) { return !column->isEmpty() && column->getCount() > 0; });
    // Mends a question for a general where none could lead: one who marches, or a garrison emptied of troops.
    if (anyTroops && generalView_->offersAnyGeneral() && tutorials && tutorials->isAllTutorialsCompleted()) {
        AlertBoxView::askOfWindowUnder(AlertBox::PIC_ALERT_10, locString(kNoGeneralTitle), locString(kNoGeneralText),
                                       {this, &ArmyDefenceView::alertSetDefenceArmy},
                                       {AlertBox::button(locString(kYesText), AlertBox::GREEN, kSaveTag),
                                        AlertBox::button(locString(kNoText), AlertBox::BLUE, kDismiss)});
        return;
    }
    alertSetDefenceArmy(kSaveTag, nullptr);
}

void ArmyDefenceView::alertSetDefenceArmy(int tag, engine::Object*) {
    if (tag != kSaveTag && tag != kReleaseTag && tag != kGeneralAloneTag && tag != kBoostersOffTag) {
        return;
    }
    const int cityId = client().getCurCity()->getID();
    // Mends boosters counted into the model's garrison before the server took them, and kept there by a refused save:
    // the choices go into a new army only, and the garrison changes with the server's answer.
    armyToSave_ = mclient::Army::create(kGarrisonId);
    armyToSave_->setCityId(defenceArmy_ ? defenceArmy_->getCityId() : cityId);
    armyToSave_->setGeneralId(generalView_->getGeneralId());
    bool anyUnit = false;
    for (int index = 0; index < kColumns; ++index) {
        mclient::Column* column = mclient::Column::create(index);
        const ArmyViewColumnCell2& shown = *defenceColumns_[static_cast<size_t>(index)];
        if (!shown.isEmpty() && shown.getCount() > 0) {
            column->addChild(mclient::Unit::create(shown.getCount(), shown.getUnitTypeID(), 1, -1));
            anyUnit = true;
        }
        armyToSave_->addChild(column);
    }
    for (const BoostAddToArmy* slot :
         {boosterSelectionPanel_->getFirstBoost(), boosterSelectionPanel_->getSecondBoost()}) {
        // Mends boosters paid twice over a general saved alone: he takes none, and the order's go with its troops.
        if (anyUnit && slot->getBoostCount() > 0) {
            armyToSave_->addInventoryItem(slot->getBoostTypeId(), slot->getBoostCount());
        }
    }
    if (generalView_->getGeneralId() <= 0 && !anyUnit) {
        // Mends a Save over an empty garrison that released nothing and closed: the player learns what a save wants.
        if (!holdsAnything()) {
            // Over the window, whose empty columns it speaks of.
            AlertBoxView::askOfWindowUnder(
                AlertBox::PIC_ALERT_02, locString(kHeaderText), locString(kNothingToSaveText), {},
                {AlertBox::buttonWithObject(locString(kOkText), AlertBox::GREEN, kDismiss, nullptr)});
            return;
        }
        // Boosters alone do not keep a garrison. Without one there is nothing to release.
        // Mends boosters and paid time lost with a release without a word: the player is told before.
        if (const std::string lost = lossesOfSave(false); tag == kSaveTag && !lost.empty()) {
            AlertBoxView::askOfWindowUnder(AlertBox::PIC_ALERT_10, locString(kReleaseTitle), lost,
                                           {this, &ArmyDefenceView::alertSetDefenceArmy},
                                           {AlertBox::button(locString(kYesText), AlertBox::GREEN, kReleaseTag),
                                            AlertBox::button(locString(kNoText), AlertBox::BLUE, kDismiss)});
            return;
        }
        if (defenceArmy_) {
            gameCommand::ArmyRelease::create(defenceArmy_)->execute(false);
        }
        onCloseButtonPress();
        return;
    }
    // Mends paid time and boosters lost unsaid with a general saved alone: the player is asked, as for a release.
    if (const std::string lost = lossesOfSave(true); !anyUnit && tag == kSaveTag && !lost.empty()) {
        AlertBoxView::askOfWindowUnder(AlertBox::PIC_ALERT_10, locString(kGeneralAloneTitle), lost,
                                       {this, &ArmyDefenceView::alertSetDefenceArmy},
                                       {AlertBox::button(locString(kYesText), AlertBox::GREEN, kGeneralAloneTag),
                                        AlertBox::button(locString(kNoText), AlertBox::BLUE, kDismiss)});
        return;
    }
    // Mends a paid booster lost without a word when a save takes it off the garrison: the player is asked first.
    if (const auto [title, lost] = boostersTakenOff(); anyUnit && tag == kSaveTag && !lost.empty()) {
        AlertBoxView::askOfWindowUnder(AlertBox::PIC_ALERT_10, title, lost,
                                       {this, &ArmyDefenceView::alertSetDefenceArmy},
                                       {AlertBox::button(locString(kYesText), AlertBox::GREEN, kBoostersOffTag),
                                        AlertBox::button(locString(kNoText), AlertBox::BLUE, kDismiss)});
        return;
    }
    if (!offersMissingOre()) {
        doPostArmy();
    }
}

bool ArmyDefenceView::offersMissingOre() {
    // Mends a save that the player cannot pay, which the server refused after the window had closed with the chosen
    // troops: he learns what he lacks, and the window stays, as where the game sells what a price lacks.
    const int64_t due = getOreDue();
    const int64_t held = shop::amountHeld(cm::ORE);
    if (due <= held) {
        return false;
    }
    missingOre_ = due - held;
    const auto number = [](int64_t count) { return GraphicUtils::makeMoneyFormatString(count, " ", 3); };
    if (missingOre_ > saturatedDifference(shop::capacityOf(cm::ORE), held)) {
        AlertBoxView::askOfWindowUnder(
            AlertBox::PIC_ALERT_05, locString(kNotEnoughOreTitle),
            formatText(locString(kOreBeyondStoresText), number(due).c_str(), number(held).c_str(),
                       number(missingOre_).c_str()),
            {}, {AlertBox::buttonWithObject(locString(kOkText), AlertBox::GREEN, kDismiss, nullptr)});
        return true;
    }
    oreDiamonds_ = truncatedTo<int64_t>(shop::packPrice(cm::ORE, missingOre_));
    AlertBoxView::askOfWindowUnder(AlertBox::PIC_ALERT_05, locString(kNotEnoughOreTitle),
                                   formatText(locString(kBuyMissingOreText), number(due).c_str(), number(held).c_str(),
                                              number(missingOre_).c_str(), number(oreDiamonds_).c_str()),
                                   {this, &ArmyDefenceView::alertBuyMissingOre},
                                   {AlertBox::button(locString(kYesText), AlertBox::GREEN, kBuyOreTag),
                                    AlertBox::button(locString(kNoText), AlertBox::BLUE, kDismiss)});
    return true;
}

void ArmyDefenceView::alertBuyMissingOre(int tag, engine::Object*) {
    if (tag == kToResourceShop) {
        LoadingView::switchState(loadingScreen::RESOURCE_SHOP);
        return;
    }
    if (tag != kBuyOreTag) {
        return;
    }
    if (shop::amountHeld(cm::DIAMOND) < oreDiamonds_) {
        AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds, {this, &ArmyDefenceView::alertBuyMissingOre},
                                       kToResourceShop);
        return;
    }
    // The server answers in the order asked: the ore is in the stores when the save comes to be paid.
    shop::exchange(cm::ORE, missingOre_);
    doPostArmy();
}

bool ArmyDefenceView::holdsAnything() const {
    return defenceArmy_ && (defenceArmy_->getGeneralId() > 0 || carriesBoosters() ||
                            std::ranges::any_of(orderedTroops(), [](const auto& column) { return !column.empty(); }));
}

bool ArmyDefenceView::carriesBoosters() const {
    // Spent as they went in, they are the running garrison's and leave with it.
    return defenceArmy_ &&
           std::ranges::any_of(defenceArmy_->getInventoryMap(), [](const auto& booster) { return booster.second > 0; });
}

std::string ArmyDefenceView::lossesOfSave(bool generalAlone) const {
    // A garrison of no troops ends the running order as a release does, whether or not its general stays.
    const bool boosters = carriesBoosters();
    if (!paidTimeRuns()) {
        const TextId text = generalAlone ? kBoostersGoWithTroopsText : kBoostersGoText;
        return boosters ? locString(text) : std::string();
    }
    const std::string left = paidTimeLeftText();
    const TextId text = generalAlone ? (boosters ? kPaidTimeAndBoostersGoWithTroopsText : kPaidTimeGoesWithTroopsText)
                                     : (boosters ? kPaidTimeAndBoostersGoText : kPaidTimeGoesText);
    return formatText(locString(text), left.c_str());
}

std::pair<std::string, std::string> ArmyDefenceView::boostersTakenOff() const {
    // Once the order has run out its boosters are at work no longer: one put back is spent again, one left out loses
    // nothing more.
    if (!armyToSave_ || !paidTimeRuns()) {
        return {};
    }
    std::vector<std::string> names;
    int pieces = 0;
    const auto& kept = armyToSave_->getInventoryMap();
    for (const auto& [typeId, count] : defenceArmy_->getInventoryMap()) {
        const auto stays = kept.find(typeId);
        const int lost = count - (stays == kept.end() ? 0 : std::max(stays->second, 0));
        if (lost <= 0) {
            continue;
        }
        const auto* type = StaticData::find(StaticData::current().getItemTypeMap(), typeId);
        std::string name = type ? locString(type->titleid()) : std::string();
        if (lost > 1) {
            name += formatText(" x%d", lost);
        }
        names.push_back(std::move(name));
        pieces += lost;
    }
    if (names.empty()) {
        return {};
    }
    std::string listed = names.front();
    for (size_t index = 1; index < names.size(); ++index) {
        listed += ", " + names[index];
    }
    const bool several = pieces > 1;
    return {locString(several ? kBoostersOffTitle : kBoosterOffTitle),
            formatText(locString(several ? kBoostersOffText : kBoosterOffText), listed.c_str())};
}

std::string ArmyDefenceView::paidTimeLeftText() const {
    return GraphicUtils::makeTimeFormatString(msLeft() / 1000, false, kTimeParts, false);
}

void ArmyDefenceView::doPostArmy() {
    gameCommand::ArmyEdit::create(client().getCurCity()->getID(), *armyToSave_, getTime(), false, 0, campId_)
        ->execute(false);
    onCloseButtonPress();
}

void ArmyDefenceView::loadPaidTime() {
    const pb::army::DefencePrice& price = defenceArmy_->getDefencePrice();
    // Mends a garrison that a raid emptied showing paid time: without troops it defends nothing, whatever was paid.
    const bool manned = std::ranges::any_of(
        defenceColumns_, [](const auto& column) { return column->getArmyCellInfo() && column->getCount() > 0; });
    if (price.interval() < 1 || !manned) {
        markChanged();
        return;
    }
    // Bounded: an order of more hours from the server than seconds hold would make the time left undefined.
    const float left = static_cast<float>(saturatedProduct(price.interval(), 3600)) -
                       static_cast<float>(saturatedDifference(ProcessCenter::now(), price.starttime())) / 1000;
    setTimerEnabled(true, left);
    markChanged();
}

bool ArmyDefenceView::paidTimeRuns() const {
    if (!defenceArmy_ || !orderTimer_ || orderTimer_->getTime() <= 0) {
        return false;
    }
    return defenceArmy_->getDefencePrice().interval() >= 1 && msLeft() > 0;
}

bool ArmyDefenceView::reorders() const {
    return paidTimeRuns() && !compositionUnchanged_;
}

ArmyDefenceView::Troops ArmyDefenceView::orderedTroops() const {
    Troops troops;
    if (!defenceArmy_) {
        return troops;
    }
    for (int index = 0; index < kColumns; ++index) {
        if (const mclient::Column* column = defenceArmy_->getColumn(index)) {
            for (const mclient::Unit* unit : column->getUnits()) {
                if (unit->getCount() > 0) {
                    troops[static_cast<size_t>(index)].emplace_back(unit->getTypeID(), unit->getCount());
                }
            }
        }
    }
    return troops;
}

bool ArmyDefenceView::holdsOrderedTroops() const {
    if (!defenceArmy_) {
        return false;
    }
    const Troops ordered = orderedTroops();
    for (int index = 0; index < kColumns; ++index) {
        const ArmyViewColumnCell2& shown = *defenceColumns_[static_cast<size_t>(index)];
        std::vector<std::pair<int64_t, int>> standing;
        if (shown.getArmyCellInfo() && shown.getCount() > 0) {
            standing.emplace_back(shown.getUnitTypeID(), shown.getCount());
        }
        if (ordered[static_cast<size_t>(index)] != standing) {
            return false;
        }
    }
    return true;
}

// The order comes from the server: its figures can be anywhere, and arithmetic that leaves the type is undefined.
int64_t ArmyDefenceView::msLeft() const {
    const pb::army::DefencePrice& price = defenceArmy_->getDefencePrice();
    const int64_t ordered = saturatedProduct(price.interval(), kMsPerHour);
    const int64_t left = saturatedDifference(saturatedSum(price.starttime(), ordered), ProcessCenter::now());
    return ordered > 0 && left > 0 ? std::min(left, ordered) : 0;
}

int64_t ArmyDefenceView::unusedOre() const {
    const pb::army::DefencePrice& price = defenceArmy_->getDefencePrice();
    const int64_t minutes = saturatedProduct(price.interval(), kMinutesPerHour);
    return minutes > 0 ? saturatedScale(price.summ(), msLeft() / kMsPerMinute, minutes) : 0;
}

int64_t ArmyDefenceView::msPaidFor() const {
    const pb::army::DefencePrice& price = defenceArmy_->getDefencePrice();
    if (price.interval() < 1 || garrisonPrice_ <= 0) {
        return 0;
    }
    // The same ore buys less of dearer troops.
    return saturatedScale(saturatedProduct(msLeft(), kOrderHours), price.summ(),
                          saturatedProduct(price.interval(), garrisonPrice_));
}

int64_t ArmyDefenceView::msOfNewOrder() const {
    return std::max(kOrderHours * kMsPerHour, msPaidFor());
}

int64_t ArmyDefenceView::getOreDue() const {
    // The server extends an order of the same troops from its end, and lets the time left of the order pay for
    // other troops: a new day from now at the whole price would drop what was paid, and so would a day from now
    // when the time left pays for more.
    if (!reorders()) {
        return garrisonPrice_;
    }
    if (msPaidFor() >= kOrderHours * kMsPerHour) {
        return 0;
    }
    return std::max<int64_t>(0, garrisonPrice_ - unusedOre());
}

void ArmyDefenceView::markChanged() {
    // The order is what the columns hold, so that troops put back as they were extend it again, as the server counts.
    compositionUnchanged_ = holdsOrderedTroops();
    const std::string title = locString(paidTimeRuns() && compositionUnchanged_ ? kExtendText : kSaveText);
    if (actionButton_->title() != title) {
        actionButton_->setTitle(title);
    }
    const int64_t due = getOreDue();
    const std::string price = GraphicUtils::makeMoneyFormatString(due, " ", 3);
    if (priceLabel_->text() != price) {
        priceLabel_->setText(price);
    }
    const std::string header = locString(due < garrisonPrice_ ? kDueNowText : kPriceHeaderText);
    if (priceHeader_->text() != header) {
        priceHeader_->setText(header);
    }
    showPaidTime();
}

void ArmyDefenceView::showPaidTime() {
    // Mends an end promised for a save of no troops: without a general it releases the garrison, and with one alone
    // it leaves a garrison that defends nothing and shows as not garrisoned.
    const bool leavesNoTroops = std::ranges::none_of(
        defenceColumns_, [](const auto& column) { return !column->isEmpty() && column->getCount() > 0; });
    if (leavesNoTroops && paidTimeRuns()) {
        if (labelHeadTimeRemaining_->text() != locString(kTimeHeaderText)) {
            labelHeadTimeRemaining_->setText(locString(kTimeHeaderText));
        }
        if (pastTime_->text() != locString(kNotPaidText)) {
            pastTime_->setText(locString(kNotPaidText));
        }
        return;
    }
    // The running order's countdown would promise an end that a save of other troops does not keep: theirs is shown.
    const bool reordering = reorders();
    const std::string header = locString(reordering ? kNewEndText : kTimeHeaderText);
    if (labelHeadTimeRemaining_->text() != header) {
        labelHeadTimeRemaining_->setText(header);
    }
    if (!paidTimeRuns()) {
        return;
    }
    // Bounded: the countdown of an order of ages lies past the seconds that the type holds.
    const auto seconds =
        reordering ? msOfNewOrder() / 1000 : truncatedTo<int64_t>(std::max(orderTimer_->getTime(), 0.0f));
    const std::string text = GraphicUtils::makeTimeFormatString(seconds, false, kTimeParts, false);
    if (pastTime_->text() != text) {
        pastTime_->setText(text);
        pastTime_->setColor(priceHeader_->color());
    }
}

void ArmyDefenceView::stopTimer() {
    if (timeListener_) {
        timeListener_->forget();
    }
    if (orderTimer_ && timeListener_) {
        // Off first: it drops the listener too, and a timer without listeners could not be switched off.
        orderTimer_->off();
    }
}

void ArmyDefenceView::setTimerEnabled(bool on, float seconds) {
    if (on) {
        stopTimer();
        orderTimer_ = engine::makeRef<Timer>();
        timeListener_ = engine::makeRef<TimeProtocol>(this);
        orderTimer_->addListener(timeListener_);
        orderTimer_->setTime(seconds);
        orderTimer_->on();
        return;
    }
    pastTime_->setText(locString(kNotPaidText));
    if (orderTimer_ && timeListener_) {
        // Off first: it drops the listener too, and a timer without listeners could not be switched off.
        orderTimer_->off();
    }
}

void ArmyDefenceView::onTimeChange(float seconds) {
    if (orderTimer_ && orderTimer_->getTime() < 0) {
        setTimerEnabled(false);
        return;
    }
    if (seconds <= 0) {
        pastTime_->setText(locString(kNotPaidText));
    }
    // What the time left pays for shrinks as it runs; the time shown follows.
    markChanged();
    calculateMoney();
}

void ArmyDefenceView::initHelpButton() {
    clanHelpBonus_ = false;
    for (const auto& buff : client().getBufs()->getActiveBufs()) {
        float percent = 0;
        clanHelpBonus_ = clanHelpBonus_ || StaticData::current().getBufClanHelpBonus(buff->getTypeId(), percent);
    }
    for (auto& column : defenceColumns_) {
        column->setBoostVisible(clanHelpBonus_);
    }
    const bool waiting = client().getArmyCenter()->isArmyWaitHelp(kGarrisonId);
    GraphicUtils::setEnableButton(buttonHelp_, !waiting);
    buttonHelp_->setTitle(locString(waiting ? kHelpAskedText : kAskHelpText));
}

void ArmyDefenceView::onButtonHelpPress() {
    if (client().getMyGuild()->HasGuildAndRole()) {
        GraphicUtils::setEnableButton(buttonHelp_, false);
        gameCommand::GuildGetArmyHelp::create(kGarrisonId)->execute(false);
        return;
    }
    showNoClan();
}

void ArmyDefenceView::showNoClan() {
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_10, locString(kNoClanTitle), locString(kNoClanText), {},
                            {AlertBox::buttonWithObject(locString(kOkText), AlertBox::GREEN, kDismiss, nullptr)});
}

void ArmyDefenceView::onGuildGetArmyHelp(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::GuildGetArmyHelp_out>();
    // The game's reply handler already tells of a success and of no help left.
    if (!reply || reply->code() == cm::OK || reply->code() == cm::GUILD_ASK_BUFF_OVER) {
        return;
    }
    // Mends the refusal of a player whom his clan let go while the game still counted him in, which read as the
    // code's bare name: it says, as the game's own check does, that a clan is needed.
    if (reply->code() == cm::NOT_IN_GUILD) {
        showNoClan();
        return;
    }
    const std::string text = reply->code() == cm::GUILD_ALREADY_SEND_BUFF
                                 ? locString(kAlreadyHelpedText)
                                 : formatText("%s", cm::ErrorCodes_Name(reply->code()));
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kAttentionTitle), text, {},
                            {AlertBox::buttonWithObject(locString(kOkText), AlertBox::GREEN, kDismiss, nullptr)});
}
