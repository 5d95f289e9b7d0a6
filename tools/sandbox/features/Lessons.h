#pragma once

#include <cstdint>

#include "sandbox/Realm.h"

namespace sandbox {

/// Hands out what the lesson's actions give, as its start does: the first time that the lesson or a later one starts.
void carryOutLesson(Realm& realm, std::int64_t lessonId, proto::Update& update);

/// Makes the player a brand-new account, made now, which has been given nothing by the lessons yet. Where the world has
/// lessons, its garrison leaves the third column free, where the defence lesson has a new player put their Pikemen.
void openAccount(Realm& realm);

/// The defence lesson says that the garrison is paid for less than an hour more, and its window counts that down. When
/// it is the player's next lesson, as when a slow learner comes to it or comes back to it a day later, a garrison order
/// that has run out runs for that while again, written into the update.
void keepDefenceLessonTrue(Realm& realm, proto::Update& update);

/// Whether the player is an account made here that the lessons still lead: one that has not ended the last of them.
bool isInLessons(Realm& realm);

/// Has the player end the last of the world's lessons, as one who has played them through.
void passLessons(Realm& realm);

}  // namespace sandbox
