#include "sandbox/features/DailyQuests.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "map_command.pb.h"
#include "quest_command.pb.h"
#include "server_command.pb.h"

#include "sandbox/Handlers.h"
#include "sandbox/features/Finder.h"
#include "sandbox/features/Map.h"
#include "sandbox/features/People.h"
#include "sandbox/features/Troops.h"

namespace sandbox {
namespace {

constexpr int kEventsTab = 2;
constexpr int kExpeditionsTab = 3;
constexpr int kAdventuresTab = 4;
constexpr int kDailyTabs[] = {kEventsTab, kExpeditionsTab, kAdventuresTab};
constexpr int kAdventureQuality = 4;
constexpr std::int64_t kMsPerMinute = 60'000;
/// A day when the world gives the events tab no refresh time.
constexpr std::int64_t kFullDayMs = 24 * 60 * kMsPerMinute;

/// The day that is under way: when it ends, and how many daily quests the player has done in it.
go::UserQuestObject& today(Realm& realm) {
    return realm.record<go::UserQuestObject>("dailyQuests");
}

/// What the player last heard of the day's objects.
go::UserQuestObject& told(Realm& realm) {
    return realm.record<go::UserQuestObject>("dailyQuestsTold");
}

std::int64_t dayLengthMs(Realm& realm) {
    for (const go::Thief3TabSettings& settings : realm.world().data.thief3tabsettings()) {
        if (settings.id() == kEventsTab && settings.refreshtimeminutes() > 0) {
            return settings.refreshtimeminutes() * kMsPerMinute;
        }
    }
    return kFullDayMs;
}

/// A new day brings a full set of objects to each of the finder's daily tabs.
void keepDay(Realm& realm) {
    go::UserQuestObject& day = today(realm);
    if (day.has_regeneratat() && realm.nowMs() < day.regeneratat()) {
        return;
    }
    day.set_id(realm.user().id());
    day.set_regeneratat(dayStartMs(realm) + dayLengthMs(realm));
    day.set_daylysize(0);
    for (const int tab : kDailyTabs) {
        renewFinderTab(realm, tab);
    }
}

/// The day's objects that are left, as the player is told of them, made in `object`.
void fillDailyQuestObject(Realm& realm, go::UserQuestObject& object) {
    object = today(realm);
    int events = 0;
    for (const go::NextTarget& offer : finderOffers(realm)) {
        if (!isDailyTab(offer.tab()) || !offer.has_towertypeid()) {
            continue;
        }
        // The object as its jar shows it.
        cm::Location& place = *object.add_locs();
        place.set_id(cellId(offer.x(), offer.y()));
        place.set_targettype(cm::TT_EXT);
        place.set_citytypeid(offer.towertypeid());
        place.set_zonex(offer.x() / kJarCells);
        place.set_zoney(offer.y() / kJarCells);
        place.set_inzonex(offer.x() % kJarCells);
        place.set_inzoney(offer.y() % kJarCells);
        place.set_xpx(place.inzonex() * kCellPixels + kCellPixels / 2);
        place.set_ypx(place.inzoney() * kCellPixels + kCellPixels / 2);
        events += offer.tab() == kEventsTab ? 1 : 0;
    }
    object.set_avaliablequestscount(events);
}

/// The login, the map's jars and the finder's answers bring the day's objects.
void bringObjects(Realm& realm, Message& reply) {
    go::UserQuestObject* into = nullptr;
    if (auto* login = dynamic_cast<proto::Login_out*>(&reply); login && login->code() == cm::OK) {
        into = login->mutable_userquestobject();
    } else if (auto* jar = dynamic_cast<proto::GetJarData_out*>(&reply); jar && jar->code() == cm::OK) {
        into = jar->mutable_userquestobject();
    } else if (auto* next = dynamic_cast<proto::Thief3Next_out*>(&reply); next && next->code() == cm::OK) {
        into = next->mutable_user_quest_object();
    }
    if (into) {
        *into = dailyQuestObject(realm);
        told(realm) = *into;
    }
}

/// Whatever changed them, a won fight, an explored spot, a search or a new day, the player hears of the objects left.
/// It looks after every request and tick, so it keeps what it made the last time, whose parts are used again.
class TellChanges {
public:
    void operator()(Realm& realm, const Message*) {
        if (!realm.hasRecord("dailyQuestsTold")) {
            return;
        }
        Kept& kept = *kept_;
        fillDailyQuestObject(realm, kept.now);
        kept.now.SerializeToString(&kept.nowBytes);
        told(realm).SerializeToString(&kept.toldBytes);
        if (kept.nowBytes == kept.toldBytes) {
            return;
        }
        proto::UpdateQuestLocationsInfo_ntfc_task task;
        *task.mutable_questlocation() = kept.now;
        realm.push(proto::UpdateQuestLocationsInfo_ntfc, task);
        told(realm) = kept.now;
    }

private:
    struct Kept {
        go::UserQuestObject now;
        std::string nowBytes;
        std::string toldBytes;
    };
    /// Shared by the copies that the handlers keep.
    std::shared_ptr<Kept> kept_ = std::make_shared<Kept>();
};

}  // namespace

bool isDailyTab(int tab) {
    return std::find(std::begin(kDailyTabs), std::end(kDailyTabs), tab) != std::end(kDailyTabs);
}

bool isAdventureCamp(const go::TowerType& type) {
    return type.has_quality() && type.quality() >= kAdventureQuality;
}

std::int64_t dayStartMs(Realm& realm) {
    const std::int64_t length = dayLengthMs(realm);
    return realm.nowMs() - realm.nowMs() % length;
}

int dailyObjectsOf(Realm& realm, int tab) {
    pb::statvalue::StatName stat{};
    switch (tab) {
    case kEventsTab:
        stat = pb::statvalue::QUESTS_PER_DAY;
        break;
    case kExpeditionsTab:
        stat = pb::statvalue::QUESTS_PER_DAY_EXP;
        break;
    case kAdventuresTab:
        stat = pb::statvalue::QUESTS_PER_DAY4PLUS;
        break;
    default:
        return 0;
    }
    return static_cast<int>(std::max<std::int64_t>(0, hallStatOf(realm, stat)));
}

go::UserQuestObject dailyQuestObject(Realm& realm) {
    go::UserQuestObject object;
    fillDailyQuestObject(realm, object);
    return object;
}

void completeDailyObject(Realm& realm, int x, int y, std::int64_t campTypeId) {
    // The camp leaves the map even when the day turned while the army was on its way: it is yesterday's, and won.
    auto& places = *marks(realm).mutable_locations();
    const auto won = std::stable_partition(places.begin(), places.end(), [&](const cm::Location& place) {
        return place.citytypeid() != campTypeId || place.zonex() * kJarCells + place.inzonex() != x ||
               place.zoney() * kJarCells + place.inzoney() != y;
    });
    const std::vector<cm::Location> taken(won, places.end());
    places.erase(won, places.end());
    const auto& offers = finderOffers(realm);
    const auto done = std::find_if(offers.begin(), offers.end(), [&](const go::NextTarget& offer) {
        return isDailyTab(offer.tab()) && offer.x() == x && offer.y() == y && offer.towertypeid() == campTypeId;
    });
    if (done == offers.end()) {
        return;
    }
    // A map that looks on it stops drawing it: it offered Attack up to a refused Send. A daily event's camp is no
    // finder's object, and is told gone once the last army sent there has fought.
    for (const cm::Location& place : taken) {
        tellPlaceGone(realm, place);
    }
    const int tab = done->tab();
    if (tab == kEventsTab) {
        today(realm).set_daylysize(today(realm).daylysize() + 1);
    }
    forgetFinderTarget(realm, tab, x, y);
}

void addDailyQuests(Handlers& handlers) {
    handlers.onTick(keepDay);
    handlers.onAnswered(bringObjects);
    handlers.onSettled(TellChanges());
}

}  // namespace sandbox
