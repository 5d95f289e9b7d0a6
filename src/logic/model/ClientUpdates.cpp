/*
 * Takes what the server sends into the client's state, then tells the listeners and notices that
 * depend on it. Confirmed records go through setUpdate and setRealUser, predicted ones through
 * setUser and updateUserIncremental; the two user setters share the field merge and takeUserLists.
 * State is written before it is announced, because the announcing methods and the raid checks read
 * it back from the members. Attacks and found targets have their own lists here, outside both
 * copies.
 */
#include <algorithm>
#include <set>

#include "map_command.pb.h"

#include "engine/base/Log.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/ads/AdModel.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/informer/UserChangeInformer.h"
#include "logic/model/lookup/NickList.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/offer/SpecialOfferCenter.h"
#include "logic/model/quest/TaskCenter.h"
#include "logic/platform/notifications/LocalNotifications.h"
#include "logic/ports/Walkers.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"

namespace {

using go::User;
using google::protobuf::RepeatedPtrField;

// Only additions with this spec enter the level-up list in setUpdateObjects; removals go by id
// alone.
constexpr int64_t kHallTypeId = 1702;
constexpr int kEventsTab = 2;
constexpr TextId kUnderAttackText{40109809};     // "Under attack!"
constexpr TextId kRaiderOnItsWayText{44199301};  // "Under attack! %s is marching on your city."
constexpr engine::Color kUnderAttackColor{255, 80, 60};

// A field that the record leaves out keeps its old value, while one that is present with zero
// overwrites it.
#define COPY_IF_PRESENT(field) \
    if (from.has_##field())    \
    to.set_##field(from.field())

/// The fields that both copies take over as they come.
void mergePlainFields(User& to, const User& from) {
    COPY_IF_PRESENT(diamonds);
    COPY_IF_PRESENT(freediamonds);
    COPY_IF_PRESENT(payer);
    COPY_IF_PRESENT(nextrankreceived);
    COPY_IF_PRESENT(createtimems);
    COPY_IF_PRESENT(changenickcount);
    COPY_IF_PRESENT(spirits);
    COPY_IF_PRESENT(rank);
    COPY_IF_PRESENT(strength);
    COPY_IF_PRESENT(nickname);
    COPY_IF_PRESENT(dragonbloodsentat);
    COPY_IF_PRESENT(newbiebigboxpurchased);
    COPY_IF_PRESENT(gamedays);
    COPY_IF_PRESENT(status);
    COPY_IF_PRESENT(level);
    // A message field has no plain setter, so it is assigned. That replaces the old content whole,
    // where a protobuf merge would append to its lists.
    if (from.has_sud_()) {
        *to.mutable_sud_() = from.sud_();
    }
}

void mergeReal(User& to, const User& from) {
    mergePlainFields(to, from);
    COPY_IF_PRESENT(id);
}

// Unlike mergeReal, takes the id only when it is not zero, so a record with a zero id cannot wipe
// the known one.
void mergePredicted(User& to, const User& from) {
    mergePlainFields(to, from);
    COPY_IF_PRESENT(lastlogintimems);
    COPY_IF_PRESENT(lastdiamndsbuytimems);
    COPY_IF_PRESENT(newbieboxpurchased);
    if (from.id() != 0) {
        to.set_id(from.id());
    }
}

#undef COPY_IF_PRESENT

}  // namespace

void Client::initCountry(const go::Country& country) {
    realCountry_->updateCountry(country, true);
    LocalNotifications::addCaveResetAuto();
    fakeCountry_->updateCountry(country, true);
}

// Forgets the tabs that are not in the list, whereas a search reply updates only the tabs it
// carries.
void Client::setTabData(const RepeatedPtrField<go::Thief3TabData>& tabs) {
    tabData_.clear();
    for (const go::Thief3TabData& tab : tabs) {
        tabData_[static_cast<int>(tab.id())] = tab;
    }
}

void Client::setRealUser(const User& user) {
    // Compared before the merge overwrites the old amount. With 50 held, 80 is a gain, and a
    // record without diamonds reads as 0 and is none. The first record counts as a gain too if it
    // brings more than 0.
    const bool gainsDiamonds = user.diamonds() > realUser_.diamonds();
    mergeReal(realUser_, user);
    if (gainsDiamonds && !StaticData::getFirstDonateItem()) {
        gameNotificationCenter_->delNotice(NT_X2_OFFER);
    }

    if (user.has_portaldata()) {
        *realUser_.mutable_portaldata() = user.portaldata();
        // The fraction is dropped: 90,500 becomes 90.
        LocalNotifications::addPortalClick(static_cast<int>(staticData_->getTimeToNextClickPortal() / 1000));
    }

    // Reads the merged copy, so the notice also goes when the purchase came with an earlier
    // record.
    if (realUser_.newbiebigboxpurchased() > 0) {
        gameNotificationCenter_->delNotice(NT_NEWBIE_OFFER);
    }

    // The status is kept with the credentials as well, and is written out at once unless there is
    // no login yet.
    if (user.has_status()) {
        status_ = user.status();
        saveUserInfo(true);
    }
    takeUserLists(user);

    // Taken from the merged copy, since a partial record may lack the id.
    adModel_->setUserId(std::to_string(realUser_.id()));
}

void Client::setUser(const User& user) {
    // Also compared before the merge. A present amount of 0 is announced even when 0 is held, so
    // listeners hear of an empty balance too; 50 after 50 is not announced.
    const bool diamondsChanged =
        user.has_diamonds() && (user.diamonds() != fakeUser_.diamonds() || fakeUser_.diamonds() == 0);
    mergePredicted(fakeUser_, user);

    // The portal's state lives in the confirmed copy only.
    if (user.has_portaldata()) {
        *realUser_.mutable_portaldata() = user.portaldata();
    }
    if (diamondsChanged) {
        announceDiamonds();
    }
    takeUserLists(user);
}

// An empty list looks the same as one that was not sent, so it changes nothing. A list with
// entries replaces the old one as a whole.
void Client::takeUserLists(const User& user) {
    if (!user.updates().empty()) {
        updateObjects_.assign(user.updates().begin(), user.updates().end());
    }

    if (user.has_taskdata()) {
        taskCenter_->init(user.taskdata());
    }

    if (!user.buyedboxesids().empty()) {
        specialOfferCenter_->clearBuyedBoxedIds();
        for (const int64_t id : user.buyedboxesids()) {
            specialOfferCenter_->addBuyedBoxedIds(id);
        }
    }
}

// The difference may be negative: 30 held and -10 received give 20. The confirmed copy stays as it
// is.
void Client::updateUserIncremental(const User& difference) {
    if (difference.has_diamonds() && difference.diamonds() != 0) {
        fakeUser_.set_diamonds(fakeUser_.diamonds() + difference.diamonds());
        announceDiamonds();
    }
}

void Client::announceDiamonds() {
    getCurCity()->getInformer()->onResAmountChange(cm::DIAMOND, fakeUser_.diamonds());
}

void Client::setUpdate(const proto::Update& update) {
    // Comes before the user record, whose own list of updates, if it has any, then replaces the
    // result.
    setUpdateObjects(update.updateobjects());
    if (update.has_user()) {
        setRealUser(update.user());
    }

    // Listeners run before the confirmed country takes the delta, so one that reads that country
    // here sees its former state.
    if (update.has_user() || !update.updateobjects().empty()) {
        getCurCity()->getInformer()->onCurrentUserUpdate();
    }
    realCountry_->update(update);

    // Called for an update without task data too, with an empty message.
    taskCenter_->update(update.taskdata());

    if (update.country().has_dailycaves()) {
        LocalNotifications::addCaveResetAuto();
    }
}

void Client::setServerTime(const proto::Update& update) {
    if (update.has_servertimems()) {
        processCenter_->setServerTime(update.servertimems());
    }
}

void Client::refreshAttackerFightCounter(int counter) {
    realUser_.set_level(counter);
    fakeUser_.set_level(counter);
}

// Applies the changes in the order sent: adding an id and then removing it leaves nothing, the
// reverse leaves it stored. A second addition of a stored id is ignored and the first version
// stays.
void Client::setUpdateObjects(const RepeatedPtrField<go::UpdateUpdateObject>& updates) {
    for (const auto& update : updates) {
        const go::UpdateObject& object = update.object();
        const auto isSame = [&](const go::UpdateObject& stored) { return stored.id() == object.id(); };
        switch (update.type()) {
        case cm::ADD:
            if (object.spec() == kHallTypeId && std::ranges::none_of(updateObjects_, isSame)) {
                updateObjects_.push_back(object);
            }
            break;
        case cm::REMOVE:
            std::erase_if(updateObjects_, isSame);
            break;
        default:
            engine::trace("[Client] setUpdateObjects not supported change action");
            break;
        }
    }
}

void Client::userKeySet(const go::KeyValue& value) {
    userKeys_[value.key()] = value;

    if (value.key() == go::REAL_BOT_BUY) {
        Walkers::get().setRealBotEnd(value.timest());
    }

    if (value.key() == go::GUILD_CHEST) {
        myGuild_->setClanChestComplete(true);
    }
}

void Client::addAttackNotify(const mclient::AttackNotification& attack) {
    engine::trace("[note] Add notification %lld", static_cast<long long>(attack.userId));
    engine::trace("[note] at %lld", static_cast<long long>(processCenter_->getServerTime()));
    // A repeated warning of the same fight replaces the first. It must be stored before the name
    // is asked for, because tellAttackOnItsWay looks the raid up here and may run at once.
    attacks_[attack.fightId] = attack;
    announceAttacks();
    // Whatever the player has open, a raid on its way is told over it, with who comes; the list answers at once for
    // a raider that it knows. The server warns again at every login, and that warning is told too, unless the
    // banner of the first still stands.
    const auto banner = raidWarnings_.find(attack.userId);
    // An entry can outlast its banner, so the message center is asked whether it still holds it.
    const bool told = banner != raidWarnings_.end() && popupMessageCenter_->holds(banner->second);
    if (!told && attack.fightTime > processCenter_->getServerTime()) {
        nickList_->getNick(attack.userId, this, &Client::tellAttackOnItsWay);
    }
}

void Client::tellAttackOnItsWay(const go::UserInfo& raider) {
    // Checked again because the name may come late: the raid may have landed or been removed, or
    // an earlier answer for the same raider may have put up the banner.
    if (const auto banner = raidWarnings_.find(raider.id());
        !raidOnItsWay(raider.id()) || (banner != raidWarnings_.end() && popupMessageCenter_->holds(banner->second))) {
        return;
    }
    const std::string words =
        raider.nick().empty() ? locString(kUnderAttackText) : formatText(locString(kRaiderOnItsWayText), raider.nick());
    const int banner = popupMessageCenter_->showPopupString(words, kUnderAttackColor);
    // A warning that a login brings comes while the city is still loading, and a live one may find the player looking
    // away: it stands until he has touched the screen, as the news of a raid's end does.
    popupMessageCenter_->holdUntilTouched(banner);
    raidWarnings_[raider.id()] = banner;
}

bool Client::raidOnItsWay(int64_t raider) const {
    const int64_t now = processCenter_->getServerTime();
    // Fights are keyed by their own id, so finding a raider takes a scan. A fight whose time
    // equals the server's counts as landed.
    return std::ranges::any_of(
        attacks_, [&](const auto& entry) { return entry.second.userId == raider && entry.second.fightTime > now; });
}

void Client::carryRaidWarningsOver() {
    // Mends the warning lost on the way home: the touch on the button that leaves the map let it age, and it went in
    // the city, the raid still on its way, before the player had read it there.
    for (const auto& [raider, banner] : raidWarnings_) {
        if (raidOnItsWay(raider) && popupMessageCenter_->holds(banner)) {
            popupMessageCenter_->holdUntilTouched(banner);
        }
    }
}

void Client::removeAttackNotify(int64_t fightId) {
    const auto ended = attacks_.find(fightId);
    if (ended != attacks_.end()) {
        // Copied first, since erasing invalidates the iterator. The ended fight must be gone
        // before raidOnItsWay looks, or it could still count as coming. If a raider has fights 11
        // and 12 ahead, removing 11 keeps the shared banner and removing 12 withdraws it.
        const int64_t raider = ended->second.userId;
        attacks_.erase(ended);
        // A warning still on the screen when its raid has ended would tell of a march that is over.
        const bool stillComing = raidOnItsWay(raider);
        if (const auto banner = raidWarnings_.find(raider); banner != raidWarnings_.end() && !stillComing) {
            popupMessageCenter_->withdrawMessage(banner->second);
            raidWarnings_.erase(banner);
        }
    }
    // Announced for an unknown fight id as well.
    announceAttacks();
}

void Client::announceAttacks() {
    userChangeInformer_->onAttackNotificationChange();
    gameNotificationCenter_->updateUnderAttack();
}

void Client::setCurrentNextTarget(const proto::Thief3Next_out* reply) {
    // Only the targets go; the tab data and the first-search flag stay.
    if (!reply) {
        currentTargets_.clear();
        return;
    }
    if (reply->code() != cm::OK) {
        return;
    }
    setCurrentNextTarget(reply->targets());
    for (const go::Thief3TabData& tab : reply->tabs()) {
        tabData_[static_cast<int>(tab.id())] = tab;
    }
    // Looks at the tabs that were asked for, not at the finds, so an events search without a
    // result counts as well.
    const auto& searched = reply->indata().tabs();
    if (std::find(searched.begin(), searched.end(), kEventsTab) != searched.end()) {
        eventsFirstSearching_ = false;
    }
}

// A target already held under the same index keeps what the client stored beside it, and only the
// server's part is renewed. An empty list covers no tab and so keeps everything held.
void Client::setCurrentNextTarget(const RepeatedPtrField<go::NextTarget>& targets) {
    std::vector<ThiefNextTarget> merged;
    std::set<int> coveredTabs;
    for (const go::NextTarget& target : targets) {
        const auto known = std::ranges::find_if(
            currentTargets_, [&](const ThiefNextTarget& old) { return old.target.index() == target.index(); });
        // Copied, not moved, because the loop below still reads the tab of the old entry.
        merged.push_back(known == currentTargets_.end() ? ThiefNextTarget{} : *known);
        merged.back().target = target;
        coveredTabs.insert(target.tab());
    }
    // With targets held in tabs 1 and 2 and new ones for tab 1 only, those of tab 2 are put behind
    // the new ones.
    for (ThiefNextTarget& old : currentTargets_) {
        if (!coveredTabs.contains(old.target.tab())) {
            merged.push_back(std::move(old));
        }
    }
    currentTargets_ = std::move(merged);
}
