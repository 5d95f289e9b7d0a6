/*
 * Prepares the strings, flags and row managers of the army window and carries out the request for
 * the clan's help. activate hooks it to the tab panel, the army centre and the camp informer; a
 * tab change then leads to refreshTabDependedData, which rebuilds the data of the selected tab
 * alone and notifies the view. The other tabs keep their last data until they are selected.
 * activate and deactivate must be paired, as the second undoes the connections of the first.
 */
#include "screens/army/info/ArmyInfoWindowManager.h"

#include <algorithm>

#include "unit.pb.h"

#include "logic/command/ClanCommands.h"
#include "logic/command/MapCommands.h"
#include "logic/core/FormatText.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/ArmyCenter.h"
#include "logic/model/army/CampStructWrapper.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/TimeModel.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/stat/BufModel.h"
#include "logic/model/stat/Bufs.h"
#include "logic/rules/StaticData.h"
#include "screens/army/ArmyCounts.h"
#include "screens/army/info/ArmyExpeditionCell.h"
#include "screens/army/info/ArmyInfoRows.h"
#include "screens/army/info/CampCaptureCell.h"
#include "ui/window/button/LabelButtonManager.h"
#include "ui/window/dialog/DialogWindowManager.h"
#include "ui/window/frame/WindowBasisManager.h"

namespace {

constexpr char kTabBackground[] = "bg_shop.png";

struct TabLook {
    const char* icon;
    int64_t labelId;
};

// The order is the tab index: the switch in refreshTabDependedData compares it with kArmiesTab,
// kExpeditionsTab, kCampsTab and kUnitsTab, so a tab moved here needs its constant moved too.
constexpr TabLook kTabs[] = {
    {"icon_tab_army.png", 883808},          // "Armies"
    {"icon_tab_expedition.png", 40498227},  // "Expeditions"
    {"icon_tab_castle.png", 40147394},      // "Camps"
    {"icon_tab_description.png", 1226080},  // "Info"
};

struct Description {
    int64_t titleId;
    int64_t descriptionId;
    const char* icon;
};

// These rows and the two sets below are shown only while their tab has nothing to list.
constexpr Description kArmyDescriptions[] = {
    {3052, 40160049, "news_res.png"},
    {40147406, 40160046, "news_arms_effects.png"},
    {10632, 40160043, "news_arms.png"},
};
constexpr Description kExpeditionDescriptions[] = {
    {40313909, 40923973, "icon_drop.png"},
    {883808, 40923970, "icon_army_expedition.png"},
    {40498227, 40923967, "icon_expedition.png"},
};
constexpr Description kCampDescriptions[] = {
    {40152586, 40152595, "tech_camp_res.png"},
    {40147391, 40152592, "tech_camp_siege.png"},
    {40147388, 40152589, "tech_camp_capture.png"},
};

constexpr int64_t kArmyTitle = 883814;  // "Armies: "
constexpr int64_t kExpeditionTitle = 40919573;
constexpr int64_t kInfoReserve = 40334342;
constexpr int64_t kInfoDefence = 40334345;
constexpr int64_t kInfoAttack = 40334348;
constexpr int64_t kInfoHire = 40334351;
constexpr int64_t kSpotsLine = 40147400;     // "Spotted places: %d/%d"
constexpr int64_t kCapturedLine = 40147397;  // "Captured camps: %d/%d"
constexpr int64_t kClanHelp = 42094736;      // "Clan help:"
constexpr TextId kHelpAsked{42094724};
constexpr TextId kNoArmyOutText{525442};  // "No army is out in the world."
constexpr TextId kAskClan{42094733};
constexpr TextId kNoClanTitle{42109808};
constexpr TextId kNoClanText{838396};
constexpr TextId kOk{40175125};
/// A request for the clan's help stands for all armies.
constexpr int kHelpArmyId = 1;

// Needs a current city, as the pointer is dereferenced at once.
City& currentCity() {
    return *Client::sharedInstance()->getCurCity();
}

/// A limit of the server's own copy of the city's hall.
int hallLimit(pb::statvalue::StatName stat) {
    // With no city or no hall the limit is 0, so a count of two would read 2/0.
    const City* city = Client::sharedInstance()->getCurRealCity();
    const Building* hall = city ? city->getHall() : nullptr;
    // Bounded: a limit from the static data outside `int` would make the limit undefined.
    return hall ? truncatedTo<int>(hall->getStat(stat)) : 0;
}

}  // namespace

// windowBasisManager_ is built from model_, so model_ has to be declared before it in the class.
// The description rows are fixed and made once here; the tab signal is not connected yet, so
// adding tabs refreshes nothing.
ArmyInfoWindowManager::ArmyInfoWindowManager(const std::shared_ptr<Model>& model,
                                             const std::shared_ptr<ExternalService>& externalService)
    : model_(model),
      externalService_(externalService),
      windowBasisManager_(std::make_shared<WindowBasisManager>(model_->getWindowModel(), WindowState::ARMY)) {
    for (const TabLook& tab : kTabs) {
        windowBasisManager_->getTabPanelManager()->addTab(kTabBackground, tab.icon, tab.labelId);
    }
    for (const Description& row : kArmyDescriptions) {
        addArmyDescriptionCellManager(row.titleId, row.descriptionId, row.icon);
    }
    for (const Description& row : kExpeditionDescriptions) {
        addExpeditionDescriptionCellManager(row.titleId, row.descriptionId, row.icon);
    }
    for (const Description& row : kCampDescriptions) {
        addCampDescriptionCellManager(row.titleId, row.descriptionId, row.icon);
    }
}

std::string ArmyInfoWindowManager::localized(int64_t textId) const {
    return model_->getLocaleModel()->getLocalizedString(textId);
}

// The row manager takes its ids as int, so a text id has to fit one.
void ArmyInfoWindowManager::addArmyDescriptionCellManager(int64_t titleId, int64_t descriptionId,
                                                          std::string iconName) {
    armyDescriptionCellManagerVector_.push_back(std::make_shared<ArmyInfoWindowDescriptionCellManager>(
        model_, static_cast<int>(titleId), static_cast<int>(descriptionId), iconName));
}

void ArmyInfoWindowManager::addExpeditionDescriptionCellManager(int64_t titleId, int64_t descriptionId,
                                                                std::string iconName) {
    expeditionDescriptionCellManagerVector_.push_back(std::make_shared<ArmyInfoWindowDescriptionCellManager>(
        model_, static_cast<int>(titleId), static_cast<int>(descriptionId), iconName));
}

void ArmyInfoWindowManager::addCampDescriptionCellManager(int64_t titleId, int64_t descriptionId,
                                                          std::string iconName) {
    campDescriptionCellManagerVector_.push_back(std::make_shared<ArmyInfoWindowDescriptionCellManager>(
        model_, static_cast<int>(titleId), static_cast<int>(descriptionId), iconName));
}

void ArmyInfoWindowManager::addCampCellManager(std::shared_ptr<CampStructWrapper> wrapper) {
    campCellManagerVector_.push_back(
        std::make_shared<CampCaptureCellManager>(model_, externalService_, std::move(wrapper)));
}

// Loads the texts that hold no numbers; the counts and the camp lines are formatted with their
// tab's data. The last call also notifies the view, so these texts have to be set before it.
void ArmyInfoWindowManager::refresh() {
    armyTitleString_ = localized(kArmyTitle);
    expeditionTitleString_ = localized(kExpeditionTitle);
    infoReserveString_ = localized(kInfoReserve);
    infoDefenceString_ = localized(kInfoDefence);
    infoAttackString_ = localized(kInfoAttack);
    infoHireString_ = localized(kInfoHire);
    refreshTabDependedData();
}

void ArmyInfoWindowManager::activate() {
    windowBasisManager_->getTabPanelManager()->tabChangeSignal.connect(this,
                                                                       &ArmyInfoWindowManager::refreshTabDependedData);
    Client::sharedInstance()->getArmyCenter()->addDelegate(this);
    currentCity().getCampInformer()->addListener(this);
    // Sent after the listener is in place, so that an answer finds it.
    gameCommand::GetTowersInfo::create()->execute(false);
}

// The manager registers itself as a bare pointer, so it has to be withdrawn before the object
// goes.
void ArmyInfoWindowManager::deactivate() {
    windowBasisManager_->getTabPanelManager()->tabChangeSignal.disconnect(
        this, &ArmyInfoWindowManager::refreshTabDependedData);
    Client::sharedInstance()->getArmyCenter()->removeDelegate(this);
    currentCity().getCampInformer()->removeListener(this);
}

int ArmyInfoWindowManager::getSelectedTabIndex() const {
    return windowBasisManager_->getTabPanelManager()->getSelectedTabIndex();
}

// Ignores an index outside the tabs: with four tabs 0 to 3 are taken, while -1 and 4 do nothing.
// std::ssize keeps the comparison signed, and the cast is made only once the index is known not to
// be negative.
void ArmyInfoWindowManager::selectTab(int index) {
    WindowTabPanelManager& tabs = *windowBasisManager_->getTabPanelManager();
    if (index >= 0 && index < std::ssize(tabs.getTabs())) {
        tabs.selectTab(tabs.getTabs()[static_cast<size_t>(index)]);
    }
}

void ArmyInfoWindowManager::refreshTabDependedData() {
    switch (getSelectedTabIndex()) {
    case kArmiesTab:
        // The list comes first, since the count is its size and the strengthening data depends on
        // whether it is empty.
        refreshArmyVector();
        refreshArmyCountString();
        refreshArmyStrengtheningData();
        break;
    case kExpeditionsTab:
        refreshExpeditionVector();
        refreshExpeditionCountString();
        break;
    case kCampsTab:
        refreshCampVector();
        refreshCampStrings();
        break;
    case kUnitsTab:
        refreshArmyInfoCellManagerVector();
        break;
    default:
        break;
    }
    // Stays last, because the view answers by reading the data prepared above; it is sent even for
    // an index that matches no tab.
    notifyObservers(&ArmyInfoWindowManagerObserver::handleTabChange);
}

// The attack armies are split by isExpedition: the plain ones land here, the rest in
// refreshExpeditionVector, so no army shows on both tabs. The rows are made anew each time from
// the city's present armies.
void ArmyInfoWindowManager::refreshArmyVector() {
    armyCellManagerVector_.clear();
    for (mclient::Army* army : currentCity().getArmyAttack()) {
        if (!army->isExpedition()) {
            armyCellManagerVector_.push_back(std::make_shared<ArmyExpeditionCellManager>(model_, army));
        }
    }
}

void ArmyInfoWindowManager::refreshExpeditionVector() {
    expeditionCellManagerVector_.clear();
    for (mclient::Army* army : currentCity().getArmyAttack()) {
        if (army->isExpedition()) {
            expeditionCellManagerVector_.push_back(std::make_shared<ArmyExpeditionCellManager>(model_, army));
        }
    }
}

// Expeditions are not counted, as the list leaves them out: three plain armies with a limit of
// five give 3/5.
void ArmyInfoWindowManager::refreshArmyCountString() {
    armyCountString_ =
        formatText("%d/%d", static_cast<int>(armyCellManagerVector_.size()), currentCity().getMaxAttackArmy());
}

void ArmyInfoWindowManager::refreshExpeditionCountString() {
    expeditionCountString_ =
        formatText("%d/%d", static_cast<int>(expeditionCellManagerVector_.size()), currentCity().getMaxAttackArmyExp());
}

void ArmyInfoWindowManager::refreshCampVector() {
    const int64_t now = model_->getTimeModel()->getServerTime();
    campCellManagerVector_.clear();
    for (const auto& [id, tower] : currentCity().getCampList()) {
        auto wrapper = std::make_shared<CampStructWrapper>();
        wrapper->initWithTower(tower);
        // A captured camp is listed only until its release: at time 1000 one released at 1001 is
        // shown, one released at 1000 is not. The spotted places below have no such test.
        if (now < wrapper->getReleaseAt()) {
            addCampCellManager(std::move(wrapper));
        }
    }
    for (const auto& [id, spot] : currentCity().getSpotMap()) {
        auto wrapper = std::make_shared<CampStructWrapper>();
        wrapper->initWithLocation(spot);
        addCampCellManager(std::move(wrapper));
    }
}

void ArmyInfoWindowManager::refreshCampStrings() {
    campBesiegementString_ = formatText(localized(kSpotsLine), static_cast<int>(currentCity().getSpotMap().size()),
                                        hallLimit(pb::statvalue::CAMP_VAMPIRE));
    campCaptivityString_ = formatText(localized(kCapturedLine), static_cast<int>(currentCity().getCampList().size()),
                                      hallLimit(pb::statvalue::CAMP_CAPTURE));
}

void ArmyInfoWindowManager::refreshArmyInfoCellManagerVector() {
    armyInfoCellManagerVector_.clear();
    for (const auto& [typeId, type] : StaticData::current().getUnitTypes()) {
        // Walks the types of the static data and keeps those that the city has an entry for.
        if (currentCity().UnitByID(typeId)) {
            armyInfoCellManagerVector_.push_back(std::make_shared<ArmyInfoCellManager>(model_, typeId));
        }
    }
    // Puts the greatest sorter first. The sort is stable, so equal types keep the static data's
    // order: sorters 5, 9, 5 come out as 9, the first 5, the second 5.
    std::ranges::stable_sort(armyInfoCellManagerVector_, std::ranges::greater{}, &ArmyInfoCellManager::getSorter);
}

// Picks one of three states: with no plain army away neither label nor button shows, with a clan
// help bonus only the label does, and otherwise only the button. refreshArmyVector must have run
// first.
void ArmyInfoWindowManager::refreshArmyStrengtheningData() {
    if (armyCellManagerVector_.empty()) {
        armyStrengtheningLabelVisible_ = false;
        armyStrengtheningButtonVisible_ = false;
        return;
    }
    // shared_from_this needs a shared_ptr that already owns the manager, so this method must not
    // be reached from the constructor.
    auto callback = WeakFunction::create(shared_from_this(), &ArmyInfoWindowManager::requestStrengthening);
    for (const auto& buff : Client::sharedInstance()->getBufs()->getActiveBufs()) {
        float bonus = 0;
        // The first active buff with a clan help bonus decides, and later ones are not added to
        // it. The format rounds to a whole number, so a bonus of 12.6 is written as +13%.
        if (StaticData::current().getBufClanHelpBonus(buff->getTypeId(), bonus)) {
            armyStrengtheningLabelVisible_ = true;
            armyStrengtheningString_ = formatText("%s +%.0f%%", localized(kClanHelp), static_cast<double>(bonus));
            armyStrengtheningButtonVisible_ = false;
            return;
        }
    }
    armyStrengtheningButtonVisible_ = true;
    const bool waiting = Client::sharedInstance()->getArmyCenter()->isArmyWaitHelp(kHelpArmyId);
    armyStrengtheningButtonManager_ = std::make_shared<LabelButtonManager>(
        model_, LabelButtonColor::GREEN, waiting ? kHelpAsked : kAskClan, std::move(callback));
    // Mends a live-looking button over armies that are all at home: its press only says that none is out.
    armyStrengtheningButtonManager_->setEnabled(!waiting && army::anyArmyOut(currentCity()));
    armyStrengtheningLabelVisible_ = false;
}

// Checks the state afresh, because the button shows what held at the last refresh. Membership is
// tested first, then a pending request, then whether an army is out; only when all three pass does
// the command go out.
void ArmyInfoWindowManager::requestStrengthening() {
    if (Client::sharedInstance()->getMyGuild()->HasGuildAndRole()) {
        if (Client::sharedInstance()->getArmyCenter()->isArmyWaitHelp(kHelpArmyId)) {
            // Mends a press on the grey button, which a grey button still takes, asking the clan again while its
            // answer to the first request is awaited.
            Client::sharedInstance()->getPopupMessageCenter()->showPopupLocString(kHelpAsked, engine::kWhite);
            return;
        }
        if (!army::anyArmyOut(currentCity())) {
            // A request is one of the day's few, and it would be spent on no army.
            Client::sharedInstance()->getPopupMessageCenter()->showPopupLocString(kNoArmyOutText, engine::kWhite);
            return;
        }
        gameCommand::GuildGetArmyHelp::create(kHelpArmyId)->execute(false);
        return;
    }
    // Reached without a clan or a role in it: no request is sent, and a dialog with a single
    // button opens instead.
    auto dialog = std::make_shared<DialogWindowManager>(model_);
    dialog->setSprite(DialogWindowSprite::ALERT_10);
    dialog->setTitle(kNoClanTitle);
    dialog->setDescription(kNoClanText);
    // A strong pointer to the dialog, held by the dialog's own button, would keep the dialog alive
    // for good, hence the weak call.
    dialog->addLabelButton(LabelButtonColor::BLUE, kOk,
                           WeakFunction::create(dialog, &DialogWindowManager::closeWindow));
    model_->getWindowModel()->pushState(dialog);
}
