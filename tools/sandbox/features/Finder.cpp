#include "sandbox/features/Finder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "map_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/DailyQuests.h"
#include "sandbox/features/Expeditions.h"
#include "sandbox/features/Map.h"
#include "sandbox/features/Marches.h"
#include "sandbox/features/People.h"

// The target finder: each tab offers a few targets at a time, and a paid search offers new ones. People are the
// targets of the first tab, the world's camp types those of the others, on cells around the player's city. The tabs of
// events, expeditions and adventures offer the day's objects, which stand on the map; only a new day or a paid search
// brings others.
namespace sandbox {
namespace {

constexpr int kTabs = 6;
constexpr int kPlayersTab = 0;
constexpr int kCampsTab = 1;
constexpr int kExpeditionsTab = 3;
constexpr int kAdventuresTab = 4;
constexpr int kInvasionsTab = 5;
constexpr int kTargetsPerTab = 4;
/// The players' tab also offers a target whose view is priced in diamonds.
constexpr int kPremiumTargetId = 7;
constexpr int kHallId = 0;
constexpr int kCellsPerTarget = 3;
/// How far from the player's city, in cells, the camps tab looks for camps.
constexpr int kCampsRadius = 12;

proto::Thief3Next_out& offers(Realm& realm) {
    return realm.record<proto::Thief3Next_out>("finder");
}

int priceOf(Realm& realm, int tab) {
    for (const go::Thief3TabSettings& settings : realm.world().data.thief3tabsettings()) {
        if (settings.id() == tab) {
            return settings.basegoldpricesearch();
        }
    }
    return 0;
}

void fillTabData(Realm& realm, proto::Thief3Next_out& reply) {
    reply.clear_tabs();
    for (int tab = 0; tab < kTabs; ++tab) {
        go::Thief3TabData& data = *reply.add_tabs();
        data.set_id(tab);
        data.set_freesearchcounter(0);
        // The day's objects were made when the day began, and are made again when it ends.
        data.set_generatedat(isDailyTab(tab) ? dayStartMs(realm) : realm.nowMs());
        data.set_nextgoldprice(priceOf(realm, tab));
    }
}

/// A fresh set of targets for the tab; `round` moves them on, so that a new search finds others.
void generate(Realm& realm, int tab, int round, google::protobuf::RepeatedPtrField<go::NextTarget>& into) {
    const int baseX = realm.city().x();
    const int baseY = realm.city().y();
    const auto add = [&](int id, int slot) -> go::NextTarget& {
        go::NextTarget& target = *into.Add();
        target.set_tab(tab);
        target.set_id(id);
        target.set_index(std::to_string(tab) + "-" + std::to_string(round) + "-" + std::to_string(id));
        target.set_x(baseX + kCellsPerTarget * (slot + 1));
        target.set_y(baseY + kCellsPerTarget * (tab - 2));
        return target;
    };
    if (tab == kPlayersTab) {
        // Nobody is offered as a target to a member of their own clan.
        std::vector<const cm::Location*> strangers;
        for (const cm::Location& person : people(realm).locations()) {
            if (!isClanMate(realm, person.sud_().id())) {
                strangers.push_back(&person);
            }
        }
        const int count = static_cast<int>(strangers.size());
        for (int slot = 0; slot < kTargetsPerTab && count > 0; ++slot) {
            const cm::Location& person = *strangers[(round * kTargetsPerTab + slot) % count];
            const int id = slot == 0 ? kPremiumTargetId : slot;
            go::NextTarget& target = add(id, slot);
            // A person is known by the profile of their city.
            const std::int64_t userId = person.sud_().id() != 0 ? person.sud_().id() : person.userid();
            target.set_userid(userId);
            // The sample names a city by its jar and its place in the jar; its location's id is only filled in
            // when the map is served.
            target.set_x(person.zonex() * kJarCells + person.inzonex());
            target.set_y(person.zoney() * kJarCells + person.inzoney());
            if (auto profile = profileOf(realm, userId)) {
                *target.mutable_sud() = *profile;
            }
            for (const cm::Resource resource : {cm::GOLD, cm::WOOD, cm::ORE}) {
                cm::Account& loot = *target.add_resources();
                loot.set_resource(resource);
                loot.set_count(500 * (slot + 1) + 100 * (userId % 7));
            }
        }
        return;
    }
    // Invasions are of the camp types that name an invader, expeditions of the spots, adventures of the camps of high
    // quality, the camps tab of the rest that can be captured: its rows show what a capture gives. The other tabs of
    // places to visit take those of the rest that stand under a picture of their own and are no clan's fortress: their
    // rows show it.
    const auto fits = [tab](const go::TowerType& type, bool pictured) {
        if (tab == kExpeditionsTab || isExpeditionSpot(type)) {
            return tab == kExpeditionsTab && isExpeditionSpot(type);
        }
        if (tab == kAdventuresTab || isAdventureCamp(type)) {
            return tab == kAdventuresTab && isAdventureCamp(type);
        }
        if ((type.invader_type_id() != 0) != (tab == kInvasionsTab)) {
            return false;
        }
        if (tab == kCampsTab && !type.canbecaptured()) {
            return false;
        }
        return !pictured || (!type.baseresourcename().empty() && type.morwicktypeid() == 0);
    };
    if (tab == kCampsTab) {
        // The camps to capture are those that stand on the land about the city, so that a view of one shows it; a new
        // search moves on to others.
        std::vector<cm::Location> camps;
        for (const cm::Location& place : placesNear(realm, baseX, baseY, kCampsRadius)) {
            const go::TowerType* type = findById(realm.world().data.towertype(), place.citytypeid());
            if (place.targettype() == cm::TT_EXT && place.userid() == 0 && type && fits(*type, false)) {
                camps.push_back(place);
            }
        }
        for (size_t slot = 0; slot < camps.size() && slot < kTargetsPerTab; ++slot) {
            const cm::Location& camp = camps[(round * kTargetsPerTab + slot) % camps.size()];
            go::NextTarget& target = add(static_cast<int>(slot) + 1, static_cast<int>(slot));
            target.set_towertypeid(camp.citytypeid());
            target.set_x(camp.zonex() * kJarCells + camp.inzonex());
            target.set_y(camp.zoney() * kJarCells + camp.inzoney());
        }
        return;
    }
    const bool visit = tab != kCampsTab && tab != kInvasionsTab && tab != kExpeditionsTab;
    std::vector<const go::TowerType*> types;
    for (const bool pictured : {visit, false}) {
        for (const go::TowerType& type : realm.world().data.towertype()) {
            if (fits(type, pictured)) {
                types.push_back(&type);
            }
        }
        if (!types.empty()) {
            break;
        }
    }
    const int count = isDailyTab(tab) ? dailyObjectsOf(realm, tab) : kTargetsPerTab;
    for (int slot = 0; slot < count && !types.empty(); ++slot) {
        const go::TowerType& type = *types[(round + slot + tab) % types.size()];
        go::NextTarget& target = add(slot + 1, slot);
        target.set_towertypeid(type.id());
        if (isDailyTab(tab)) {
            // The day's object stands on the map where the finder says, so that an army can be sent there.
            const auto cell = placeMark(realm, type, target.x(), target.y());
            if (!cell) {
                into.RemoveLast();
                continue;
            }
            target.set_x(cell->first);
            target.set_y(cell->second);
        }
        if (tab == kInvasionsTab) {
            pb::invaders::InvaderInstance& invader = *target.mutable_invader();
            invader.set_id(slot + 1);
            invader.set_type_id(type.invader_type_id());
            invader.set_level(slot + 1);
            invader.set_next_level_timestamp(realm.nowMs() + 3'600'000);
            invader.set_hitpoints(450 * (slot + 1));
        }
    }
}

/// The tab's camps leave the map, but for those that an army is on its way to; gives those that the map showed.
std::vector<cm::Location> unmarkUnboundOffers(Realm& realm, int tab) {
    const auto& marches = realm.city().attackarmies();
    std::vector<cm::Location> shown;
    for (const go::NextTarget& offer : offers(realm).targets()) {
        const bool bound = std::any_of(marches.begin(), marches.end(), [&](const pb::army::Army& army) {
            return isMarchingThere(army) && army.targetdata().wx() == offer.x() && army.targetdata().wy() == offer.y();
        });
        if (offer.tab() != tab || bound) {
            continue;
        }
        for (cm::Location& place : unmarkPlaces(realm, [&](const cm::Location& place) {
                 return place.citytypeid() == offer.towertypeid() &&
                        place.zonex() * kJarCells + place.inzonex() == offer.x() &&
                        place.zoney() * kJarCells + place.inzoney() == offer.y();
             })) {
            shown.push_back(std::move(place));
        }
    }
    return shown;
}

void replaceTab(Realm& realm, int tab, bool fresh) {
    auto& kept = *offers(realm).mutable_targets();
    const bool had = std::any_of(kept.begin(), kept.end(), [tab](const go::NextTarget& t) { return t.tab() == tab; });
    // Offers kept from before the player joined a clan make way for new ones once they name a clan mate.
    const bool stale = std::any_of(kept.begin(), kept.end(), [&](const go::NextTarget& t) {
        return t.tab() == tab && t.userid() != 0 && isClanMate(realm, t.userid());
    });
    // The day's objects that the player has done leave the tab empty until the day turns.
    if ((had || isDailyTab(tab)) && !fresh && !stale) {
        return;
    }
    const int round = static_cast<int>(realm.nowMs() / 1000 % 97);
    std::vector<cm::Location> left;
    if (tab == kExpeditionsTab) {
        left = clearExpeditionSpots(realm);
    } else if (isDailyTab(tab)) {
        left = unmarkUnboundOffers(realm, tab);
    }
    kept.erase(std::remove_if(kept.begin(), kept.end(), [tab](const go::NextTarget& t) { return t.tab() == tab; }),
               kept.end());
    const int before = kept.size();
    generate(realm, tab, round, kept);
    // A map that looks on the old set's cells or the new one's sees what stands there now: a new camp may take an old
    // one's cell.
    for (int i = before; i < kept.size() && isDailyTab(tab); ++i) {
        if (std::optional<cm::Location> placed = locationAt(realm, kept.Get(i).x(), kept.Get(i).y())) {
            left.push_back(std::move(*placed));
        }
    }
    tellWhatStands(realm, std::move(left));
}

void answerTabs(Realm& realm, const google::protobuf::RepeatedField<int>& tabs,
                google::protobuf::RepeatedPtrField<go::NextTarget>& into) {
    for (const go::NextTarget& target : offers(realm).targets()) {
        if (std::find(tabs.begin(), tabs.end(), target.tab()) != tabs.end()) {
            // A row tells how long the march there takes from where the city stands now.
            go::NextTarget& offered = *into.Add();
            offered = target;
            offered.set_distance(static_cast<int>(marchSeconds(realm, target.x(), target.y())));
        }
    }
}

void next(Realm& realm, const proto::Thief3Next_in& request, proto::Thief3Next_out& reply) {
    const bool paid = request.has_gold() || request.has_diamonds();
    if (paid && request.tabs_size() != 1) {
        throw Refusal{cm::FORBIDEN};
    }
    for (const int tab : request.tabs()) {
        if (tab < 0 || tab >= kTabs) {
            throw Refusal{cm::FORBIDEN};
        }
    }
    if (request.has_gold()) {
        if (request.gold() != priceOf(realm, request.tabs(0))) {
            throw Refusal{cm::FORBIDEN};
        }
        pay(realm, {{cm::GOLD, request.gold()}}, *reply.mutable_update());
    } else if (request.has_diamonds()) {
        if (request.diamonds() < 1) {
            throw Refusal{cm::FORBIDEN};
        }
        pay(realm, {{cm::DIAMOND, request.diamonds()}}, *reply.mutable_update());
    }
    for (const int tab : request.tabs()) {
        replaceTab(realm, tab, paid);
    }
    google::protobuf::RepeatedField<int> answered = request.tabs();
    // A free request fills the lists again, after a sign-in among others, and none asks for the people, whom only a
    // paid search finds: they come along, so that those found outlast a restart of the game.
    if (!paid && std::find(answered.begin(), answered.end(), kPlayersTab) == answered.end()) {
        answered.Add(kPlayersTab);
    }
    answerTabs(realm, answered, *reply.mutable_targets());
    fillTabData(realm, reply);
}

void refresh(Realm& realm, const proto::Thief3Refresh_in& request, proto::Thief3Refresh_out& reply) {
    const int price = realm.world().data.globalconstants(0).thief3dailygeneratepricedmnd();
    pay(realm, {{cm::DIAMOND, price}}, *reply.mutable_update());
    for (const int tab : request.tabs()) {
        if (tab < 0 || tab >= kTabs) {
            throw Refusal{cm::FORBIDEN};
        }
        replaceTab(realm, tab, true);
    }
    answerTabs(realm, request.tabs(), *reply.mutable_targets());
}

void buy(Realm& realm, const proto::Thief3Buy_in& request, proto::Thief3Buy_out& reply) {
    const auto& kept = offers(realm).targets();
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const go::NextTarget& target) {
        return target.tab() == request.tabid() && target.id() == request.id();
    });
    if (found == kept.end()) {
        throw Refusal{cm::NOTFIND};
    }
    if (found->userid() != 0 && isClanMate(realm, found->userid())) {
        throw Refusal{cm::SAME_GUILD};
    }
    if (request.has_diamonds()) {
        if (request.diamonds() < 1) {
            throw Refusal{cm::FORBIDEN};
        }
        pay(realm, {{cm::DIAMOND, request.diamonds()}}, *reply.mutable_update());
    } else {
        if (request.tabid() == kPlayersTab && request.id() == kPremiumTargetId) {
            throw Refusal{cm::FORBIDEN};
        }
        const go::Building& hall = buildingOf(realm, kHallId);
        const double stat = static_cast<double>(
            statOf(buildingTypeOf(realm, hall.buildingtypeid()), hall.level(), pb::statvalue::INTELLIGENCE_PRICE));
        const auto price =
            static_cast<std::int64_t>(std::trunc(stat * realm.world().data.globalconstants(0).intelligencepricebase()));
        pay(realm, {{cm::GOLD, price}}, *reply.mutable_update());
    }
    // A person's city opens with its Attack; a place is shown on the map.
    if (found->userid() != 0) {
        for (const cm::Location& person : people(realm).locations()) {
            if (person.sud_().id() == found->userid()) {
                *reply.mutable_city() = guestCityOf(realm, person);
                return;
            }
        }
    }
    reply.mutable_coord()->set_x(found->x());
    reply.mutable_coord()->set_y(found->y());
}

}  // namespace

const google::protobuf::RepeatedPtrField<go::NextTarget>& finderOffers(Realm& realm) {
    return offers(realm).targets();
}

void renewFinderTab(Realm& realm, int tab) {
    replaceTab(realm, tab, true);
}

void forgetFinderTarget(Realm& realm, int tab, int x, int y) {
    auto& kept = *offers(realm).mutable_targets();
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&](const go::NextTarget& t) { return t.tab() == tab && t.x() == x && t.y() == y; }),
               kept.end());
}

void addFinder(Handlers& handlers) {
    handlers.on(next);
    handlers.on(refresh);
    handlers.on(buy);
}

}  // namespace sandbox
