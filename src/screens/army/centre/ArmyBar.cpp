/*
 * Shows one army as a row with its state, remaining time, units, general and loot, and lets the
 * player speed it up, call it back or release it. The owner feeds the clock to calcValue, which
 * computes the elapsed seconds and, for an army under way, has updateState pick the state. On a
 * change setState rebuilds the units and lets showDrop fill the loot. The click handlers read what
 * these steps left in state_, legEnd_ and items_, so they act on the last update. Dialog answers
 * come later and check the army again.
 */
#include "screens/army/centre/ArmyBar.h"

#include <algorithm>

#include "unit.pb.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/ArmyCommands.h"
#include "logic/command/ClanCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/army/Column.h"
#include "logic/model/army/LootOrder.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/army/PostViewLetterCellFightTable.h"
#include "screens/army/PostViewUnitCell.h"
#include "screens/city/storage/StorageRoomAlert.h"
#include "screens/general/GeneralPortrait.h"
#include "screens/inventory/DropBoxOpenView.h"
#include "screens/speedup/SpeedupView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/badge/ElementReward.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace stat = pb::statvalue;

namespace {

constexpr TextId kSpeedText{11007};
constexpr TextId kHelpText{42076063};
constexpr TextId kReleaseText{44190001};
constexpr TextId kBonusHeadText{42094736};
constexpr TextId kTimeHeadText{42428074};
constexpr TextId kGeneralExpText{42436192};
constexpr TextId kAttackText{42428048};
constexpr TextId kReturnText{42428060};
constexpr TextId kBattleText{42428054};
constexpr TextId kWaitText{42428066};
constexpr TextId kNoLootText{796059};
constexpr TextId kReturnTitle{884269};
constexpr TextId kReturnQuestion{528962};
constexpr TextId kYesText{12407};
constexpr TextId kNoClanTitle{42109808};
constexpr TextId kNoClanMessage{838396};
constexpr TextId kNoClanButton{40175125};

constexpr engine::Color kStateColour{149, 82, 54};
constexpr engine::Color kWaitColour{59, 92, 139};
constexpr engine::Color kButtonColour{208, 189, 134};
constexpr int kSpeedupPriority = std::numeric_limits<int>::min() + 89;
constexpr float kLootCellHeight = 75;
// Up to this many items the reward background is sized to fit them; with more, its size is left
// alone and the table scrolls.
constexpr size_t kLootCellsShown = 5;
/// Our reward element is taller than a loot cell.
constexpr float kLootElementScale = 0.6F;
/// In the last second of the march the bar shows the battle.
constexpr int64_t kLastSecond = 1;

// Shown instead of the speed-up window when the static data refuses to hurry a march on a city.
constexpr AlertPreset kPvpSpeedupLateAlert = AlertPreset::MarchTooClose;
// Marks the answer to the storage question, which collectConfirm receives; releaseConfirm works
// with kReturnTag and kReleaseTag.
constexpr int kReleaseAnywayTag = 1;

/// Where the leg under way ends: at the target, or at home once the fight has a result.
int64_t legEndOf(const mclient::Army& army) {
    return army.getReturnFtId().empty() ? army.getAttackTime() : army.getReturnTime();
}

// Tolerates a missing button. A text id of 0 gives an empty title instead of a lookup.
void initButton(engine::Button* button, TextId text) {
    if (!button) {
        return;
    }
    button->setTouchPriority(ArmyBar::kButtonPriority);
    button->setTitleFont(fonts::kBody);
    button->setTitle(text.value == 0 ? std::string() : locString(text));
    button->setTitleColor(kButtonColour);
}

}  // namespace

// Returns null when loading yields no bar. The type is set after loading because setType touches
// widgets that bind has filled in.
ArmyBar* ArmyBar::createFromLayout(BarType type) {
    auto* bar = loadLayout<ArmyBar>("cellKingdomArmy");
    if (bar) {
        bar->setType(type);
    }
    return bar;
}

// The tutorial stream is shared and can outlive the bar, so the connection made in onLayoutLoaded
// must end here.
ArmyBar::~ArmyBar() {
    TutorialStream::getInstance()->nodeSignal.disconnect(this, &ArmyBar::getReleaseButtonHud);
}

// Answers the tutorial's request for a node by name. Unless the army is at home, out stays as it
// was, which leaves the answer to other listeners.
void ArmyBar::getReleaseButtonHud(TutorialNodeFilter filter, engine::Ref<engine::Node>& out) {
    if (filter.name == TutorialGetNodeName::ARMY_RELEASE_BUTTON && state_ == STATE_HOME) {
        out = buttonRelease_.get();
    }
}

void ArmyBar::bind(engine::Binder& layout) {
    layout.member("label", label_);
    layout.member("timeLabel", timeLabel_);
    layout.member("labelProgressCoordinates", labelProgressCoordinates_);
    layout.member("buttonSpeed", buttonSpeed_);
    layout.member("buttonRelease", buttonRelease_);
    layout.member("labelTargetName", labelTargetName_);
    layout.member("layerArmyInProgress", layerArmyInProgress_);
    layout.member("armyLayer", armyLayer_);
    layout.member("labelNoLoot", labelNoLoot_);
    layout.member("dropBox", dropBox_);
    layout.member("timeLayer", timeLayer_);
    layout.member("buttonHelp", buttonHelp_);
    layout.member("layerHelpBonus", layerHelpBonus_);
    layout.member("labelBonusHead", labelBonusHead_);
    layout.member("labelBonusValue", labelBonusValue_);
    layout.member("generalPortrait", generalPortrait_);
    layout.member("generalExpLabel", generalExpLabel_);
    layout.member("generalExpValueLabel", generalExpValueLabel_);
    layout.member("rewardLayer", rewardLayer_);
    layout.member("rewardTableLayer", rewardTableLayer_);
    layout.member("backgroundReward", backgroundReward_);
    layout.member("spriteStateLayer", spriteStateLayer_);
    layout.member("stateLabel", stateLabel_);
    layout.selector("onSpeedUp", &ArmyBar::onSpeedUpClick);
    layout.selector("onRelease", &ArmyBar::onReleaseClick);
    layout.selector("onCancel", &ArmyBar::onCancelClick);
    layout.selector("onButtonHelpPress", &ArmyBar::onButtonHelpPress);
}

void ArmyBar::onLayoutLoaded() {
    TutorialStream::getInstance()->nodeSignal.connect(this, &ArmyBar::getReleaseButtonHud);
    dropBox_->getButtonOpen()->setTouchPriority(kButtonPriority);
    dropBox_->setOpenCallback({this, &ArmyBar::onDropBoxOpen});
    dropBox_->setVisible(false);
    initButton(buttonSpeed_, kSpeedText);
    initButton(buttonHelp_, kHelpText);
    initButton(buttonRelease_, kReleaseText);
    labelBonusHead_->setText(locString(kBonusHeadText));
    std::string bonus = "--";
    // The level can be null. The bonus is a fraction: 0.25 reads "+25%", while a missing, zero or
    // negative one keeps the dashes.
    if (const pb::guild::GuildLevel* level = Client::sharedInstance()->getMyGuild()->getLevel()) {
        if (level->has_helperbonus() && level->helperbonus() * 100 > 0) {
            bonus = formatText("+%.0f%%", static_cast<double>(level->helperbonus()) * 100);
        }
    }
    labelBonusValue_->setText(bonus);
    buttonHelp_->setVisible(false);
    layerHelpBonus_->setVisible(false);
    stateLabel_->setText("");
    timeLabel_->setText(locString(kTimeHeadText));
    generalExpLabel_->setText(locString(kGeneralExpText));
}

// Sets the look before the first state. Later setState decides on the same layer by the army's
// progress, and showDrop on the release button.
void ArmyBar::setType(BarType type) {
    buttonRelease_->setVisible(false);
    layerArmyInProgress_->setVisible(type == BAR_MARCH);
    type_ = type;
}

void ArmyBar::setTargetData(const mclient::TargetData& target) {
    // A target reached by way of a thief keeps its place hidden. Otherwise the numbers are padded
    // to four digits, so 57 and 1203 read "X: 0057 Y: 1203".
    if (target.data.has_viathief() && target.data.viathief()) {
        labelProgressCoordinates_->setText("X: ???? Y: ????");
    } else {
        labelProgressCoordinates_->setText(formatText("X: %04d Y: %04d", target.wx, target.wy));
    }
    // A tower type id marks a camp, named from the static data; an unknown camp or one without a
    // title gets an empty name. Without the id the target is a player. The speed-up window later
    // takes its name from this label.
    if (target.towerTypeId != 0) {
        const go::TowerType* camp = StaticData::find(StaticData::current().getCampTypeMap(), target.towerTypeId);
        setTargetName(camp && camp->title2id() != 0 ? locString(camp->title2id()) : std::string());
    } else {
        setTargetName(target.user.nickName);
    }
}

void ArmyBar::setTargetName(const std::string& name) {
    labelTargetName_->setText(name);
}

// Any other action leaves the current picture and caption in place.
void ArmyBar::setAction(Actions action) {
    if (action == ACTION_ATTACK) {
        showActionState("army_bar_attack.png", kAttackText.value, kStateColour);
    } else if (action == ACTION_RETURN) {
        showActionState("army_bar_return.png", kReturnText.value, kStateColour);
    }
}

void ArmyBar::setMaxValue(long long seconds) {
    if (seconds != maxValue_) {
        maxValue_ = seconds;
        // A hidden bar stores the number without redrawing, so after being shown it keeps its old
        // text until a value changes or refresh is called.
        if (isVisible()) {
            refresh();
        }
    }
}

void ArmyBar::setValue(long long seconds) {
    if (seconds != value_) {
        value_ = seconds;
        if (isVisible()) {
            refresh();
        }
    }
}

void ArmyBar::refresh() {
    // A total of 0 means that no duration has been set, and the label is left alone. The text
    // shows the time left, not the time passed.
    if (maxValue_ != 0) {
        label_->setText(GraphicUtils::makeTimeFormatString(maxValue_ - value_, false, 2, false));
    }
}

// Expects milliseconds and keeps seconds. It runs on each tick, so the steps it calls return early
// when nothing has changed.
void ArmyBar::calcValue(long long nowMs) {
    if (!army_) {
        return;
    }
    long long value = 0;
    if (army_->getBack()) {
        // For an army that is back the whole path counts as travelled, whatever the clock says.
        value = army_->getPathTime() / 1000;
    } else {
        legEnd_ = legEndOf(*army_);
        // The leg began at its end minus the path time, so this is the time since then. With a
        // path of 60000, an end of 1000000 and a clock of 970000, the result is 30000 ms, or 30
        // seconds; a total of 60 then leaves 30 on the label.
        value = saturatedDifference(saturatedSum(army_->getPathTime(), nowMs), legEnd_) / 1000;
    }
    setValue(value);
    // This reads the state of the previous update, since updateState runs further down. With a
    // total of 60, the battle appears once 59 seconds have passed.
    if ((state_ == STATE_MARCH || state_ == STATE_FIGHT) && maxValue_ - value_ <= kLastSecond) {
        showActionState("army_bar_battle.png", kBattleText.value, kStateColour);
        playFightAnimation(true);
    } else {
        playFightAnimation(false);
    }
    // At home or without a state the tick changes nothing more; the owner's own call of
    // updateState moves the bar out of those states.
    if (state_ == STATE_MARCH || state_ == STATE_FIGHT || state_ == STATE_RETURN) {
        updateState(nowMs);
    }
}

void ArmyBar::updateState(long long nowMs) {
    // The owner calls this whenever the army is added or changed: a speed-up pressed before the next tick must see
    // the leg that the army is on now.
    if (army_ && !army_->getBack()) {
        legEnd_ = legEndOf(*army_);
    }
    // The first match wins, so being at home outranks every timed check, and the fight is tested
    // before the march. If nothing matches, the previous state stays.
    if (!army_) {
        setState(STATE_NONE);
    } else if (army_->isAlreadyAtHome()) {
        setState(STATE_HOME);
    } else if (army_->isOnFightBlock(nowMs)) {
        setState(STATE_FIGHT);
    } else if (army_->isOnTheWayToAttack(nowMs)) {
        setState(STATE_MARCH);
    } else if (army_->isOnTheWayBack(nowMs)) {
        setState(STATE_RETURN);
    }
}

void ArmyBar::setState(ArmyState state) {
    // Everything below reads the army, so without one only the state is recorded.
    if (!army_) {
        state_ = state;
        return;
    }
    // Rebuilding cells on each tick would be wasteful, so it happens only for a new state or a
    // changed number of loot entries.
    if (state == state_ && army_->getLoot().size() == lootCount_) {
        return;
    }
    state_ = state;
    lootCount_ = army_->getLoot().size();
    // All controls are first put into their hidden or disabled position, and each case then turns
    // on only what it needs. A new state can rely on this reset.
    buttonSpeed_->setVisible(false);
    GraphicUtils::setEnableButton(buttonSpeed_, false);
    buttonHelp_->setVisible(false);
    buttonRelease_->setVisible(false);
    layerArmyInProgress_->setVisible(true);
    fillUnits();
    rewardLayer_->setVisible(false);

    switch (state) {
    case STATE_MARCH:
        buttonSpeed_->setVisible(true);
        GraphicUtils::setEnableButton(buttonSpeed_, true);
        break;
    // The button stays disabled from the reset above: it can be seen during the fight but not
    // used.
    case STATE_FIGHT:
        buttonSpeed_->setVisible(true);
        break;
    case STATE_RETURN:
        buttonSpeed_->setVisible(true);
        GraphicUtils::setEnableButton(buttonSpeed_, true);
        // With false, showDrop makes the release button visible, so the button has to be hidden
        // after this call and not before it.
        showDrop(false);
        buttonRelease_->setVisible(false);
        break;
    case STATE_HOME:
        showActionState("army_bar_wait.png", kWaitText.value, kWaitColour);
        // Here showDrop chooses between the drop box and the release button, so neither is touched
        // again.
        showDrop(true);
        layerArmyInProgress_->setVisible(false);
        break;
    case STATE_NONE:
        break;
    }
}

// Needs an army, which setState has checked. The table is emptied first, or a second call would
// append the same units again.
void ArmyBar::fillUnits() {
    armyLayer_->clearTable();
    armyLayer_->setVisible(true);
    generalPortrait_->setGeneralId(army_->getGeneralId());
    generalExpLabel_->setVisible(army_->getGeneralExperience() > 0);
    generalExpValueLabel_->setVisible(generalExpLabel_->isVisible());
    generalExpValueLabel_->setText(std::to_string(army_->getGeneralExperience()));
    for (mclient::Column* column : army_->getColumns()) {
        for (mclient::Unit* stack : column->getUnits()) {
            // The cell takes a protobuf unit, so each stack is copied into a temporary one; count,
            // level and the column's id as its place are then set separately.
            pb::unit::Unit unit;
            unit.set_unittypeid(stack->getTypeID());
            unit.set_count(stack->getCount());
            unit.set_level(stack->getLevel());
            PostViewUnitCell* cell = PostViewUnitCell::Load();
            cell->setUnit(unit);
            cell->setLabelCount(stack->getCount());
            cell->setLabelLevel(stack->getLevel(),
                                StaticData::current().getUnitRock(stack->getTypeID(), stack->getLevel()));
            cell->setPlace(column->getID());
            armyLayer_->addCell(cell);
        }
    }
    armyLayer_->updateTable();
    if (engine::TableView* table = armyLayer_->getTableView()) {
        table->setTouchEnabled(false);
    }
}

// Rebuilds items_ from the army's loot, and findValue later reads the amounts from there. The
// argument only decides whether a drop box may be offered; the loot itself is listed either way.
void ArmyBar::showDrop(bool show) {
    labelNoLoot_->setVisible(false);
    if (!army_) {
        return;
    }
    items_.clear();
    const cm::RobData* dropBox = nullptr;
    for (const cm::RobData& entry : army_->getLoot()) {
        if (entry.stealvalue() > 0 && entry.type() != cm::OT_BUF) {
            items_.push_back(entry);
        }
        // The drop box is noted whatever its amount, and if there are several the last one counts.
        if (entry.type() == cm::OT_DROPBOX) {
            dropBox = &entry;
        }
    }
    // An offered drop box takes the place of the release button, so the two are not shown
    // together.
    if (dropBox && show) {
        dropBox_->setRobData(*dropBox);
        dropBox_->setVisible(true);
        buttonRelease_->setVisible(false);
    } else {
        buttonRelease_->setVisible(true);
        dropBox_->setVisible(false);
    }
    // Records what is being drawn, so that setState does not rebuild for the same number of
    // entries.
    lootCount_ = army_->getLoot().size();
    // A stable sort keeps the army's own order among entries of equal rank.
    std::stable_sort(items_.begin(), items_.end(), [](const cm::RobData& a, const cm::RobData& b) {
        return lootOrder(a.type()) < lootOrder(b.type());
    });
    if (items_.empty()) {
        labelNoLoot_->setText(locString(kNoLootText));
        labelNoLoot_->setVisible(true);
    } else {
        // Three items make the background three cells wide. The table's layer takes the same size,
        // and this must precede the code below, which reads the view size from that layer.
        if (items_.size() <= kLootCellsShown) {
            backgroundReward_->setContentSize(
                {static_cast<float>(items_.size()) * cellWidth_, backgroundReward_->contentSize().height});
            rewardTableLayer_->setContentSize(backgroundReward_->contentSize());
        }
        // The table is created with the first loot and reused afterwards; a reload is needed
        // because items_ has been refilled.
        if (lootTable_) {
            lootTable_->setViewSize(rewardTableLayer_->contentSize());
            lootTable_->reloadData();
        } else {
            lootTable_ = engine::TableView::create(this, rewardTableLayer_->contentSize());
            lootTable_->setDirection(engine::ScrollDirection::Horizontal);
            lootTable_->setTouchPriority(kButtonPriority);
            lootTable_->setFillOrder(engine::FillOrder::TopDown);
            lootTable_->setIgnoresAnchor(false);
            lootTable_->setAnchor({0.5F, 0.5F});
            lootTable_->setPosition(
                {rewardTableLayer_->contentSize().width / 2, rewardTableLayer_->contentSize().height / 2});
            rewardTableLayer_->addChild(lootTable_);
            lootTable_->reloadData();
        }
    }
    rewardLayer_->setVisible(true);
}

engine::TableCell* ArmyBar::tableCellAtIndex(engine::TableView* table, size_t index) {
    auto* cell = table->dequeueCell();
    ElementReward* element = nullptr;
    // A recycled cell brings its reward element along as first child, so that only the content has
    // to be set. If there is none, a new element is added.
    if (cell && !cell->children().empty()) {
        element = dynamic_cast<ElementReward*>(cell->children().front().get());
    } else {
        cell = engine::create<engine::TableCell>();
    }
    if (!element) {
        element = ElementReward::load();
        element->setAnchor({0, 0});
        element->setPosition({0, 5});
        element->setScale(kLootElementScale);
        cell->addChild(element);
    }
    // The list may have become shorter than the index asked for; the cell is then returned without
    // a new reward.
    if (index < items_.size()) {
        element->setReward(items_[index].type(), items_[index].spec(), items_[index].stealvalue());
    }
    return cell;
}

// showDrop uses the same width for the background, so up to five cells fill it exactly.
engine::Size ArmyBar::cellSizeForTable(engine::TableView* /*table*/) {
    return {cellWidth_, kLootCellHeight};
}

void ArmyBar::showActionState(const std::string& picture, int64_t textId, engine::Color colour) {
    // Without this, each call would stack another picture on the last. If the picture is not
    // found, the layer stays empty and the caption is still set.
    spriteStateLayer_->removeAllChildren();
    if (engine::Sprite* sprite = ContentManager::current().sprite(picture)) {
        sprite->setPosition({spriteStateLayer_->contentSize().width / 2, spriteStateLayer_->contentSize().height / 2});
        spriteStateLayer_->addChild(sprite);
    }
    stateLabel_->setText(textId == 0 ? std::string() : locString(textId));
    stateLabel_->setColor(colour);
}

// Called on each tick, so it acts only on a change. It hides the time while the battle is shown
// and brings it back afterwards.
void ArmyBar::playFightAnimation(bool on) {
    if (on == fightShown_) {
        return;
    }
    fightShown_ = on;
    timeLayer_->setVisible(!on);
}

// Searches the loot as showDrop last filtered it and returns the first match, so an entry without
// an amount gives 0 just like a missing one.
int64_t ArmyBar::findValue(cm::ObjectType type, int64_t spec) const {
    for (const cm::RobData& item : items_) {
        if (item.type() == type && item.spec() == spec) {
            return item.stealvalue();
        }
    }
    return 0;
}

void ArmyBar::onSpeedUpClick() {
    if (!army_) {
        return;
    }
    SpeedupModel model;
    model.objectId = army_->getID();
    model.objectType = cm::OT_ARMY;
    model.name = labelTargetName_->text();
    // The end of the leg under way, as last stored by calcValue or updateState, not read afresh
    // from the army.
    model.finishTime = legEnd_;
    model.startTime = army_->getStartTime();
    bool allowed = true;
    if (army_->getTarget().targetType == cm::TT_CITY) {
        model.isPvp = state_ == STATE_MARCH;
        // For a city the remaining march has to pass the static data's check. A refused march ends
        // here with an alert, while an army on its way home goes on to the window.
        if (!StaticData::current().canSpeedupPvpArmy(model.startTime, model.finishTime)) {
            if (state_ == STATE_MARCH) {
                AlertBoxView::showAlertDefault(kPvpSpeedupLateAlert);
                return;
            }
            allowed = false;
        }
    }
    if (allowed && state_ == STATE_MARCH) {
        model.blockTime = army_->getBlockTime();
    }
    // In any other state the click has no effect, even if the button can be seen.
    if (state_ == STATE_MARCH || state_ == STATE_RETURN) {
        SpeedupView* view = SpeedupView::Load(kSpeedupPriority);
        view->setProgressSettings(model);
        if (speedupClose_) {
            view->setCloseCallback(speedupClose_);
        }
    }
}

// Only asks; the answer reaches releaseConfirm with kReturnTag, and the army is ordered back
// there.
void ArmyBar::onCancelClick() {
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kReturnTitle), locString(kReturnQuestion),
                            {this, &ArmyBar::releaseConfirm},
                            {AlertBox::button(locString(kYesText), AlertBox::GREEN, kReturnTag)});
}

// Compares the object as well as the id: if the city now holds another object under this id, the
// bar's army no longer counts as listed.
bool ArmyBar::isArmyListed() const {
    return army_ && Client::sharedInstance()->getCurCity()->getArmyById(army_->getID()) == army_.get();
}

void ArmyBar::releaseConfirm(int tag) {
    // A dialog may be answered after the army has left the city and its row the list.
    if (!isArmyListed()) {
        return;
    }
    if (tag == kReturnTag) {
        gameCommand::ArmyBack::create(*army_)->execute(false);
        return;
    }
    if (tag != kReleaseTag) {
        return;
    }
    // Only gold, wood and ore are weighed against the storage. Loot of 500 wood gives the amounts
    // 0, 500 and 0.
    std::vector<ResourceAmount> loot;
    for (const cm::Resource resource : {cm::GOLD, cm::WOOD, cm::ORE}) {
        loot.push_back({resource, findValue(cm::OT_RESOURCE, resource)});
    }
    // False means that no question was needed, and the army is released at once. Otherwise the
    // decision waits for collectConfirm.
    if (!StorageRoomAlert::ask(loot, {this, &ArmyBar::collectConfirm}, kReleaseAnywayTag)) {
        release();
        TutorialStream::post(TutorialEventType::ARMY_RELEASED);
    }
}

void ArmyBar::release() {
    // Disabled before the command goes out, so that a second tap cannot send another release.
    GraphicUtils::setEnableButton(buttonRelease_, false);
    gameCommand::ArmyRelease::create(army_)->execute(false);
}

void ArmyBar::collectConfirm(int tag) {
    // The storage question is a second wait for the player, so the army has to be checked once
    // more.
    if (StorageRoomAlert::takes(tag, kReleaseAnywayTag) && isArmyListed()) {
        release();
    }
}

void ArmyBar::onDropBoxOpen() {
    if (army_) {
        // The index comes from the loot entry that showDrop put into the box, and tells the
        // command which entry to open.
        gameCommand::ArmyGetDropItem::create(dropBox_->getRobData().index(), army_->getID(),
                                             Client::sharedInstance()->getCurCityID())
            ->execute(false);
    }
}

void ArmyBar::onButtonHelpPress() {
    if (Client::sharedInstance()->getMyGuild()->HasGuildAndRole()) {
        // Disabled at the first tap, so that help is not requested twice. A player without a clan
        // gets the dialog below instead, whose button has no callback.
        GraphicUtils::setEnableButton(buttonHelp_, false);
        if (army_) {
            gameCommand::GuildGetArmyHelp::create(army_->getID())->execute(false);
        }
        return;
    }
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_10, locString(kNoClanTitle), locString(kNoClanMessage), {},
                            {AlertBox::button(locString(kNoClanButton), AlertBox::GREEN, 0)});
}
