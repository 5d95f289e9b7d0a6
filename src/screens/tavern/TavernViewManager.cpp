/*
 * Turns the general, army and price data of the models into the data a tavern window shows, and
 * passes hiring and speed-up requests on. getTavernWindowState builds one shared window state,
 * picks a general and then connects to the general model's signals and a one-second timer, which
 * from there on update parts of that state and emit its change signals. What a general is doing is
 * read from a cached map, so updateGeneralStatesMap has to run before items or details are
 * generated. Closing or releasing the window cuts the signals and drops the state.
 */
#include "screens/tavern/TavernViewManager.h"

#include <algorithm>
#include <sstream>

#include "general.pb.h"

#include "logic/core/Logger.h"
#include "logic/core/TimerNew.h"
#include "logic/core/WeakFunction.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/game/AdapterModel.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/TimeModel.h"
#include "logic/model/window/WindowModel.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/GeneralModel.h"
#include "ui/window/dialog/DialogWindowManager.h"

namespace {

constexpr TextId kTitleText{42382397};      // "Generals"
constexpr TextId kFreeText{40160059};       // "Free"
constexpr TextId kMaxLevelText{44198410};   // "Highest level"
constexpr TextId kFreeNoteText{44198411};   // "Only for one general"
constexpr TextId kAttackText{42403347};     // "On the march"
constexpr TextId kDefenceText{42403353};    // "Guards the city"
constexpr TextId kDeadText{42403359};       // "Recovering"
constexpr TextId kRecoveryText{42428100};   // "Recovery"
constexpr TextId kPvpLimitTitle{41955124};  // "Too close to the target"
constexpr TextId kPvpLimitText{41955128};
constexpr TextId kCloseText{40175125};
constexpr int kMinArmySpeedupPriceKey = 71;  // OBSOLETE_minSpeedUpPriceForArmy
constexpr int64_t kMsPerHour = 3'600'000;
constexpr int64_t kTimerIntervalMs = 1000;
constexpr int kNoGeneralLevel = 2;

// Indexed by the numeric value of GeneralState, so the order and the number of entries have to
// match that enum.
constexpr const char* kStateIcons[] = {"transparent_button.png", "ico_general_attack.png", "ico_general_defence.png",
                                       "ico_general_rip.png"};

// Dereferences without a check, so the client, its facade and the general model have to exist
// whenever a method here calls it, the destructor included.
GeneralModel& generals() {
    return *Client::sharedInstance()->getModelsFacade()->getGeneralModel();
}

std::string png(const std::string& name) {
    return name + ".png";
}

/// Written as a stream writes a float.
std::string floatText(float value) {
    std::ostringstream text;
    // Default formatting keeps six significant digits and drops trailing zeros, so 2.0 becomes "2"
    // and 1.5 stays "1.5".
    text << value;
    return text.str();
}

}  // namespace

TavernViewManager::TavernViewManager(std::shared_ptr<Model> model)
    : model_(std::move(model)), timer_(std::make_shared<TimerNew>(kTimerIntervalMs, TimerNew::kEndless)) {
    timer_->establishObservation();
}

// The signals were connected with a bare this, so they have to be cut before the object goes.
// timer_ is still alive here, as members are destroyed after this body.
TavernViewManager::~TavernViewManager() {
    disconnectModelSignals();
}

int64_t TavernViewManager::now() const {
    return model_->getTimeModel()->getServerTime();
}

std::string TavernViewManager::getGeneralStateIcon(int64_t id) const {
    return kStateIcons[static_cast<int>(getGeneralState(id))];
}

// The answer is as old as the last updateGeneralStatesMap. An id missing from the map, such as a
// general who is not hired, counts as Free.
GeneralState TavernViewManager::getGeneralState(int64_t id) const {
    const auto found = generalStates_.find(id);
    return found == generalStates_.end() ? GeneralState::Free : found->second;
}

bool TavernViewManager::generalIsDead(int64_t id) const {
    const auto general = generals().findDynamicDataGeneral(id);
    if (!general) {
        return false;
    }
    // The flag or a running cooldown is enough, and the end is exclusive: with cooldown_till at
    // 5000, a general without the flag is dead at 4999 and no longer at 5000.
    return general->is_dead() || (general->has_cooldown_till() && now() < general->cooldown_till());
}

std::shared_ptr<TavernWindowState> TavernViewManager::getTavernWindowState() {
    if (windowState_) {
        return windowState_;
    }
    // Has to come before the items, which take their icon and end time from this map.
    updateGeneralStatesMap();
    windowState_ = std::make_shared<TavernWindowState>();
    const AdapterModel& texts = *model_->getAdapterModel();
    windowState_->title = texts.getString(kTitleText);
    windowState_->freeText = texts.getString(kFreeText);
    windowState_->maxLevelText = texts.getString(kMaxLevelText);
    windowState_->promo = getGeneralPromoData();
    // selectedGeneralId_ outlives the window state, so these items may still mark the choice of an
    // earlier opening. The selectGeneral call below puts the flags right.
    for (const int64_t id : collectGeneralIdsExcludePromo()) {
        windowState_->items.push_back(generateGeneralItemData(id));
    }
    // windowState_ has to be filled by now, because selectGeneral corrects its flags and builds
    // the details in it.
    if (windowState_->promo) {
        selectGeneral(windowState_->promo->item->generalId);
    } else if (!windowState_->items.empty()) {
        selectGeneral(windowState_->items.front()->generalId);
    } else {
        // Nobody to show: nothing is chosen, and the details stay empty.
        selectGeneral(kNoGeneral);
    }
    windowState_->showDescription = false;
    connectModelSignals();
    return windowState_;
}

void TavernViewManager::updateGeneralStatesMap() {
    generalStates_.clear();
    const AdapterModel& adapter = *model_->getAdapterModel();
    for (const int64_t id : generals().collectGeneralDynamicIds()) {
        GeneralState state = GeneralState::Free;
        // The first match wins: a general who is dead and still tied to an army becomes Dead, and
        // one in the defending army becomes Defence even if getArmyWithGeneral finds an army too.
        if (generalIsDead(id)) {
            state = GeneralState::Dead;
        } else if (adapter.isGeneralInArmyDefence(id)) {
            state = GeneralState::Defence;
        } else if (adapter.getArmyWithGeneral(id)) {
            state = GeneralState::Attack;
        }
        generalStates_[id] = state;
    }
}

std::vector<int64_t> TavernViewManager::collectGeneralIdsExcludePromo() const {
    const GeneralModel& model = generals();
    const int64_t promo = model.getPromoGeneralId();
    std::vector<int64_t> ids;
    for (const int64_t id : model.collectGeneralStaticIds()) {
        const bool owned = model.findDynamicDataGeneral(id) != nullptr;
        // A disabled general stays in the list if the player owns it. The advertised one is left
        // out even then, as it has its own place in the window state.
        if (id != promo && (owned || !model.findStaticDataGeneral(id).disabled())) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::shared_ptr<GeneralItemData> TavernViewManager::generateGeneralItemData(int64_t id) const {
    auto item = std::make_shared<GeneralItemData>();
    item->generalId = id;
    item->portraitFrameName = png(generals().findStaticDataGeneral(id).small_icon_name());
    item->stateIconName = getGeneralStateIcon(id);
    const auto general = generals().findDynamicDataGeneral(id);
    item->isHired = general != nullptr;
    item->isSelected = id == selectedGeneralId_;
    if (!general) {
        item->price = getGeneralPrice(id);
        return item;
    }
    switch (getGeneralState(id)) {
    case GeneralState::Defence: {
        const pb::army::DefencePrice price = model_->getAdapterModel()->getDefencePrice();
        // The interval counts hours and the start milliseconds, so an interval of 2 ends 7,200,000
        // ms after the start.
        item->stateEndTime = price.starttime() + price.interval() * kMsPerHour;
        break;
    }
    case GeneralState::Dead:
        item->stateEndTime = general->cooldown_till();
        break;
    case GeneralState::Attack:
        if (const mclient::Army* army = model_->getAdapterModel()->getArmyWithGeneral(id)) {
            // getBack is asked first, then the return id, and the attack time counts only when
            // neither applies.
            item->stateEndTime = army->getBack()                  ? army->getPathTime()
                                 : !army->getReturnFtId().empty() ? army->getReturnTime()
                                                                  : army->getAttackTime();
        }
        break;
    case GeneralState::Free:
        break;
    }
    return item;
}

std::shared_ptr<GeneralPromoData> TavernViewManager::getGeneralPromoData() const {
    const int64_t id = generals().getPromoGeneralId();
    if (id == GeneralModel::kNoGeneral) {
        return nullptr;
    }
    const auto& description = generals().findStaticDataGeneral(id);
    const AdapterModel& texts = *model_->getAdapterModel();
    auto promo = std::make_shared<GeneralPromoData>();
    promo->item = generateGeneralItemData(id);
    promo->shortName = texts.getString(TextId{description.short_name_id()});
    promo->slogan = texts.getString(TextId{description.slogan_id()});
    return promo;
}

std::shared_ptr<GeneralPrice> TavernViewManager::getGeneralPrice(int64_t id) const {
    auto price = std::make_shared<GeneralPrice>();
    if (std::string premium = generals().getGeneralPremiumPrice(id); !premium.empty()) {
        price->isPremium = true;
        price->text = std::move(premium);
        return price;
    }
    const int diamonds = generals().calculateGeneralDiamondPrice();
    // The calculation takes no id, so at a given moment one diamond price holds for all generals
    // without a premium price. Zero or less reads as free, while 1 is shown as "1" with the gem
    // icon.
    if (diamonds < 1) {
        price->text = model_->getAdapterModel()->getString(kFreeText);
        // Mends several free portraits that read as several free hires: a regular general's hire ends the free price.
        if (generals().findStaticDataGeneral(id).type() == pb::general::GENERAL_TYPE_REGULAR) {
            price->freeNote = model_->getAdapterModel()->getString(kFreeNoteText);
        }
    } else {
        price->text = std::to_string(diamonds);
        price->iconName = "mini_gem.png";
    }
    return price;
}

std::shared_ptr<GeneralInfoData> TavernViewManager::getGeneralInfoData(int64_t id) const {
    const auto& description = generals().findStaticDataGeneral(id);
    const AdapterModel& adapter = *model_->getAdapterModel();
    auto info = std::make_shared<GeneralInfoData>();
    info->generalId = id;
    info->portraitName = png(description.big_icon_name());
    info->shortName = adapter.getString(TextId{description.short_name_id()});
    info->fullName = adapter.getString(TextId{description.title_id()});
    info->slogan = adapter.getString(TextId{description.slogan_id()});
    if (const auto general = generals().findDynamicDataGeneral(id)) {
        info->isHired = true;
        info->level = general->level();
        info->experience = general->experience();
        info->experienceForNextLevel = generals().calculateExperienceForNextLevel(id);
        info->isOnMaxLevel = generals().isGeneralOnMaxLevel(id);
    }
    info->perks = getGeneralPerksData(id);

    const int64_t time = now();
    GeneralState state = getGeneralState(id);
    int64_t start = 0;
    int64_t end = 0;
    bool speedup = false;
    TextId caption;
    switch (state) {
    case GeneralState::Defence: {
        const pb::army::DefencePrice price = adapter.getDefencePrice();
        start = price.starttime();
        end = start + price.interval() * kMsPerHour;
        caption = kDefenceText;
        break;
    }
    case GeneralState::Dead: {
        const auto general = generals().findDynamicDataGeneral(id);
        // The dynamic data may have gone since the map was built; the zeros then keep the timer
        // off.
        start = general ? general->cooldown_started() : 0;
        end = general ? general->cooldown_till() : 0;
        speedup = true;
        caption = kDeadText;
        break;
    }
    case GeneralState::Attack:
        if (const mclient::Army* army = adapter.getArmyWithGeneral(id)) {
            if (army->getBack()) {
                start = army->getPathTime();
                end = army->getPathTime();
            } else {
                start = army->getStartTime();
                end = army->getReturnFtId().empty() ? army->getAttackTime() : army->getReturnTime();
            }
            // The time was read once above, so this test and the timer test below judge the same
            // instant.
            speedup = !army->isOnFightBlock(time);
            caption = kAttackText;
        } else {
            // The cached map can be older than the armies. If the army is gone, the general is
            // shown as Free, without caption or timer, though the map says Attack until its next
            // rebuild.
            state = GeneralState::Free;
        }
        break;
    case GeneralState::Free:
        break;
    }
    info->isTimerActive = time < end && state != GeneralState::Free;
    info->canSpeedup = speedup;
    // The timer alone is not enough to lock the perks. Dead sets speedup even when its cooldown
    // has run out, and a defender has to stay locked past the end time although speedup is false
    // there.
    info->canEditPerks =
        info->isHired && !info->isTimerActive && !speedup && getGeneralState(id) != GeneralState::Defence;
    info->stateText = caption ? adapter.getString(caption) : "";
    info->stateStartTime = start;
    info->stateEndTime = end;
    info->price = getGeneralPrice(id);
    return info;
}

std::vector<GeneralPerkData> TavernViewManager::getGeneralPerksData(int64_t id) const {
    const GeneralModel& model = generals();
    const AdapterModel& adapter = *model_->getAdapterModel();
    const auto general = model.findDynamicDataGeneral(id);
    const auto& slots = model.findStaticDataGeneral(id).slots();
    std::vector<GeneralPerkData> perks;
    for (int index = 0; index < slots.size(); ++index) {
        const pb::general::Slot& slot = slots.Get(index);
        // A slot for level 1 is shown for everyone, one for level 2 or above only once the general
        // is hired, whatever level the general has then.
        if (slot.general_level() >= kNoGeneralLevel && !general) {
            continue;
        }
        const pb::general::SlotDescription& slotDescription = model.findStaticDataSlot(slot.id());
        GeneralPerkData perk;
        perk.slotId = slot.id();
        perk.slotType = slotDescription.slot_type();
        perk.title = adapter.getString(TextId{slotDescription.title_id()});
        perk.description = adapter.getString(TextId{slotDescription.description_id()});
        perk.iconName = png(slotDescription.big_icon_name());
        // perks_ids runs parallel to the static slots, so index has to be the position in that
        // list; sorting therefore waits until the loop is done. A perk takes the level of its
        // general.
        if (general && index < general->perks_ids_size()) {
            perk.perkId = general->perks_ids(index);
            perk.level = general->level();
        } else {
            const auto& links = StaticData::current().getGroupLinks();
            for (const int64_t group : slotDescription.groups_ids()) {
                const auto found = links.find(group);
                // A perk is taken from a group only if the group links to exactly one, which
                // leaves nothing to choose. The first group that is missing or has another count
                // ends the search.
                if (found == links.end() || found->second.size() != 1) {
                    break;
                }
                perk.perkId = found->second.front().second;
                perk.level = 1;
            }
        }
        // Id 0 means no perk: the slot keeps its own title, description and icon and gets no stat
        // lines.
        if (perk.perkId != 0) {
            const pb::general::PerkDescription& perkDescription = model.findStaticDataPerk(perk.perkId);
            perk.title = adapter.getString(TextId{perkDescription.title_id()});
            perk.description = adapter.getString(TextId{perkDescription.description_id()});
            perk.iconName = png(perkDescription.big_icon_name());
            perk.statLines = getStatDescription(perk.perkId, perk.level);
        }
        perks.push_back(std::move(perk));
    }
    // std::sort is not stable, so perks with an equal slotType can come out in any order.
    std::sort(perks.begin(), perks.end(),
              [](const GeneralPerkData& a, const GeneralPerkData& b) { return a.slotType < b.slotType; });
    return perks;
}

std::vector<std::pair<std::string, std::string>> TavernViewManager::getStatDescription(int64_t perkId,
                                                                                       int level) const {
    const auto& steps = generals().findStaticDataPerk(perkId).level_steps();
    // The level has to match exactly; a perk without a step for it yields no lines rather than
    // those of a lower level.
    const auto step =
        std::find_if(steps.begin(), steps.end(), [level](const auto& each) { return each.level() == level; });
    std::vector<std::pair<std::string, std::string>> lines;
    if (step == steps.end()) {
        return lines;
    }
    const AdapterModel& adapter = *model_->getAdapterModel();
    for (const pb::statvalue::ModValue& mod : step->mods()) {
        const pb::statvalue::StatValue& stat = mod.value();
        // Both sides become floats first, so 15 with a divider of 10 gives "1.5" and not "1".
        // Anything but BASE is then shown as a percentage, here "+1.5%".
        std::string value = floatText(static_cast<float>(stat.value()) / static_cast<float>(stat.valuedivider()));
        if (stat.valuetype() != cm::BASE) {
            value = "+" + value + "%";
        }
        lines.emplace_back(adapter.getString(TextId{stat.locid()}), std::move(value));
    }
    return lines;
}

void TavernViewManager::selectGeneral(int64_t id) {
    LOG_INFO("Select general with id %lld", static_cast<long long>(id));
    selectedGeneralId_ = id;
    if (windowState_) {
        // Only items whose flag really changes emit a signal: moving the choice from general 3 to
        // general 5 touches those two and leaves the rest of the list quiet.
        if (windowState_->promo &&
            windowState_->promo->item->isSelected != (windowState_->promo->item->generalId == id)) {
            updateIsSelected(windowState_->promo->item, !windowState_->promo->item->isSelected);
        }
        for (const auto& item : windowState_->items) {
            if (item->isSelected != (item->generalId == id)) {
                updateIsSelected(item, !item->isSelected);
            }
        }
    }
    // Runs even if the id was chosen already, so a repeated choice reads the details anew.
    updateGeneralInfoData();
}

void TavernViewManager::updateIsSelected(const std::shared_ptr<GeneralItemData>& item, bool selected) {
    item->isSelected = selected;
    item->changed.emit();
}

void TavernViewManager::buySelectedGeneral() {
    LOG_INFO("Buy general button is pressed");
    buyGeneral(selectedGeneralId_);
}

void TavernViewManager::buyPromoGeneral() {
    LOG_INFO("Buy promo general button is pressed");
    // The promo can be null, or the whole state gone after a close; the press is then ignored.
    if (windowState_ && windowState_->promo) {
        buyGeneral(windowState_->promo->item->generalId);
    }
}

void TavernViewManager::buyGeneral(int64_t id) {
    if (id == kNoGeneral) {
        return;
    }
    AdapterModel& adapter = *model_->getAdapterModel();
    if (adapter.hasGeneralPremiumPrice(id)) {
        // The store answers, or not, in its own time; a cancelled purchase must leave the buttons usable.
        adapter.hireGeneralForPremium(id);
    } else {
        // The diamond price is worked out again at the moment of purchase, not taken from the text
        // shown in the window.
        adapter.hireGeneralForDiamonds(id, generals().calculateGeneralDiamondPrice());
        generals().updateHireInProgress(true);
    }
}

void TavernViewManager::speedup() {
    if (selectedGeneralId_ == kNoGeneral) {
        return;
    }
    AdapterModel& adapter = *model_->getAdapterModel();
    SpeedupModel speedup;
    switch (getGeneralState(selectedGeneralId_)) {
    case GeneralState::Attack: {
        const mclient::Army* army = adapter.getArmyWithGeneral(selectedGeneralId_);
        // The cached state can lag behind the armies, so Attack does not guarantee that one is
        // found.
        if (!army) {
            return;
        }
        speedup.objectId = army->getID();
        speedup.objectType = cm::OT_ARMY;
        speedup.startTime = army->getStartTime();
        speedup.fixedPrice = static_cast<int64_t>(adapter.getGlobalDoubleByKey(kMinArmySpeedupPriceKey));
        // Without a return id the attack time is the finish and the army's block time applies;
        // with one, the return time counts and the block time is 0.
        if (army->getReturnFtId().empty()) {
            speedup.blockTime = army->getBlockTime();
            speedup.finishTime = army->getAttackTime();
            // The limit concerns only an attack on a city. The start and finish times decide
            // whether it may be hurried, and a refusal shows the alert in place of the speed-up
            // view.
            if (army->getTarget().targetType == cm::TT_CITY) {
                speedup.isPvp = true;
                if (!adapter.canSpeedupPvpArmy(speedup.startTime, speedup.finishTime)) {
                    showAlertPVPSpeedupLimit();
                    return;
                }
            }
        } else {
            speedup.blockTime = 0;
            speedup.finishTime = army->getReturnTime();
        }
        break;
    }
    case GeneralState::Dead: {
        const auto general = generals().findDynamicDataGeneral(selectedGeneralId_);
        if (!general) {
            return;
        }
        speedup.objectId = selectedGeneralId_;
        speedup.objectType = cm::OT_GENERAL;
        speedup.name = adapter.getString(kRecoveryText);
        speedup.startTime = general->cooldown_started();
        speedup.finishTime = general->cooldown_till();
        // The recovery cost is worked out for the moment of the press.
        speedup.fixedPrice = generals().calculateRecoveryGeneralCost(selectedGeneralId_, now());
        break;
    }
    case GeneralState::Free:
    case GeneralState::Defence:
        return;
    }
    adapter.showSpeedupView(speedup);
}

void TavernViewManager::showAlertPVPSpeedupLimit() {
    const auto dialog = std::make_shared<DialogWindowManager>(model_);
    dialog->setSprite(DialogWindowSprite::ALERT_02);
    dialog->setTitle(kPvpLimitTitle);
    dialog->setDescription(kPvpLimitText);
    dialog->addLabelButton(LabelButtonColor::BLUE, kCloseText,
                           WeakFunction::create(dialog, &DialogWindowManager::closeWindow));
    model_->getWindowModel()->pushState(dialog);
}

void TavernViewManager::switchGeneralInfoAndDescription() {
    if (windowState_) {
        windowState_->showDescription = !windowState_->showDescription;
        windowState_->detailLayerSwitched.emit();
    }
}

// The manager stays, and so does selectedGeneralId_; the next getTavernWindowState builds a new
// state and chooses again.
void TavernViewManager::closeWindow() {
    model_->getWindowModel()->removeState(WindowState::TAVERN);
    disconnectModelSignals();
    windowState_.reset();
}

void TavernViewManager::releaseWindowState(const std::shared_ptr<TavernWindowState>& state) {
    // Only the holder of the current state may clear it: after a close and a new opening, a late
    // release from the old window brings a different pointer and changes nothing.
    if (state && state == windowState_) {
        disconnectModelSignals();
        windowState_.reset();
    }
}

void TavernViewManager::updateGeneralItemsData() {
    if (!windowState_) {
        return;
    }
    // The items are new objects each time, so a listener that kept old pointers gets no more
    // changes through them and has to take the list anew on generalItemsChanged.
    windowState_->items.clear();
    for (const int64_t id : collectGeneralIdsExcludePromo()) {
        windowState_->items.push_back(generateGeneralItemData(id));
    }
    windowState_->generalItemsChanged.emit();
}

void TavernViewManager::updateGeneralPromoData() {
    if (windowState_) {
        windowState_->promo = getGeneralPromoData();
        windowState_->promoGeneralChanged.emit();
    }
}

void TavernViewManager::updateGeneralInfoData() {
    if (windowState_) {
        windowState_->info = selectedGeneralId_ == kNoGeneral ? nullptr : getGeneralInfoData(selectedGeneralId_);
        windowState_->generalInfoChanged.emit();
    }
}

// The map goes first, because the promo, the items and the details all read it. The chosen id
// stays as it was, and the new items are marked from it.
void TavernViewManager::updateTavernWindowState() {
    updateGeneralStatesMap();
    updateGeneralPromoData();
    updateGeneralItemsData();
    updateGeneralInfoData();
}

void TavernViewManager::updateTavernWindowStateByTime() {
    // Has to be read before the map is rebuilt, or a change of state would go unnoticed.
    const GeneralState before = getGeneralState(selectedGeneralId_);
    updateGeneralStatesMap();
    updateGeneralItemsData();
    const GeneralState after = getGeneralState(selectedGeneralId_);
    // A general who stays Free keeps the details untouched. A step from Dead to Free still
    // refreshes them once, which clears the caption and the timer, and a busy general refreshes
    // them at each tick.
    if (after != GeneralState::Free || after != before) {
        updateGeneralInfoData();
    }
}

void TavernViewManager::updateBuyButtonsEnabled(bool hireInProgress) {
    if (windowState_) {
        windowState_->buyButtonsEnabled = !hireInProgress;
        windowState_->buyButtonsChanged.emit();
    }
}

// Runs once per window state. A signal added here needs its counterpart in disconnectModelSignals,
// or it would go on calling a manager whose window is closed or that no longer exists.
void TavernViewManager::connectModelSignals() {
    generals().hireInProgressChangedSignal.connect(this, &TavernViewManager::updateBuyButtonsEnabled);
    generals().generalsUpdatedSignal.connect(this, &TavernViewManager::updateTavernWindowState);
    timer_->tickSignal.connect(this, &TavernViewManager::updateTavernWindowStateByTime);
}

// Cutting the tick also ends the rebuild of map and items every second while no window is open.
void TavernViewManager::disconnectModelSignals() {
    generals().hireInProgressChangedSignal.disconnect(this, &TavernViewManager::updateBuyButtonsEnabled);
    generals().generalsUpdatedSignal.disconnect(this, &TavernViewManager::updateTavernWindowState);
    timer_->tickSignal.disconnect(this, &TavernViewManager::updateTavernWindowStateByTime);
}
