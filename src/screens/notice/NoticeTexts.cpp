#include "screens/notice/NoticeTexts.h"

#include <algorithm>
#include <iterator>

#include "logic/model/Client.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"

namespace {

constexpr int64_t kDayMs = 86'400'000;

struct Description {
    NoticeType type;
    TextId text;
};

constexpr Description kDescriptions[] = {
    {NT_BATTLE_WIN, 41972988},
    {NT_BATTLE_LOSE, 41972961},
    {NT_UNDER_ATTACK, 41972958},
    {NT_X2_OFFER, 41972979},
    {NT_FRIEND_CLICKS, 41973009},
    {NT_CLAN_CHEST, 41973003},
    {NT_CAVES, 41973018},
    {NT_DAILY_QUESTS, 41973024},
    {NT_EXPEDITION_LETTERS, 41972991},
    {NT_EXPEDITIONS_AVAILABLE, 41973021},
    {NT_ADVENTURES, 41973000},
    {NT_PORTAL, 41973027},
    {NT_WALKERS_CLICK, 41973030},
    {NT_CAMP_CAPTURED, 0},
    {NT_CAMP_BESIEGED, 0},
    {NT_BATTLE_NOFIGHT, 41972994},
    {NT_MORWICK_TIME, 41972997},
    {NT_MORWICK_WIN, 41999046},
    {NT_CLAN_GIFT, 41973006},
    {NT_CTF_EVENT, 41972964},
    {NT_VK_CLUB, 42094815},
    {NT_VK_PLATFORM_CLUB, 43583097},
};

std::string textOf(TextId id) {
    return id ? locString(id) : std::string{};
}

const Description* descriptionOf(NoticeType type) {
    const auto* found = std::find_if(std::begin(kDescriptions), std::end(kDescriptions),
                                     [&](auto& entry) { return entry.type == type; });
    return found == std::end(kDescriptions) ? nullptr : found;
}

/// The small pack while it is on offer on the first day, or once the big one has been bought.
bool smallNewbiePack(int64_t now) {
    const go::User& user = Client::sharedInstance()->getUser();
    return (user.newbieboxpurchased() <= 0 && user.createtimems() + kDayMs >= now) || user.newbiebigboxpurchased() != 0;
}

}  // namespace

bool hasNoticeRow(NoticeType type) {
    return type == NT_NEWBIE_OFFER || type == NT_FACEBOOK_LIKE || descriptionOf(type) != nullptr;
}

NoticeTexts noticeTexts(NoticeType type, int64_t now) {
    if (type == NT_NEWBIE_OFFER) {
        const bool small = smallNewbiePack(now);
        return {textOf(small ? 40175110 : 40512363), textOf(small ? 41972973 : 41972976)};
    }
    if (type == NT_FACEBOOK_LIKE) {
        const bool signedIn = Settings::sharedInstance()->isUserAuthorizedFacebook();
        // The invitation texts of the social bridge carry the same ids in the static data; this notice asks to
        // follow the game's page, so it has texts of its own.
        return {textOf(signedIn ? 41972943 : 44190002), textOf(signedIn ? 44190003 : 41973012)};
    }
    const Description* description = descriptionOf(type);
    return description ? NoticeTexts{GameNotificationCenter::getTitleByType(type), textOf(description->text)}
                       : NoticeTexts{};
}
