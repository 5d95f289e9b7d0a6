#pragma once

#include <cstdint>

namespace proto {
class NotifyBeforeAttack_ntfc_task;
}

namespace mclient {

/// The warning of an incoming attack.
struct AttackNotification {
    AttackNotification() = default;
    explicit AttackNotification(const proto::NotifyBeforeAttack_ntfc_task& task);

    int64_t userId = -1;
    int32_t cityId = -1;
    int64_t extId = -1;
    int64_t fightId = -1;
    int64_t fightTime = 0;
};

}  // namespace mclient
