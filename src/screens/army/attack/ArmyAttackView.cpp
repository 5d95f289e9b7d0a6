/*
 * Builds the attack window and keeps it in step with the target its opener sets. LOAD creates it
 * from the layout, bind connects the layout's nodes to members, and onLayoutLoaded gives them
 * their starting state before a target is known. The opener hands over the defenders through one
 * of the setArmyFor methods and the target through setTargetPrefs, which ends in updateView. That
 * method refills the troop table, restores the columns and picks the target panel, and it runs
 * again when a payment is confirmed.
 */
#include "screens/army/attack/ArmyAttackView.h"

#include <algorithm>

#include "game.pb.h"

#include "engine/control/Button.h"
#include "engine/input/ColorLayer.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/general/GeneralAddToArmy.h"
#include "screens/startup/LoadingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/control/CheckBox.h"
#include "ui/widget/control/PlusMinusBar.h"
#include "ui/widget/popup/InvaderHealth.h"

namespace {

constexpr TextId kAttackHeader{974086};        // "Attack"
constexpr TextId kCaptureCampHeader{147185};   // "Capture the camp"
constexpr TextId kCaptureCityHeader{147189};   // "Capture the city"
constexpr TextId kExpeditionHeader{40919567};  // "Expedition"
constexpr TextId kEmptyTableText{113127};      // "You have no troops to send"
constexpr TextId kSendText{147198};            // "Send"
constexpr TextId kRepeatText{40143577};        // "Repeat"
constexpr TextId kDeleteText{24683};           // "Delete"
constexpr TextId kShareText{25089};            // "Tell my friends"
constexpr TextId kNoArmyText{35649};           // "You have no free troops. Train some in the barracks."
constexpr TextId kTrainText{11013};            // "Train"

// Each number is padded to four digits, so a target at 7, 123 reads "X: 0007 Y: 0123"; a longer
// number is shown in full.
constexpr const char* kCoordinatesFormat = "X: %04d Y: %04d";
constexpr const char* kHiddenCoordinates = "X: ???? Y: ????";
constexpr const char* kDeleteFont = "Tahoma36Bold5Shadow.fnt";
constexpr engine::Color kHealthTextColour{77, 63, 46};

// The send, repeat and train buttons take the base priority; the slider, the delete button, the
// share box and the close button stand 89 above it, the back button 95. All are offsets from one
// base, so moving the base keeps their order.
constexpr int kButtonPriority = kFirstTouchPriority;
constexpr int kControlPriority = kFirstTouchPriority + 89;
constexpr int kBackPriority = kFirstTouchPriority + 95;
constexpr int kSecondColumn = 1;

TextId headerOf(armyAttack::ArmyAttackType kind) {
    switch (kind) {
    case armyAttack::captureCamp:
        return kCaptureCampHeader;
    case armyAttack::captureCity:
        return kCaptureCityHeader;
    default:
        return kAttackHeader;
    }
}

}  // namespace

// The members must be bound when loadLayout returns, because loadInterface uses them unchecked; a
// failed load ends in null before that. checkLastArmy goes before loadInterface, whose last step
// draws the buttons from buttonMode_.
ArmyAttackView* ArmyAttackView::LOAD() {
    auto* view = loadLayout<ArmyAttackView>("ArmyAttackView2");
    if (!view) {
        return nullptr;
    }
    Client::sharedInstance()->loadClientData();
    view->checkLastArmy();
    view->loadInterface();
    return view;
}

ArmyAttackView::ArmyAttackView() = default;

// Takes back the connections to the router, the general, the boosters and the table's models,
// which would otherwise call into a destroyed window. The null tests cover a window destroyed
// before bind has filled its members.
ArmyAttackView::~ArmyAttackView() {
    Router::sharedInstance()->removeListener(this);
    if (generalView_) {
        generalView_->generalSelectedSignal.disconnect(this, &ArmyAttackView::updateLimits);
    }
    if (boosterSelectionPanel_) {
        boosterSelectionPanel_->boostersChangedSignal.disconnect(this, &ArmyAttackView::updateLimits);
        boosterSelectionPanel_->boostersChangedSignal.disconnect(this, &ArmyAttackView::updateJourneyTimeLabel);
        boosterSelectionPanel_->boostersChangedSignal.disconnect(this, &ArmyAttackView::calculateMoney);
    }
    // The table's models go with the table; the columns must not hear of them any more.
    for (auto& column : attackColumns_) {
        if (column) {
            column->setArmyDelegate(nullptr);
        }
    }
    if (tableLayer_) {
        for (const ArmyCellInfo& model : tableLayer_->getCellsInfos()) {
            const_cast<ArmyCellInfo&>(model).delDelegate(this);
        }
    }
}

// The strings must match the names in the layout. Members used in this class but not listed here,
// such as countSlider_, buttonDelete_ and tableLayer_, are inherited.
void ArmyAttackView::bind(engine::Binder& layout) {
    bindEditor(layout);
    layout.member("textureWindow", textureWindow_);
    layout.member("armiesLayer", armiesLayer_);
    layout.member("selectLayer", selectLayer_);
    layout.member("actionButton", actionButton_);
    layout.member("repeatButton", repeatButton_);
    // The digit in the name is the array index. updateView pairs an own column with the enemy
    // column of the same index, so both sets must keep the same order.
    layout.member("attackColumn0", attackColumns_[0]);
    layout.member("attackColumn1", attackColumns_[1]);
    layout.member("attackColumn2", attackColumns_[2]);
    layout.member("attackColumn3", attackColumns_[3]);
    layout.member("enemyColumn0", enemyColumns_[0]);
    layout.member("enemyColumn1", enemyColumns_[1]);
    layout.member("enemyColumn2", enemyColumns_[2]);
    layout.member("enemyColumn3", enemyColumns_[3]);
    layout.member("layerPositionEnemyArmyPVP", layerPositionEnemyArmyPVP_);
    layout.member("priceLabel", priceLabel_);
    layout.member("labelEmptyTable", labelEmptyTable_);
    layout.member("labelChooseColumn", labelChooseColumn_);
    layout.member("labelProgressCoordinates", labelProgressCoordinates_);
    layout.member("capturedLayer", capturedLayer_);
    layout.member("depositedLayer", depositedLayer_);
    layout.member("capturedLabel", capturedLabel_);
    layout.member("depositedLabel", depositedLabel_);
    layout.member("priceResource", priceResource_);
    layout.member("shareCheckBox", shareCheckBox_);
    layout.member("layerOpponentArmy", layerOpponentArmy_);
    layout.member("nodeExpedition", nodeExpedition_);
    layout.member("nodeExpeditionEffects", nodeExpeditionEffects_);
    layout.member("labelNoArmy", labelNoArmy_);
    layout.member("buttonBarrack", buttonBarrack_);
    layout.member("layerTarget", layerTarget_);
    layout.member("targetEmblem", targetEmblem_);
    layout.member("layerTargetBig", layerTargetBig_);
    layout.member("layerTargetSmall", layerTargetSmall_);
    layout.member("layerTargetMorwick", layerTargetMorwick_);
    layout.member("layerTargetClipper", layerTargetClipper_);
    layout.member("pvpLayer", pvpLayer_);
    layout.member("targetPvpLabel", targetPvpLabel_);
    layout.member("targetPvpValueLabel", targetPvpValueLabel_);
    layout.member("targetValueLabel", targetValueLabel_);
    layout.member("limitLabel", limitLabel_);
    layout.member("limitCaption", limitCaption_);
    layout.member("timeValueLabel", timeValueLabel_);
    layout.member("layerCamp", layerCamp_);
    layout.member("invaderHealth", invaderHealth_);
    layout.member("layerWalls", layerWalls_);
    layout.member("generalView", generalView_);
    layout.member("boosterSelectionPanel", boosterSelectionPanel_);
    layout.selector("onCloseButtonPress", &ArmyAttackView::onCloseButtonPress);
    layout.selector("onActionButtonPress", &ArmyAttackView::onActionButtonPress);
    layout.selector("onRepeatButtonPress", &ArmyAttackView::onRepeatButtonPress);
    layout.selector("onButtonDeletePress", &ArmyAttackView::onButtonDeletePress);
    layout.selector("onButtonBackPress", &ArmyAttackView::onButtonBackPress);
    layout.selector("onButtonBarrackPress", &ArmyAttackView::onButtonBarrackPress);
}

void ArmyAttackView::loadInterface() {
    labelEmptyTable_->setText(locString(kEmptyTableText));
    GraphicUtils::initButton(actionButton_, kSendText, kButtonPriority);
    GraphicUtils::initButton(repeatButton_, kRepeatText, kButtonPriority);
    buttonDelete_->setTitle(locString(kDeleteText));
    // Comes after both initButton calls, so that the button mode has the last word on what is
    // shown and enabled.
    refreshInterface();
}

void ArmyAttackView::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    textureWindow_->closeRequested.connect(this, [this] { onCloseButtonPress(this, 0); });
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::ConfirmPayment, &ArmyAttackView::onConfirmPayment);

    nodeExpedition_->setVisible(false);
    nodeExpeditionEffects_->setVisible(false);
    countSlider_->setValues(0, 1);
    GraphicUtils::setEnableButton(actionButton_, false);
    GraphicUtils::setEnableButton(repeatButton_, false);

    countSlider_->setTouchPriority(kControlPriority);
    buttonDelete_->setTouchPriority(kControlPriority);
    textureWindow_->setTouchPriorityCloseButton(kControlPriority);
    buttonBack_->setTouchPriority(kBackPriority);

    // Taken before the slider is first hidden, so that it records the place the layout gave it.
    sliderHome_ = countSlider_->position();
    isShowSlider(false);
    acceptUnitPresses_ = true;

    // Neither loop tests for null, so the layout has to supply every own and enemy column.
    for (auto& column : enemyColumns_) {
        column->setHelpIconVisible(false);
    }
    for (auto& column : attackColumns_) {
        column->setArmyDelegate(this);
        column->clear();
    }
    // Index 1, the second column from the left of the array, is open at the start. It is selected
    // after the loop, once the columns have their delegate and are empty.
    selectColumn(*attackColumns_[kSecondColumn]);

    buttonDelete_->setTitleFont(kDeleteFont);
    shareCheckBox_->setChecked(false);
    shareCheckBox_->setLabelTitle(locString(kShareText));
    shareCheckBox_->setVisible(false);
    shareCheckBox_->setTouchPriority(kControlPriority);

    tableLayer_->updateTable();
    labelEmptyTable_->setVisible(false);
    layerReserve_->setVisible(true);
    layerBarrack_->setVisible(false);
    labelNoArmy_->setText(locString(kNoArmyText));
    GraphicUtils::initButton(buttonBarrack_, kTrainText, kButtonPriority);

    layerCamp_->setVisible(false);
    limitLabel_->setVisible(false);
    limitCaption_->setVisible(false);
    invaderHealth_->setVisible(false);
    invaderHealth_->setTextColor(kHealthTextColour);

    // Moves both layers into the texture window. Between removal and adding a layer has no parent,
    // and the local reference keeps it alive for that moment.
    for (engine::Layer* layer : {armiesLayer_.get(), selectLayer_.get()}) {
        const engine::Ref<engine::Layer> held = layer;
        layer->removeFromParent(false);
        textureWindow_->addChild(layer);
    }
    textureWindow_->setZOrder(std::numeric_limits<int>::max());
    // Set before the handlers below are connected, so that a change signalled by this call does
    // not reach them while the target is still unknown.
    boosterSelectionPanel_->setDefaultBoostGroupId(
        StaticData::current().getGlobalIntByKey(pb::constants::GlobalConstants::kPvpItemsGroupIdFieldNumber));
    // Each of these three connections has its own disconnect in the destructor; a further handler
    // needs one there as well.
    boosterSelectionPanel_->boostersChangedSignal.connect(this, &ArmyAttackView::updateLimits);
    boosterSelectionPanel_->boostersChangedSignal.connect(this, &ArmyAttackView::updateJourneyTimeLabel);
    // A booster that raises the limit lets an army go that was above it.
    boosterSelectionPanel_->boostersChangedSignal.connect(this, &ArmyAttackView::calculateMoney);
}

void ArmyAttackView::setButtonMode(buttonArmyMode mode) {
    buttonMode_ = mode;
    refreshInterface();
}

void ArmyAttackView::refreshInterface() {
    struct Shown {
        bool repeatShown, repeatEnabled, sendShown, sendEnabled;
    };
    // Indexed by the value of buttonArmyMode, so the rows must stay in the order of the
    // enumeration. For example, sendArmy is 2 and picks the third row: repeat hidden and disabled,
    // send shown and enabled.
    static constexpr Shown kModes[] = {
        {true, true, false, false},    // repeatArmy
        {true, false, false, false},   // repeatNone
        {false, false, true, true},    // sendArmy
        {false, false, false, false},  // sendBlocked
        {false, false, true, true},    // sendOverResource
    };
    // Guards the array index below. A mode outside the enumeration leaves the buttons as they
    // were.
    if (buttonMode_ < repeatArmy || buttonMode_ > sendOverResource) {
        return;
    }
    const Shown& shown = kModes[buttonMode_];
    repeatButton_->setVisible(shown.repeatShown);
    GraphicUtils::setEnableButton(repeatButton_, shown.repeatEnabled);
    actionButton_->setVisible(shown.sendShown);
    GraphicUtils::setEnableButton(actionButton_, shown.sendEnabled);
}

// Stores everything before calling updateView, which reads the kind and the location. The location
// is copied, so the caller's object need not outlive the call.
void ArmyAttackView::setTargetPrefs(armyAttack::ArmyAttackType kind, int x, int y, const std::string& name,
                                    bool pvpRules, bool confirmSend, const cm::Location* location) {
    attackKind_ = kind;
    targetX_ = x;
    targetY_ = y;
    pvpRules_ = pvpRules;
    confirmSend_ = confirmSend;
    // Without the reset, a second call with a null location would leave the previous target's
    // location in force.
    targetLocation_.reset();
    if (location) {
        targetLocation_ = *location;
    }
    labelProgressCoordinates_->setText(showCoordinates_ ? formatText(kCoordinatesFormat, x, y) : kHiddenCoordinates);
    // Capturing a camp and capturing a city become the same mode here; the difference between them
    // survives in attackKind_, which selects the header.
    armyAttackMode_ = kind == armyAttack::attack ? cm::AT_RESOURCES : cm::AT_CAPTURE;
    targetName_ = name;
    updateView();
}

// Hiding works at once. Showing again changes the flag alone, and the numbers appear with the next
// setTargetPrefs, so call this first when opening the window.
void ArmyAttackView::setShowCoordinates(bool show) {
    showCoordinates_ = show;
    if (!show) {
        labelProgressCoordinates_->setText(kHiddenCoordinates);
    }
}

void ArmyAttackView::setCloseCallback(engine::EventHandler handler) {
    closeCallback_ = std::move(handler);
}

void ArmyAttackView::setShopCallback(engine::EventHandler handler) {
    shopCallback_ = std::move(handler);
}

void ArmyAttackView::setTouchPriorityCloseButton(int priority) {
    textureWindow_->setTouchPriorityCloseButton(priority);
}

// Rebuilds the window from stored state and must bear being repeated with a half-composed army.
// Suppose column 0 holds 30 of type 12 and the others are empty: held starts with {12, 30},
// heldTypes is {12}, and after the refill column 0 gets its 30 back from the new row of type 12.
void ArmyAttackView::updateView() {
    // The columns point at the table's models, which the refill replaces: keep what they hold and bind it again.
    std::array<std::pair<int64_t, int>, kColumns> held{};
    std::vector<int64_t> heldTypes;
    for (size_t index = 0; index < attackColumns_.size(); ++index) {
        ArmyViewColumnCell2& column = *attackColumns_[index];
        // Type 0 stands for an empty column. The model is tested first, so that the type is asked
        // only of a column that has one.
        held[index] = {column.getArmyCellInfo() ? column.getUnitTypeID() : 0, column.getCount()};
        if (held[index].first != 0) {
            heldTypes.push_back(held[index].first);
        }
        // Must come before loadUnits, or the column would still point at a model that the refill
        // replaces.
        column.clear();
    }
    loadUnits(heldTypes);
    for (size_t index = 0; index < attackColumns_.size(); ++index) {
        const auto [typeId, count] = held[index];
        ArmyCellInfo* row = typeId != 0 ? tableLayer_->getCellById(typeId) : nullptr;
        // A column whose type has no row after the refill, or whose count was zero, stays cleared.
        if (row && count > 0) {
            attackColumns_[index]->setUnit(*row, count, -1, false);
            attackColumns_[index]->setEnemyUnit(enemyColumns_[index]->getUnitTypeID());
        }
    }
    // The rebuild does not change which column is selected, so the selection is drawn again on
    // every column, with the others explicitly unselected. With no selection this is skipped.
    if (selectedColumn_) {
        for (auto& column : attackColumns_) {
            column.get() == selectedColumn_ ? column->doSelect() : column->doUnselect();
        }
    }
    tableLayer_->updateTable();
    // Comes once the columns hold their units again, so that costs are not worked out from the
    // emptied state.
    onColumnPriceChanged();

    textureWindow_->setTextHeader(locString(headerOf(attackKind_)));
    // The expedition's header replaces the one chosen by attack kind, whatever kind the opener
    // passed.
    if (expeditionTypeId_ != kNone) {
        textureWindow_->setTextHeader(locString(kExpeditionHeader));
    }
    // The client's type for the location id decides the panel, not attackKind_. A type without a
    // case leaves the panel as it is, and the return keeps known locations out of the choice
    // below.
    if (targetLocation_) {
        switch (Client::sharedInstance()->getLocationTypeByID(targetLocation_->id())) {
        case Client::LOCATION_FORTRESS:
            setInterfaceToMorwick();
            break;
        case Client::LOCATION_EXPEDITION:
            showJourneyInfo(false, false);
            nodeExpeditionEffects_->setVisible(true);
            setLocationViewBack(nodeExpeditionEffects_);
            break;
        case Client::LOCATION_ELITE_CAMP:
        case Client::LOCATION_CAMP:
            showJourneyInfo(false, false);
            setLocationViewBack(layerTargetSmall_);
            break;
        case Client::LOCATION_CAVE:
            showJourneyInfo(false, false);
            setLocationViewBack(layerTargetBig_);
            break;
        case Client::LOCATION_CAPTURABLE_CAMP:
            showJourneyInfo(false, true);
            setLocationViewBack(layerTargetSmall_);
            break;
        case Client::LOCATION_CITY:
            setInterfaceToPVP();
            followGeneral();
            break;
        default:
            break;
        }
        return;
    }
    // Reached when there is no location. The id starts at kNone, which is -1, so the invader's
    // panel is chosen only if setArmyForInvader has already stored a positive id; otherwise the
    // target is treated as a player.
    if (invaderId_ > 0) {
        showJourneyInfo(false, false);
    } else {
        setInterfaceToPVP();
    }
    followGeneral();
}

// Lets a change of general recompute the limits. It is called from updateView for cities and for
// targets without a location, and undone in the destructor.
void ArmyAttackView::followGeneral() {
    generalView_->generalSelectedSignal.connect(this, &ArmyAttackView::updateLimits);
}

// The message's content is not read; its arrival alone triggers the rebuild, which keeps the
// columns' troops.
void ArmyAttackView::onConfirmPayment(const GameServer::rttiMsg&) {
    updateView();
}

void ArmyAttackView::onCloseButtonPress(engine::Node* sender, int event) {
    if (closeCallback_) {
        // The opener removes the window in this callback, which may destroy closeCallback_ while
        // it runs. The local copy keeps the handler alive, and no member may be touched after the
        // call.
        const engine::EventHandler callback = closeCallback_;
        callback(sender ? this : nullptr, event);
    }
}

void ArmyAttackView::closeSelf() {
    onCloseButtonPress(nullptr, 0);
}

void ArmyAttackView::onButtonBarrackPress() {
    LoadingView::showLoading(loadingScreen::CITY, loadingScreen::BARRACKS, nullptr, {}, cm::DIAMOND);
}

// Not the opposite of isArmyEmpty: with two columns filled and two empty, both return false. A
// missing column makes this one false, while isArmyEmpty counts it as empty.
bool ArmyAttackView::isArmySet() const {
    return std::all_of(attackColumns_.begin(), attackColumns_.end(),
                       [](const auto& column) { return column && !column->isEmpty(); });
}

bool ArmyAttackView::isArmyEmpty() const {
    return std::all_of(attackColumns_.begin(), attackColumns_.end(),
                       [](const auto& column) { return !column || column->isEmpty(); });
}

// The window keeps its own reference to the army and returns a plain pointer, so a caller that
// needs the army after the window has gone must hold a reference of its own.
mclient::Army* ArmyAttackView::getAttackArmy() const {
    return armySent_ ? attackArmy_.get() : nullptr;
}

// The range is tested on the signed index before the cast, since -1 turned into size_t would be a
// huge number. An index outside the columns gives null.
ArmyViewColumnCell2* ArmyAttackView::getAttackColumn(int index) const {
    return index >= 0 && index < kColumns ? attackColumns_[static_cast<size_t>(index)].get() : nullptr;
}

ArmyViewColumnCell2* ArmyAttackView::getEnemyColumn(int index) const {
    return index >= 0 && index < kColumns ? enemyColumns_[static_cast<size_t>(index)].get() : nullptr;
}

// Like its siblings below, stores the army and its ids before loadOpponentArmy, so that the
// loading finds the new target's values.
void ArmyAttackView::setArmyForUser(mclient::Army* army) {
    opponentArmy_ = army;
    loadOpponentArmy();
}

void ArmyAttackView::setArmyForCamp(mclient::Army* army, int64_t campId, bool /*flag*/) {
    opponentArmy_ = army;
    campId_ = campId;
    loadOpponentArmy();
}

// The stored type id also makes later updateView calls keep the expedition header, so it holds
// whether this runs before or after setTargetPrefs.
void ArmyAttackView::setArmyForExpedition(mclient::Army* army, int64_t expeditionTypeId) {
    opponentArmy_ = army;
    expeditionTypeId_ = expeditionTypeId;
    layerOpponentArmy_->setVisible(false);
    nodeExpedition_->setVisible(true);
    loadOpponentArmy();
    textureWindow_->setTextHeader(locString(kExpeditionHeader));
}

// Replaces the player-related lines with a health bar. The id is stored for updateView, which is
// not called directly here.
void ArmyAttackView::setArmyForInvader(mclient::Army* army, int64_t invaderId, int invaderPhase, int64_t hitpoints,
                                       int64_t maxHealth) {
    invaderId_ = invaderId;
    invaderPhase_ = invaderPhase;
    opponentArmy_ = army;
    pvpLayer_->setVisible(false);
    labelProgressCoordinates_->setVisible(false);
    // Phase 3 hides the panel and every other phase shows it, so a later call with another phase
    // brings it back.
    boosterSelectionPanel_->setVisible(invaderPhase != kInvaderWithoutBoosterPhase);
    invaderHealth_->setVisible(true);
    invaderHealth_->hideTime();
    invaderHealth_->setHealth(hitpoints, maxHealth);
    loadOpponentArmy();
}

// The room is copied into the window, so the caller's object may go after the call.
void ArmyAttackView::setArmyForCave(mclient::Army* army, int64_t caveLocationId, const go::CaveRoom& room) {
    opponentArmy_ = army;
    caveLocationId_ = caveLocationId;
    caveRoom_ = room;
    loadOpponentArmy();
}

// A type id other than kNone makes isFortress true. The provision is used both as the current
// amount and as the maximum, so 500 starts as 500 of 500; both are set before the defenders are
// loaded.
void ArmyAttackView::setArmyForMorwick(mclient::Army* army, int64_t typeId, int64_t roomId, int32_t provision) {
    morwickTypeId_ = typeId;
    morwickRoomId_ = roomId;
    opponentArmy_ = army;
    setCurrentResAmount(provision);
    setMaxResAmount(provision);
    loadOpponentArmy();
}
