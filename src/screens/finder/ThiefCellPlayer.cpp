/*
 * Fills one row of the target finder from a go::NextTarget, or turns the same layout into an item
 * or unit entry. setTarget picks a fill by tab; the fill stores the target's tab and id as the
 * row's key and sets names, pictures, rewards, travel time and price. onServerTime then looks the
 * record up again by that key in the client's current targets and switches the row between its
 * price with the view button and the progress of a marching army. A press on the view button goes,
 * directly or through an alert answered in alertHandler, to buy, which sends the same key.
 * setWarning freezes this cycle while its text is visible.
 */
#include "screens/finder/ThiefCellPlayer.h"

#include <cmath>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/MapCommands.h"
#include "logic/content/AvatarContentManager.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/tournament/CTFModel.h"
#include "logic/ports/Speedups.h"
#include "logic/rules/ControllersFacade.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/controllers/InvaderController.h"
#include "logic/rules/models/InvaderModel.h"
#include "screens/army/PostViewUnitCell.h"
#include "screens/inventory/InventoryCell.h"
#include "screens/map/location/MapLabels.h"
#include "screens/speedup/SpeedupView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/HorizontalGroupLayer.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/badge/ElementReward.h"
#include "ui/widget/control/ButtonIcon.h"
#include "ui/widget/popup/InvaderHealth.h"
#include "ui/widget/progress/SpinnerComponent.h"
#include "ui/widget/text/LabelExtension.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

namespace stat = pb::statvalue;

// Reads a stat through the current city, whose pointer is used unchecked, so a row may be priced
// or timed only while the client has a current city.
double hallStatValue(stat::StatName name) {
    return Client::sharedInstance()->getCurCity()->getHallStat(name);
}

constexpr TextId kViewText{32993};
constexpr TextId kSpeedupText{11007};
constexpr TextId kLevelText{11045};
constexpr TextId kClanText{40929008};
constexpr TextId kFreeCampReward{40498236};
constexpr TextId kOwnedCampReward{40498239};
constexpr TextId kFreeCampResources{40498242};
constexpr TextId kOwnedCampDescription{40498245};
constexpr TextId kEventReward{40506060};
constexpr TextId kInvasionReward{43562905};
constexpr TextId kConfirmTitle{40503928};
constexpr TextId kConfirmText{40503920};
constexpr TextId kYesText{12407};
constexpr int kIntelligencePriceBaseKey = 97;
constexpr int kMinSpeedUpPriceForArmyKey = 71;
constexpr int kSpeedupPriority = kFirstTouchPriority + 89;
constexpr int kAbilityPriority = kFirstTouchPriority + 69;
constexpr int kSpeedupCloseEvent = 32;
constexpr size_t kMostPrizes = 99;
/// In the row's own units: the clan name follows the nick, and the owner's nick the camp's name.
constexpr float kNickGap = 10;
constexpr float kRankGap = 30;
constexpr float kPrizeGap = 6;
constexpr float kRewardLineHeight = 16;
constexpr float kEntryHeadingShiftX = -120;
constexpr float kEntryHeadingShiftY = 10;
constexpr float kItemEntryWidth = 312;
constexpr float kUnitEntryWidth = 251.99998f;
constexpr const char* kClanSeparator = "   ";
constexpr engine::Color kWarningColor{255, 0, 0};
constexpr engine::Color kOwnClanColor{0, 255, 0};
constexpr engine::Color kOtherClanColor{255, 0, 0};
constexpr engine::Color kPrizeColor{93, 53, 0};
// Light, for the finder's dark rows.
constexpr engine::Color kInvaderTextColor{255, 233, 176};
constexpr engine::Color kGreyColor{127, 127, 127};
constexpr engine::Color kPlainColor{255, 255, 255};

struct Warning {
    cm::ErrorCodes code;
    TextId text;
};

// Error codes that have a text of their own. setWarning shows kOtherWarning for a code not listed
// here, so a new code needs just a new entry.
constexpr Warning kWarnings[] = {
    {cm::NOTFIND, TextId{40520525}},
    {cm::LOW_MONEY, TextId{1694324}},
    {cm::UNDER_SHIELD, TextId{40520519}},
    {cm::AWAY, TextId{40520369}},
};
constexpr TextId kOtherWarning{43889227};

/// The six traits of a unit entry, the upper row left to right, then the lower.
struct Ability {
    // Setter of ButtonIcon that resetUnit calls with the unit type's id, so that one loop can
    // build icons for six different traits.
    void (ButtonIcon::*set)(int64_t);
    float x;
    float y;
};
constexpr Ability kAbilities[] = {
    {&ButtonIcon::setFraction, -20, 0},     {&ButtonIcon::setClass, 0, 0},
    {&ButtonIcon::setRace, 20, 0},          {&ButtonIcon::setUnitInvisible, -20, -30},
    {&ButtonIcon::setSingleInArmy, 0, -30}, {&ButtonIcon::setSingleInStack, 20, -30},
};
/// The traits stand 20 apart, closer than a trait icon is wide, so each icon is shrunk to leave this much between.
constexpr float kAbilityStep = 20;
constexpr float kAbilityGap = 2;

// The numbers match TargetFindView::Tabs and must stay in step with it, since setTarget receives
// the tab as a plain int. The negative tabs there have no row fill.
enum Tab { kPlayers = 0, kCamps = 1, kEvents = 2, kExpeditions = 3, kAdventures = 4, kInvasions = 5 };

City& currentCity() {
    return *Client::sharedInstance()->getCurCity();
}

// Factor for lengths given in layout units: the prize gap, the reward line's height and the entry
// widths are multiplied by it. kNickGap and kRankGap are used as they are, next to measured label
// widths.
float layoutScale() {
    return GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
}

// An id of 0 stands for "no text" and gives an empty string without a lookup, so an entry lacking
// a description or a way to receive it gets a blank block.
std::string textOf(int64_t id) {
    return id == 0 ? std::string() : locString(TextId{id});
}

// Gives null when the static data has no type with this id; each caller tests the result before
// reading the title, picture or drop from it.
const go::TowerType* campType(const go::NextTarget& target) {
    return StaticData::find(StaticData::current().getCampTypeMap(), target.towertypeid());
}

// Walks the subtree and tints whatever can be tinted. The spared node is skipped together with all
// its children. The tint is absolute, grey or white: the colour a node had before is not
// remembered.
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

void showAll(std::initializer_list<engine::Node*> nodes, bool visible) {
    for (engine::Node* node : nodes) {
        node->setVisible(visible);
    }
}

}  // namespace

ThiefCellPlayer* ThiefCellPlayer::load() {
    return loadLayout<ThiefCellPlayer>("ThiefCellPlayer");
}

// setUser hands this row to the avatar manager as the receiver of a picture. The registration has
// to go with the row, or a picture that arrives later would be delivered to a destroyed object.
ThiefCellPlayer::~ThiefCellPlayer() {
    if (AvatarContentManager* avatars = Client::sharedInstance()->getAvatarContentManager()) {
        avatars->removeListener(this);
    }
}

// The strings are the names used in the ThiefCellPlayer layout, so renaming a node or handler
// there means renaming it here too. onLayoutLoaded and the fills use these pointers without
// testing them.
void ThiefCellPlayer::bind(engine::Binder& layout) {
    layout.member("layerUserPic", layerUserPic_);
    layout.member("spritePicFrame", spritePicFrame_);
    layout.member("labelNick", labelNick_);
    layout.member("nodeClan", nodeClan_);
    layout.member("labelClan", labelClan_);
    layout.member("labelUserLevel", labelUserLevel_);
    layout.member("nodeRank", nodeRank_);
    layout.member("labelCostTime", labelCostTime_);
    layout.member("labelCostRes", labelCostRes_);
    layout.member("spriteCostRes", spriteCostRes_);
    layout.member("buttonView", buttonView_);
    layout.member("nodeRewardUser", nodeRewardUser_);
    layout.member("nodeRewardCamp", nodeRewardCamp_);
    layout.member("layerRewardCamp", layerRewardCamp_);
    layout.member("layerRewardCampRes", layerRewardCampRes_);
    layout.member("spriteLevelBack", spriteLevelBack_);
    layout.member("labelRewardTitle", labelRewardTitle_);
    layout.member("labelRewardTitleRes", labelRewardTitleRes_);
    layout.member("labelRewardDescription", labelRewardDescription_);
    layout.member("labelTimeRemain", labelTimeRemain_);
    layout.member("nodeCost", nodeCost_);
    layout.member("nodeProgress", nodeProgress_);
    layout.member("labelName", labelName_);
    layout.member("layerFullCell", layerFullCell_);
    layout.member("buttonSpeedup", buttonSpeedup_);
    layout.member("nodeWarning", nodeWarning_);
    layout.member("labelWarning", labelWarning_);
    layout.member("nodeNick", nodeNick_);
    layout.member("ctfEventIcon", ctfEventIcon_);
    layout.member("nodePlayerName", nodePlayerName_);
    layout.member("nodeAbility", nodeAbility_);
    layout.member("invasionLayer", invasionLayer_);
    layout.member("invaderHealth", invaderHealth_);
    layout.member("invasionRewardLabel", invasionRewardLabel_);
    layout.member("invasionElementReward", invasionElementReward_);
    layout.member("rewardUserLayer", rewardUserLayer_);
    layout.selector("onButtonViewPress", &ThiefCellPlayer::onButtonViewPress);
    layout.selector("onButtonSpeedupPress", &ThiefCellPlayer::onButtonSpeedupPress);
}

// Brings the row to its neutral state: price side visible, progress, speedup, warning and invasion
// parts hidden. The fills and onServerTime switch on what a particular target needs.
void ThiefCellPlayer::onLayoutLoaded() {
    // The spinner sits in the picture layer, so the first removeAllChildren on that layer, by a
    // fill or by an arriving avatar, also ends it.
    if (SpinnerComponent* spinner = SpinnerComponent::Load()) {
        spinner->setPosition(layerUserPic_->contentSize().center());
        layerUserPic_->addChild(spinner);
        spinner->playAnimation();
    }
    layerFullCell_->setVisible(true);
    nodeProgress_->setVisible(false);
    GraphicUtils::initButton(buttonView_, kViewText, kFirstTouchPriority);
    GraphicUtils::initButton(buttonSpeedup_, kSpeedupText, kFirstTouchPriority);
    buttonSpeedup_->setVisible(false);
    labelWarning_->setColor(kWarningColor);
    labelWarning_->setAlignment(engine::TextAlign::Center);
    // The warning is shown while setWarning hides the view button, so its text wraps at that
    // button's width.
    labelWarning_->setWrapWidth(buttonView_->contentSize().width);
    nodeWarning_->setVisible(false);
    labelName_->setText({});
    invasionLayer_->setVisible(false);
    invasionRewardLabel_->setText(locString(kInvasionReward));
}

// The tab chooses only the way the row is filled; the key kept for later lookups comes from the
// target itself in resetShown. Adventures are drawn like events, and an unknown tab leaves the row
// as it was. The level 0 given to setCamp means "take the camp type's minimum level".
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

// tabId_ and cellId_ together are the row's key: onServerTime finds its record by them and buy
// sends them, so they must be set before either runs. Both name labels are cleared because a given
// fill may write just one of them, and a reused row would keep the other's old text.
void ThiefCellPlayer::resetShown(const go::NextTarget& target) {
    tabId_ = target.tab();
    cellId_ = target.id();
    labelName_->setText({});
    labelNick_->setText({});
}

// The holder is emptied first, so filling a row again replaces the rank mark and does not stack a
// second one on it.
void ThiefCellPlayer::showRank(int rank) {
    nodeRank_->removeAllChildren();
    mapLabel::showRank(*nodeRank_, rank);
}

// Clears both the avatar layer and the frame, since a reused row may hold a player's avatar in one
// or an older picture in the other. A name without a sprite leaves the frame empty.
void ThiefCellPlayer::showPicture(const char* name) {
    layerUserPic_->removeAllChildren();
    spritePicFrame_->removeAllChildren();
    if (engine::Sprite* picture = ContentManager::current().sprite(name)) {
        picture->setPosition(spritePicFrame_->contentSize().center());
        spritePicFrame_->addChild(picture);
    }
}

// Fills a player's row. Without an id or a user id the row collapses. With a user id but no short
// user data it still shows loot, time and price, only without nick, clan and avatar.
void ThiefCellPlayer::setUser(const go::NextTarget& target) {
    if (target.id() == 0 || !target.has_userid()) {
        setEmpty();
        onServerTime(ProcessCenter::now());
        return;
    }
    resetShown(target);
    nodeRewardCamp_->setVisible(false);
    nodeRewardUser_->setVisible(true);
    nodeClan_->setVisible(true);
    ctfEventIcon_->setVisible(false);
    spritePicFrame_->setVisible(false);
    if (target.has_sud()) {
        Client* client = Client::sharedInstance();
        const cm::ShortUserData& user = target.sud();
        labelNick_->setText(user.nickname());
        // The event icon needs both sides: the target has joined and the player's own model says
        // joined too. The model pointer may be null, which counts as not joined.
        ctfEventIcon_->setVisible(user.joinctfevent() && client->getCTFModel() &&
                                  client->getCTFModel()->isEventJoined());
        if (user.has_guildname() && !user.guildname().empty()) {
            labelNick_->setText(user.nickname() + kClanSeparator + locString(kClanText));
            // Placed by the nick label's measured width, so the label's text, including the
            // separator and the clan word, has to be set first. A label 120 wide puts the clan
            // name at 130.
            nodeClan_->setPositionX(labelNick_->contentSize().width + kNickGap);
            const MyGuild* guild = client->getMyGuild();
            const bool mate = guild && guild->HasGuild() && guild->isIn(user.id());
            labelClan_->setText(user.guildname());
            labelClan_->setColor(mate ? kOwnClanColor : kOtherClanColor);
            nodeClan_->setVisible(true);
        } else {
            nodeClan_->setVisible(false);
        }
        if (user.avatarurl().empty()) {
            layerUserPic_->removeAllChildren();
        } else {
            // The picture is delivered to retrieveUserAvatar, which clears the layer itself. Until
            // then the layer keeps what it holds, for example the spinner from onLayoutLoaded.
            client->getAvatarContentManager()->getAvatarFromUrl(user.avatarurl(), this,
                                                                &ThiefCellPlayer::retrieveUserAvatar);
        }
        labelUserLevel_->setText(formatText("%d", user.thlevel()));
        showRank(user.rank());
    } else {
        nodeClan_->setVisible(false);
        layerUserPic_->removeAllChildren();
    }
    rewardUserLayer_->setGap(4);
    rewardUserLayer_->removeAllChildren();
    for (const cm::Account& loot : target.resources()) {
        ElementReward* reward = ElementReward::load();
        reward->setReward(cm::OT_RESOURCE, loot.resource(), loot.count());
        rewardUserLayer_->addChild(reward);
    }
    // A trip to a player takes a time given by a hall stat, whatever the distance; camps and
    // events go by distance instead. Passing through float rounds a value that sits just under a
    // whole number before the cut to int: 59.99999999 becomes 60, not 59.
    setTime(static_cast<int>(static_cast<float>(hallStatValue(stat::THIEF3_TRIP_TIME))));
    setCost(false);
    onServerTime(ProcessCenter::now());
}

// Collects the type and id of each drop line that has an icon; a line without one is skipped, and
// a drop id unknown to the static data gives an empty result. With setReward the invasion reward
// picture is overwritten on every such line, so the last one stays.
ThiefCellPlayer::Prizes ThiefCellPlayer::prizesOf(int64_t dropId, bool setReward) {
    Prizes prizes;
    if (const go::Drop* drop = StaticData::find(StaticData::current().getDropMap(), dropId)) {
        for (const go::DropLine& line : drop->lines()) {
            StaticData::ObjectKey shown;
            if (!StaticData::getIconDrop(line, shown)) {
                continue;
            }
            if (setReward) {
                invasionElementReward_->setReward(shown.first, shown.second, 0);
                // A drop says what may fall, not how much: a dash under the picture would read as nothing.
                invasionElementReward_->clearAmount();
            }
            prizes.insert(shown);
        }
    }
    return prizes;
}

// Lays the prizes out from left to right and centres the finished line in the camp reward layer.
// The layer is emptied first, so a refill replaces the old line.
void ThiefCellPlayer::showRewardLine(const Prizes& prizes) {
    layerRewardCamp_->removeAllChildren();
    auto* line = engine::create<engine::Layer>();
    line->setContentSize({0, kRewardLineHeight * layoutScale()});
    std::vector<ValueLineCreator*> placed;
    float x = 0;
    for (const auto& [type, id] : prizes) {
        // Counts the values actually placed; prizes passed over below do not use up the limit.
        if (placed.size() == kMostPrizes) {
            break;
        }
        ValueLineCreator* value = ValueLineCreator::createWithObjectType(type, id, 0, false, false, kPrizeColor);
        // Different type and id pairs can still produce values that compare equal. Such a repeat
        // is dropped before x moves, so it leaves no hole in the line.
        if (!value || std::any_of(placed.begin(), placed.end(),
                                  [value](const ValueLineCreator* other) { return other->isEqual(*value); })) {
            continue;
        }
        placed.push_back(value);
        value->setIgnoresAnchor(false);
        value->setAnchor({0, 0.5f});
        value->setPosition({x, line->contentSize().height / 2});
        line->addChild(value);
        x += value->contentSize().width * value->scale() + kPrizeGap * layoutScale();
    }
    // x ends one gap past the last prize, and that gap is taken off so the line centres on what is
    // visible. At scale 1, prizes 20 and 30 wide bring x to 62 and give a width of 56. With no
    // prizes the subtraction would give -6, which max turns into 0.
    line->setContentSize({std::max(0.0f, x - kPrizeGap * layoutScale()), line->contentSize().height});
    line->setIgnoresAnchor(false);
    line->setAnchor({0.5f, 0.5f});
    line->setPosition(layerRewardCamp_->contentSize().center());
    layerRewardCamp_->addChild(line);
}

void ThiefCellPlayer::showDescription(TextId text) {
    labelRewardDescription_->setText(locString(text));
    // Half the row wide, so that its lines end before the price and the buttons.
    labelRewardDescription_->setWrapWidth(layerFullCell_->contentSize().width / 2);
    labelRewardDescription_->setVisible(true);
}

// Fills a camp's row, free or owned, and serves setInvasion as its base. A level below 1 falls
// back to the type's minimum level: setTarget passes 0 and gets minelevel, while an invader of
// level 7 is shown as 7. A target without an id or a tower type collapses the row.
void ThiefCellPlayer::setCamp(const go::NextTarget& target, int level) {
    if (target.id() == 0 || !target.has_towertypeid()) {
        setEmpty();
        onServerTime(ProcessCenter::now());
        return;
    }
    resetShown(target);
    showAll({nodeRewardUser_, spriteLevelBack_, labelUserLevel_, nodeClan_, ctfEventIcon_}, false);
    nodeRewardCamp_->setVisible(true);
    spritePicFrame_->setVisible(true);
    const go::TowerType* type = campType(target);
    if (type) {
        labelName_->setText(formatText("%s %i %s", locString(TextId{type->title2id()}),
                                       level < 1 ? static_cast<int>(type->minelevel()) : level, locString(kLevelText)));
    }
    const bool owned = target.has_owner();
    labelRewardTitle_->setText(locString(owned ? kOwnedCampReward : kFreeCampReward));
    if (owned) {
        const cm::ShortUserData& owner = target.owner();
        const bool clan = owner.has_guildname() && !owner.guildname().empty();
        // The owner follows the camp's name, so these positions depend on labelName_ already
        // having its text. With a name 100 wide the rank stands at 125 and the nick at 140; a nick
        // 80 wide then puts the clan at 230.
        nodeNick_->setPosition({labelName_->contentSize().width + kRankGap + kNickGap, nodeNick_->position().y});
        labelNick_->setText(clan ? owner.nickname() + kClanSeparator + locString(kClanText) : owner.nickname());
        nodeRank_->setPositionX(labelName_->contentSize().width + kRankGap / 2 + kNickGap);
        showRank(owner.rank());
        nodeClan_->setVisible(clan);
        nodeClan_->setPositionX(nodeNick_->position().x + kNickGap + labelNick_->contentSize().width);
        labelClan_->setText(owner.guildname());
        labelClan_->setColor(kOtherClanColor);
        // The owner holds the camp by capture.
        if (engine::Sprite* mark = ContentManager::current().sprite("ico_camp_capture.png")) {
            mark->setScale(0.5f);
            mark->setPosition({nodeRank_->position().x - kRankGap / 2, nodeRank_->position().y});
            nodeRank_->parent()->addChild(mark);
        }
    }
    showPicture(owned ? "tech_camp_siege.png" : "tech_camp_capture.png");
    // Passing true also sets the invasion reward picture. A camp row does not show it, but
    // setInvasion relies on it having been set here.
    showRewardLine(prizesOf(type ? type->dropid() : 0, true));
    // An owned camp explains itself with a description, a free one with a second heading and its
    // resources. Each branch hides what the other shows, because a row can change from one kind to
    // the other.
    if (owned) {
        showDescription(kOwnedCampDescription);
        labelRewardTitleRes_->setVisible(false);
        layerRewardCampRes_->setVisible(false);
    } else {
        labelRewardDescription_->setVisible(false);
        labelRewardTitleRes_->setVisible(true);
        labelRewardTitleRes_->setText(locString(kFreeCampResources));
        layerRewardCampRes_->setVisible(true);
    }
    setTimeByDistance(target.distance());
    setCost(false);
    onServerTime(ProcessCenter::now());
}

// Fills a row for events and adventures, and the base of an expedition's. The title goes into
// labelNick_, not labelName_, which is also the label onButtonSpeedupPress takes its name from.
void ThiefCellPlayer::setEvent(const go::NextTarget& target) {
    if (target.id() == 0 || !target.has_towertypeid()) {
        setEmpty();
        onServerTime(ProcessCenter::now());
        return;
    }
    resetShown(target);
    showAll({nodeRewardUser_, labelRewardDescription_, spriteLevelBack_, labelUserLevel_, nodeClan_, ctfEventIcon_},
            false);
    nodeRewardCamp_->setVisible(true);
    spritePicFrame_->setVisible(true);
    const go::TowerType* type = campType(target);
    if (type) {
        labelNick_->setText(locString(TextId{type->title2id()}));
        layerUserPic_->removeAllChildren();
        spritePicFrame_->removeAllChildren();
        if (engine::Sprite* picture = ContentManager::current().sprite(type->baseresourcename() + ".png")) {
            const engine::Size room = layerUserPic_->contentSize();
            const engine::Size size = picture->contentSize();
            // A picture with a zero side is left unscaled, since the scale divides by the size.
            if (size.width > 0 && size.height > 0) {
                // Scales by the longer side, keeping the proportions. In a room of 80 by 80 a
                // picture of 200 by 100 gets the scale 0.4 and becomes 80 by 40.
                picture->setScale(size.width <= size.height ? room.height / size.height : room.width / size.width);
            }
            picture->setPosition(spritePicFrame_->contentSize().center());
            spritePicFrame_->addChild(picture, 1);
        }
    }
    labelRewardTitle_->setText(locString(kEventReward));
    showRewardLine(prizesOf(type ? type->dropid() : 0, false));
    labelRewardTitleRes_->setText({});
    layerRewardCampRes_->setVisible(false);
    setTimeByDistance(target.distance());
    setCost(false);
    onServerTime(ProcessCenter::now());
}

// The event fill has to come first: it hides the description label, which showDescription then
// fills and shows again. In the opposite order the expedition would lose its text.
void ThiefCellPlayer::setExpedition(const go::NextTarget& target) {
    setEvent(target);
    if (const go::TowerType* type = campType(target)) {
        showDescription(TextId{type->descriptionid()});
        labelRewardTitleRes_->setVisible(false);
        layerRewardCampRes_->setVisible(false);
    }
}

// Lays an invader over a camp row. A target without an invader changes nothing, not even the row's
// key.
void ThiefCellPlayer::setInvasion(const go::NextTarget& target) {
    if (!target.has_invader()) {
        return;
    }
    const pb::invaders::InvaderInstance& invader = target.invader();
    // Runs first because it sets the key, the name with the invader's level, the time, the price
    // and the reward picture. The lines after it hide the camp's own reward and owner and replace
    // its picture, so moving the call down would bring those back.
    setCamp(target, static_cast<int>(invader.level()));
    showAll({nodeRewardUser_, nodeRewardCamp_, nodePlayerName_}, false);
    invasionLayer_->setVisible(true);
    // Nothing to win, nothing to show.
    const go::TowerType* type = campType(target);
    // Asks only whether there is a prize to show, hence false: the picture itself was set during
    // setCamp.
    const bool prize = type && !prizesOf(type->dropid(), false).empty();
    showAll({invasionRewardLabel_, invasionElementReward_}, prize);
    spritePicFrame_->removeAllChildren();
    Client* client = Client::sharedInstance();
    const InvaderController& invaders = *client->getControllersFacade()->getInvaderController();
    const std::string picture =
        invaders.getBaseResourceNameInvader(invader.type_id(), static_cast<int>(invader.level()));
    ContentManager& content = ContentManager::current();
    // An invader of a type that the static data lacks has no picture.
    if (engine::Sprite* sprite = content.spriteFrameInternal(picture) ? content.sprite(picture) : nullptr) {
        scaleSpriteBySize(sprite, spritePicFrame_->contentSize());
        sprite->setPosition(spritePicFrame_->contentSize().center());
        spritePicFrame_->addChild(sprite);
    }
    const InvaderModel& model = *client->getModelsFacade()->getInvaderModel();
    // The full bar depends on both type and level, so the same hit points fill less of it for an
    // invader whose level allows more health.
    invaderHealth_->setHealth(invader.hitpoints(),
                              model.getMaxHealthInvader(invader.type_id(), static_cast<int>(invader.level())));
    invaderHealth_->setTextColor(kInvaderTextColor);
    invaderHealth_->setFinishTime(invader.next_level_timestamp());
    invaderHealth_->start();
}

// The price is a hall stat times a global factor, cut towards zero: 1.5 times 25 gives 37. The
// premium price uses another stat, puts a gem in place of the gold and makes onButtonViewPress
// take the diamonds path.
void ThiefCellPlayer::setCost(bool premium) {
    const double stat = hallStatValue(premium ? stat::INTELL_AGAINST_PRICE : stat::INTELLIGENCE_PRICE);
    price_ = static_cast<int>(std::trunc(stat * StaticData::current().getGlobalDoubleByKey(kIntelligencePriceBaseKey)));
    labelCostRes_->setText(formatText("%d", price_));
    if (premium) {
        if (engine::SpriteFrame* gem = ContentManager::current().spriteFrame("shop_gem.png")) {
            // The gem takes the gold's place at the gold's size.
            const float height = spriteCostRes_->contentSize().height * spriteCostRes_->scale();
            // Saved and put back around reset, so the gem hangs from the same point as the gold
            // did.
            const engine::Point anchor = spriteCostRes_->anchor();
            spriteCostRes_->reset(gem);
            spriteCostRes_->setAnchor(anchor);
            if (spriteCostRes_->contentSize().height > 0) {
                spriteCostRes_->setScale(height / spriteCostRes_->contentSize().height);
            }
        }
        // Set even when the gem's frame is not found: the price above is already the one in
        // diamonds and has to be paid as such.
        payMode_ = kDiamonds;
    }
}

// A time below one second leaves the label with the text it already has.
void ThiefCellPlayer::setTime(int seconds) {
    if (seconds >= 1) {
        labelCostTime_->setText(GraphicUtils::makeTimeFormatString(seconds, false, 2, false));
    }
}

// Zero height as well as invisibility, so that whoever lays rows out by content size gives this
// one no room. The width is kept.
void ThiefCellPlayer::setEmpty() {
    setContentSize({contentSize().width, 0});
    setVisible(false);
}

// Rebuilds the changing half of the row from the model on every call, so no state of the march has
// to be carried over. The fills call it as well, so a new row is right without waiting for the
// next tick.
void ThiefCellPlayer::onServerTime(int64_t nowMs) {
    // A warning hides the price and the button; going on would show them again beside it. Updates
    // resume once setWarning gets OK.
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
    // With no matching record an empty one is used, so the code below can read it without testing
    // for null.
    const ThiefNextTarget& shown = record ? *record : none;
    // Back to the look of a target without an army. Only a matching army in the loop below turns
    // the row over to progress, so a march that has gone from the list needs no handling of its
    // own.
    nodeCost_->setVisible(true);
    buttonView_->setVisible(true);
    nodeProgress_->setVisible(false);
    buttonSpeedup_->setVisible(false);
    marchingArmy_ = nullptr;
    // A target already attacked has nothing left to offer, so its row collapses before the armies
    // are looked at.
    if (shown.attacked) {
        setEmpty();
        return;
    }
    for (mclient::Army* army : currentCity().getArmyAttack()) {
        if (!army) {
            break;
        }
        // Mends a spot found anew hidden by an army that came home from the same place and waits to be released.
        if (army->isAlreadyAtHome()) {
            continue;
        }
        const auto& aim = army->getTarget();
        // An army belongs to the row if it aims at the target's own spot or at the spot recorded
        // when it was bought; both coordinates of one spot must agree.
        const bool atTarget = aim.wx == shown.target.x() && aim.wy == shown.target.y();
        const bool atBought = aim.wx == shown.boughtX && aim.wy == shown.boughtY;
        if (!atTarget && !atBought) {
            continue;
        }
        const int64_t remaining = saturatedDifference(army->getAttackTime(), nowMs);
        // Exactly zero still counts as marching. With an attack time of 5000 the row shows 2000
        // left at 3000 and 0 at 5000, and collapses at 5001.
        if (remaining < 0) {
            setEmpty();
            return;
        }
        nodeCost_->setVisible(false);
        buttonView_->setVisible(false);
        nodeProgress_->setVisible(true);
        buttonSpeedup_->setVisible(true);
        // Kept for the speedup button and getMarchingArmy. The first matching army wins, since the
        // method returns right after it.
        marchingArmy_ = army;
        labelTimeRemain_->setText(GraphicUtils::makeTimeFormatString(remaining, true, 2, false));
        return;
    }
}

// A code other than OK greys the row and puts the warning in place of price, button and progress.
// OK shows all three at once; the next onServerTime, no longer held back by the warning, decides
// which of them stay.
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

// The warning's subtree is left out, so its text keeps the red set in onLayoutLoaded while the
// rest turns grey.
void ThiefCellPlayer::setGray(bool grey) {
    greyTree(*this, grey, nodeWarning_);
}

// With diamonds the player is always asked to confirm, once the balance covers the price. With
// gold the purchase goes through at once if the city holds enough, and exactly enough counts: 100
// gold buys at a price of 100. Otherwise an alert offers to pay with diamonds.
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
    // The amount in diamonds travels with the alert, and alertHandler reads it back from the
    // object it receives under kBuyMissingGold.
    AlertBoxView::showAlertDefault(
        AlertPreset::BuyMissingResources, {this, &ThiefCellPlayer::alertHandler}, kBuyMissingGold,
        StaticData::current().getDiamondsPriceForResourceType(price_, cm::GOLD, &currentCity()));
}

// Takes the answers of all the row's alerts and tells them apart by tag; an unknown tag does
// nothing.
void ThiefCellPlayer::alertHandler(int tag, engine::Object* object) {
    // The balance is read anew when the answer comes, because it may have changed while the alert
    // was open. That is why onButtonViewPress's earlier check is repeated below.
    const int64_t diamonds = Client::sharedInstance()->getUser().diamonds();
    if (tag == kToShop) {
        shopCallback_.invoke(nullptr);
    } else if (tag == kPayDiamonds || tag == kBuyMissingGold) {
        // A premium purchase costs the row's own price, while for missing gold price_ is in gold
        // and the diamonds come boxed in the object.
        const int amount = tag == kPayDiamonds ? price_ : engine::unbox<int>(object);
        if (amount <= diamonds) {
            buy(amount);
        } else {
            showNotEnoughDiamonds();
        }
    }
}

// Sends the row's key with the diamonds to pay, or gameCommand::kNone when gold pays. Nothing in
// the row changes here; it turns to progress when onServerTime finds an army aimed at the target.
void ThiefCellPlayer::buy(int diamonds) const {
    gameCommand::Thief3Buy::create(tabId_, cellId_, diamonds)->execute(false);
}

// The answer returns to alertHandler as kToShop, which calls the shop callback.
void ThiefCellPlayer::showNotEnoughDiamonds() {
    AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds, {this, &ThiefCellPlayer::alertHandler}, kToShop);
}

// Null unless the latest full pass of onServerTime found an army on its way to this target.
mclient::Army* ThiefCellPlayer::getMarchingArmy() const {
    return marchingArmy_.get();
}

// Offers to speed up the army that onServerTime found. The press does nothing when that army is
// gone, which can happen between two ticks.
void ThiefCellPlayer::onButtonSpeedupPress() {
    mclient::Army* army = marchingArmy_.get();
    if (!army) {
        return;
    }
    SpeedupModel model;
    model.objectId = army->getID();
    model.objectType = cm::OT_ARMY;
    model.name = labelNick_->text();
    // Progress runs from the army's start to its attack, the same moment the row counts down to.
    model.finishTime = army->getAttackTime();
    model.startTime = army->getStartTime();
    model.fixedPrice = StaticData::current().getGlobalIntByKey(kMinSpeedUpPriceForArmyKey);
    if (SpeedupView* view = SpeedupView::Load(kSpeedupPriority)) {
        view->setProgressSettings(model);
        view->setCloseCallback({this, &ThiefCellPlayer::onSpeedup, kSpeedupCloseEvent});
    }
}

// Receives the avatar requested in setUser. Null keeps what the layer shows now; otherwise the
// layer is emptied first, so the spinner or an older avatar does not stay beneath.
void ThiefCellPlayer::retrieveUserAvatar(engine::Sprite* avatar) {
    if (!avatar) {
        return;
    }
    layerUserPic_->removeAllChildren();
    mapLabel::placeAvatar(*layerUserPic_, avatar);
    layerUserPic_->setVisible(true);
}

// Turns the finder's row into the bare frame of an entry: everything about price, march and owner
// is hidden and old content removed. resetItem and resetUnit must call it before adding their own,
// or a reused row would show two entries over each other.
void ThiefCellPlayer::resetItemUnit() {
    showAll({nodeRewardUser_, nodeCost_, nodeProgress_, nodeWarning_, buttonView_, buttonSpeedup_, layerRewardCamp_,
             labelRewardDescription_, layerRewardCampRes_, nodePlayerName_, spritePicFrame_, spriteLevelBack_,
             labelUserLevel_, ctfEventIcon_},
            false);
    const float scale = layoutScale();
    for (engine::Label* heading : {labelRewardTitle_, labelRewardTitleRes_}) {
        // The headings move to the entry's left edge once; a reused row keeps them there.
        if (heading->anchor().x == 1) {
            heading->setPosition(heading->position() +
                                 engine::Point{kEntryHeadingShiftX * scale, kEntryHeadingShiftY * scale});
            heading->setAnchor({0, 1});
        }
    }
    showAll({labelName_, labelRewardTitle_, labelRewardTitleRes_, layerUserPic_}, true);
    nodeRewardCamp_->setVisible(true);
    layerUserPic_->removeAllChildren();
    nodeAbility_->removeAllChildren();
    for (engine::Label* heading : {labelRewardTitle_, labelRewardTitleRes_}) {
        // childByTag returns one node at a time, so the loop runs until no tagged block is left.
        // It depends on addEntryText giving its blocks kEntryTag.
        while (engine::Node* old = heading->parent()->childByTag(kEntryTag)) {
            old->removeFromParent();
        }
    }
}

// Puts a text block where a heading stands. The hidden heading serves as the template for position
// and line height, so it has to be in its final place already, which resetItemUnit sees to.
void ThiefCellPlayer::addEntryText(engine::Label& heading, engine::Point anchor, float width, const std::string& text) {
    engine::Node& parent = *heading.parent();
    heading.setVisible(false);
    LabelExtension* block = LabelExtension::create();
    block->setIgnoresAnchor(false);
    block->setAnchor(anchor);
    const float lineHeight = heading.contentSize().height;
    block->setContentSize({width, lineHeight});
    block->setPosition(heading.position());
    block->setString(text);
    // A text that wraps onto more lines grows downwards, its top edge where a single line's stands, so that it does
    // not rise over the entry's name.
    const float growth = block->contentSize().height - lineHeight;
    if (growth > 0) {
        // The part of the growth above the anchor is 1 - anchor.y, and the block moves down by
        // just that. With a line of 20, a block of 60 and an anchor of 0.3, the growth is 40 and
        // the move 28: the top stays 14 above the heading's position. An anchor of 1 needs no
        // move.
        block->setPosition(block->position() - engine::Point{0, growth * (1 - anchor.y)});
    }
    parent.addChild(block, 0, kEntryTag);
}

// Shows an item as an entry: name, description, way to receive it and picture. The model is made
// with a count of 0 because the entry describes a kind of item and not a stock, so the count label
// is hidden.
void ThiefCellPlayer::resetItem(const go::ItemType& item) {
    resetItemUnit();
    specId_ = item.id();
    labelName_->setText(textOf(item.titleid()));
    const float width = kItemEntryWidth * layoutScale();
    addEntryText(*labelRewardTitle_, {0, 0.3f}, width, textOf(item.descriptionid()));
    addEntryText(*labelRewardTitleRes_, {0, 1}, width, textOf(item.waytoreceivelocid()));
    if (InventoryCell* cell = InventoryCell::Load()) {
        engine::Ref<InventoryModel> model = InventoryModel::create(item.id(), 0);
        cell->setModel(model, false);
        cell->showCountLabel(false);
        cell->setIgnoresAnchor(false);
        cell->setAnchor({0.1f, 0.1f});
        cell->setPosition({0, 0});
        layerUserPic_->addChild(cell);
    }
}

// Shows a unit as an entry, built like resetItem's but with its own text width and a block of
// trait icons.
void ThiefCellPlayer::resetUnit(const pb::unit::UnitType& unit) {
    resetItemUnit();
    specId_ = unit.id();
    labelName_->setText(textOf(unit.titleid()));
    const float scale = layoutScale();
    const float width = kUnitEntryWidth * scale;
    addEntryText(*labelRewardTitle_, {0, 0.4f}, width, textOf(unit.descriptionid()));
    addEntryText(*labelRewardTitleRes_, {0, 1}, width, textOf(unit.waytoreceivelocid()));
    if (PostViewUnitCell* cell = PostViewUnitCell::Load()) {
        // Only the type id is filled in: the entry is about a kind of unit, not about one the
        // player owns.
        pb::unit::Unit shown;
        shown.set_unittypeid(unit.id());
        cell->setUnit(shown);
        cell->setLabelCount(-1);
        cell->setLabelLevel(-1, 0);
        cell->setIgnoresAnchor(false);
        cell->setAnchor({0.1f, 0.075f});
        cell->setPosition({0, 0});
        layerUserPic_->addChild(cell);
    }
    for (const Ability& ability : kAbilities) {
        ButtonIcon* icon = ButtonIcon::load();
        if (!icon) {
            continue;
        }
        icon->setTouchPriority(kAbilityPriority);
        (icon->*ability.set)(unit.id());
        // The room for an icon is 18 layout units, the step of 20 less the gap of 2. At scale 1 an
        // icon 24 wide is shrunk to 0.75 of its scale; one of 18 or less keeps its size, as icons
        // are never enlarged.
        const float fit = (kAbilityStep - kAbilityGap) * scale;
        const float width = icon->contentSize().width * icon->scale();
        if (width > fit) {
            icon->setScale(icon->scale() * fit / width);
        }
        icon->setPosition({ability.x * scale, ability.y});
        nodeAbility_->addChild(icon);
    }
}
