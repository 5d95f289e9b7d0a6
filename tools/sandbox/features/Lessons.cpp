#include "sandbox/features/Lessons.h"

#include <algorithm>

#include <google/protobuf/wrappers.pb.h>

#include "tutorial_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Items.h"
#include "sandbox/features/Troops.h"

// A lesson's start hands out what the lesson needs, as its description's actions say, once: a lesson that starts
// again after a restart gives nothing twice. The end of a checkpoint is remembered, so that a later login goes on from
// there.
namespace sandbox {
namespace {

/// The column of the garrison that the defence lesson fills.
constexpr int kLessonColumn = 2;
/// How long the order of a new player's garrison has left: under the hour at which the city asks for its defence.
constexpr std::int64_t kGarrisonLeftMs = 45 * 60'000;
/// The order of the last lesson whose start has handed out its goods. Lessons run in their order, so that one which
/// starts again comes at or before it.
constexpr char kPaidRecord[] = "lessonsPaid";

/// None in a world without lessons.
const pb::tutorial::TutorialDescription* lastLesson(Realm& realm) {
    const auto& lessons = realm.world().data.tutorials();
    const auto last = std::max_element(lessons.begin(), lessons.end(),
                                       [](const auto& a, const auto& b) { return a.order() < b.order(); });
    return last == lessons.end() ? nullptr : &*last;
}

const pb::tutorial::TutorialDescription& lessonOf(Realm& realm, std::int64_t id) {
    for (const auto& lesson : realm.world().data.tutorials()) {
        if (lesson.id() == id) {
            return lesson;
        }
    }
    throw Refusal{cm::INCORRECTDATA};
}

void carryOut(Realm& realm, const cm::Action& action, proto::Update& update) {
    switch (action.relaitedto()) {
    case cm::RELAITED_TO_RESOURCE:
        earn(realm, static_cast<cm::Resource>(action.spec()), action.value1(), update);
        break;
    case cm::RELAITED_TO_ITEMS:
        gainItem(realm, action.spec(), static_cast<int>(action.value1()), update);
        break;
    case cm::RELAITED_TO_ARMY:
        bringPatrolHome(realm, action.spec(), action.value1(), update);
        break;
    default:
        break;
    }
}

/// Orders the garrison so that its order runs out as the defence lesson says: within the hour.
void orderShortly(Realm& realm) {
    orderGarrison(realm, realm.nowMs() + kGarrisonLeftMs - std::int64_t{kGarrisonOrderHours} * kHourMs);
}

/// An order of the garrison that has run out runs for the defence lesson's while again; one that still runs is left
/// alone, so that a restart gains it no time.
void keepGarrisonOrdered(Realm& realm, proto::Update& update) {
    if (garrisonOrderEndMs(realm) > realm.nowMs()) {
        return;
    }
    orderShortly(realm);
    *cityChange(realm, update).mutable_defencearmy() = realm.city().defencearmy();
}

/// The lesson that the player is led through next: the first, in their order, after the last that he completed.
const pb::tutorial::TutorialDescription* nextLesson(Realm& realm) {
    const auto& lessons = realm.world().data.tutorials();
    const std::int64_t completed = realm.user().completed_beginner_tutorial_id();
    const auto done =
        std::find_if(lessons.begin(), lessons.end(), [&](const auto& each) { return each.id() == completed; });
    const int after = done == lessons.end() ? 0 : done->order();
    const pb::tutorial::TutorialDescription* next = nullptr;
    for (const auto& each : lessons) {
        if (each.order() > after && (!next || each.order() < next->order())) {
            next = &each;
        }
    }
    return next;
}

void startLesson(Realm& realm, const proto::TutorialStart_in& request, proto::TutorialStart_out& reply) {
    carryOutLesson(realm, request.tutorial_id(), *reply.mutable_update());
}

void completeLesson(Realm& realm, const proto::TutorialComplete_in& request, proto::TutorialComplete_out&) {
    lessonOf(realm, request.tutorial_id());
    realm.user().set_completed_beginner_tutorial_id(request.tutorial_id());
    proto::Update update;
    keepDefenceLessonTrue(realm, update);
    if (update.cities_size() > 0) {
        realm.pushUpdate(update);
    }
}

}  // namespace

void openAccount(Realm& realm) {
    realm.user().set_createtimems(realm.nowMs());
    realm.record<google::protobuf::Int32Value>(kPaidRecord).set_value(0);
    // A world without lessons has players past them, whose garrison stands whole.
    if (realm.world().data.tutorials().empty()) {
        return;
    }
    for (pb::army::Column& column : *realm.city().mutable_defencearmy()->mutable_columns()) {
        if (column.id() == kLessonColumn) {
            Troops troops;
            for (const pb::unit::Unit& unit : column.unit()) {
                troops[unit.unittypeid()] += unit.count();
            }
            proto::Update ignored;
            changeReserve(realm, troops, 1, ignored);
            column.clear_unit();
        }
    }
    // The rest stands on an order that runs out soon, which is what the defence lesson mends.
    orderShortly(realm);
}

void carryOutLesson(Realm& realm, std::int64_t lessonId, proto::Update& update) {
    const pb::tutorial::TutorialDescription& lesson = lessonOf(realm, lessonId);
    auto& paid = realm.record<google::protobuf::Int32Value>(kPaidRecord);
    if (lesson.actions().empty() || lesson.order() <= paid.value()) {
        return;
    }
    paid.set_value(lesson.order());
    for (const cm::Action& action : lesson.actions()) {
        carryOut(realm, action, update);
    }
}

void keepDefenceLessonTrue(Realm& realm, proto::Update& update) {
    const pb::tutorial::TutorialDescription* next = isInLessons(realm) ? nextLesson(realm) : nullptr;
    if (next && next->type() == pb::tutorial::ARMY_DEFENCE_PUT) {
        keepGarrisonOrdered(realm, update);
    }
}

bool isInLessons(Realm& realm) {
    const pb::tutorial::TutorialDescription* last = lastLesson(realm);
    return last && realm.hasRecord(kPaidRecord) && realm.user().completed_beginner_tutorial_id() != last->id();
}

void passLessons(Realm& realm) {
    if (const pb::tutorial::TutorialDescription* last = lastLesson(realm)) {
        realm.user().set_completed_beginner_tutorial_id(last->id());
    }
}

void addLessons(Handlers& handlers) {
    handlers.on(startLesson);
    handlers.on(completeLesson);
}

}  // namespace sandbox
