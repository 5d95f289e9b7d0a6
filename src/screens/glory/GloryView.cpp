/*
 * Runs the glory window by turning what the friends centre holds into slots, tables and labels,
 * and the player's touches into game commands. A tab change takes two calls: setState records the
 * tab, then loadDetails fills and shows its content. The view listens to the centre, whose
 * notifications redraw the parts they concern. A touch on a member's slot button or a row avatar
 * opens a popup and stores the chosen ids in selected_; the popup's button closes it and runs
 * action, which sends a command or raises an alert, and alertHandler finishes a purchase from the
 * same stored ids.
 */
#include "screens/glory/GloryView.h"

#include <algorithm>

#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/PlayerCommands.h"
#include "logic/command/ProgressCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/glory/GloryPrizeCell.h"
#include "screens/glory/UserPanelAvatar.h"
#include "screens/player/UserPopupMenuView.h"
#include "screens/rating/RatingTopList.h"
#include "screens/rating/RatingViewCell.h"
#include "screens/startup/LoadingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/description/BaseDescriptionModel.h"
#include "ui/widget/description/BaseDescriptionTableCell.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"
#include "ui/widget/progress/TimeLayer.h"

namespace {

constexpr TextId kPointsTitleText{40353775};
constexpr TextId kRefreshText{1594456};
constexpr TextId kYourGloryText{40301615};
constexpr TextId kEmptyText{30121174};
// Indexed from 0, while the layout numbers its columns from 1, so column 3 takes entry 2.
constexpr TextId kColumnTexts[] = {TextId{40164436}, TextId{40164439}, TextId{40304352}};
constexpr TextId kInviteText{1066260};
constexpr TextId kDismissText{40301595};

constexpr int kDescriptionPriority = kFirstTouchPriority + 85;
constexpr int kAwardPriority = kFirstTouchPriority + 90;
constexpr int kFriendsRowPriority = kFirstTouchPriority + 90;
constexpr int kTopPriority = kFirstTouchPriority + 85;
constexpr int kPopupPriority = kFirstTouchPriority + 69;
constexpr float kRowGap = 3;
constexpr float kAvatarSide = 67;

struct DescriptionRow {
    TextId header;
    TextId message;
    const char* icon;
};

constexpr DescriptionRow kDescriptionRows[] = {
    {TextId{40304366}, TextId{40304369}, "icon_glory_friends.png"},
    {TextId{40304360}, TextId{40304363}, "icon_glory_heroes.png"},
    {TextId{40304352}, TextId{40304357}, "icon_glory_big.png"},
};

// Dereferences without a test, so callers need a live client with a friends centre. The destructor
// tests both itself instead of going through here.
FriendsCenter& friendsCenter() {
    return *Client::sharedInstance()->getFriendsCenter();
}

// The gap counts as part of the row's height: a cell 80 high asks the table for 80 + scaled(3).
engine::Size withGap(engine::Size size) {
    return {size.width, size.height + scaled(kRowGap)};
}

}  // namespace

GloryView* GloryView::load() {
    return loadLayout<GloryView>("GloryView");
}

GloryView::~GloryView() {
    // Pairs with the addListner call in onLayoutLoaded; without it the centre would keep a pointer
    // to a destroyed view.
    if (Client* client = Client::sharedInstance(); client && client->getFriendsCenter()) {
        client->getFriendsCenter()->removeListener(this);
    }
}

void GloryView::bind(engine::Binder& layout) {
    layout.member("layerFriends", layerFriends_);
    layout.member("layerActive", layerActive_);
    layout.member("labelYoursGlory", labelYoursGlory_);
    layout.member("nodeIconFame", nodeIconFame_);
    layout.member("labelSelfFame", labelSelfFame_);
    layout.member("layerFriendsRow", layerFriendsRow_);
    // The bound is inclusive: slot0 is the player's own avatar and slot1 to slot10 hold members,
    // eleven avatars in all. A std::map does not move its elements when others are inserted, so a
    // reference given to the binder stays valid while the loop adds more.
    for (int slot = 0; slot <= kSlots; ++slot) {
        layout.member("slot" + std::to_string(slot), slots_[slot]);
    }
    layout.member("timeRefreshLeft", timeRefreshLeft_);
    layout.member("spriteLeft", spriteLeft_);
    layout.member("labelLeftCount", labelLeftCount_);
    layout.member("labelLeftTitle", labelLeftTitle_);
    layout.member("layerTop", layerTop_);
    layout.member("layerTopTable", layerTopTable_);
    layout.member("labelEmpty", labelEmpty_);
    for (int column = 1; column <= 3; ++column) {
        layout.member("columnLabel" + std::to_string(column), columnLabels_[column]);
    }
}

void GloryView::onLayoutLoaded() {
    FriendsCenter& center = friendsCenter();
    center.addListner(this);
    labelLeftTitle_->setText(locString(kPointsTitleText));
    timeRefreshLeft_->setFntFile("Tahoma24Bold5Shadow.fnt");
    timeRefreshLeft_->setLabel(locString(kRefreshText));
    labelYoursGlory_->setText(locString(kYourGloryText));
    labelEmpty_->setText(locString(kEmptyText));
    for (int column = 1; column <= 3; ++column) {
        columnLabels_[column]->setText(locString(kColumnTexts[column - 1]));
    }
    if (engine::Sprite* icon = ContentManager::current().sprite("icon_fame.png")) {
        nodeIconFame_->addChild(icon);
    }

    // Slot 0 is reset with the others and then filled with the player. It gets no callback, so its
    // action button stays hidden.
    for (auto& [number, slot] : slots_) {
        slot->initEmpty();
    }
    slots_[0]->initMinimal(Client::sharedInstance()->getUser().sud_());

    // Feeds the centre's present values through the listener methods, so the labels are filled
    // without waiting for the next change.
    onGloryPointsChange(center.getGloryActionPoint());
    onGloryRefreshTimeChange(center.getGloryRefreshTime());
    onGloryChange(center.getGloryValue());

    // The description and award tables share one host layer and lie on top of each other, so at
    // most one of them may be visible at a time.
    descriptionTable_ = makeTable(layerActive_, engine::ScrollDirection::Vertical, kDescriptionPriority);
    awardTable_ = makeTable(layerActive_, engine::ScrollDirection::Vertical, kAwardPriority);
    friendsRowTable_ = makeTable(layerFriendsRow_, engine::ScrollDirection::Horizontal, kFriendsRowPriority);
    topTable_ = makeTable(layerTopTable_, engine::ScrollDirection::Vertical, kTopPriority);
    popupMenu_ = engine::makeRef<UserPopupMenuView>();

    // This cell is loaded only to be measured. Rating rows all use the one size, so topRowSize_
    // spares the table a cell load for each size query.
    if (RatingViewCell* probe = RatingViewCell::Load()) {
        topRowSize_ = withGap(probe->contentSize());
    }
    // Must follow the table creation, because setState dereferences the tables. It loads no
    // content; that is left to loadDetails.
    setState(GS_FRIENDS);
}

// Fills the host layer as it is sized at this moment and adds the table to it as a child. The view
// is both data source and delegate of all four tables, which is why the callbacks below start by
// comparing the table pointer.
engine::TableView* GloryView::makeTable(engine::Layer* host, engine::ScrollDirection direction, int priority) {
    engine::TableView* table = engine::TableView::create(this, host->contentSize());
    table->setDirection(direction);
    table->setPosition({0, 0});
    table->setAnchor({0, 0});
    table->setDelegate(this);
    host->addChild(table);
    // Touch is switched off while mode and priority are set and comes back on once both are in
    // place.
    table->setTouchEnabled(false);
    table->setTouchMode(engine::TouchMode::OneByOne);
    table->setTouchPriority(priority);
    table->setTouchEnabled(true);
    return table;
}

// Looks up with find, so an index outside 0 to 10 gives null and adds no entry to the map.
UserPanelAvatar* GloryView::getSlot(int index) const {
    const auto found = slots_.find(index);
    return found == slots_.end() ? nullptr : found->second;
}

void GloryView::setState(int state) {
    // state_ starts at 0, which is no tab, so the first call gets past this test. Setting the
    // current tab again changes nothing, and a caller that wants fresh content calls loadDetails.
    if (state == state_) {
        return;
    }
    state_ = state;
    descriptionTable_->setVisible(state == GS_DESCRIPTION);
    // The award table stays hidden even for its own tab until loadDetails has rebuilt the cells,
    // so rows from an earlier visit are not shown.
    awardTable_->setVisible(false);
}

void GloryView::loadDetails() {
    // Everything is hidden first and each case shows only its own part, so the previous tab needs
    // no clean-up and an unknown state leaves the window blank.
    awardTable_->setVisible(false);
    descriptionTable_->setVisible(false);
    layerFriends_->setVisible(false);
    layerTop_->setVisible(false);
    switch (state_) {
    case GS_DESCRIPTION:
        // These rows come from a constant table, so they are built on the first visit and kept for
        // later ones.
        if (descriptionCells_.empty()) {
            for (const DescriptionRow& row : kDescriptionRows) {
                auto model =
                    engine::makeRef<BaseDescriptionModel>(locString(row.header), locString(row.message), row.icon);
                BaseDescriptionTableCell* cell = BaseDescriptionTableCell::Load();
                cell->setModel(model.get());
                descriptionCells_.emplace_back(cell);
            }
        }
        descriptionTable_->reloadData();
        descriptionTable_->setVisible(true);
        break;
    case GS_FRIENDS:
        layerFriends_->setVisible(true);
        // Each finished load comes back through onFriendsLoaded, which runs onGloryPersonsChange
        // again. The direct call below shows what is already known in the meantime.
        friendsCenter().loadFacebookFriends();
        friendsCenter().loadVKFriends();
        onGloryPersonsChange();
        break;
    case GS_AWARDS:
        // Rewards are rebuilt on each load, as their data comes from the centre. A cell needs its
        // model before loadDetails, and awardCells_ holds the references that the table is served
        // from.
        clearAwardList();
        for (const go::GloryRewardData& reward : friendsCenter().getGloryReward()) {
            GloryPrizeCell* cell = GloryPrizeCell::Load();
            cell->setModel(reward);
            cell->loadDetails();
            awardCells_.emplace_back(cell);
        }
        awardTable_->reloadData();
        awardTable_->setVisible(true);
        break;
    case GS_TOP:
        layerTop_->setVisible(true);
        // Shows the rating the centre already holds, then asks for a new one; onGloryRatingChange
        // draws it when the centre reports it.
        onGloryRatingChange();
        gameCommand::GetRating::create(cm::R_GLORY, cm::RT_CURRENT, RatingTopList::kTop)->execute(false);
        break;
    default:
        break;
    }
}

void GloryView::onGloryPersonsChange() {
    // Rebuilds slots and candidates together from one reading of the centre, so a person moves
    // between the two in a single pass. Hired bots take the first slots, then member players, and
    // whatever bots and friends remain become candidates for the row.
    candidateBots_.clear();
    FriendsCenter& center = friendsCenter();
    const auto& members = center.getGloryPersons();
    // Slot 0 belongs to the player, so members start at 1. Once next reaches 11, show drops
    // further members, though they still count towards the limit in action.
    int next = 1;
    const auto show = [&](const go::GloryPerson& person) {
        if (next <= kSlots) {
            slots_[next]->initGloryPerson(person);
            // Has to come after initGloryPerson, which resets the avatar and with it any callback
            // set earlier.
            slots_[next]->setActionCallback({this, &GloryView::onGloryPersonClick});
            ++next;
        }
    };
    for (const auto& entry : StaticData::current().getGloryBotTypes()) {
        const int64_t botTypeId = entry.first;
        const auto member = std::find_if(members.begin(), members.end(),
                                         [&](const auto& entry) { return entry.second.botid() == botTypeId; });
        if (member != members.end()) {
            show(member->second);
        } else {
            candidateBots_.push_back(botTypeId);
        }
    }
    std::vector<int64_t> memberUsers;
    for (const auto& [id, person] : members) {
        // A bot id of 0 marks a member who is a real player. Members with another id belong to the
        // bot loop above and are skipped here, or they would fill two slots.
        if (person.botid() == 0) {
            memberUsers.push_back(person.userid());
            show(person);
        }
    }
    candidateFriends_.clear();
    for (const auto& [userId, player] : center.friends) {
        if (std::find(memberUsers.begin(), memberUsers.end(), userId) != memberUsers.end()) {
            continue;
        }
        // Only friends with a record from one of these providers can be offered; a friend with
        // neither adds no entry.
        for (const go::AuthProvider provider : {go::AP_FB, go::AP_VK}) {
            if (const cm::ShortUserData* record = StaticData::find(player.records, provider)) {
                candidateFriends_.push_back(*record);
            }
        }
    }
    std::sort(candidateFriends_.begin(), candidateFriends_.end(), sortFriends);
    // Clears slots that members have left. With 3 bots and 2 players shown, next is 6 and slots 6
    // to 10 are emptied.
    for (; next <= kSlots; ++next) {
        slots_[next]->initEmpty();
    }
    // Only the open tab is redrawn. The candidate lists are current in any case, and loadDetails
    // calls this method again when the friends tab is loaded. The awards case cannot loop, since
    // that branch of loadDetails does not come back here.
    if (state_ == GS_FRIENDS) {
        friendsRowTable_->reloadData();
    } else if (state_ == GS_AWARDS) {
        loadDetails();
    }
}

void GloryView::onGloryChange(int glory) {
    labelSelfFame_->setText(formatText("%d", std::max(glory, 0)));
}

void GloryView::onGloryPointsChange(int points) {
    // Points below zero are shown as 0, so -2 with a maximum of 20 reads 0/20. Only the text is
    // clamped; action tests the centre's own value.
    labelLeftCount_->setText(formatText("%d/%d", std::max(points, 0), friendsCenter().getGloryActionPointMax()));
}

void GloryView::onGloryRefreshTimeChange(int64_t serverTimeMs) {
    timeRefreshLeft_->setTime(serverTimeMs, TimeLayer::TimeType::Deadline);
}

void GloryView::onGloryRatingChange() {
    // Rating news for a closed tab is dropped without loss, because loading the top tab calls this
    // method again.
    if (state_ != GS_TOP) {
        return;
    }
    const bool empty = friendsCenter().rating.empty();
    layerTopTable_->setVisible(!empty);
    labelEmpty_->setVisible(empty);
    if (!empty) {
        topTable_->reloadData();
    }
}

bool GloryView::sortFriends(const cm::ShortUserData& a, const cm::ShortUserData& b) {
    // An active player's key is the hall level, an inactive one's is its negative. Active 8,
    // inactive 3 and inactive 8 give 8, -3 and -8 and are listed in that order. Equal keys compare
    // false both ways, as std::sort requires.
    const auto key = [](const cm::ShortUserData& player) {
        return UserPanelAvatar::isActivePlayer(player) ? player.thlevel() : -player.thlevel();
    };
    return key(b) < key(a);
}

size_t GloryView::numberOfCellsInTableView(engine::TableView* table) {
    if (table == descriptionTable_) {
        return descriptionCells_.size();
    }
    if (table == awardTable_) {
        return awardCells_.size();
    }
    if (table == friendsRowTable_) {
        // Bots come first and friends after them, and tableCellAtIndex splits the index the same
        // way. With 2 bots and 5 friends the row has 7 cells, and index 4 is friend 2.
        return candidateBots_.size() + candidateFriends_.size();
    }
    if (table == topTable_) {
        return friendsCenter().rating.size();
    }
    return 0;
}

engine::TableCell* GloryView::tableCellAtIndex(engine::TableView* table, size_t index) {
    if (table == descriptionTable_) {
        return index < descriptionCells_.size() ? descriptionCells_[index].get() : nullptr;
    }
    if (table == awardTable_) {
        return index < awardCells_.size() ? awardCells_[index].get() : nullptr;
    }
    if (table == friendsRowTable_) {
        // Row avatars are recycled. Both init methods below reset the avatar first, so nothing of
        // its former person stays, and with no callback set its action button remains hidden.
        UserPanelAvatar* avatar = table->dequeueCell<UserPanelAvatar>();
        if (!avatar) {
            avatar = UserPanelAvatar::load();
        }
        if (index < candidateBots_.size()) {
            // The first test sends every index below the bot count here, so the unsigned
            // subtraction in the second cannot wrap.
            avatar->initGloryBot(candidateBots_[index]);
        } else if (index - candidateBots_.size() < candidateFriends_.size()) {
            avatar->initUserGlory(candidateFriends_[index - candidateBots_.size()]);
        }
        return avatar;
    }
    if (table == topTable_) {
        RatingViewCell* cell = table->dequeueCell<RatingViewCell>();
        if (!cell) {
            cell = RatingViewCell::Load();
        }
        const auto& rating = friendsCenter().rating;
        if (index < rating.size()) {
            cell->setRatings(cm::R_GLORY);
            cell->setModel(rating[index]);
        }
        return cell;
    }
    return nullptr;
}

engine::Size GloryView::cellSizeForTable(engine::TableView* table) {
    // Takes row 0 as typical, so an empty description or award list gives a zero size.
    return tableCellSizeForIndex(table, 0);
}

engine::Size GloryView::tableCellSizeForIndex(engine::TableView* table, size_t index) {
    if (table == descriptionTable_) {
        // Description and award rows are measured one by one, as their heights may differ. The
        // other two tables use a fixed size.
        return index < descriptionCells_.size() ? withGap(descriptionCells_[index]->contentSize()) : engine::Size{};
    }
    if (table == awardTable_) {
        return index < awardCells_.size() ? withGap(awardCells_[index]->contentSize()) : engine::Size{};
    }
    if (table == friendsRowTable_) {
        return {scaled(kAvatarSide), scaled(kAvatarSide)};
    }
    if (table == topTable_) {
        return topRowSize_;
    }
    return {};
}

void GloryView::tableCellTouched(engine::TableView* table, engine::TableCell* cell) {
    // Of the four tables only the friends row reacts to touches on its cells. Members in the slots
    // take another way, through their action button and onGloryPersonClick.
    if (table != friendsRowTable_ || !layerFriends_->isVisible()) {
        return;
    }
    if (auto* avatar = dynamic_cast<UserPanelAvatar*>(cell)) {
        openPopup(avatar, "icon_context_upgrade.png", kInviteText);
    }
}

void GloryView::onGloryPersonClick(engine::Object* sender) {
    if (auto* avatar = dynamic_cast<UserPanelAvatar*>(sender)) {
        openPopup(avatar, "icon_context_cancel.png", kDismissText);
    }
}

void GloryView::openPopup(UserPanelAvatar* avatar, const std::string& icon, TextId text) {
    // Copies the ids instead of keeping the avatar, because a change in the centre can give that
    // avatar to someone else while the popup is open.
    selected_ = Selection{avatar->getUserId(), avatar->getBotTypeId(), avatar->getGloryPersonId()};
    const engine::Point at = avatar->parent() ? avatar->parent()->toWorld(avatar->position()) : engine::Point{};
    // Bots carry no user id, so they get a menu with just a title, left blank when the type is
    // unknown or has no title id.
    if (avatar->getUserId() == UserPanelAvatar::kNone) {
        const go::GloryBotType* bot =
            StaticData::find(StaticData::current().getGloryBotTypes(), avatar->getBotTypeId());
        popupMenu_->updateEmptyMenuWithTitle(kPopupPriority,
                                             bot && bot->titleid() ? locString(TextId{bot->titleid()}) : "", at);
    } else {
        popupMenu_->updateEditMenu(kPopupPriority, avatar->getUserData(), at, true, true);
        const FriendsCenter& center = friendsCenter();
        const FriendUnited* player = StaticData::find(center.friends, avatar->getUserId());
        // The name held by the friends centre, when there is one, replaces the header that
        // updateEditMenu set, so this must come after it.
        if (player && !player->name.empty() && popupMenu_->getPopup()) {
            popupMenu_->getPopup()->setHeaderLabel(player->name);
        }
    }
    popupMenu_->addButton(icon, locString(text), {this, &GloryView::onFriendsAction}, Popups::IconColor::Blue);
}

void GloryView::onFriendsAction(engine::Object*) {
    popupMenu_->onClose();
    action(true);
}

void GloryView::action(bool) {
    if (!selected_) {
        return;
    }
    const Selection selection = *selected_;
    // The selection is used up before anything is sent, so a second call finds nothing to act on.
    // Only the payment branch puts it back.
    selected_.reset();
    const FriendsCenter& center = friendsCenter();
    // Counts all members, including those beyond the ten slots.
    const bool roomLeft = static_cast<int>(center.getGloryPersons().size()) < center.getGloryPersonMax();
    const bool hasPoints = center.getGloryActionPoint() >= 1;
    const AlertHandler handler{this, &GloryView::alertHandler};
    // No member id means the person is a candidate to add; otherwise the person is a member to
    // dismiss. Within each side, no bot type id means a real player.
    if (selection.memberId == UserPanelAvatar::kNone) {
        if (selection.botTypeId == UserPanelAvatar::kNone) {
            // Points are tested before room, so a player short of both sees the alert about
            // points. Adding a friend needs at least one point; the bot branches do not ask for
            // any.
            if (!hasPoints) {
                AlertBoxView::showAlertDefault(AlertPreset::GloryNoFriends, handler);
            } else if (roomLeft) {
                gameCommand::GHAddUser::create(selection.userId)->execute(false);
            } else {
                AlertBoxView::showAlertDefault(AlertPreset::GloryNotReady, handler);
            }
        } else if (!center.getBuyedBots().contains(selection.botTypeId)) {
            const go::GloryBotType* bot =
                StaticData::find(StaticData::current().getGloryBotTypes(), selection.botTypeId);
            if (bot && bot->price() > 0) {
                // Kept for alertHandler, which learns the bot from here and the price from the
                // alert's argument.
                selected_ = selection;
                AlertBoxView::showAlertDefault(AlertPreset::GloryPay, handler, kPayTag, bot->price());
            }
        } else if (roomLeft) {
            gameCommand::GHBuyBot::create(selection.botTypeId)->execute(false);
        } else {
            AlertBoxView::showAlertDefault(AlertPreset::GloryNotReady, handler);
        }
    } else if (selection.botTypeId == UserPanelAvatar::kNone && !hasPoints) {
        AlertBoxView::showAlertDefault(AlertPreset::GloryNoFriends, handler);
    } else {
        gameCommand::GHRemovePerson::create(selection.memberId)->execute(false);
    }
}

void GloryView::alertHandler(int tag, engine::Object* sender) {
    if (tag == kPayTag && sender) {
        // Taken out and cleared in one step, so neither outcome below leaves an old selection
        // behind.
        const std::optional<Selection> selection = std::exchange(selected_, std::nullopt);
        // A price equal to the balance is accepted: with 50 diamonds a bot for 50 is bought, while
        // one for 51 raises the shop alert, which returns here under kShopTag.
        if (engine::unbox<int>(sender) > Client::sharedInstance()->getUser().diamonds()) {
            AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds, {this, &GloryView::alertHandler}, kShopTag);
        } else if (selection) {
            gameCommand::GHBuyBot::create(selection->botTypeId)->execute(false);
        }
    } else if (tag == kShopTag) {
        LoadingView::switchState(loadingScreen::RESOURCE_SHOP);
    }
}
