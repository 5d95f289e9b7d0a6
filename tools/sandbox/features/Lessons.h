#pragma once

#include <cstdint>

#include "sandbox/Realm.h"

namespace sandbox {

/// Hands out what the lesson's actions give, as its start does.
void carryOutLesson(Realm& realm, std::int64_t lessonId, proto::Update& update);

}  // namespace sandbox
