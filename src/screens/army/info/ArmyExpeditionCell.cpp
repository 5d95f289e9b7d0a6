/*
 * Drives and draws one row for an army that a city has sent out. The manager turns the army into
 * strings, a state and smaller managers for the button, countdown, general, stacks and loot; the
 * cell has it refresh on each draw and then shows only the parts that fit the state. Presses go
 * the other way, from the button or the chest view to the manager, which sends a command or opens
 * a dialog or the speed-up view. The set of armies with opened chests is shared by the rows and
 * outlives them.
 */
#include "screens/army/info/ArmyExpeditionCell.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/ArmyCommands.h"
#include "logic/core/FormatText.h"
#include "logic/core/Logger.h"
#include "logic/model/BillConverter.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/Column.h"
#include "logic/model/army/Unit.h"
#include "logic/model/game/AdapterModel.h"
#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/Model.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/model/window/WindowModel.h"
#include "logic/rules/StaticData.h"
#include "screens/army/info/ArmyInfoRows.h"
#include "screens/city/storage/StorageRoomAlert.h"
#include "screens/general/GeneralAvatar.h"
#include "screens/inventory/DropBoxOpenView.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/window/ManageableTable.h"
#include "ui/window/TouchPriorities.h"
#include "ui/window/bill/RewardPanel.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/dialog/DialogWindowManager.h"
#include "ui/window/indicator/TimePanel.h"

namespace {

using State = ArmyExpeditionCellManager::State;

/// The armies of this run whose chest the player has opened.
std::set<int64_t>& armiesWithOpenedChests() {
    // Kept for the whole run and never emptied, so a row that is built again for the same army
    // still knows that its chest was opened.
    static std::set<int64_t> armies;
    return armies;
}

// The picture and the text that stand for one state in the row.
struct StateLook {
    const char* picture;
    int64_t textId;
};

/// By state, from `Undefined` on.
constexpr StateLook kLooks[] = {
    {"", 0},
    {"army_bar_wait.png", 42428066},    // "At home"
    {"army_bar_attack.png", 42428048},  // "Marching"
    {"army_bar_battle.png", 42428054},  // "Fighting"
    {"army_bar_return.png", 42428060},  // "Returning"
};

// The state's number is the index: Return is 4 and takes the fifth entry. A new state needs an
// entry at the matching place, or this reads past the end of the table.
const StateLook& lookOf(State state) {
    return kLooks[static_cast<size_t>(state)];
}

constexpr TextId kTimeTitle{42428074};        // "Time left"
constexpr TextId kExperienceTitle{42436192};  // "Experience"
constexpr TextId kRelease{44190001};          // "Release"
constexpr TextId kSpeedUp{11007};             // "Speed up"
constexpr TextId kTooLateTitle{41955124};     // "Too close to the target"
constexpr TextId kTooLateText{41955128};
constexpr TextId kOk{40175125};

}  // namespace

std::string ArmyExpeditionCellManager::localized(int64_t textId) const {
    return model_->getLocaleModel()->getLocalizedString(textId);
}

// The parts are made before the state is chosen, because the attack and return branches write
// their time into the countdown that initializeStaticData has just made. The checks run in order
// and the first match wins, so an army at home is never shown as fighting or returning. If none
// matches, the state stays as it was, which is Undefined on a first refresh.
void ArmyExpeditionCellManager::refresh() {
    initializeStaticData();
    refreshTargetData();
    refreshGeneralData();
    refreshArmyData();
    refreshRewardData();
    const int64_t now = model_->getTimeModel()->getServerTime();
    if (army_->isAlreadyAtHome()) {
        // The text and picture for home don't change and no countdown is shown there, so they are
        // set once.
        if (state_ != State::Home) {
            refreshHomeState();
            changeState(State::Home);
        }
    } else if (army_->isOnFightBlock(now)) {
        refreshFightState();
        changeState(State::Fight);
    } else if (army_->isOnTheWayBack(now)) {
        // Every refresh makes a new countdown, so the return time is given to each one.
        refreshReturnState();
        changeState(State::Return);
    } else if (army_->isOnTheWayToAttack(now)) {
        // A row that has shown the fight never goes back to the march.
        if (state_ != State::Fight) {
            refreshAttackState();
            changeState(State::Attack);
        }
    }
}

void ArmyExpeditionCellManager::activate() {
    // The clock gets a weak pointer, so observing it doesn't keep the manager alive after its row
    // is gone.
    model_->getTimeModel()->addObserver(std::weak_ptr<TimeModelObserver>(shared_from_this()));
}

void ArmyExpeditionCellManager::initializeStaticData() {
    timeManager_ = std::make_shared<TimePanelManager>(model_);
    timeTitleString_ = localized(kTimeTitle.value);
    generalExperienceTitleString_ = localized(kExperienceTitle.value);
    // The manager must already be owned by a shared_ptr here. On an object without such an owner
    // shared_from_this throws, so refresh can't be called from the constructor or on a manager on
    // the stack.
    const auto self = shared_from_this();
    releaseButtonManager_ = std::make_shared<LabelButtonManager>(
        model_, LabelButtonColor::GREEN, kRelease, WeakFunction::create(self, &ArmyExpeditionCellManager::releaseArmy));
    speedupAttackButtonManager_ =
        std::make_shared<LabelButtonManager>(model_, LabelButtonColor::BLUE, kSpeedUp,
                                             WeakFunction::create(self, &ArmyExpeditionCellManager::speedupArmyAttack));
    speedupReturnButtonManager_ =
        std::make_shared<LabelButtonManager>(model_, LabelButtonColor::BLUE, kSpeedUp,
                                             WeakFunction::create(self, &ArmyExpeditionCellManager::speedupArmyReturn));
}

// Coordinates are padded to four digits: 7 and 123 give "X: 0007 Y: 0123". A target marked
// viathief shows question marks instead, while its name is still filled in below.
void ArmyExpeditionCellManager::refreshTargetData() {
    const mclient::TargetData& target = army_->getTarget();
    targetCoordinatesString_ = target.data.has_viathief() && target.data.viathief()
                                   ? std::string("X: ???? Y: ????")
                                   : formatText("X: %04d Y: %04d", target.wx, target.wy);
    // A tower type of zero means that the target is named after its user. Other values are looked
    // up among the camp types, and an unknown type leaves the name empty.
    if (target.towerTypeId == 0) {
        targetNameString_ = target.user.nickName;
        return;
    }
    const go::TowerType* camp = StaticData::find(StaticData::current().getCampTypeMap(), target.towerTypeId);
    targetNameString_ = camp ? StaticData::current().getLocString(camp->title2id()) : std::string();
}

void ArmyExpeditionCellManager::refreshGeneralData() {
    // Without a general the avatar manager and the experience text are not updated, so they may be
    // read only while this flag is true, as renderGeneralData does.
    generalLayerVisible_ = army_->hasGeneralId();
    if (generalLayerVisible_) {
        generalAvatarManager_ = std::make_shared<GeneralAvatarManager>(model_, army_->getGeneralId());
        generalExperienceValueString_ = std::to_string(army_->getGeneralExperience());
    }
}

// Puts the stacks of the columns into one flat list, in column order. Columns with two and three
// stacks give five cells, and a unit type that stands in two columns gets a cell for each.
void ArmyExpeditionCellManager::refreshArmyData() {
    // The list is built again on each refresh; without clearing it the stacks would appear twice
    // after the second one.
    armyUnitCellManagerVector_.clear();
    for (const mclient::Column* column : army_->getColumns()) {
        for (mclient::Unit* unit : column->getUnits()) {
            armyUnitCellManagerVector_.push_back(std::make_shared<ArmyUnitCellManager>(model_, unit));
        }
    }
}

void ArmyExpeditionCellManager::refreshRewardData() {
    rewardPanelManager_ = std::make_shared<RewardPanelManager>();
    // A bill has no kind for a chest. At home it shows in a view of its own, with the button that opens it; on the
    // way it stands among the rest of what the army brings.
    std::vector<cm::RobData> loot;
    // Chest lines are left out before the conversion, and the rest keep their order.
    std::copy_if(army_->getLoot().begin(), army_->getLoot().end(), std::back_inserter(loot),
                 [](const cm::RobData& line) { return line.type() != cm::OT_DROPBOX; });
    const std::shared_ptr<RewardPanelData> reward =
        BillToGraphicsDataConverter().convertToReward(BillConverter().convertBill(loot));
    if (!army_->isAlreadyAtHome()) {
        for (const cm::RobData& line : army_->getLoot()) {
            const go::DropBox* box = line.type() == cm::OT_DROPBOX
                                         ? StaticData::find(StaticData::current().getDropBoxMap(), line.spec())
                                         : nullptr;
            // A chest whose type isn't in the static data is passed over. Each known one gets a
            // cell of its own with the count "1", so two chests of one type show as two cells.
            if (box) {
                reward->cells.push_back(std::make_shared<RewardPanelCellData>(
                    RewardPanelCellData{box->altbaseresourcename() + ".png", "1"}));
            }
        }
    }
    rewardPanelManager_->setData(reward);
}

void ArmyExpeditionCellManager::refreshHomeState() {
    stateString_ = localized(lookOf(State::Home).textId);
    stateSpriteName_ = lookOf(State::Home).picture;
}

void ArmyExpeditionCellManager::refreshAttackState() {
    stateString_ = localized(lookOf(State::Attack).textId);
    stateSpriteName_ = lookOf(State::Attack).picture;
    refreshTimeData(army_->getAttackTime());
}

// Sets no time, since the row shows neither a countdown nor a button during the fight.
void ArmyExpeditionCellManager::refreshFightState() {
    stateString_ = localized(lookOf(State::Fight).textId);
    stateSpriteName_ = lookOf(State::Fight).picture;
}

void ArmyExpeditionCellManager::refreshReturnState() {
    stateString_ = localized(lookOf(State::Return).textId);
    stateSpriteName_ = lookOf(State::Return).picture;
    refreshTimeData(army_->getReturnTime());
}

// Takes a point in server time, such as the hour of arrival, and not a remaining duration.
void ArmyExpeditionCellManager::refreshTimeData(int64_t time) {
    timeManager_->setTargetServerTime(time);
}

// Asks the server clock at the moment of the call, so the answer holds for that draw only;
// renderCell asks again each time it draws a marching army.
bool ArmyExpeditionCellManager::canSpeedUp() const {
    return !army_->isOnBlock(model_->getTimeModel()->getServerTime());
}

// Walks the whole loot without stopping, so a later chest replaces an earlier one. The result
// points at an entry of the loot and isn't a copy, so it should be used at once and not kept
// across a change of the loot.
const cm::RobData* ArmyExpeditionCellManager::getDropBox() const {
    const cm::RobData* box = nullptr;
    for (const cm::RobData& entry : army_->getLoot()) {
        if (entry.type() == cm::OT_DROPBOX) {
            box = &entry;
        }
    }
    return box;
}

bool ArmyExpeditionCellManager::showsReward() const {
    // The panel is hidden only when all three hold: the army is home, its chest was opened in this
    // run and no loot is left. An army that came home with nothing and never had a chest still
    // shows its empty panel.
    return !army_->isAlreadyAtHome() || !armiesWithOpenedChests().contains(army_->getID()) || !army_->getLoot().empty();
}

void ArmyExpeditionCellManager::openDropBox(const cm::RobData& box) {
    // Marked before the command goes out, so that a redraw after the loot has changed already
    // finds the army in the set.
    armiesWithOpenedChests().insert(army_->getID());
    gameCommand::ArmyGetDropItem::create(box.index(), army_->getID(), Client::sharedInstance()->getCurCityID())
        ->execute(false);
}

// When the storage alert has something to ask, it returns true and the release waits for its
// callback. Otherwise the army is released right away. The two paths exclude each other, so one
// press doesn't release twice.
void ArmyExpeditionCellManager::releaseArmy() {
    if (!StorageRoomAlert::ask(resourcesOf(army_->getLoot()),
                               WeakFunction::create(shared_from_this(), &ArmyExpeditionCellManager::release))) {
        release();
    }
}

void ArmyExpeditionCellManager::release() {
    gameCommand::ArmyRelease::create(army_)->execute(false);
    TutorialStream::post(TutorialEventType::ARMY_RELEASED);
}

void ArmyExpeditionCellManager::speedupArmyAttack() {
    bool pvp = false;
    // Only an attack on a city is held to the rule about the time left before the hit. Other
    // targets go straight to the speed-up view with isPvp false.
    if (army_->getTarget().targetType == cm::TT_CITY) {
        if (!StaticData::current().canSpeedupPvpArmy(army_->getStartTime(), army_->getAttackTime())) {
            auto dialog = std::make_shared<DialogWindowManager>(model_);
            dialog->setSprite(DialogWindowSprite::ALERT_02);
            dialog->setTitle(kTooLateTitle);
            dialog->setDescription(kTooLateText);
            dialog->addLabelButton(LabelButtonColor::BLUE, kOk,
                                   WeakFunction::create(dialog, &DialogWindowManager::closeWindow));
            model_->getWindowModel()->pushState(dialog);
            // Nothing is sped up after the refusal; the player gets only the dialog with its one
            // button.
            return;
        }
        pvp = true;
    }
    model_->getAdapterModel()->showSpeedupView({.objectId = army_->getID(),
                                                .objectType = cm::OT_ARMY,
                                                .name = targetNameString_,
                                                .finishTime = army_->getAttackTime(),
                                                .startTime = army_->getStartTime(),
                                                .blockTime = army_->getBlockTime(),
                                                .isPvp = pvp});
}

// The way back has no target check, and the block time and the pvp flag keep their defaults.
void ArmyExpeditionCellManager::speedupArmyReturn() {
    model_->getAdapterModel()->showSpeedupView({.objectId = army_->getID(),
                                                .objectType = cm::OT_ARMY,
                                                .name = targetNameString_,
                                                .finishTime = army_->getReturnTime(),
                                                .startTime = army_->getStartTime()});
}

ArmyExpeditionCell::~ArmyExpeditionCell() {
    // Matches the connect in onLayoutLoaded. Without it the tutorial's signal would go on calling
    // a destroyed row.
    TutorialStream::getInstance()->nodeSignal.disconnect(this, &ArmyExpeditionCell::getButton);
}

void ArmyExpeditionCell::bind(engine::Binder& layout) {
    layout.member("stateSprite", stateSprite_);
    layout.member("stateLabel", stateLabel_);
    layout.member("targetNameLabel", targetNameLabel_);
    layout.member("targetCoordinatesLabel", targetCoordinatesLabel_);
    layout.member("timeLayer", timeLayer_);
    layout.member("timeTitleLabel", timeTitleLabel_);
    layout.member("timeValueLabel", timeValueLabel_);
    layout.member("timePanel", timePanel_);
    layout.member("button", button_);
    layout.member("generalLayer", generalLayer_);
    layout.member("generalAvatar", generalAvatar_);
    layout.member("generalExperienceTitleLabel", generalExperienceTitleLabel_);
    layout.member("generalExperienceValueLabel", generalExperienceValueLabel_);
    layout.member("armyTableLayer", armyTableLayer_);
    layout.member("rewardPanel", rewardPanel_);
    layout.member("dropBox", dropBox_);
}

void ArmyExpeditionCell::onLayoutLoaded() {
    TutorialStream::getInstance()->nodeSignal.connect(this, &ArmyExpeditionCell::getButton);
    dropBox_->getButtonOpen()->setTouchPriority(kWindowContentTouchPriority);
    dropBox_->setOpenCallback({this, &ArmyExpeditionCell::onDropBoxOpen});
}

void ArmyExpeditionCell::getButton(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
    // The signal can arrive before a manager is assigned, and such a row doesn't answer. For other
    // names the node is left untouched, so that another listener can fill it.
    if (manager_ && filter.name == TutorialGetNodeName::ARMY_RELEASE_BUTTON) {
        node = button_.get();
    }
}

void ArmyExpeditionCell::processManagerAssignment() {
    timePanel_->setManager(manager_->getTimeManager());
    timePanel_->setSpriteVisibility(false);
    renderCell();
}

// The order matters: the manager is refreshed first, as the getters read what it makes, and then
// the optional parts are hidden, so that nothing from an earlier state or army stays visible. The
// switch shows again just what the state needs.
void ArmyExpeditionCell::renderCell() {
    manager_->refresh();
    clearCell();
    if (engine::SpriteFrame* frame = graphics_.getSpriteFrame(manager_->getStateSpriteName())) {
        stateSprite_->setFrame(frame);
    }
    stateLabel_->setText(manager_->getStateString());
    targetNameLabel_->setText(manager_->getTargetNameString());
    targetCoordinatesLabel_->setText(manager_->getTargetCoordinatesString());
    renderGeneralData();
    renderArmyData();
    switch (manager_->getState()) {
    // Reached when the army matched none of the manager's checks. The name, general and stacks are
    // already drawn, but time, button and loot stay hidden.
    case State::Undefined:
        LOG_ERROR("Attempt to render undefined state");
        return;
    case State::Home:
        // As in the army centre's bar: a chest that is still closed takes the place of the release.
        if (const cm::RobData* box = manager_->getDropBox()) {
            renderDropBox(*box);
            // Leaves before the release button is assigned, so the army can't be released from
            // this row while a chest remains.
            return;
        }
        assignButtonManager(manager_->getReleaseButtonManager());
        if (manager_->showsReward()) {
            renderRewardData();
        }
        return;
    case State::Attack:
        renderTimeData();
        assignButtonManager(manager_->getSpeedupAttackButtonManager());
        // The button stays visible during the block and is only disabled.
        manager_->getSpeedupAttackButtonManager()->setEnabled(manager_->canSpeedUp());
        return;
    case State::Fight:
        return;
    case State::Return:
        renderTimeData();
        assignButtonManager(manager_->getSpeedupReturnButtonManager());
        renderRewardData();
        return;
    }
}

// Hides the four parts that depend on the state. A part added for one state only belongs here too,
// or it would stay on when the state changes.
void ArmyExpeditionCell::clearCell() {
    timeLayer_->setVisible(false);
    button_->setVisible(false);
    rewardPanel_->setVisible(false);
    dropBox_->setVisible(false);
}

void ArmyExpeditionCell::renderTimeData() {
    timeTitleLabel_->setText(manager_->getTimeTitleString());
    timeLayer_->setVisible(true);
}

void ArmyExpeditionCell::renderGeneralData() {
    generalLayer_->setVisible(manager_->isGeneralLayerVisible());
    // The managers behind the layer may be unset without a general, so they are touched only when
    // it shows.
    if (manager_->isGeneralLayerVisible()) {
        generalAvatar_->setManager(manager_->getGeneralAvatarManager());
        generalExperienceTitleLabel_->setText(manager_->getGeneralExperienceTitleString());
        generalExperienceValueLabel_->setText(manager_->getGeneralExperienceValueString());
    }
}

// Builds a new strip on each draw and puts it in place of the old one.
void ArmyExpeditionCell::renderArmyData() {
    using Strip = ManageableTable<ArmyUnitCell, ArmyUnitCellManager>;
    auto* strip = Strip::create(armyTableLayer_->contentSize());
    strip->setTouchPriority(kWindowContentTouchPriority);
    strip->setDirection(engine::ScrollDirection::Horizontal);
    strip->setCellManagers(manager_->getArmyUnitCellManagerVector());
    strip->reloadData();
    strip->setBounces(false);
    const engine::Size cell = Strip::getCellSize();
    // The view is made exactly as wide as its cells, so the strip has nothing to scroll by itself:
    // five stacks of width 80 give 400, and no stacks give 0.
    const engine::Size size{cell.width * static_cast<float>(manager_->getArmyUnitCellManagerVector().size()),
                            cell.height};
    strip->setViewSize(size);
    strip->setContentOffset({});
    // The holder takes the strip's size as well, which is why the size passed to create on the
    // next draw is that of the last strip.
    armyTableLayer_->setContentSize(size);
    armyTableLayer_->removeAllChildren();
    armyTableLayer_->addChild(strip);
}

void ArmyExpeditionCell::renderRewardData() {
    rewardPanel_->setManager(manager_->getRewardPanelManager());
    rewardPanel_->setVisible(true);
}

void ArmyExpeditionCell::renderDropBox(const cm::RobData& box) {
    dropBox_->setRobData(box);
    // Enabled again on each draw, because a press disables it and the same view may later show
    // another chest.
    GraphicUtils::setEnableButton(dropBox_->getButtonOpen(), true);
    dropBox_->setVisible(true);
}

void ArmyExpeditionCell::onDropBoxOpen() {
    if (manager_) {
        // Disabled before the command is sent, so that a second tap can't ask for the same chest
        // again.
        GraphicUtils::setEnableButton(dropBox_->getButtonOpen(), false);
        manager_->openDropBox(dropBox_->getRobData());
    }
}

// One button serves release and both speed-ups; the manager given here decides its text, colour
// and action. clearCell has hidden it, so it must be shown again.
void ArmyExpeditionCell::assignButtonManager(const std::shared_ptr<LabelButtonManager>& manager) {
    button_->setManager(manager);
    button_->setVisible(true);
}
