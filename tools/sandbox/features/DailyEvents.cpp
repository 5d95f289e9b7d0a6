#include "sandbox/features/DailyEvents.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "daily_event_command.pb.h"
#include "game.pb.h"
#include "map_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Map.h"
#include "sandbox/features/Marches.h"
#include "sandbox/features/People.h"

// The daily events: the town hall turns up a target near the city every so often, up to a number of them, as a
// generation process that the client reads the times from. The player may ask for the ones that are due, buy one at
// once for diamonds and delete one.
namespace sandbox {
namespace {

constexpr int kMostEvents = 5;
constexpr std::int64_t kPeriodMs = 10 * 60 * 1000;
/// The client asks for a slot's event when its own reckoning of the server's clock reaches the slot's time, which may
/// be a moment ahead of the sandbox's clock; it asks only once.
constexpr std::int64_t kClockSlackMs = 3'000;
constexpr double kEventsPerHour = 3'600'000.0 / kPeriodMs;
/// How far from the city a target may lie, in cells.
constexpr int kSearchRadius = 6;
constexpr int kHallId = 0;

using pb::daily_event::DailyEventEntity;

proto::GetDailyEvents_out& events(Realm& realm) {
    return realm.record<proto::GetDailyEvents_out>("dailyEvents");
}

/// The targets of the events that ended with an army sent at them, as the map showed them then: they stand there
/// until the army gets there.
proto::GetJarData_out& attacked(Realm& realm) {
    return realm.record<proto::GetJarData_out>("attackedDailyTargets");
}

Process* generationOf(go::Building& hall) {
    for (Process& process : *hall.mutable_processes()) {
        if (process.processtype() == pb::process::GENERATION && process.processoutput() == pb::process::TO_EVENT) {
            return &process;
        }
    }
    return nullptr;
}

/// The process starts over whenever the count changes, so its slots fall due a period apart: from now, or, where
/// `keepsNext`, as for an event dropped while the next one's countdown ran, a period before the next event was due,
/// so that it still comes when it was to come.
void restartGeneration(Realm& realm, proto::Update& update, bool keepsNext = false) {
    go::Building& hall = buildingOf(realm, kHallId);
    Process* running = generationOf(hall);
    Process& generation = running ? *running : startProcess(realm, hall, pb::process::PRODUCING, 0);
    generation.set_processtype(pb::process::GENERATION);
    generation.set_processoutput(pb::process::TO_EVENT);
    generation.set_finishtimems(0);
    // The slot that the count before the drop waited for: the slots past the leading ones fall due a period apart.
    const int before = events(realm).daily_events_size() + 1;
    const std::int64_t next = running ? running->starttimems() + (before - running->startvalue() + 1) * kPeriodMs : 0;
    generation.set_starttimems(keepsNext && next > realm.nowMs() ? next - kPeriodMs : realm.nowMs());
    generation.set_startvalue(events(realm).daily_events_size());
    generation.set_maxcapacity(kMostEvents);
    generation.clear_futurespeed();
    pb::process::FutureSpeed& speed = *generation.add_futurespeed();
    speed.set_time(realm.nowMs());
    speed.set_speed(static_cast<std::int64_t>(kEventsPerHour));
    speed.set_speedfloat(kEventsPerHour);
    report(update, running ? cm::CHANGE : cm::ADD, generation);
}

bool isTaken(Realm& realm, int cx, int cy) {
    const auto& current = events(realm).daily_events();
    return std::any_of(current.begin(), current.end(), [&](const DailyEventEntity& event) {
        return event.target_coordinates().x() == cx && event.target_coordinates().y() == cy;
    });
}

/// A free open cell around the city, the nearest first in a fixed order, that no other event targets.
std::optional<std::pair<int, int>> freeCellNearCity(Realm& realm, int seed) {
    const int homeX = realm.city().x();
    const int homeY = realm.city().y();
    for (int radius = 1; radius <= kSearchRadius; ++radius) {
        for (int step = 0; step < 8 * radius; ++step) {
            const int turn = (step + seed * 3) % (8 * radius);
            const int side = turn / (2 * radius);
            const int along = turn % (2 * radius) - radius;
            const int dx = side == 0 ? along : side == 1 ? radius : side == 2 ? -along : -radius;
            const int dy = side == 0 ? -radius : side == 1 ? along : side == 2 ? radius : -along;
            const int cx = homeX + dx;
            const int cy = homeY + dy;
            if (cx >= 0 && cy >= 0 && isOpenCell(cx, cy) && !locationAt(realm, cx, cy) && !isTaken(realm, cx, cy)) {
                return std::pair{cx, cy};
            }
        }
    }
    return std::nullopt;
}

/// Rarer kinds come up less often: every tenth event is the rarest, every third the middle one.
std::optional<DailyEventEntity> makeEvent(Realm& realm) {
    const auto& kinds = realm.world().data.daily_event_objects();
    if (kinds.empty()) {
        return std::nullopt;
    }
    const int serial = nextId(realm);
    const auto target = freeCellNearCity(realm, serial);
    if (!target) {
        return std::nullopt;
    }
    const int kind = serial % 10 == 0 ? 2 : serial % 3 == 0 ? 1 : 0;
    DailyEventEntity event;
    event.set_id(serial);
    event.set_quest_object_id(kinds.Get(std::min(kind, kinds.size() - 1)).id());
    // The row's attack time is the march to the target, as the attack window will show it.
    event.set_attack_time_milliseconds(marchSeconds(realm, target->first, target->second) * 1000);
    event.mutable_target_coordinates()->set_x(target->first);
    event.mutable_target_coordinates()->set_y(target->second);
    return event;
}

/// The target stands on the map as a camp of its kind for as long as its event lasts.
void markTarget(Realm& realm, const DailyEventEntity& event) {
    for (const go::QuestObject& kind : realm.world().data.daily_event_objects()) {
        if (kind.id() == event.quest_object_id()) {
            cm::Location& camp = *marks(realm).add_locations();
            camp.set_targettype(cm::TT_EXT);
            camp.set_citytypeid(kind.towertypeid());
            camp.set_zonex(event.target_coordinates().x() / kJarCells);
            camp.set_zoney(event.target_coordinates().y() / kJarCells);
            camp.set_inzonex(event.target_coordinates().x() % kJarCells);
            camp.set_inzoney(event.target_coordinates().y() % kJarCells);
            return;
        }
    }
}

/// The target leaves the map, and a map that looks on it; gives whether the map showed it.
bool unmarkCell(Realm& realm, int x, int y) {
    std::vector<cm::Location> shown = unmarkPlaces(realm, [&](const cm::Location& place) {
        return place.zonex() * kJarCells + place.inzonex() == x && place.zoney() * kJarCells + place.inzoney() == y;
    });
    const bool showed = !shown.empty();
    tellWhatStands(realm, std::move(shown));
    return showed;
}

void unmarkTarget(Realm& realm, const DailyEventEntity& event) {
    unmarkCell(realm, event.target_coordinates().x(), event.target_coordinates().y());
}

void addEvent(Realm& realm, const DailyEventEntity& event) {
    *events(realm).add_daily_events() = event;
    markTarget(realm, event);
}

void pushUpdate(Realm& realm, const proto::Update& update) {
    if (update.ByteSizeLong() > 0) {
        realm.pushUpdate(update);
    }
}

cm::Bill priceOfEvent(Realm& realm) {
    cm::Bill price;
    cm::ValuedResource& diamonds = *price.add_game_objects();
    diamonds.mutable_description()->set_type(cm::OT_RESOURCE);
    diamonds.mutable_description()->set_spec(cm::DIAMOND);
    diamonds.set_amount(realm.world().data.globalconstants(0).daily_event_price());
    return price;
}

/// The first login finds the hall generating.
void keepGeneration(Realm& realm) {
    if (realm.city().building_size() > kHallId && !generationOf(buildingOf(realm, kHallId))) {
        proto::Update update;
        restartGeneration(realm, update);
        pushUpdate(realm, update);
    }
}

/// Makes the events whose time has come since the process started, and starts it over when there are any.
std::vector<DailyEventEntity> makeDue(Realm& realm) {
    std::vector<DailyEventEntity> made;
    const Process* generation = generationOf(buildingOf(realm, kHallId));
    if (!generation) {
        return made;
    }
    const std::int64_t due = (realm.nowMs() + kClockSlackMs - generation->starttimems()) / kPeriodMs;
    for (std::int64_t slot = 0; slot < due && events(realm).daily_events_size() < kMostEvents; ++slot) {
        if (const auto event = makeEvent(realm)) {
            addEvent(realm, *event);
            made.push_back(*event);
        }
    }
    if (!made.empty()) {
        proto::Update update;
        restartGeneration(realm, update);
        pushUpdate(realm, update);
    }
    return made;
}

/// The client asks for the list once after it starts: the events that fell due while it was away come with it, since
/// it never asks for a slot whose time had passed before it read the process.
void giveEvents(Realm& realm, const proto::GetDailyEvents_in&, proto::GetDailyEvents_out& reply) {
    makeDue(realm);
    *reply.mutable_daily_events() = events(realm).daily_events();
    *reply.mutable_event_update_price() = priceOfEvent(realm);
}

void makeDueEvents(Realm& realm, const proto::RequestNewDailyEvents_in&, proto::RequestNewDailyEvents_out& reply) {
    for (const DailyEventEntity& event : makeDue(realm)) {
        *reply.add_new_daily_events() = event;
    }
}

void buyEvent(Realm& realm, const proto::AddDailyEvent_in&, proto::AddDailyEvent_out& reply) {
    if (events(realm).daily_events_size() >= kMostEvents) {
        throw Refusal{cm::EXTLIMIT};
    }
    const auto event = makeEvent(realm);
    if (!event) {
        throw Refusal{cm::WRONG_TARGET_LOCATION};
    }
    proto::Update update;
    pay(realm, {{cm::DIAMOND, realm.world().data.globalconstants(0).daily_event_price()}}, update);
    addEvent(realm, *event);
    *reply.mutable_new_daily_event() = *event;
    restartGeneration(realm, update);
    pushUpdate(realm, update);
}

void removeEvent(Realm& realm, const proto::RemoveDailyEvent_in& request, proto::RemoveDailyEvent_out&) {
    auto& current = *events(realm).mutable_daily_events();
    const auto found = std::find_if(current.begin(), current.end(),
                                    [&](const DailyEventEntity& event) { return event.id() == request.id(); });
    if (found == current.end()) {
        throw Refusal{cm::NOTFIND};
    }
    // Dropping an event does not start the countdown of the next one over, unless none was running at the maximum.
    const bool generating = current.size() < kMostEvents;
    unmarkTarget(realm, *found);
    current.erase(found);
    proto::Update update;
    restartGeneration(realm, update, generating);
    pushUpdate(realm, update);
}

}  // namespace

void endDailyEventAt(Realm& realm, int x, int y, proto::Update& update) {
    auto& current = *events(realm).mutable_daily_events();
    const auto found = std::find_if(current.begin(), current.end(), [&](const DailyEventEntity& event) {
        return event.target_coordinates().x() == x && event.target_coordinates().y() == y;
    });
    if (found == current.end()) {
        return;
    }
    // The target stays on the map for the army to fight: the client drops the event from its list, not the camp.
    if (const std::optional<cm::Location> shown = locationAt(realm, x, y)) {
        *attacked(realm).add_locations() = *shown;
    }
    const bool generating = current.size() < kMostEvents;
    current.erase(found);
    restartGeneration(realm, update, generating);
}

void leaveDailyTargetAt(Realm& realm, int x, int y) {
    const auto& armies = realm.city().attackarmies();
    if (std::any_of(armies.begin(), armies.end(), [&](const pb::army::Army& army) {
            return isMarchingThere(army) && army.targetdata().targettype() == cm::TT_EXT &&
                   army.targetdata().wx() == x && army.targetdata().wy() == y;
        })) {
        return;
    }
    auto& targets = *attacked(realm).mutable_locations();
    const auto found = std::find_if(targets.begin(), targets.end(), [&](const cm::Location& place) {
        return place.zonex() * kJarCells + place.inzonex() == x && place.zoney() * kJarCells + place.inzoney() == y;
    });
    if (found == targets.end()) {
        return;
    }
    // A won fight may have taken the mark already; a map that looks on the target stops drawing it all the same.
    if (!unmarkCell(realm, x, y)) {
        proto::MapLevel2Change_ntfc_task left;
        *left.mutable_location() = *found;
        left.set_type(cm::REMOVE);
        realm.push(proto::MapLevel2Change_ntfc, left);
    }
    targets.erase(found);
}

void addDailyEvents(Handlers& handlers) {
    handlers.on(giveEvents);
    handlers.on(makeDueEvents);
    handlers.on(buyEvent);
    handlers.on(removeEvent);
    handlers.onTick(keepGeneration);
}

}  // namespace sandbox
