/*
 * Keeps the city's notices in the shared notification centre in step with the state of the game.
 * One pass seeds the standing notices from the quests, the user's purchases, the flag event and
 * the social networks. After that the mail and VK listeners, registered in the constructor, add or
 * withdraw single notices as their events arrive. Both paths end in the same centre, and the VK
 * club invitation takes precedence over the Facebook one wherever the two are decided together.
 */
#include "screens/city/CityNotices.h"

#include "engine/platform/UserDefaults.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/model/tournament/CTFModel.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/Settings.h"
#include "logic/platform/SoundMgr.h"
#include "logic/platform/social/VKConnector.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/city/TutorialStatus.h"

namespace {

// These keys name values that outlive the session, so renaming one loses what was stored under it.
constexpr char kLikedKey[] = "facebook_user_liked";
constexpr char kNextInvitationKey[] = "facebook_like_notification";
constexpr int64_t kDayMs = 86'400'000;
constexpr int kStoreWithoutFacebook = 2;
constexpr int kFirstHallLevelForLike = 3;

// Looked up anew at each use, so nothing here keeps a pointer to the centre.
GameNotificationCenter& centre() {
    return *Client::sharedInstance()->getGameNotificationCenter();
}

void setNotice(NoticeType type, bool stands) {
    if (stands) {
        centre().addNotice(type);
    } else {
        centre().delNotice(type);
    }
}

// The cases are tried in order: a store without Facebook rules the notice out, and a player who is
// not signed in gets it at once, whatever the hall's level or an earlier postponement.
bool isFacebookNoticeDue() {
    const Settings* settings = Settings::sharedInstance();
    if (ApplicationMetrics::getStoreType() == kStoreWithoutFacebook) {
        return false;
    }
    if (!settings->isUserAuthorizedFacebook()) {
        return true;
    }
    const Building* hall = Client::sharedInstance()->getCurCity()->getHall();
    // For a signed-in player all the conditions must hold. A hall of level 2 is too low; at level
    // 3 the notice is due once the stored moment has passed, unless the page was liked or the like
    // is marked as open.
    return !CityNotices::hasLikedFacebookPage() && hall && hall->getLevel() >= kFirstHallLevelForLike &&
           truncatedTo<int64_t>(engine::UserDefaults::instance().getDouble(kNextInvitationKey)) <
               ProcessCenter::now() &&
           !settings->getFacebookLikeOpen();
}

// The two invitations do not stand together: raising the club's also withdraws the Facebook one,
// while withdrawing the club's does not bring the other back.
void updateClubNotice() {
    const VKConnector* vk = VKConnector::getInstance();
    const bool invite = vk->isConnected() && !vk->getIsClubMember();
    setNotice(NT_VK_CLUB, invite);
    if (invite) {
        centre().delNotice(NT_FACEBOOK_LIKE);
    }
}

// Gives nothing for a status that is neither a result nor a fight that did not take place, and the
// letter is then not counted.
std::optional<NoticeType> noticeOfFight(cm::FightStatus status) {
    constexpr int kLastNoFight = cm::NOFIGHT_LOCK_LOCATION_2;
    switch (status) {
    case cm::WINNER:
    case cm::WINNER_CAMP_CAPTURED:
    case cm::WINNER_SPOT_MADE:
    case cm::WINNER_CAMP_RELEASED_FROM_SIEGE:
        return NT_BATTLE_WIN;
    case cm::LOOSER:
        return NT_BATTLE_LOSE;
    default:
        // Relies on the enum's order: each status from NOFIGHT_COOLDOWN to NOFIGHT_LOCK_LOCATION_2
        // counts as no fight, so a value inserted between them joins this group.
        return status >= cm::NOFIGHT_COOLDOWN && status <= kLastNoFight ? std::optional(NT_BATTLE_NOFIGHT)
                                                                        : std::nullopt;
    }
}

std::optional<NoticeType> noticeOf(const mclient::Letter& letter) {
    if (letter.getLetterType() == go::EXPEDITION) {
        return NT_EXPEDITION_LETTERS;
    }
    // A report without a status would read as the first one, a win.
    proto::FightEnd_ntfc_task fight;
    // A partial parse accepts a message that lacks required fields, which is why the status is
    // checked separately.
    if (letter.getLetterType() == go::BATTLE && fight.ParsePartialFromString(letter.getDATA()) && fight.has_status()) {
        return noticeOfFight(fight.status());
    }
    return std::nullopt;
}

}  // namespace

CityNotices::CityNotices(CityView& scene) : scene_(scene) {
    // The post office calls back through this pointer, so the destructor has to take it off again.
    Client::sharedInstance()->getPostOffice()->addDelegate(this);
    VKConnector::getInstance()->addListener(&scene_, {&scene_, [this](int event) { onVKEvent(event); }});
}

CityNotices::~CityNotices() {
    Client::sharedInstance()->getPostOffice()->removeDelegate(this);
}

void CityNotices::seed() {
    Client* client = Client::sharedInstance();
    DailyQuest* dailyQuest = client->getDailyQuest();
    // While a step of the tutorial is playing, the daily quest's notice is withdrawn and nothing
    // below is raised.
    if (TutorialStatus::isStepTutorialPlaying()) {
        dailyQuest->removeNotice();
        return;
    }
    centre().addNotice(NT_CAVES);
    setNotice(NT_EXPEDITIONS_AVAILABLE, dailyQuest->isExpeditionsAvailable());
    // The static data announced the adventures before the city was known; only now does the hall's level tell.
    setNotice(NT_ADVENTURES, StaticData::isTabActive(StaticData::kAdventuresTab));
    for (const NoticeType type : {NT_PORTAL, NT_WALKERS_CLICK, NT_MORWICK_TIME}) {
        centre().addNotice(type);
    }
    dailyQuest->addNotice();
    setNotice(NT_CTF_EVENT, client->getCTFModel()->hasEvent() && !client->getCTFModel()->isEventJoined());

    const go::User& user = client->getUser();
    if (user.newbieboxpurchased() == 0) {
        // The first box is offered until bought, with a moment one day after the account's
        // creation.
        centre().addNewbieBox(user.createtimems() + kDayMs);
    }
    // The big box follows once the first is bought or its day is over. An account 30 hours old
    // that has bought neither passes both conditions: the first call gets creation plus 1 day,
    // this one creation plus 7 days.
    if ((user.newbieboxpurchased() > 0 || user.createtimems() + kDayMs < ProcessCenter::now()) &&
        user.newbiebigboxpurchased() == 0) {
        centre().addNewbieBox(user.createtimems() + 7 * kDayMs);
    }
    if (isFacebookNoticeDue()) {
        centre().addNotice(NT_FACEBOOK_LIKE);
    }
    client->getMyGuild()->addClanChestNotification();
    // Has to come after the Facebook notice is raised, because it withdraws that notice again when
    // the club invitation stands.
    updateClubNotice();
}

void CityNotices::onPostChanged() {
    addUnreadLetterNotices();
    scene_.getHud().updateUserStats();
}

// Works in two passes, first counting by kind and then notifying, so that each kind is announced
// once with its total. Three unread wins and one defeat give a win notice of 3 with one sound, and
// a defeat notice of 1 with one sound.
void CityNotices::addUnreadLetterNotices() {
    Client* client = Client::sharedInstance();
    std::map<NoticeType, int> unread;
    if (client->getPostOffice()->getTotalUnreaded() > 0) {
        for (const auto& [id, letter] : client->getPostOffice()->getLetters()) {
            // Empty entries and letters already read are passed over, as are letters that noticeOf
            // assigns to no kind.
            if (const auto type = !letter || letter->isRead() ? std::nullopt : noticeOf(*letter)) {
                ++unread[*type];
            }
        }
    }
    for (const auto& [type, count] : unread) {
        // Unread expedition letters do not count while expeditions are unavailable; their notice
        // is withdrawn instead.
        if (type == NT_EXPEDITION_LETTERS && !client->getDailyQuest()->isExpeditionsAvailable()) {
            centre().delNotice(type);
            continue;
        }
        centre().addNotice(type, count);
        if (type == NT_BATTLE_WIN || type == NT_BATTLE_LOSE) {
            SoundMgr::sharedInstance()->playEffect(type == NT_BATTLE_WIN ? Sounds::Win : Sounds::Lose);
        }
    }
}

void CityNotices::onVKEvent(int event) {
    const VKConnector* vk = VKConnector::getInstance();
    if (event == VKConnector::CLUB_MEMBERSHIP_CHANGED) {
        // Recomputed from the connector's present state, so joining and leaving the club are
        // handled alike.
        updateClubNotice();
    } else if (event == VKConnector::PLATFORM_MEMBERSHIP_CHANGED && vk->isConnected() &&
               vk->getIsClubPlatformMember()) {
        centre().delNotice(NT_VK_PLATFORM_CLUB);
    }
}

// Beyond removing the notice, this sets the two values that isFacebookNoticeDue reads for a
// signed-in player: the open mark and the next moment, a day from now.
void CityNotices::postponeFacebookNotice() {
    centre().delNotice(NT_FACEBOOK_LIKE);
    Settings::sharedInstance()->setFacebookLikeOpen(true);
    engine::UserDefaults::instance().setDouble(kNextInvitationKey,
                                               static_cast<float>(saturatedSum(ProcessCenter::now(), kDayMs)));
}

bool CityNotices::hasLikedFacebookPage() {
    return engine::UserDefaults::instance().getBool(kLikedKey);
}
