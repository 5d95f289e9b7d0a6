/*
 * Carries out the buttons of the context menu. The handlers read the selected node afresh, check
 * what the client already knows, and then send a command, switch to another map state or raise an
 * alert. Teleport and some attacks take two steps: the click shows a question with a tag, and an
 * alert handler acts when that tag comes back. Because time passes between the two, the teleport
 * answer looks up the marker and the item again.
 */
#include <algorithm>
#include <cmath>

#include "logic/analytics/UpsightEvent.h"
#include "logic/command/MapCommands.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/CampCraft.h"
#include "logic/model/city/City.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/map/MapCell.h"
#include "logic/model/map/MapJar.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/model/social/FriendsCenter.h"
#include "logic/model/stat/BufModel.h"
#include "logic/model/stat/Bufs.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/altar/MapStateAltar.h"
#include "screens/army/attack/MapStateArmyAttack.h"
#include "screens/cave/MapStateCave.h"
#include "screens/fortress/MapStateMorwick.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "screens/map/objectin/MapStateObjectIn.h"
#include "screens/map/teleport/MapTeleportView.h"
#include "screens/post/MapStatePost.h"
#include "screens/post/NewLetterView.h"
#include "screens/startup/LoadingView.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/alert/AlertPresets.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"

namespace {

constexpr TextId kOkText{40175125};
constexpr TextId kYesText{12407};
constexpr TextId kAttentionText{1694298};
constexpr TextId kCannotTeleportText{30000036};
constexpr TextId kLevelRangeText{40555193};
constexpr TextId kDailyTargetTakenText{41933603};
constexpr TextId kNeedsAmuletText{42094797};
constexpr TextId kNeedsTorchText{42176617};

// The doubled percent sign prints one, so a share of 45 reads "45%".
constexpr const char* kShareFormat = "%i%%";

/// The tag of an answer that changes nothing.
constexpr int kNoAnswer = 0;
// alertUnderAttackHandler reacts only to kConfirmAttack, so this tag merely closes the notice.
constexpr int kDismissTag = -100;

/// A camp that only an active buff lets the player attack.
struct GuardedCamps {
    // Ids of the camp types that share one requirement.
    std::vector<int64_t> campTypes;
    int64_t buffId;
    AlertBox::PicMessage picture;
    // Shown in place of the army screen when the buff is not active.
    TextId message;
};

// One buff opens the single camp type of the first row, another opens all nine of the second.
// campAttackPrepare stops at the first row that lists the type, so a type belongs in one row only.
const GuardedCamps kGuardedCamps[] = {
    {{42094756}, 42094757, AlertBox::PIC_ALERT_02, kNeedsAmuletText},
    {{42178401, 42178405, 42178408, 42178409, 42178413, 42178416, 42178418, 42178419, 42178420},
     42176611,
     AlertBox::PIC_ALERT_10,
     kNeedsTorchText},
};

Client& client() {
    return *Client::sharedInstance();
}

City& currentCity() {
    return *client().getCurCity();
}

// Turns a zone and an offset within it into one map coordinate. If kSize were 10, zone 3 with
// offset 7 would give 3 * 10 + 7 = 37.
int cellX(const cm::Location& location) {
    return location.zonex() * mclient::MapJar::kSize + location.inzonex();
}

int cellY(const cm::Location& location) {
    return location.zoney() * mclient::MapJar::kSize + location.inzoney();
}

// Null when the static data has no entry for the location's type; callers test for it.
const go::TowerType* campTypeOf(const cm::Location& location) {
    return StaticData::find(StaticData::current().getCampTypeMap(), location.citytypeid());
}

// Takes the first teleport item in the inventory's order that has a count above zero. The question
// and its answer both call this, so they agree on the item as long as the inventory has not
// changed in between.
const InventoryModel* teleportItem() {
    for (const auto& [id, item] : client().getInventory()->getItems()) {
        if (item->getCommandId() == go::ICI_TELEPORT && item->getCount() > 0) {
            return item.get();
        }
    }
    return nullptr;
}

/// The question of the item teleport, with the picture of the item that the answer spends: the preset's own picture
/// stands for any teleport item, and the bag may hold another kind that moves the city to a place of chance.
void askToSpend(const InventoryModel& item, AlertHandler handler, int tag) {
    // Picture, title and message come from the preset, and only the button is built here. The
    // preset's row must exist, as the result is dereferenced without a test.
    const alert_presets::Row& preset = *alert_presets::find(AlertPreset::TeleportWithItem);
    AlertBox::createAlert(preset.picture, locString(preset.title), locString(preset.message), std::move(handler),
                          {AlertBox::button(locString(kYesText), AlertBox::GREEN, tag, 1, item.getSpriteNameSmall())})
        ->show();
}

/// Whether a glory reward that teleports is earned and has rested.
bool gloryTeleportReady() {
    const FriendsCenter& friends = *client().getFriendsCenter();
    const int64_t now = ProcessCenter::now();
    for (const auto& entry : StaticData::current().getGloryRewardTypes()) {
        const go::GloryReward& reward = entry.second;
        // The glory needed is inclusive: a reward with a minimum of 500 is open at 500 and skipped
        // at 499.
        if (reward.type() != go::GRT_TELEPORT || reward.minglory() > friends.getGloryValue()) {
            continue;
        }
        const auto& rested = friends.getGloryReward();
        // The player's own list must hold an entry for the reward; a reward without one does not
        // count as ready. The cooldown has to lie strictly in the past, so an entry that ends at
        // exactly now is still resting.
        if (std::any_of(rested.begin(), rested.end(), [&reward, now](const go::GloryRewardData& each) {
                return each.gloryrewardid() == reward.id() && each.cooldowntill() < now;
            })) {
            return true;
        }
    }
    return false;
}

// Doubles the start price once for each step of the counter: 100 with a counter of 3 gives 100 *
// 2^3 = 800, and a counter of 0 leaves 100. The power is computed in double, so the doubling
// itself cannot overflow an int before the conversion.
int teleportPrice(int startPrice, int counter) {
    return truncatedTo<int>(std::ldexp(static_cast<double>(startPrice), counter));
}

bool hasActiveBuff(int64_t buffId) {
    // Held in a local so that begin and end below belong to the same list.
    const Bufs::List active = client().getBufs()->getActiveBufs();
    return std::any_of(active.begin(), active.end(), [buffId](const auto& each) { return each->getId() == buffId; });
}

// A notice with a single OK button. The handler may be empty when nothing depends on the answer,
// as for guarded camps.
void showNotice(AlertBox::PicMessage picture, TextId title, const std::string& message, AlertHandler handler, int tag) {
    AlertBoxView::showAlert(picture, locString(title), message, std::move(handler),
                            {AlertBox::button(locString(kOkText), AlertBox::GREEN, tag)});
}

}  // namespace

// Refuses first on hall level, then on armies that are away, and only then picks a way to pay. At
// most one alert is shown per click, and no teleport is sent from here; alertHandlerTeleport does
// that.
void MapStateObjectIn::onTeleportClick() {
    MapTeleportView* teleport = marker();
    const AlertHandler answer{this, &MapStateObjectIn::alertHandlerTeleport};
    const City& city = currentCity();
    // A city without a hall counts as level 0.
    const int hallLevel = city.getHall() ? city.getHall()->getLevel() : 0;
    // Both ends of the range are allowed: with a range of 5 to 10, levels 5 and 10 pass while 4
    // and 11 are refused.
    if (teleport && (hallLevel > teleport->getLevelMax() || hallLevel < teleport->getLevelMin())) {
        showNotice(AlertBox::PIC_ALERT_03, kCannotTeleportText,
                   formatText(locString(kLevelRangeText), std::to_string(teleport->getLevelMin()),
                              std::to_string(teleport->getLevelMax())),
                   answer, kNoAnswer);
        return;
    }
    if (city.getCurrentAttackArmy() != 0 || city.getCurrentAttackArmyExp() != 0) {
        AlertBoxView::showAlertDefault(AlertPreset::TeleportArmiesAway, answer, kNoAnswer);
        return;
    }
    // Order of preference: an earned glory reward, then an item from the bag, then diamonds. A
    // later way is offered only when the earlier ones are not available.
    if (gloryTeleportReady()) {
        AlertBoxView::showAlertDefault(AlertPreset::ConfirmTeleportItem, answer, kUseGlory);
    } else if (const InventoryModel* item = teleportItem()) {
        askToSpend(*item, answer, kPayWithItem);
    } else if (teleport) {
        const int counter = client().getCountry()->getTeleportData().nonrandomteleportcounter();
        AlertBoxView::showAlertDefault(AlertPreset::Teleport, answer, kPayWithDiamonds,
                                       teleportPrice(teleport->getPrice(), counter));
    }
}

// Runs when an alert is answered, by which time the selection may have changed. The marker is
// therefore read again, and without one none of the three ways to pay sends a command. Tags not
// listed in the switch, such as kNoAnswer, do nothing beyond placing the menu.
void MapStateObjectIn::alertHandlerTeleport(int tag, engine::Object* value) {
    MapTeleportView* teleport = marker();
    if (teleport && popup().getIsVisible()) {
        // The question may have held the menu behind it.
        mapView->placeMenuBy(*teleport);
    }
    const int cityId = client().getCurCityID();
    switch (tag) {
    case kPayWithItem:
        // The item is looked up anew because it may have been used up while the question was open.
        if (const InventoryModel* item = teleportItem(); item && item->getId() != -1 && teleport) {
            // The last argument tells how the teleport is paid: an item id here, false for
            // diamonds and true for the glory reward.
            gameCommand::Teleport::create(cityId, teleport->getX(), teleport->getY(), item->getId())->execute();
        }
        break;
    case kPayWithDiamonds:
        // A balance equal to the price is enough; only a smaller one leads to the shop question,
        // whose answer comes back to this same handler as kToShop.
        if (client().getUser().diamonds() < engine::unbox<int>(value)) {
            AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds,
                                           {this, &MapStateObjectIn::alertHandlerTeleport}, kToShop);
        } else if (teleport) {
            gameCommand::Teleport::create(cityId, teleport->getX(), teleport->getY(), false)->execute();
        }
        break;
    case kToShop:
        mapView->onShopResClick(nullptr);
        break;
    case kToCity:
        LoadingView::showLoading(loadingScreen::CITY);
        break;
    case kUseGlory:
        if (teleport) {
            gameCommand::Teleport::create(cityId, teleport->getX(), teleport->getY(), true)->execute();
        }
        break;
    default:
        break;
    }
}

void MapStateObjectIn::onLookClick() {
    if (const cm::Location* place = location()) {
        // The cell is derived from the location's id here, not from the zone fields that cellX and
        // cellY use.
        const MapCell cell = cellOfId(place->id());
        // The request is handed to the loading screen instead of being executed here.
        LoadingView::showLoading(loadingScreen::GUEST_CITY, loadingScreen::LOOK,
                                 gameCommand::GetGuestCity::create(cell.x, cell.y, nullptr));
        if (Client::sharedInstance()->getClientData().performedfirstpvp() == 0) {
            UpsightEvent::createMilestonesPvp("2_town_look", true);
        }
    }
    // Leaves the menu even when the record has gone. It comes last because leaving clears the
    // selection that location() depends on.
    offInfo();
}

void MapStateObjectIn::onMessageClick() {
    // A place without an owner reads as user id 0, so no letter is opened for it. The menu stays
    // open in either case.
    if (const cm::Location* found = location(); found && found->sud_().id() > 0) {
        NewLetterView::createWithId(found->sud_().id(), NewLetterView::kUsualTouchPriority);
    }
}

void MapStateObjectIn::onSaveClick() {
    if (const cm::Location* found = location()) {
        const go::TowerType* camp = campTypeOf(*found);
        // A camp with a title of its own is saved under that localized title; a city, or a camp
        // whose title id is 0, falls back to the location's nick.
        std::string name = camp && camp->titleid() ? locString(TextId{camp->titleid()}) : found->nick();
        if (auto* post = mapView->getState<MapStatePost>(MapStateId::Post)) {
            post->init(PostView::kRevengeTab, {static_cast<float>(cellX(*found)), static_cast<float>(cellY(*found))},
                       std::move(name));
            mapView->setState(*post);
            // Skips offInfo(), which is only the way out when the record or the post state is
            // unavailable.
            return;
        }
    }
    offInfo();
}

// Only lifts an ignore and never sets one: forCity offers this button only if the owner's mail is
// already ignored. The list is checked again here, so a click after the entry has gone does
// nothing.
void MapStateObjectIn::onIgnoreClick() {
    const cm::Location* found = location();
    PostOffice& post = *client().getPostOffice();
    if (found && post.isIgnoreMailFrom(found->sud_().id())) {
        post.unIgnoreMailFrom(found->sud_().id(), found->sud_().nickname().c_str());
    }
}

void MapStateObjectIn::onCaveClick() {
    const cm::Location* found = location();
    if (!found) {
        return;
    }
    const StaticData& data = StaticData::current();
    const int64_t marchMs = data.getArmyPathTime(cellX(*found), cellY(*found));
    const go::TowerType* type = campTypeOf(*found);
    const go::CaveType* cave = type ? StaticData::find(data.getCaveTypeMap(), type->cavetypeid()) : nullptr;
    // Converts the limit from minutes to milliseconds to match the march time: 30 minutes become
    // 1,800,000. The product saturates, so a huge limit cannot wrap round to a small or negative
    // one. Zero means that the cave has no limit.
    const int64_t limitMs = cave ? saturatedProduct(cave->maxpathmins(), 60000) : 0;
    // A march exactly as long as the limit is allowed. With a limit of 1,800,000 ms, a march of
    // 1,900,000 is refused and the alert names the limit, not the march time.
    if (limitMs > 0 && limitMs < marchMs) {
        AlertBoxView::showAlertDefault(AlertPreset::CaveLocked, {this, &MapStateObjectIn::alertHandler}, kNoAnswer, 0,
                                       engine::box(GraphicUtils::makeTimeFormatString(limitMs, true, 2, false)));
        return;
    }
    // This cave is the map state and hides the static cave type of the same name above.
    if (auto* cave = mapView->getState<MapStateCave>(MapStateId::Cave)) {
        cave->init(mapView->getSelectedObjectId());
        mapView->setState(*cave);
        return;
    }
    offInfo();
}

// Unlike the cave, the fortress has no limit on march time; the menu is simply left if its state
// cannot be had.
void MapStateObjectIn::onMorwickClick() {
    if (auto* fortress = mapView->getState<MapStateMorwick>(MapStateId::Morwick)) {
        fortress->init(mapView->getSelectedObjectId());
        mapView->setState(*fortress);
        return;
    }
    offInfo();
}

void MapStateObjectIn::onExpeditionClick() {
    // Prepares the army screen ahead of the checks; only the setState at the end opens it, so a
    // click refused below stays on the map.
    if (auto* attack = mapView->getState<MapStateArmyAttack>(MapStateId::ArmyAttack)) {
        attack->initExpedition(nullptr, 0);
    }
    const cm::Location* found = location();
    if (!found || selectedView_->getType() != MapLocationView::CAMP || !campTypeOf(*found)) {
        return;
    }
    const DailyQuest& daily = *client().getDailyQuest();
    // A daily target can be attacked once: if it has been already, the player gets a notice
    // instead of the army screen.
    if (daily.isDailyObjectById(found->id()) && daily.isAlreadyAttacked(found->id())) {
        showNotice(AlertBox::PIC_ALERT_01, kAttentionText, locString(kDailyTargetTakenText),
                   {this, &MapStateObjectIn::alertUnderAttackHandler}, kDismissTag);
        return;
    }
    mapView->setState(MapStateId::ArmyAttack);
}

void MapStateObjectIn::onCampEnterClick() {
    if (!selectedView_) {
        return;
    }
    const City& city = currentCity();
    // Searches the current city's own camps rather than the map jar. A camp that is not among them
    // ends the click with the menu still open.
    const auto camp = city.getCampList().find(selectedView_->getLocationId());
    if (camp == city.getCampList().end()) {
        return;
    }
    Building* altar = city.getBuildingByID(static_cast<int>(camp->second.altar().id()));
    auto* state = mapView->getState<MapStateAltar>(MapStateId::Altar);
    // Both the altar building and the altar state are needed; if either is missing, the menu is
    // left.
    if (altar && state) {
        state->init(altar, camp->second.id());
        mapView->setState(*state);
        return;
    }
    offInfo();
}

void MapStateObjectIn::onAttackClick() {
    const cm::Location* found = location();
    if (!found || selectedView_->getType() != MapLocationView::CAMP) {
        return;
    }
    if (const go::TowerType* type = campTypeOf(*found)) {
        campAttackPrepare(*type, cellX(*found), cellY(*found), found->lootindex());
    }
}

// Decides between opening the army screen, asking first and refusing. For a camp that can be
// captured the owner relation settles it, and every case of the switch returns; other camps go on
// to the buff table. The relation is the one setObject stored when the node was selected.
void MapStateObjectIn::campAttackPrepare(const go::TowerType& type, int x, int y, int lootIndex) {
    const AlertHandler confirm{this, &MapStateObjectIn::alertUnderAttackHandler};
    if (type.canbecaptured()) {
        switch (ownerRelation_) {
        case MapRelation::None: {
            const City& city = currentCity();
            const Building* hall = city.getHall();
            const double tech = hall ? hall->getStat(pb::statvalue::CAMP_CAPTURE_TECH) : 0;
            // The fraction is cut off before the comparison, so a stat of 4.9 counts as 4 and
            // fails a minimum of 5. A city without a hall has 0.
            if (truncatedTo<int64_t>(tech) < type.techcaptureminlevel()) {
                AlertBoxView::showAlertDefault(AlertPreset::CaptureTechTooLow, {this, &MapStateObjectIn::alertHandler},
                                               kCaptureTechTooLow);
                return;
            }
            // The share depends on the camp's offset from the current city. At 100 the army screen
            // opens at once, while 80 first asks the player to accept "80%".
            const int share = captureShareAtDistance(x - city.getX(), y - city.getY());
            if (share > 99) {
                toEditArmy();
            } else {
                AlertBoxView::showAlertDefault(AlertPreset::CaptureShare, confirm, kConfirmAttack, 0,
                                               engine::box(formatText(kShareFormat, share)));
            }
            return;
        }
        case MapRelation::Other:
            // Another player's camp uses the location's loot index in the same way: above 99 no
            // question is asked, below that the index is shown as a percentage.
            if (lootIndex > 99) {
                toEditArmy();
            } else {
                AlertBoxView::showAlertDefault(AlertPreset::LootShare, confirm, kConfirmAttack, 0,
                                               engine::box(formatText(kShareFormat, lootIndex)));
            }
            return;
        case MapRelation::Self:
        case MapRelation::Clan:
            toEditArmy();
            return;
        }
    }
    for (const GuardedCamps& guarded : kGuardedCamps) {
        if (std::find(guarded.campTypes.begin(), guarded.campTypes.end(), type.id()) != guarded.campTypes.end()) {
            if (hasActiveBuff(guarded.buffId)) {
                toEditArmy();
            } else {
                // Nothing follows from this notice, so its handler is empty.
                showNotice(guarded.picture, kAttentionText, locString(guarded.message), {}, kNoAnswer);
            }
            return;
        }
    }
    // An ordinary camp, neither capturable nor listed in the table, needs no question.
    toEditArmy();
}

// The state has to be initialized with the selected object before the map switches to it.
void MapStateObjectIn::toEditArmy() {
    if (auto* attack = mapView->getState<MapStateArmyAttack>(MapStateId::ArmyAttack)) {
        attack->initCamp(armyAttack::attack, nullptr, mapView->getSelectedObjectId(), false);
    }
    mapView->setState(MapStateId::ArmyAttack);
}

void MapStateObjectIn::alertUnderAttackHandler(int tag) {
    if (tag == kConfirmAttack) {
        toEditArmy();
    }
}

// Takes the player to the city once the notice about too low a capture tech is answered; every
// other tag is ignored.
void MapStateObjectIn::alertHandler(int tag) {
    if (tag == kCaptureTechTooLow) {
        mapView->onCityClick();
    }
}
