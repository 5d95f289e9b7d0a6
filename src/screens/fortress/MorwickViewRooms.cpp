/*
 * Shows the rooms of a fortress as a grid of cards and lets the player buy provisions, renew them
 * and pick a room to attack. setModel() stores the fortress and loadDetails() does the work: it
 * copies results, rooms and armies out of the model, picks the state of the footer and reloads the
 * table, whose cards are built from those copies. Buttons and touched cards lead to an alert or a
 * server command. An alert's answer comes back to alertHandler() by its tag, a command's reply
 * through the router. One flag and one room id tie the request for a room's army to its reply.
 */
#include "screens/fortress/MorwickViewRooms.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <type_traits>

#include "morwick_command.pb.h"

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/RichText.h"
#include "logic/command/FortressCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/ArmyCenter.h"
#include "logic/model/army/MarchTime.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/speedup/SpeedupView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/alert/AlertBox.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

constexpr TextId kNextPeriodText{1594456};
constexpr TextId kExpiredText{10126039};
constexpr TextId kBuyText{40336026};
constexpr TextId kRenewText{1587421};
constexpr TextId kProvisionText{40334424};
constexpr TextId kFightText{40334409};
constexpr TextId kPeaceText{40334434};
constexpr TextId kPriceText{111336};
constexpr TextId kAttentionText{1694298};
constexpr TextId kPrizeText{1581922};
constexpr TextId kFightEndsTitle{44198403};  // "The fighting ends soon"
constexpr TextId kFightEndsText{44198404};   // "The fighting ends in %s, and an army needs %s to reach ..."
constexpr TextId kTooLateText{44198405};     // "The fighting ends in %s, before an army could reach ..."
constexpr TextId kBuyAnywayText{31054527};   // "Buy"
constexpr TextId kCancelText{11010};
constexpr TextId kOkText{40175125};
/// Opening a room, choosing the troops and sending them take a player a few minutes beyond the march.
constexpr int64_t kTimeToSendMs = 180'000;
constexpr int kButtonPriority = kFirstTouchPriority + 89;
constexpr int kTablePriority = kFirstTouchPriority + 90;
constexpr int kSpeedupPriority = kFirstTouchPriority + 89;
// This is a key into the global static data, not a price; onRoomTouched() looks the number up by
// it.
constexpr int kMinSpeedUpPriceKey = 71;
// alertHandler() has no case for this tag, so closing the alert has no further effect.
constexpr int kRoomAlertTag = -1;
// Sets the columns of the table and also the limit up to which cellSizeForTable() treats the rooms
// as a single line.
constexpr unsigned kRoomsPerRow = 3;
// Sizes here are in layout units; they go through scaled() before they reach the table.
constexpr engine::Size kRoomSize{165, 210};
constexpr size_t kPrizesPerRow = 6;
constexpr engine::Color kBrown{93, 53, 0};

MorwickWorldModel& world() {
    return *Client::sharedInstance()->getMorwickWorldModel();
}

// Server time in milliseconds. Attack times and phase ends are compared with this and not with the
// clock of the device, which the player can set.
int64_t now() {
    return Client::sharedInstance()->getProcessCenter()->getServerTime();
}

/// How long the fight goes on, and how long an army of the current city needs to reach a fortress.
struct FightLeft {
    // Falls below zero once the peace has begun; fightEndsWords() shows that as zero.
    int64_t leftMs;
    int64_t marchMs;
};

// marchTime gives seconds and the rest of the code counts in milliseconds, so a march of 600
// seconds becomes 600,000. The speed and the start come from the current city, so the result
// changes when the player switches cities.
FightLeft fightLeftAt(int x, int y) {
    const City& city = *Client::sharedInstance()->getCurCity();
    const int64_t marchMs = saturatedProduct(
        static_cast<int64_t>(marchTime::seconds(city, x, y, marchTime::citySpeed(city), true)), int64_t{1000});
    return {saturatedDifference(world().getStartPeaceTimeMs(), now()), marchMs};
}

std::string fightEndsWords(const FightLeft& fight) {
    const std::string left = GraphicUtils::makeTimeFormatString(std::max<int64_t>(fight.leftMs, 0), true, 2, false);
    // A tie counts as too late: with 300,000 ms left and a march of 300,000 ms the army would
    // arrive just as the fighting ends. fightLeftAllowsBuying() draws the line at the same place,
    // so words and buttons agree when the alert opens.
    if (fight.leftMs <= fight.marchMs) {
        return formatText(locString(kTooLateText), left);
    }
    return formatText(locString(kFightEndsText), left,
                      GraphicUtils::makeTimeFormatString(fight.marchMs, true, 2, false));
}

/// Keeps the words of the alert that it lies in to the time left, which runs on while the player reads them.
class FightEndsCountdown : public engine::Node, public ProcessCenter::ServerTimeListener {
public:
    FightEndsCountdown(int x, int y) : x_(x), y_(y) {
        Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::EVERY_UPDATE);
    }

    // Works out both times afresh at each update, and does nothing until the node has been added
    // to an AlertBox. The message alone changes: an alert opened with a buy button keeps it even
    // when the words turn to "too late", which is why alertHandler() checks the time again after
    // the press.
    void onServerTime(int64_t) override {
        if (auto* alert = dynamic_cast<AlertBox*>(parent())) {
            alert->setMessage(fightEndsWords(fightLeftAt(x_, y_)));
        }
    }

private:
    int x_;
    int y_;
};

}  // namespace

MorwickViewCell* MorwickViewCell::Load() {
    return loadLayout<MorwickViewCell>("MorwickViewCell");
}

void MorwickViewCell::bind(engine::Binder& layout) {
    layout.member("pictureLayer", pictureLayer_);
    layout.member("levelLabel", levelLabel_);
    layout.member("prizeLayer", prizeLayer_);
    layout.member("prizeHead", prizeHead_);
    layout.member("labelTitle", labelTitle_);
    layout.member("looserLayer", looserLayer_);
    layout.member("winnerLayer", winnerLayer_);
    layout.member("attackLayer", attackLayer_);
    layout.member("timeLayer", timeLayer_);
    layout.member("spriteIconInfluence", spriteIconInfluence_);
}

void MorwickViewCell::onLayoutLoaded() {
    prizeHead_->setText(locString(kPrizeText));
    looserLayer_->setVisible(false);
    winnerLayer_->setVisible(false);
    attackLayer_->setVisible(false);
    timeLayer_->setLabel({});
    spriteIconInfluence_->setFrame(ContentManager::current().spriteFrame("ico_influence.png"));
    // Height and child positions are recorded here, before any stretching. fitHeight() measures
    // from these values, so this has to run first.
    layoutHeight_ = contentSize().height;
    for (engine::Node* child : children()) {
        // Takes the first nine-slice among the direct children as the background panel. Without
        // one panel_ stays null and fitHeight() moves the other children alone.
        if (auto* panel = dynamic_cast<engine::NineSlice*>(child); panel && !panel_) {
            panel_ = panel;
            panelLayoutSize_ = panel->preferredSize();
        }
        layoutPlaces_.emplace_back(child, child->position());
    }
}

// Stretches the card to a taller line without scaling its contents. With a layout height of 210
// and a wanted height of 310 the extra is 100: the title and the marks rise by 100, the picture
// group by 50, and the remaining children keep their place at the bottom. A height below that of
// the layout gives an extra of 0, so a card never shrinks below its design.
void MorwickViewCell::fitHeight(float height) {
    const float extra = std::max(0.f, height - layoutHeight_);
    // Reused cards mostly arrive with the right height already, and then nothing needs to move.
    if (contentSize().height == layoutHeight_ + extra) {
        return;
    }
    // The marks of a won or lost room stand in the card's upper corner, by its name.
    const engine::Node* const atTop[] = {labelTitle_, winnerLayer_, looserLayer_};
    const engine::Node* const inMiddle[] = {pictureLayer_, spriteIconInfluence_, levelLabel_, attackLayer_};
    for (const auto& [child, place] : layoutPlaces_) {
        float rise = 0;
        if (std::ranges::find(atTop, child) != std::end(atTop)) {
            rise = extra;
        } else if (std::ranges::find(inMiddle, child) != std::end(inMiddle) || child == panel_) {
            // The panel grows by the whole extra below, so it moves up by half of it.
            rise = extra / 2;
        }
        // Starts from the recorded place and not from the present one. Otherwise a reused card
        // would climb further with each change of height.
        child->setPosition({place.x, place.y + rise});
    }
    if (panel_) {
        panel_->setPreferredSize({panelLayoutSize_.width, panelLayoutSize_.height + extra});
    }
    setContentSize({contentSize().width, layoutHeight_ + extra});
}

// Replaces room, state and number together and redraws. For RS_ATTACK the countdown is not among
// them: the caller sets it through setAttackTime().
void MorwickViewCell::setModel(const pb::morwick::MorwickRoomType& room, RoomState state, int value) {
    room_ = room;
    state_ = state;
    value_ = value;
    loadDetails();
}

void MorwickViewCell::setAttackTime(int64_t serverTimeMs) {
    timeLayer_->setTime(serverTimeMs, TimeLayer::TimeType::Deadline);
}

void MorwickViewCell::loadDetails() {
    // Cards are reused for other rooms, so marks and colour go back to neutral before the state is
    // applied. Without this a card that showed a win would keep its mark for a room still open.
    looserLayer_->setVisible(false);
    winnerLayer_->setVisible(false);
    attackLayer_->setVisible(false);
    labelTitle_->setText(room_.titleid() != 0 ? locString(TextId{room_.titleid()}) : std::string());
    levelLabel_->setColor(engine::kWhite);
    switch (state_) {
    case RS_LOSE:
        levelLabel_->setColor(engine::kRed);
        looserLayer_->setVisible(true);
        break;
    case RS_WIN:
        winnerLayer_->setVisible(true);
        levelLabel_->setColor(engine::kGreen);
        break;
    case RS_ATTACK:
        attackLayer_->setVisible(true);
        break;
    default:
        break;
    }
    pictureLayer_->removeAllChildren();
    ContentManager& content = ContentManager::current();
    // Asks for the frame first, so a room whose picture is not in the loaded content leaves the
    // layer empty.
    if (const std::string picture = room_.baseresourcename() + ".png"; content.spriteFrameInternal(picture)) {
        engine::Sprite* sprite = content.sprite(picture);
        sprite->setPosition(pictureLayer_->contentSize().center());
        pictureLayer_->addChild(sprite, -1);
    }
    levelLabel_->setText(formatText("%d", value_));
    showPrizes();
}

// Rebuilds the prize icons from the room's drop. An unknown drop id, or a drop without usable
// icons, leaves the layer empty and prizeCount_ at 0.
void MorwickViewCell::showPrizes() {
    prizeLayer_->removeAllChildren();
    // The set merges repeated prizes, so two drop lines with the same icon give one picture. It
    // also orders them by key and not by their place in the drop.
    std::set<StaticData::ObjectKey> icons;
    if (const go::Drop* drop = StaticData::find(StaticData::current().getDropMap(), room_.dropid())) {
        for (const go::DropLine& line : drop->lines()) {
            // Skips lines without an icon and lines whose icon is itself a drop, since a nested
            // drop is not a single prize to picture.
            if (StaticData::ObjectKey icon; StaticData::getIconDrop(line, icon) && icon.first != cm::OT_DROP) {
                icons.insert(icon);
            }
        }
    }
    prizeCount_ = std::min(icons.size(), kMostPrizes);
    if (prizeCount_ == 0) {
        return;
    }
    // Six prizes fit on one row; the seventh opens a second.
    const size_t rowCount = prizeCount_ < kPrizesPerRow + 1 ? 1 : 2;
    const float box = scaled(14);
    auto* holder = engine::create<engine::Layer>();
    // The holder is as wide as its fullest row: 4 prizes give 4 boxes, 9 prizes give 6. Its centre
    // can then lie on the centre of the prize layer.
    holder->setContentSize(
        {box * static_cast<float>(std::min(prizeCount_, kPrizesPerRow)), scaled(16) * static_cast<float>(rowCount)});
    holder->setIgnoresAnchor(false);
    holder->setAnchor({0.5f, 0.5f});
    holder->setPosition(prizeLayer_->contentSize().center());
    auto icon = icons.begin();
    for (size_t row = 0; row < rowCount; ++row) {
        auto* line = engine::create<engine::RichText>();
        // The iterator runs on from one row to the next, so with 9 prizes the first row takes 6
        // and the second the last 3. The distance test stops at kMostPrizes even when the set
        // holds more.
        for (size_t column = 0; column < kPrizesPerRow && icon != icons.end() &&
                                static_cast<size_t>(std::distance(icons.begin(), icon)) < kMostPrizes;
             ++column, ++icon) {
            auto* cell = engine::create<engine::Node>();
            cell->setContentSize({box, box});
            ValueLineCreator* value =
                ValueLineCreator::createWithObjectType(icon->first, icon->second, 1, false, false, engine::kWhite);
            value->setIgnoresAnchor(false);
            value->setAnchor({0.5f, 0.5f});
            value->setPosition({box / 2, box / 2});
            const engine::Size size = value->contentSize();
            // Icons are only made smaller, never larger: one twice as wide as its box gets a scale
            // of 0.5. The lower bound of 1 keeps an empty side from dividing by zero.
            if (size.width > box || size.height > box) {
                value->setScale(std::min(box / std::max(size.width, 1.0f), box / std::max(size.height, 1.0f)));
            }
            cell->addChild(value);
            line->addNode(cell);
        }
        line->layOut();
        line->setIgnoresAnchor(false);
        line->setAnchor({0.5f, 1});
        // Rows hang by their top edge from the top of the holder, the second one 12 scaled units
        // lower.
        line->setPosition(
            {holder->contentSize().width / 2, holder->contentSize().height - scaled(12) * static_cast<float>(row)});
        holder->addChild(line);
    }
    prizeLayer_->addChild(holder);
}

MorwickViewRooms* MorwickViewRooms::Load() {
    return loadLayout<MorwickViewRooms>("MorwickViewRooms");
}

// The army centre is told of this view here, the router in onLayoutLoaded(). The destructor takes
// the view off both lists, so neither calls a view that is gone.
MorwickViewRooms::MorwickViewRooms() {
    Client::sharedInstance()->getArmyCenter()->addDelegate(this);
}

MorwickViewRooms::~MorwickViewRooms() {
    Client::sharedInstance()->getArmyCenter()->removeDelegate(this);
    Router::sharedInstance()->removeListener(this);
}

void MorwickViewRooms::bind(engine::Binder& layout) {
    layout.member("tableLayer", tableLayer_);
    layout.member("timeLayer", timeLayer_);
    layout.member("labelTotal", labelTotal_);
    layout.member("startButton", startButton_);
    layout.member("renewButton", renewButton_);
    layout.member("priceNode", priceNode_);
    layout.selector("onStartButtonPress", &MorwickViewRooms::onStartButtonPress);
    layout.selector("onRenewButtonPress", &MorwickViewRooms::onRenewButtonPress);
}

void MorwickViewRooms::onLayoutLoaded() {
    timeLayer_->setFontColor(kBrown);
    timeLayer_->setFntFile(fonts::kLarge);
    timeLayer_->setLabel(locString(kNextPeriodText));
    timeLayer_->setStubLabel(locString(kExpiredText));
    startButton_->setTouchPriority(kButtonPriority);
    renewButton_->setTouchPriority(kButtonPriority);
    startButton_->setTitleFont(fonts::kLargeShadow);
    renewButton_->setTitleFont(fonts::kLargeShadow);
    startButton_->setTitle(locString(kBuyText));
    renewButton_->setTitle(locString(kRenewText));
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::MorGetRoomArmy, &MorwickViewRooms::onMorGetRoomArmy);
    // A refused purchase leaves the model as it was, and so would leave its button hidden.
    setSelector(proto::MorBuy, &MorwickViewRooms::onRefusal<proto::MorBuy_out>);
    setSelector(proto::MorBuyFood, &MorwickViewRooms::onRefusal<proto::MorBuyFood_out>);
}

// Stores the model and draws nothing; call loadDetails() afterwards to show it.
void MorwickViewRooms::setModel(MorwickModel* model) {
    model_ = model;
}

// Brings the whole tab in line with the model: after a change of model, a refused purchase or a
// change in an army. Without a model it returns early and leaves the screen as it stands.
void MorwickViewRooms::loadDetails(bool keepOffset) {
    if (!model_) {
        return;
    }
    todayResults_ = model_->getTodayFinishedRooms();
    // Has to come before setState(), which may add a new price to this node; otherwise the old and
    // the new price would lie over each other.
    priceNode_->removeAllChildren();
    // The phase comes before the purchase: outside the fight the footer shows peace even for a
    // fortress that is already provisioned.
    setState(world().getPhase() != MorwickWorldModel::FIGHT ? ST_PEACE : model_->isPurchased() ? ST_PURCHASED : ST_BUY);
    labelTotal_->setText(formatText("%s%s", locString(kProvisionText),
                                    GraphicUtils::makeMoneyFormatString(model_->getProvision(), " ", 3)));

    rooms_.clear();
    const auto& roomTypes = StaticData::current().getMorwickRoomTypeMap();
    for (const int64_t id : model_->getMorwickType().roomids()) {
        // Ids without static data are left out, so an index into rooms_ need not match the
        // position in roomids().
        if (const pb::morwick::MorwickRoomType* room = StaticData::find(roomTypes, id)) {
            rooms_.push_back(*room);
        }
    }
    // The stable sort keeps rooms with an equal sorter in the order the fortress type lists them,
    // so cards do not swap places between reloads.
    std::stable_sort(rooms_.begin(), rooms_.end(),
                     [](const auto& a, const auto& b) { return a.sorter() < b.sorter(); });
    // Set before the table reloads, because tableCellAtIndex() reads this map to tell an attacked
    // room from an open one.
    roomArmies_ = model_->getAttackArmies();
    updateTable(keepOffset);
}

// Lays out the footer for one state: which countdown runs, where it stands and which controls
// show. At most one of the two buttons is visible, and in peace neither is.
void MorwickViewRooms::setState(State state) {
    state_ = state;
    const engine::Size parent = timeLayer_->parent() ? timeLayer_->parent()->contentSize() : engine::Size{};
    switch (state) {
    case ST_PURCHASED:
        timeLayer_->setTime(world().getNextAvailableEventTime(), TimeLayer::TimeType::Deadline);
        if (world().isLastPeriod()) {
            // Mends "Renews in" over the last period, whose countdown runs to the end of the fighting, where nothing
            // renews. The longer words start at the left, as before the purchase, to end clear of the Renew button.
            timeLayer_->setLabel(locString(kFightText));
            timeLayer_->setPosition({scaled(14), 0.25f * parent.height});
        } else {
            timeLayer_->setLabel(locString(kNextPeriodText));
            timeLayer_->setPosition({0.5f * parent.width, 0.25f * parent.height});
        }
        break;
    case ST_BUY:
        timeLayer_->setLabel(locString(kFightText));
        timeLayer_->setTime(world().getStartPeaceTimeMs(), TimeLayer::TimeType::Deadline);
        timeLayer_->setPosition({scaled(14), 0.5f * parent.height});
        break;
    case ST_PEACE:
        timeLayer_->setLabel(locString(kPeaceText));
        timeLayer_->setTime(world().getFinishTimeMs(), TimeLayer::TimeType::Deadline);
        timeLayer_->setPosition({0.5f * parent.width, 0.5f * parent.height});
        break;
    }
    // Also brings back a button that alertHandler() hid after sending a purchase, if the state
    // still calls for it.
    startButton_->setVisible(state == ST_BUY);
    renewButton_->setVisible(state == ST_PURCHASED);
    labelTotal_->setVisible(state == ST_PURCHASED);
    if (state == ST_BUY) {
        showBuyPrice();
    }
}

void MorwickViewRooms::showBuyPrice() {
    if (!model_) {
        return;
    }
    ValueLineCreator* price = ValueLineCreator::createWithObjectType(
        cm::OT_RESOURCE, cm::GOLD, model_->getMorwickType().priceingold(), false, true, kBrown, fonts::kLarge);
    // Right-aligned against the buy button, the caption before it on the same line.
    price->setIgnoresAnchor(false);
    price->setAnchor({1, 0.5f});
    price->setPosition({0, 0});
    priceNode_->addChild(price);
    auto* caption = engine::create<engine::Label>(locString(kPriceText), fonts::kLarge);
    caption->setColor(kBrown);
    caption->setAnchor({1, 0.5f});
    // The price ends at x = 0 and the caption ends where the price begins: with a price 80 wide
    // the caption's right edge lies at -80.
    caption->setPosition({-price->contentSize().width, -scaled(1)});
    priceNode_->addChild(caption);
}

// Creates the table at the first call that has rooms to show; later calls reload it, even when the
// room list has become empty. At creation keepOffset has no effect, as there is no earlier
// position to keep.
void MorwickViewRooms::updateTable(bool keepOffset) {
    if (table_) {
        keepOffset ? table_->reloadDataKeepingOffset() : table_->reloadData();
        return;
    }
    if (rooms_.empty()) {
        return;
    }
    table_ = MultiColumnTableView::create(this, tableLayer_->contentSize());
    table_->setColCount(kRoomsPerRow);
    table_->setDirection(engine::ScrollDirection::Vertical);
    table_->setFillOrder(engine::FillOrder::TopDown);
    table_->setPosition({0, 0});
    table_->setAnchor({0, 0});
    table_->setDelegate(this);
    tableLayer_->addChild(table_);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(kTablePriority);
}

engine::Size MorwickViewRooms::cellSizeForTable(engine::TableView* table) {
    const engine::Size room{scaled(kRoomSize.width), scaled(kRoomSize.height)};
    // Mends a band of bare parchment under a fortress's one line of rooms: the line takes the height of the well.
    if (table && rooms_.size() <= kRoomsPerRow) {
        return {room.width, std::max(room.height, table->viewSize().height)};
    }
    return room;
}

// Fills a new or reused card. A result from today wins over a marching army, and that over the
// phase, so a room already fought shows its outcome even if an army is recorded for it.
engine::TableCell* MorwickViewRooms::tableCellAtIndex(engine::TableView* table, size_t index) {
    MorwickViewCell* cell = table->dequeueCell<MorwickViewCell>();
    if (!cell) {
        cell = MorwickViewCell::Load();
    }
    if (!cell || index >= rooms_.size()) {
        return cell;
    }
    // A reused card may still have the height of an earlier layout, so it is fitted each time.
    cell->fitHeight(cellSizeForTable(table).height);
    const pb::morwick::MorwickRoomType& room = rooms_[index];
    MorwickViewCell::RoomState state = MorwickViewCell::RS_CLOSED;
    // Shows the score the room offers, unless a battle of today replaces it with the score that
    // was reached.
    int value = room.score();
    if (const auto fought = todayResults_.find(room.id()); fought != todayResults_.end()) {
        state = fought->second.status() == cm::WINNER ? MorwickViewCell::RS_WIN : MorwickViewCell::RS_LOSE;
        value = fought->second.score();
    } else if (const auto army = roomArmies_.find(room.id());
               army != roomArmies_.end() && now() < army->second->getAttackTime()) {
        cell->setAttackTime(army->second->getAttackTime());
        state = MorwickViewCell::RS_ATTACK;
    } else {
        // Also reached by a room whose army has arrived: once the attack time has come the army no
        // longer counts as marching.
        state = world().getPhase() == MorwickWorldModel::FIGHT ? MorwickViewCell::RS_OPEN : MorwickViewCell::RS_CLOSED;
    }
    cell->setModel(room, state, value);
    return cell;
}

void MorwickViewRooms::tableCellTouched(engine::TableView*, engine::TableCell* cell) {
    if (auto* room = dynamic_cast<MorwickViewCell*>(cell)) {
        onRoomTouched(room);
    }
}

// Decides what a touch on a card does. Peace ends in a notice whatever the card shows. An enabled
// card leads to the choice of an army or to a purchase; a card that is not enabled reacts only
// when an attack is under way, by offering to speed up the march.
void MorwickViewRooms::onRoomTouched(MorwickViewCell* cell) {
    if (!isVisible() || !model_) {
        return;
    }
    const int64_t roomId = cell->getModel().id();
    const auto found = roomArmies_.find(roomId);
    mclient::Army* army = found != roomArmies_.end() ? found->second : nullptr;
    const bool marching = army && now() < army->getAttackTime();
    if (marching && waitArmyToRoom_ == roomId) {
        // The army is on its way, so the wait for this room ends; -1 stands for no room.
        waitArmyToRoom_ = -1;
    }
    if (world().getPhase() == MorwickWorldModel::PEACE) {
        AlertBoxView::showAlertDefault(AlertPreset::FortressLocked);
        return;
    }
    if (cell->isEnabled()) {
        if (marching) {
            AlertBoxView::showAlertDefault(AlertPreset::FortressRoomClosed, {this, &MorwickViewRooms::alertHandler},
                                           kRoomAlertTag);
        } else if (waitingForRoomArmy_) {
            // One request at a time: until the reply to the first arrives, a touch on another room
            // must not change currentRoom_, against which that reply is checked.
            return;
        } else if (model_->isPurchased()) {
            if (waitArmyToRoom_ == roomId) {
                return;
            }
            currentRoom_ = roomId;
            // Set before the command goes out, since onMorGetRoomArmy() ignores replies while this
            // flag is off.
            waitingForRoomArmy_ = true;
            gameCommand::MorGetRoomArmy::create(model_->getX(), model_->getY(), roomId)->execute(false);
        } else {
            AlertBoxView::showAlertDefault(AlertPreset::FortressBuyRoom, {this, &MorwickViewRooms::alertHandler},
                                           kBuyFirst, model_->getMorwickType().priceingold());
        }
        return;
    }
    // The card's state dates from its last drawing while the army comes from the map, so both are
    // asked; the army is used below and may be null.
    if (cell->getState() == MorwickViewCell::RS_ATTACK && army) {
        const int64_t titleId = model_->getMorwickType().titleid();
        const std::string title =
            (titleId != 0 ? locString(TextId{titleId}) : std::string()) + "-" + cell->getTitleLabel()->text();
        SpeedupView::Load(kSpeedupPriority)
            ->setProgressSettings(title, army->getID(), cm::OT_ARMY, army->getStartTime(), army->getAttackTime(),
                                  army->getBlockTime(),
                                  static_cast<int>(StaticData::current().getGlobalDoubleByKey(kMinSpeedUpPriceKey)));
    }
}

void MorwickViewRooms::onMorGetRoomArmy(const GameServer::rttiMsg& envelope) {
    if (!waitingForRoomArmy_) {
        return;
    }
    // Cleared before the reply is checked, so that a refusal does not leave the rooms blocked for
    // further touches.
    waitingForRoomArmy_ = false;
    const auto* reply = envelope.as<proto::MorGetRoomArmy_out>();
    // Accepts a successful reply for the room last asked about and drops the rest without a
    // message.
    if (envelope.requestNumber <= 0 || !reply || reply->code() != cm::OK || reply->indata().roomid() != currentRoom_) {
        return;
    }
    // Stored before the callback runs, so that the receiver, which is handed this view, finds the
    // army in place.
    selectedArmy_ = reply->army();
    openRoomCallback_.invoke(this);
}

// Shared by the replies to buying and to resupplying. Successful replies and those for a fortress
// at other coordinates pass without effect, as does any reply while no model is set.
template <class Reply>
void MorwickViewRooms::onRefusal(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<Reply>();
    if (envelope.requestNumber <= 0 || !reply || reply->code() == cm::OK || !model_ ||
        reply->indata().x() != model_->getX() || reply->indata().y() != model_->getY()) {
        return;
    }
    // Only the clan's limit of fortresses refuses a purchase for that reason: any other refusal, and every refusal of
    // a resupply, says its own.
    if (std::is_same_v<Reply, proto::MorBuy_out> && reply->code() == cm::MORWICK_NO_FOR_GUILD) {
        AlertBoxView::showAlertDefault(AlertPreset::FortressLimit);
    } else {
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_01, locString(kAttentionText),
                                StaticData::current().getRefusalText(reply->code()), {},
                                {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
    }
    // Goes through setState(), which shows the hidden button again. The table keeps its scroll
    // position, because the player has not left it.
    loadDetails(true);
}

// First step of a purchase, from the button or from a touched room. The model rules on clan, rank
// and limits, then the time left is checked, and last buyWithGold() looks at the gold. Each failed
// step ends with its own alert, so the player sees one reason at a time.
void MorwickViewRooms::onStartButtonPress() {
    if (!model_) {
        return;
    }
    switch (model_->checkAffordability()) {
    case MorwickModel::CAN_BUY:
        if (fightLeftAllowsBuying()) {
            buyWithGold();
        }
        break;
    case MorwickModel::NO_CLAN:
        AlertBoxView::showAlertDefault(AlertPreset::FortressBusy, {this, &MorwickViewRooms::alertHandler}, kNoClan);
        break;
    case MorwickModel::ROLE_TOO_LOW:
        AlertBoxView::showAlertDefault(AlertPreset::FortressNoRights, {this, &MorwickViewRooms::alertHandler},
                                       kNoRights);
        break;
    case MorwickModel::JOINED_TOO_LATE:
        AlertBoxView::showAlertDefault(AlertPreset::FortressEventOver, {this, &MorwickViewRooms::alertHandler},
                                       kTooLate);
        break;
    case MorwickModel::TOO_MANY_TYPES:
        AlertBoxView::showAlertDefault(AlertPreset::FortressClanTooSmall, {this, &MorwickViewRooms::alertHandler},
                                       kTooLate);
        break;
    default:
        LOG_FATAL("[MorwickViewRooms] buy error no defined:%i", static_cast<int>(model_->checkAffordability()));
        break;
    }
}

// Returns true if the purchase may go ahead now; otherwise it opens an alert and returns false.
// Take a march of 10 minutes: with 13 or more left it agrees silently, with 12 it asks first, and
// with 10 or fewer it refuses. After the player's consent alertHandler() calls again with warned
// set, which skips the question but not the refusal. The model must be set.
bool MorwickViewRooms::fightLeftAllowsBuying(bool warned) {
    // The fortress's provisions serve marches of this fight only: bought too late, they buy nothing.
    const FightLeft fight = fightLeftAt(model_->getX(), model_->getY());
    if (fight.leftMs >= saturatedSum(fight.marchMs, kTimeToSendMs)) {
        return true;
    }
    if (fight.leftMs > fight.marchMs && warned) {
        return true;
    }
    AlertBox* alert = nullptr;
    if (fight.leftMs <= fight.marchMs) {
        alert = AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kFightEndsTitle), fightEndsWords(fight), {},
                                        {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
    } else {
        alert = AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kFightEndsTitle), fightEndsWords(fight),
                                        {this, &MorwickViewRooms::alertHandler},
                                        {AlertBox::button(locString(kBuyAnywayText), AlertBox::GREEN, kBuyBeforeTheEnd),
                                         AlertBox::button(locString(kCancelText), AlertBox::BLUE, 0)});
    }
    if (alert) {
        // The countdown finds its alert through parent(), so it has to be a child of the alert
        // itself.
        alert->addChild(engine::create<FightEndsCountdown>(model_->getX(), model_->getY()));
    }
    return false;
}

// Picks between paying in gold, a notice about storage and an offer to pay in diamonds. The model
// must be set, as it is read without a check.
void MorwickViewRooms::buyWithGold() {
    const int price = model_->getMorwickType().priceingold();
    City& city = *Client::sharedInstance()->getCurCity();
    const Building* hall = city.getHall();
    if (city.getCurrentAmount(cm::OT_RESOURCE, cm::GOLD) > price) {
        // The last argument is 0 for a purchase in gold; the purchase for diamonds in
        // alertHandler() passes its price there.
        gameCommand::MorBuy::create(model_->getX(), model_->getY(), 0)->execute(false);
    } else if ((hall ? hall->getStat(pb::statvalue::GOLD_CAPACITY) : 0) < price) {
        // Reached when the hall cannot hold the price: with a capacity of 300 and a price of 500,
        // saving up would not help. A city without a hall counts as a capacity of 0.
        AlertBoxView::showAlertDefault(AlertPreset::FortressNotStarted, {this, &MorwickViewRooms::alertHandler},
                                       kNoStorage);
    } else {
        AlertBoxView::showAlertDefault(AlertPreset::BuyMissingResources, {this, &MorwickViewRooms::alertHandler},
                                       kBuyForDiamonds,
                                       StaticData::current().getDiamondsPriceForResourceType(price, cm::GOLD, &city));
    }
}

// While armies are still attacking from this fortress the player is pointed to the army centre
// instead of being offered the resupply.
void MorwickViewRooms::onRenewButtonPress() {
    if (!model_) {
        return;
    }
    if (!model_->getAttackArmies().empty()) {
        AlertBoxView::showAlertDefault(AlertPreset::FortressRenewRooms, {this, &MorwickViewRooms::alertHandler},
                                       kToArmyCentre);
        return;
    }
    AlertBoxView::showAlertDefault(AlertPreset::FortressRenew, {this, &MorwickViewRooms::alertHandler}, kResupply,
                                   model_->getResetPrice());
}

// Carries out the answer to the alerts opened by this view. Time may have passed since the alert
// appeared, so the model and the diamonds are read again here, while the price is the one shown on
// the button.
void MorwickViewRooms::alertHandler(int tag, engine::Object* sender) {
    // A button whose price is 0 carries no object, and that is a price of nothing.
    const int price = engine::unbox<int>(sender, 0);
    const int diamonds = static_cast<int>(Client::sharedInstance()->getUser().diamonds());
    switch (tag) {
    case kBuyForDiamonds:
        if (!model_) {
            return;
        }
        // Having exactly the price is enough.
        if (diamonds < price) {
            AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds, {this, &MorwickViewRooms::alertHandler},
                                           kToShop);
        } else {
            gameCommand::MorBuy::create(model_->getX(), model_->getY(), price)->execute(false);
            // Keeps a second press from sending the order twice. The button returns through
            // setState(), for instance after a refusal.
            startButton_->setVisible(false);
        }
        break;
    case kToShop:
        shopCallback_.invoke(this);
        break;
    case kBuyFirst:
        // Consent to the price is not yet a purchase: the same checks run as for the button.
        onStartButtonPress();
        break;
    case kBuyBeforeTheEnd:
        // The time left has passed on while the player read it: too late now, the provisions would buy nothing.
        if (model_ && model_->checkAffordability() == MorwickModel::CAN_BUY && fightLeftAllowsBuying(true)) {
            buyWithGold();
        }
        break;
    case kResupply:
        if (!model_) {
            return;
        }
        if (diamonds < price) {
            AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds, {this, &MorwickViewRooms::alertHandler},
                                           kToShop);
        } else {
            // Unlike the purchase for diamonds, this command carries no price, just the position
            // of the fortress.
            gameCommand::MorBuyFood::create(model_->getX(), model_->getY())->execute(false);
            renewButton_->setVisible(false);
        }
        break;
    case kToArmyCentre:
        openArmyCenterCallback_.invoke(this);
        break;
    default:
        break;
    }
}

// Reloads when the changed army has this fortress as its target, so that cards move between open
// and attacked. Other armies, a null army and a view without a model are ignored.
void MorwickViewRooms::onArmyChange(mclient::Army* army) {
    if (model_ && army && army->getTarget().wx == model_->getX() && army->getTarget().wy == model_->getY()) {
        // Passes false, so the table reloads without keeping its scroll position.
        loadDetails(false);
    }
}
