/*
 * Holds the standing notices in a map by id and tells listeners when one is added, changed or
 * removed. The table of kinds gives each type its order, group, icon and title, and decides which
 * of the add methods may create it. Between start and stop, a half-second tick refreshes the cave
 * count, lights up notices whose moment has just passed, recounts attacks and drops offers that
 * have ended. Listeners are called in the middle of this work and may change the map, so the code
 * copies ids and notices before it calls them and looks them up again afterwards.
 */
#include "logic/model/notice/GameNotificationCenter.h"

#include "engine/base/Scheduler.h"
#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/tournament/CTFModel.h"
#include "logic/ports/Walkers.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"

namespace {

constexpr float kUpdateSeconds = 0.5f;
/// A notice lights up if its moment passed within the last five updates.
constexpr float kLightUpMsPerSecond = 5000;

constexpr int kDailyQuestsTab = 2;
constexpr int kExpeditionsTab = 3;

/// Which operation adds the notices of a type.
enum class Adder { Own, Plain, Counted };

// The defaults serve a type that the table lacks: as Adder::Own it is refused by both addNotice
// methods, and group 0 has no look.
struct Kind {
    NoticeType type{};
    Adder adder = Adder::Own;
    int sorter = 0;
    int group = 0;
    const char* icon = "";
    TextId title{};
};

constexpr Kind kKinds[] = {
    {NT_BATTLE_WIN, Adder::Counted, 40, 2, "icon_context_win.png", 40109803},
    {NT_BATTLE_LOSE, Adder::Counted, 15, 1, "icon_context_defeat.png", 40109806},
    {NT_NEWBIE_OFFER, Adder::Own, 0, 0, "icon_context_keyhole.png"},
    {NT_UNDER_ATTACK, Adder::Own, 10, 1, "icon_context_swords.png", 40109809},
    {NT_FACEBOOK_LIKE, Adder::Plain, 60, 2, "icon_context_notice.png"},
    {NT_X2_OFFER, Adder::Own, 25, 1, "icon_context_x2.png", 40344536},
    {NT_FRIEND_CLICKS, Adder::Own, 55, 2, "icon_context_gift.png", 41972937},
    {NT_CLAN_CHEST, Adder::Plain, 50, 2, "icon_context_win.png", 41972931},
    {NT_CAVES, Adder::Plain, 70, 3, "icon_context_swords.png", 40109799},
    {NT_DAILY_QUESTS, Adder::Own, 74, 3, "icon_context_swords.png", 40498270},
    {NT_EXPEDITION_LETTERS, Adder::Counted, 42, 2, "icon_context_issue.png", 40921312},
    {NT_EXPEDITIONS_AVAILABLE, Adder::Plain, 72, 3, "icon_context_swords.png", 41972946},
    {NT_ADVENTURES, Adder::Plain, 45, 2, "icon_context_notice.png", 41972928},
    {NT_PORTAL, Adder::Plain, 77, 3, "icon_context_notice.png", 41972949},
    {NT_WALKERS_CLICK, Adder::Plain, 78, 3, "icon_context_notice.png", 41972952},
    {NT_CAMP_CAPTURED, Adder::Plain, 75, 3, "icon_context_swords.png"},
    {NT_CAMP_BESIEGED, Adder::Plain, 76, 3, "icon_context_swords.png"},
    {NT_BATTLE_NOFIGHT, Adder::Counted, 41, 2, "icon_context_issue.png", 40926818},
    {NT_MORWICK_TIME, Adder::Plain, 43, 2, "icon_context_morwick_3.png", 41972925},
    {NT_MORWICK_WIN, Adder::Plain, 44, 2, "icon_context_morwick_3.png", 41999043},
    {NT_CLAN_GIFT, Adder::Plain, 51, 2, "icon_context_gift.png", 41972934},
    {NT_CTF_EVENT, Adder::Plain, 17, 1, "icon_context_notice.png", 41972921},
    {NT_RANDOM_TASK, Adder::Own, 30, 2, "icon_context_gift.png"},
    {NT_VK_CLUB, Adder::Plain, 61, 2, "icon_context_notice.png", 42094812},
    {NT_VK_PLATFORM_CLUB, Adder::Plain, 61, 2, "icon_context_notice.png", 43583096},
};

struct GroupLook {
    const char* back = "";
    const char* arrow = "";
};

constexpr GroupLook kGroupLooks[] = {
    {"bg_icon_context_red.png", "arrow_attack.png"},
    {"bg_icon_context_green.png", "arrow_completed.png"},
    {"bg_icon_context_grey.png", "arrow_new_grey.png"},
};

Kind kindOf(NoticeType type) {
    const auto found =
        std::find_if(std::begin(kKinds), std::end(kKinds), [&](auto& kind) { return kind.type == type; });
    return found == std::end(kKinds) ? Kind{} : *found;
}

// Groups count from 1 and the array from 0, so group 1 takes the red entry at index 0 and group 3
// the grey one at index 2. Group 0 and numbers past the end give empty names.
GroupLook lookOf(int group) {
    return group >= 1 && group <= std::ssize(kGroupLooks) ? kGroupLooks[group - 1] : GroupLook{};
}

// Each call draws a fresh id, because the notice's initializer counts up generated_id. A copy of a
// notice keeps its id, which is why the methods that change a held notice start from a copy and
// call this only when none is held.
GameNotification makeNotice(NoticeType type, int count = 0, bool isNew = false) {
    const Kind kind = kindOf(type);
    GameNotification notice;
    notice.type = type;
    notice.sorter = kind.sorter;
    notice.group = kind.group;
    notice.count = count;
    notice.setIsNew(isNew);
    return notice;
}

/// The server time at which a notice of the type lights up, or 0.
int64_t momentOf(NoticeType type, int64_t now) {
    Client& client = *Client::sharedInstance();
    switch (type) {
    case NT_NEWBIE_OFFER:
    case NT_UNDER_ATTACK:
    case NT_FRIEND_CLICKS:
        return Walkers::get().refreshat();
    case NT_CAVES:
        return client.getCountry()->getDailyCaves().refreshedat();
    case NT_DAILY_QUESTS:
        // The static data gives a time left, not a moment, so it is added to now. While time is
        // left the moment lies ahead; with 0 left it equals now, which passes the test in update.
        return saturatedSum(now, StaticData::getRemainingTimeToRefreshFor(kDailyQuestsTab));
    case NT_EXPEDITIONS_AVAILABLE:
        return saturatedSum(now, StaticData::getRemainingTimeToRefreshFor(kExpeditionsTab));
    case NT_ADVENTURES:
        return saturatedSum(now, StaticData::getRemainingTimeToRefreshFor(StaticData::kAdventuresTab));
    case NT_PORTAL:
        return StaticData::current().getNextClickPortalTime();
    case NT_WALKERS_CLICK:
        return Walkers::get().getNextClickTime();
    case NT_MORWICK_TIME:
        return client.getMorwickWorldModel()->getNextTime();
    case NT_MORWICK_WIN:
        return client.getMorwickWorldModel()->getNextAvailableEventTime();
    case NT_CTF_EVENT:
        return client.getCTFModel()->getFinishTime();
    default:
        return 0;
    }
}

}  // namespace

std::string GameNotification::getString() const {
    return stringFormat("%p [GameNotification] id=%d actionTime=%lld type=%d sorter=%d group=%d count=%d isNew=%d",
                        static_cast<const void*>(this), id, static_cast<long long>(actionTime), type, sorter, group,
                        count, markedNew);
}

// The visitor may erase the entry it is given, or others, so the id is saved first and the next
// entry is searched by key instead of stepping the iterator. With ids 3, 5 and 8, if the visit to
// 3 removes 5, upper_bound(3) leads on to 8. A notice added meanwhile under a higher id is visited
// in the same pass.
template <class Visit>
void GameNotificationCenter::forEachNotice(Visit visit) {
    for (auto entry = notices_.begin(); entry != notices_.end();) {
        const int id = entry->first;
        visit(entry->second);
        entry = notices_.upper_bound(id);
    }
}

void GameNotificationCenter::start() {
    engine::Scheduler::instance().schedule(this, &GameNotificationCenter::tick, kUpdateSeconds);
}

void GameNotificationCenter::stop() {
    engine::Scheduler::instance().unschedule(this, &GameNotificationCenter::tick);
}

void GameNotificationCenter::update(float seconds) {
    const int64_t now = ProcessCenter::now();
    bool attack = false;
    bool newbieOver = false;
    bool offerOver = false;
    bool cavesUsedUp = false;

    // The loop only raises flags for removals and the attack recount. They act after it, since
    // delNotice would erase a notice to which the visitor still holds a reference.
    forEachNotice([&](GameNotification& notice) {
        const int64_t time = notice.actionTime;
        attack |= notice.type == NT_UNDER_ATTACK && time > 0;
        // An action time of 0 means that no end is set, so such an offer stays.
        newbieOver |= notice.type == NT_NEWBIE_OFFER && time > 0 && time < now;
        offerOver |= notice.type == NT_X2_OFFER && time != 0 && time < now;

        // refreshCaves calls listeners, and one of them may remove this very notice. The id is
        // copied before that call and looked up after it, and only then is the reference used
        // again.
        const int id = notice.id;
        cavesUsedUp |= notice.type == NT_CAVES && !refreshCaves(notice);
        if (!notices_.contains(id) || notice.isNew()) {
            return;
        }
        const int64_t moment = momentOf(notice.type, now);
        // The window grows with the seconds passed in: 0.5 gives 2500 ms, so a moment at 10000
        // lights up the notice when now is 12400, but no longer at 12500. A moment that passed
        // long ago thus lights nothing. Once marked, the notice is skipped above and not announced
        // again while the mark stands.
        if (moment > 0 && now >= moment && static_cast<float>(now - moment) < seconds * kLightUpMsPerSecond) {
            notice.setIsNew(true);
            update(notice);
        }
    });

    // Reached only if the loop met a standing attack notice with a time. The first one comes from
    // a call of updateUnderAttack outside this tick.
    if (attack) {
        updateUnderAttack();
    }
    if (newbieOver) {
        delNotice(NT_NEWBIE_OFFER);
    }
    if (offerOver) {
        delNotice(NT_X2_OFFER);
    }
    if (cavesUsedUp) {
        delNotice(NT_CAVES);
    }
}

// Writes the caves left over the daily maximum, so a maximum of 5 with 2 used reads "3/5".
// Listeners hear of it only when the text differs, which keeps the regular ticks quiet. Without a
// hall, or with all caves used, the text is cleared unannounced, as the caller then removes the
// notice.
bool GameNotificationCenter::refreshCaves(GameNotification& notice) {
    Client& client = *Client::sharedInstance();
    const Building* hall = client.getCurCity()->getHall();
    const int max = hall ? truncatedTo<int>(hall->getStat(pb::statvalue::MAX_DAILY_CAVES)) : 0;
    const int used = client.getCountry()->getDailyCaves().caves();
    if (!hall || max == used) {
        notice.text.clear();
        return false;
    }
    if (const std::string text = stringFormat("%i/%i", max - used, max); text != notice.text) {
        notice.text = text;
        update(notice);
    }
    return true;
}

// Goes through the map in id order, so of several notices of one type, as finished tasks can have,
// the lowest id is found. The pointer leads into the map and holds until that notice is erased.
GameNotification* GameNotificationCenter::getNotification(NoticeType type) {
    for (auto& [id, notice] : notices_) {
        if (notice.type == type) {
            return &notice;
        }
    }
    return nullptr;
}

// insert_or_assign reports whether the id was new, and this picks between onAdd and onUpdate.
// Listeners get the caller's notice, not the held copy, so the reference outlives a removal by a
// listener as long as the caller passes a copy of its own, as the methods here do.
void GameNotificationCenter::addMessage(const GameNotification& notice) {
    const bool added = notices_.insert_or_assign(notice.id, notice).second;
    listeners_.notify(added ? &GameNotificationListener::onAdd : &GameNotificationListener::onUpdate, notice);
}

void GameNotificationCenter::addNotice(NoticeType type) {
    // Checked before the kind, so a repeated call is quiet for any type that is already held.
    if (exists(type)) {
        return;
    }
    if (kindOf(type).adder != Adder::Plain) {
        LOG_ERROR("GameNotificationCenter::addNotice(NoticeType=%d)", type);
        return;
    }
    // Starts without the new mark; the tick sets it when the type's moment comes, if it has one.
    addMessage(makeNotice(type));
}

void GameNotificationCenter::addNotice(NoticeType type, int count) {
    if (GameNotification* notice = getNotification(type)) {
        // exchange stores the new count and returns the old one: 3 after 3 does nothing, while 4
        // after 3 marks and announces the notice. The kind is checked only for creating a notice,
        // not for changing one.
        if (std::exchange(notice->count, count) != count) {
            notice->setIsNew(true);
            update(*notice);
        }
    } else if (kindOf(type).adder == Adder::Counted) {
        addMessage(makeNotice(type, count, true));
    } else {
        LOG_ERROR("GameNotificationCenter::addNotice(NoticeType=%d, count=%d)", type, count);
    }
}

void GameNotificationCenter::addFriendClicks(int clicks, int max) {
    clicks < 1 ? delNotice(NT_FRIEND_CLICKS) : setProgress(NT_FRIEND_CLICKS, clicks, max);
}

// Nothing done yet, or no maximum, removes the notice, so "0/5" is never shown.
void GameNotificationCenter::addDailyAction(int done, int max) {
    done < 1 || max < 1 ? delNotice(NT_DAILY_QUESTS) : setProgress(NT_DAILY_QUESTS, done, max);
}

// A held notice is copied with its id, count and new mark, so addMessage replaces it and reports
// an update. Otherwise the fresh id makes it an addition.
void GameNotificationCenter::setProgress(NoticeType type, int value, int max) {
    const GameNotification* held = getNotification(type);
    GameNotification notice = held ? *held : makeNotice(type, 1);
    notice.text = stringFormat("%d/%d", value, max);
    addMessage(notice);
}

// The task's id replaces the generated one, so each finished task has its own notice and a
// repeated call for it does nothing. The id is cut to int in the same way as in delNotice by id,
// so that both reach the same entry.
void GameNotificationCenter::addTaskComplete(int64_t taskId) {
    if (const int id = static_cast<int>(taskId); !notices_.contains(id)) {
        GameNotification notice = makeNotice(NT_RANDOM_TASK, 1, true);
        notice.id = id;
        addMessage(notice);
    }
}

// The time becomes the end of the offer: the tick removes the notice once now is past it. A new
// call moves the end and keeps the id and the new mark.
void GameNotificationCenter::addFirstDonateNotice(int64_t time) {
    const GameNotification* held = getNotification(NT_X2_OFFER);
    GameNotification notice = held ? *held : makeNotice(NT_X2_OFFER, 1);
    notice.actionTime = time;
    addMessage(notice);
}

void GameNotificationCenter::updateUnderAttack() {
    const int64_t now = ProcessCenter::now();
    int count = 0;
    int64_t earliest = 0;
    for (const auto& [fightId, attack] : Client::sharedInstance()->getAttackNotifications()) {
        if (attack.fightTime > now) {
            // The first attack found sets the value, because a minimum taken against the initial 0
            // would stay 0. With now at 1000 and fights at 900, 1500 and 1200, the count is 2 and
            // the earliest 1200.
            earliest = count++ == 0 ? attack.fightTime : std::min(earliest, attack.fightTime);
        }
    }

    if (earliest <= 0) {
        delNotice(NT_UNDER_ATTACK);
    } else if (GameNotification* held = getNotification(NT_UNDER_ATTACK)) {
        // A changed count alone is stored without an announcement; listeners hear only of a
        // changed time.
        held->count = count;
        // Once the first attack has landed, the notice counts down to the next one.
        if (held->actionTime != earliest) {
            held->actionTime = earliest;
            listeners_.notify(&GameNotificationListener::onUpdate, *held);
        }
    } else {
        GameNotification notice = makeNotice(NT_UNDER_ATTACK, count, true);
        notice.actionTime = earliest;
        addMessage(notice);
    }
}

// Listeners are told before the erasure, so they can still look the notice up by its id. The id is
// copied because a listener may remove the notice itself, and erasing an absent key does nothing.
void GameNotificationCenter::delNotice(NoticeType type) {
    if (const GameNotification* notice = getNotification(type)) {
        const int id = notice->id;
        listeners_.notify(&GameNotificationListener::onDelete, id);
        notices_.erase(id);
    }
}

// Covers all notices of the type, not just the first, and announces only those whose mark really
// changes.
void GameNotificationCenter::setIsNewFor(NoticeType type, bool isNew) {
    forEachNotice([&](GameNotification& notice) {
        if (notice.type == type && notice.isNew() != isNew) {
            notice.setIsNew(isNew);
            update(notice);
        }
    });
}

void GameNotificationCenter::clearNewMarks() {
    // No listener is called here, so the map cannot change and a plain loop will do.
    for (auto& [id, notice] : notices_) {
        notice.setIsNew(false);
    }
}

void GameNotificationCenter::update(GameNotification& notice) {
    // A listener may remove the notice before the next one has heard of it.
    const GameNotification changed = notice;
    listeners_.notify(&GameNotificationListener::onUpdate, changed);
}

// Registered before the replay, so the listener also hears of changes made during it. The replay
// goes to this listener alone, and it may remove notices while it is being told.
void GameNotificationCenter::addListener(GameNotificationListener* listener) {
    listeners_.add(listener);
    forEachNotice([&](const GameNotification& notice) { listener->onAdd(notice); });
}

std::string GameNotificationCenter::getIconByType(NoticeType type) {
    return kindOf(type).icon;
}

std::string GameNotificationCenter::getTitleByType(NoticeType type) {
    const TextId title = kindOf(type).title;
    // Kinds without a title, such as NT_RANDOM_TASK, have text id 0 and skip the lookup.
    return title ? locString(title) : "";
}

std::string GameNotificationCenter::getIconBackByGroup(int group) {
    return lookOf(group).back;
}

std::string GameNotificationCenter::getArrowByGroup(int group) {
    return lookOf(group).arrow;
}
